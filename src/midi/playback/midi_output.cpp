/*
 * Picks the stream for a playback: the synthesiser when it opens, otherwise a silent one that
 * still takes the time of the music, so that the player keeps its pace.
 */
#include "midi/playback/midi_output.h"

#include "midi/midi_error.h"
#include "midi/playback/synthesiser.h"

#include <algorithm>
#include <thread>

namespace partora {
namespace {

class SilentStream : public MidiStream {
public:
    void Send(const Midi_struct&) override {}
    // Sleeps to a point in time rather than for a length, so that lateness in one call does not
    // add to the next.
    void Advance(std::chrono::microseconds duration) override { std::this_thread::sleep_until(m_now += duration); }
    // Restarting the clock keeps the time of a pause from being made up in a rush.
    void Pause(bool) override { m_now = std::chrono::steady_clock::now(); }

private:
    std::chrono::steady_clock::time_point m_now = std::chrono::steady_clock::now();
};

}  // namespace

std::unique_ptr<MidiStream> MidiOutput::OpenStream()
{
    if (auto synthesiser = OpenSynthesiser(m_volume))
        return synthesiser;
    if (!m_toldOfSilence.exchange(true))
        ReportFailure("Midi Mapper device \nused by another \napplication !");
    return std::make_unique<SilentStream>();
}

void MidiOutput::SetVolume(int volume)
{
    m_volume = std::clamp(volume, 0, kMaxMidiVolume);
}

void MidiOutput::ReportFailure(const std::string& text)
{
    MidiError(text).Show();
}

void SetMidiVolume(int volume)
{
    Use<MidiOutput>().SetVolume(volume);
}

}  // namespace partora
