/*
 * Plays an execution's score through a MIDI sequencer and reports how far the playing has drifted
 * from the window's timing. Playback makes the sequencer, wraps it in a sound and starts it
 * through `Resume`; pausing and destruction share one way of stopping. The window then sends a
 * tempo for each measure and asks for the lead, with which it corrects the length of the next one.
 */
#include "editor/lectern/performance_sound.h"

#include "base/prompts.h"
#include "midi/score_midi.h"

namespace partora {
namespace {

class MidiSound : public PerformanceSound {
public:
    MidiSound(std::unique_ptr<Midi_sequencer> sequencer, MeasurePosition last, PlaybackListener listener)
        : m_sequencer(std::move(sequencer)), m_last(last), m_listener(std::move(listener))
    {
    }
    ~MidiSound() override { Silence(); }

    void Pause() override { Silence(); }
    void Resume(MeasurePosition measure) override { m_sequencer->Start(measure, m_last); }
    void SetTempo(int microsecondsPerQuarter) override { m_sequencer->RequestTempo(microsecondsPerQuarter); }

    int TempoAdjust(Ticks value, int& time, int rate) override
    {
        constexpr int kMicrosecondsPerMinute = 60'000'000;
        // 64 bits wide, so that `time * kUnit` does not overflow an int.
        constexpr std::int64_t kUnit = 1000;
        // A beat value of 0 leaves the tempo as it was rather than dividing by it.
        if (rate > 0)
            m_sequencer->RequestTempo(kMicrosecondsPerMinute / rate);
        if (m_sequencer->GetChangeCount() > 1) {
            m_sequencer->SetChangeCount(1);
            return 0;
        }
        const PlaybackProgress progress = m_sequencer->CheckProgress(value);
        switch (progress.pace) {
        case PlaybackProgress::Pace::Ahead:
            // A quotient, not a plain subtraction: 250 thousandths ahead turn 1000 ms into 1000 *
            // 1000 / 1250 = 800.
            time = static_cast<int>(time * kUnit / (kUnit + progress.perMille));
            return 1;
        case PlaybackProgress::Pace::Behind:
            time = static_cast<int>(time * kUnit / (kUnit - progress.perMille));
            return 2;
        default: return 3;
        }
    }

    std::optional<int> GetLead(MeasurePosition timed) override
    {
        using enum PlaybackProgress::Pace;
        // The sequencer's answer is that of a timer a fifth of a measure ahead of where this one checks.
        constexpr int kTimerLead = 200;
        const Ticks length = m_sequencer->GetMeasureLength(timed);
        const PlaybackProgress progress = m_sequencer->CheckProgress(length);
        if (length <= 0 || progress.pace == Lost)
            return std::nullopt;
        // Positive means ahead: 250 ahead gives 50, 100 behind gives -300. The window divides the
        // measure's time by 1000 plus this, so a positive lead shortens it.
        return (progress.pace == Ahead ? progress.perMille : -progress.perMille) - kTimerLead;
    }

private:
    // Runs on each pause and again on destruction, so a sound destroyed while paused reports
    // `AllStop` twice.
    void Silence()
    {
        m_sequencer->Stop();
        m_listener({PlaybackEvent::Type::AllStop, nullptr});
    }

    std::unique_ptr<Midi_sequencer> m_sequencer;
    MeasurePosition m_last;
    PlaybackListener m_listener;
};

}  // namespace

std::unique_ptr<PerformanceSound> MakeMidiSound(std::unique_ptr<Midi_sequencer> sequencer, MeasurePosition last,
                                                PlaybackListener listener)
{
    return std::make_unique<MidiSound>(std::move(sequencer), last, std::move(listener));
}

std::unique_ptr<PerformanceSound> PerformanceSounds::StartMidiPlayback(MeasurePosition first, MeasurePosition last,
                                                                       PlaybackListener listener)
{
    // The listener is passed on without a move, because the sound below still needs it.
    std::unique_ptr<Midi_sequencer> sequencer = MakeSequencer(CurPartitura(), listener);
    if (!sequencer)
        return nullptr;
    constexpr int kHighestPriority = 100;
    sequencer->SetPriority(kHighestPriority);
    std::unique_ptr<PerformanceSound> sound = MakeMidiSound(std::move(sequencer), last, std::move(listener));
    // Nothing plays until this call; `MakeMidiSound` only wraps the sequencer.
    sound->Resume(first);
    return sound;
}

std::unique_ptr<PerformanceSound> PerformanceSounds::StartRecording(const Package&, const std::string& file, int, int)
{
    // The null answer makes `RunExecution` give up before it marks the window as running.
    InfoBox("Cannot play " + file);
    return nullptr;
}

}  // namespace partora
