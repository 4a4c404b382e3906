#include "editor/lectern/performance_sound.h"

#include "base/prompts.h"
#include "midi/score_midi.h"

namespace partora {
namespace {

class MidiSound : public PerformanceSound {
public:
    MidiSound(std::unique_ptr<Midi_sequencer> sequencer, PlaybackListener listener)
        : m_sequencer(std::move(sequencer)), m_listener(std::move(listener))
    {
    }
    ~MidiSound() override { Silence(); }

    void Pause() override { Silence(); }
    void Resume(MeasurePosition measure) override { m_sequencer->Start(measure); }
    void SetTempo(int microsecondsPerQuarter) override { m_sequencer->RequestTempo(microsecondsPerQuarter); }

    std::optional<int> GetLead(MeasurePosition timed) override
    {
        using enum PlaybackProgress::Pace;
        // The sequencer's answer is that of a timer a fifth of a measure ahead of where this one checks.
        constexpr int kTimerLead = 200;
        const Ticks length = m_sequencer->GetMeasureLength(timed);
        const PlaybackProgress progress = m_sequencer->CheckProgress(length);
        if (length <= 0 || progress.pace == Lost)
            return std::nullopt;
        return (progress.pace == Ahead ? progress.perMille : -progress.perMille) - kTimerLead;
    }

private:
    void Silence()
    {
        m_sequencer->Stop();
        m_listener({PlaybackEvent::Type::AllStop, nullptr});
    }

    std::unique_ptr<Midi_sequencer> m_sequencer;
    PlaybackListener m_listener;
};

}  // namespace

std::unique_ptr<PerformanceSound> PerformanceSounds::StartMidiPlayback(MeasurePosition first, PlaybackListener listener)
{
    std::unique_ptr<Midi_sequencer> sequencer = MakeSequencer(CurScore(), listener);
    if (!sequencer)
        return nullptr;
    auto sound = std::make_unique<MidiSound>(std::move(sequencer), std::move(listener));
    sound->Resume(first);
    return sound;
}

std::unique_ptr<PerformanceSound> PerformanceSounds::StartRecording(const Package&, const std::string& file, int)
{
    InfoBox("Cannot play " + file);
    return nullptr;
}

}  // namespace partora
