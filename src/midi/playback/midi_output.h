/// Where MIDI music is played: the built-in synthesiser, unless a test provides a recorder.
#pragma once

#include "midi/song.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

namespace partora {

/// The output of one playback, and its clock. One thread uses it; `SetVolume` may come from any.
class MidiStream {
public:
    virtual ~MidiStream() = default;

    /// A channel message, to take effect now.
    virtual void Send(const Midi_struct& message) = 0;
    /// Lets a short while of music pass, and takes about as long.
    virtual void Advance(std::chrono::microseconds duration) = 0;
    virtual void Pause(bool paused) = 0;
    /// How long it must still advance after the last message until all is heard.
    virtual std::chrono::microseconds Tail() const { return {}; }
    /// The driver's answer to the last call: 0 when it was carried out.
    virtual unsigned GetLastResult() const { return 0; }
    /// The device's volume as its word (`MidiVolumeWord`), until it is set again or the configured volume changes.
    virtual void SetVolume(std::uint32_t /*word*/) {}
};

constexpr int kMaxMidiVolume = 99;

/// A volume from 0 to `kMaxMidiVolume` as the output device takes it: 0 to 65535 in the low 16 bits, the high ones 0.
constexpr std::uint32_t MidiVolumeWord(int volume)
{
    return static_cast<std::uint32_t>(volume) * 0xFFFFU / kMaxMidiVolume;
}

/// The program's own is `Use<MidiOutput>()`.
class MidiOutput {
public:
    virtual ~MidiOutput() = default;

    /// When there is no way to make sound, the stream keeps time in silence; the user is told so the first time,
    /// through `ReportFailure`. Called on the playing thread.
    virtual std::unique_ptr<MidiStream> OpenStream();

    int GetVolume() const { return m_volume; }
    void SetVolume(int volume);

    /// What ended a playing thread, for the user under "ERROR". Called on that thread.
    virtual void ReportFailure(const std::string& text);

private:
    std::atomic<int> m_volume = 34;
    std::atomic<bool> m_toldOfSilence = false;
};

/// From 0 to `kMaxMidiVolume`, for what is playing and what will be.
void SetMidiVolume(int volume);

}  // namespace partora
