// Starting an hour's recording. It should be heard at once, and memory should not follow its length.
#include "base/files.h"
#include "media/sound/audio_thread.h"

#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <sys/resource.h>

#include <cmath>
#include <numbers>

namespace partora {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kHour = 3600;

/// Seconds of concert pitch A in both channels.
bool WriteTone(const Path& file, int format, int seconds)
{
    SF_INFO info{.samplerate = kRate, .channels = kChannels, .format = format};
    const std::unique_ptr<SNDFILE, decltype(&sf_close)> out(sf_open(file.c_str(), SFM_WRITE, &info), sf_close);
    // One second is computed once and written over and over. At 440 Hz it holds whole waves, so
    // the seams are smooth. Samples 0 and 1 are both frame 0, one for each channel.
    std::vector<float> second(std::size_t{kRate} * kChannels);
    for (std::size_t i = 0; i < second.size(); ++i)
        second[i] = static_cast<float>(std::sin(2 * std::numbers::pi * 440 * static_cast<double>(i / 2) / kRate) / 2);
    for (int done = 0; out && done < seconds; ++done) {
        // Counted in frames, not samples: 44,100 frames are 88,200 floats.
        if (sf_writef_float(out.get(), second.data(), kRate) != kRate)
            return false;
    }
    // False if the file could not be opened, in which case the loop was skipped.
    return static_cast<bool>(out);
}

bool MakeHour(const Path& file, bool mp3)
{
    return WriteTone(file, mp3 ? SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III : SF_FORMAT_WAV | SF_FORMAT_PCM_16, kHour);
}

long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

/// From opening the file to the first 25 ms heard, on SDL's disk device.
void StartAnHour(benchmark::State& state)
{
    const bool mp3 = state.range(0) != 0;
    const TemporaryFolder folder;
    const Path file = folder / (mp3 ? "hour.mp3" : "hour.wav");
    if (!MakeHour(file, mp3))
        return state.SkipWithError("cannot write the recording");
    // The disk device writes the sound to a file, here to nowhere, so no sound card is needed.
    // Both variables must be set before the audio is opened.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);

    // The peak never falls, so it is taken after the recording is written, and only growth beyond
    // it is reported.
    const long peakBefore = PeakKilobytes();
    double longest = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const std::unique_ptr<AudioThread> audio = AudioThread::Open(TDFDecryptStream::Open(file));
        if (!audio)
            return state.SkipWithError("cannot open the recording");
        audio->Run();
        while (audio->GetPosition() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        // Only the start counts as the time of an iteration; the checks, the seek and the closing
        // below do not.
        state.SetIterationTime(seconds);
        longest = std::max(longest, seconds);
        // Lengths are counted in positions. If one lasts 25 ms, an hour has 144,000, and 143,998
        // still pass.
        if (audio->GetLength() < kHour * 1000 / kMillisPerPosition - 2)
            return state.SkipWithError("the recording is shorter than an hour");
        // Playing on from the middle lets the peak of memory show what a jump costs.
        audio->Seek(audio->GetLength() / 2);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    state.counters["longest_s"] = longest;
    // An hour of 16-bit stereo is 44,100 * 4 * 3,600 bytes, which gives 605 for the WAV file.
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(file) >> 20);
    state.counters["peak_growth_MB"] = static_cast<double>(PeakKilobytes() - peakBefore) / 1024;
}

BENCHMARK(StartAnHour)->ArgName("mp3")->Arg(0)->Arg(1)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace partora

BENCHMARK_MAIN();
