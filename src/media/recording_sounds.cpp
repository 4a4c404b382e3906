/*
 * Finds the package's audio component by file name, opens it as a playback and runs it between two
 * positions, wrapped so that a performance can pause it, change its speed and ask its position.
 */
#include "media/recording_sounds.h"

#include "base/prompts.h"
#include "media/sound/playback.h"
#include "package/audio_component.h"
#include "package/package.h"

namespace partora {
namespace {

class RecordingSound : public PerformanceSound {
public:
    explicit RecordingSound(std::unique_ptr<SoundPlayback> playback) : m_playback(std::move(playback)) {}

    void Pause() override { Audio().Pause(true); }
    // The measure is not used: the sound goes on from where it was paused.
    void Resume(MeasurePosition) override { Audio().Pause(false); }
    std::optional<int> GetPosition() const override
    {
        return Audio().IsAlive() ? std::optional(Audio().GetPosition()) : std::nullopt;
    }

    bool ChangeSpeed(int step) override
    {
        // The thread clamps the rate, so a differing value read back means the limit was hit: 95
        // and a step of 10 give 100, not 105, and the answer is false.
        const int wanted = Audio().GetRate() + step;
        Audio().SetRate(wanted);
        return Audio().GetRate() == wanted;
    }

private:
    AudioThread& Audio() const { return m_playback->GetAudio(); }

    std::unique_ptr<SoundPlayback> m_playback;
};

}  // namespace

std::unique_ptr<PerformanceSound> RecordingSounds::StartRecording(const Package& package, const std::string& file,
                                                                  int position, int end)
{
    const auto* recording =
        dynamic_cast<AudioKF*>(package.FindComponentByFile(ItemKind::Audio, file, NameMatch::AnyCase));
    std::unique_ptr<SoundPlayback> playback = recording ? SoundPlayback::Open(*recording) : nullptr;
    if (!playback) {
        MessageBox("Failed the initialization of " + file);
        return nullptr;
    }
    playback->GetAudio().Run(position, end);
    return std::make_unique<RecordingSound>(std::move(playback));
}

}  // namespace partora
