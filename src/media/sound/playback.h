/// What a transport bar drives: a recording, a MIDI file or a film.
#pragma once

#include "media/sound/audio_thread.h"

namespace partora {

class AudioKF;

class Playback {
public:
    virtual ~Playback() = default;

    /// From where it was paused, or else from the start.
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;

    /// From 0 to 1.
    virtual double GetProgress() const = 0;
    virtual void Seek(double progress) = 0;
    /// Such as "1:05 / 3:20".
    virtual std::string GetTimeText() const = 0;

    virtual void SetVolume(int percent) = 0;
    /// One step faster (+1) or slower (-1).
    virtual void StepRate(int direction) = 0;
};

class SoundPlayback : public Playback {
public:
    explicit SoundPlayback(std::unique_ptr<AudioThread> audio) : m_audio(std::move(audio)) {}

    /// Null when the recording cannot be read or decoded.
    static std::unique_ptr<SoundPlayback> Open(const AudioKF& recording);
    AudioThread& GetAudio() const { return *m_audio; }

    void Play() override;
    void Pause() override { m_audio->Pause(true); }
    void Stop() override;
    bool IsPlaying() const override { return m_audio->IsAlive() && !m_audio->IsPaused(); }
    double GetProgress() const override;
    void Seek(double progress) override;
    std::string GetTimeText() const override;
    void SetVolume(int percent) override { m_audio->SetVolume(percent); }
    void StepRate(int direction) override;

private:
    std::unique_ptr<AudioThread> m_audio;
};

/// For any of the three kinds of recording; null when it cannot be read or decoded.
std::unique_ptr<Playback> OpenPlayback(const AudioKF& recording);

/// "1:05 / 3:20", followed by the rate unless that is 0.
std::string FormatPlayTime(std::int64_t millis, std::int64_t lengthMillis, int ratePercent);

}  // namespace partora
