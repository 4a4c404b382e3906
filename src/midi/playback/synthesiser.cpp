/*
 * Turns channel messages into sound with FluidSynth and writes it to the sound output. `Send` only
 * changes the state of the synthesiser; the samples come when `Advance` lets time pass, which
 * renders the frames for that time and then sleeps to hold the queue near its lead. Volume is
 * applied as gain at each rendering, so a change from another thread is heard from the next one
 * on.
 */
#include "midi/playback/synthesiser.h"

#include "base/files.h"
#include "platform/sound/sound_output.h"

#include <fluidsynth.h>

#include <algorithm>
#include <array>
#include <thread>

namespace partora {
namespace {

using namespace std::chrono_literals;

constexpr int kFramesPerSecond = 44100;
constexpr int kStereo = 2;
constexpr float kLoudestGain = 0.8F;
/// How far the synthesiser works ahead of the ear.
constexpr auto kLead = 100ms;
/// How long notes ring after their release.
constexpr auto kRelease = 300ms;

/// The system's choice first.
constexpr std::array kSoundFonts{"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
                                 "/usr/share/soundfonts/default.sf2"};

class Synthesiser : public MidiStream {
public:
    Synthesiser(std::unique_ptr<SoundOutput> output, const std::atomic<int>& volume)
        : m_output(std::move(output)), m_volume(volume), m_configured(volume), m_word(MidiVolumeWord(m_configured))
    {
        // Both settings come before the synthesiser is created, as it reads them then. Locking is
        // off so that the samples of the sound font are not pinned in memory.
        fluid_settings_setnum(m_settings.get(), "synth.sample-rate", kFramesPerSecond);
        fluid_settings_setint(m_settings.get(), "synth.lock-memory", 0);
        m_synth.reset(new_fluid_synth(m_settings.get()));
    }

    bool LoadSoundFont()
    {
        // Tries the fonts in order and stops at the first that loads. False also when the
        // synthesiser could not be created.
        return m_synth && std::ranges::any_of(kSoundFonts, [this](const char* font) {
                   return FileExists(font) && fluid_synth_sfload(m_synth.get(), font, 1) != FLUID_FAILED;
               });
    }

    void Send(const Midi_struct& message) override
    {
        fluid_synth_t* synth = m_synth.get();
        const int channel = message.Channel();
        const int first = message.Byte(0) & kMidiDataMax;
        const int last = message.data.back() & kMidiDataMax;
        switch (message.Type()) {
        case MidiType::NoteOff: fluid_synth_noteoff(synth, channel, first); break;
        case MidiType::NoteOn: fluid_synth_noteon(synth, channel, first, last); break;
        case MidiType::KeyPressure: fluid_synth_key_pressure(synth, channel, first, last); break;
        case MidiType::ControlChange: fluid_synth_cc(synth, channel, first, last); break;
        case MidiType::ProgramChange: fluid_synth_program_change(synth, channel, first); break;
        case MidiType::ChannelPressure: fluid_synth_channel_pressure(synth, channel, first); break;
        // Two data bytes make one value of 14 bits, the low part first: 0 and 64 give 8192, the
        // centre, where the pitch is not bent.
        case MidiType::PitchBend: fluid_synth_pitch_bend(synth, channel, last << 7 | first); break;
        case MidiType::System: break;
        }
    }

    void Advance(std::chrono::microseconds duration) override
    {
        m_elapsed += duration;
        // Derived from the whole time so far, not from this call alone, so that fractions of a
        // frame are not lost: 20 ms make 882 frames, while a few microseconds may make none and
        // are made up later.
        const auto frames = static_cast<int>(m_elapsed * kFramesPerSecond / 1s - m_framesWritten);
        m_framesWritten += frames;
        if (frames > 0)
            Render(frames);
        // With 130 ms queued this sleeps 30 ms; with less than the lead it returns at once, and
        // the queue fills up. The limit of twice the duration keeps a long queue from holding up
        // the player, which looks at its state between calls.
        std::this_thread::sleep_for(std::min(m_output->Queued() - kLead, 2 * duration));
    }

    void Pause(bool paused) override { m_output->Pause(paused); }
    std::chrono::microseconds Tail() const override { return kRelease + kLead; }
    void SetVolume(std::uint32_t word) override { m_word = word; }

private:
    void Render(int frames)
    {
        constexpr float kFullVolumeWord = 0xFFFF;
        // A change of the configured volume reaches the device as well.
        if (const int configured = m_volume; configured != m_configured) {
            m_configured = configured;
            m_word = MidiVolumeWord(configured);
        }
        // A volume of 34 is the word 22506, which gives a gain of about 0.27.
        fluid_synth_set_gain(m_synth.get(), kLoudestGain * static_cast<float>(m_word & 0xFFFFU) / kFullVolumeWord);
        m_samples.resize(static_cast<std::size_t>(frames) * kStereo);
        // Left and right go into the same buffer, starting at 0 and 1 and each moving on by two,
        // which interleaves them.
        fluid_synth_write_float(m_synth.get(), frames, m_samples.data(), 0, kStereo, m_samples.data(), 1, kStereo);
        m_output->Write(m_samples);
    }

    std::unique_ptr<SoundOutput> m_output;
    const std::atomic<int>& m_volume;
    int m_configured;  ///< The configured volume that the device last took.
    std::atomic<std::uint32_t> m_word;
    // Declared before the synthesiser and so destroyed after it, since the settings must outlive
    // what was created from them.
    std::unique_ptr<fluid_settings_t, decltype(&delete_fluid_settings)> m_settings{new_fluid_settings(),
                                                                                   delete_fluid_settings};
    std::unique_ptr<fluid_synth_t, decltype(&delete_fluid_synth)> m_synth{nullptr, delete_fluid_synth};
    std::chrono::microseconds m_elapsed{};
    std::int64_t m_framesWritten = 0;
    std::vector<float> m_samples;
};

}  // namespace

std::unique_ptr<MidiStream> OpenSynthesiser(const std::atomic<int>& volume)
{
    auto output = SoundOutput::Open(kFramesPerSecond, kStereo);
    if (!output)
        return nullptr;
    auto synthesiser = std::make_unique<Synthesiser>(std::move(output), volume);
    // Null here, as without a sound output, makes `MidiOutput::OpenStream` fall back to silence.
    return synthesiser->LoadSoundFont() ? std::move(synthesiser) : nullptr;
}

}  // namespace partora
