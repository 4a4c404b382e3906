/*
 * Gives recordings one set of transport controls, whichever engine plays them. WAVE and MP3 are
 * streamed by an audio thread that counts positions, while a MIDI file is read whole and given to
 * a player that counts ticks. Both are turned into a progress from 0 to 1. Opening yields null on
 * failure, so callers must test the result.
 */
#include "media/sound/playback.h"

#include "base/text.h"
#include "midi/midi_error.h"
#include "midi/playback/internal_player.h"
#include "package/audio_component.h"

namespace partora {
namespace {

constexpr int kRateStep = 5;

std::string FormatRate(int percent)
{
    return percent == 0 ? "" : Format("  %+d%%", percent);
}

// A read error is shown to the user here; the null then makes the callers give up.
std::unique_ptr<TDFDecryptStream> OpenStream(const AudioKF& recording)
{
    try {
        return recording.GetAudioStream();
    } catch (const AudioStreamError& error) {
        MessageBox(error.what());
        return nullptr;
    }
}

class MidiPlayback : public Playback {
public:
    explicit MidiPlayback(std::string file) : m_player(std::move(file)) {}

    void Play() override
    {
        // PauseResume is a toggle, so it is called only when the state calls for a change;
        // otherwise a second Play would pause the music.
        if (m_player.GetState() == PlayerState::Stopped)
            m_player.Start();
        else if (!IsPlaying())
            m_player.PauseResume();
    }

    void Pause() override
    {
        if (IsPlaying())
            m_player.PauseResume();
    }

    void Stop() override { m_player.Stop(); }
    bool IsPlaying() const override { return m_player.GetState() == PlayerState::Playing; }

    double GetProgress() const override
    {
        const bool stopped = m_player.GetState() == PlayerState::Stopped;
        // The divisor is at least 1, so an empty file does not divide by zero.
        return stopped ? 0 : static_cast<double>(m_player.GetPosition()) / std::max<double>(1, m_player.GetLength());
    }

    void Seek(double progress) override { m_player.Start(static_cast<Ticks>(progress * m_player.GetLength())); }

    std::string GetTimeText() const override
    {
        // The player's tempo percentage has the opposite sign to the rate shown.
        return Format("%d%%", static_cast<int>(100 * GetProgress())) + FormatRate(-m_player.GetTempoPercent());
    }

    void SetVolume(int percent) override { SetMidiVolume(percent * kMaxMidiVolume / AudioThread::kFullVolume); }
    void StepRate(int direction) override { direction > 0 ? m_player.SpeedUp() : m_player.SlowDown(); }

private:
    Midi_internal_player m_player;
};

}  // namespace

std::string FormatPlayTime(std::int64_t millis, std::int64_t lengthMillis, int ratePercent)
{
    // 65000 ms gives "1:05". Minutes are not folded into hours, so 65 minutes show as "65:00".
    const auto clock = [](std::int64_t time) { return Format("%ld:%02ld", time / 60'000, time / 1000 % 60); };
    return clock(millis) + " / " + clock(lengthMillis) + FormatRate(ratePercent);
}

std::unique_ptr<SoundPlayback> SoundPlayback::Open(const AudioKF& recording)
{
    std::unique_ptr<TDFDecryptStream> stream = OpenStream(recording);
    std::unique_ptr<AudioThread> audio;
    if (stream)
        audio = recording.IsWave()  ? WaveThread::Open(std::move(stream))
                : recording.IsMp3() ? MpegThread::Open(std::move(stream))
                                    : AudioThread::Open(std::move(stream));
    return audio ? std::make_unique<SoundPlayback>(std::move(audio)) : nullptr;
}

void SoundPlayback::Play()
{
    // Within two positions (50 ms) of the end counts as finished, and playing starts over: with a
    // length of 4800, position 4798 leads to 0. A living thread is merely resumed.
    const bool atEnd = m_audio->GetPosition() + 2 >= m_audio->GetLength();
    m_audio->IsAlive() ? m_audio->Pause(false) : m_audio->Run(atEnd ? 0 : m_audio->GetPosition());
}

void SoundPlayback::Stop()
{
    m_audio->Stop();
    // The seek comes after the thread has ended, which leaves its last position behind; the next
    // Play starts from this one.
    m_audio->Seek(0);
}

double SoundPlayback::GetProgress() const
{
    return static_cast<double>(m_audio->GetPosition()) / std::max(1, m_audio->GetLength());
}

void SoundPlayback::Seek(double progress)
{
    m_audio->Seek(static_cast<AudioPosition>(progress * m_audio->GetLength()));
}

std::string SoundPlayback::GetTimeText() const
{
    // Widened before multiplying, as a large position times 25 would not fit an int.
    return FormatPlayTime(std::int64_t{kMillisPerPosition} * m_audio->GetPosition(),
                          std::int64_t{kMillisPerPosition} * m_audio->GetLength(), m_audio->GetRate());
}

void SoundPlayback::StepRate(int direction)
{
    // SetRate clamps, so steps beyond its limits have no effect.
    m_audio->SetRate(m_audio->GetRate() + kRateStep * direction);
}

std::unique_ptr<Playback> OpenPlayback(const AudioKF& recording)
{
    if (recording.IsWave() || recording.IsMp3())
        return SoundPlayback::Open(recording);
    const std::unique_ptr<TDFDecryptStream> stream = recording.IsMidi() ? OpenStream(recording) : nullptr;
    std::optional<std::string> file = stream ? stream->ReadAll() : std::nullopt;
    // The player's constructor may reject the contents, which counts as a file that cannot be
    // decoded.
    try {
        return file ? std::make_unique<MidiPlayback>(std::move(*file)) : nullptr;
    } catch (const MidiError&) {
        return nullptr;
    }
}

}  // namespace partora
