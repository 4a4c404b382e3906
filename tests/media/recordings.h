/// Recordings made up for tests.
#pragma once

#include "base/files.h"

#include <sndfile.h>

#include <cmath>
#include <numbers>

namespace partora {

constexpr int kToneRate = 44100;

/// The bytes of a mono file with concert pitch A in it.
inline std::string MakeTone(double seconds, int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16)
{
    std::vector<float> samples(static_cast<std::size_t>(seconds * kToneRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(std::sin(2 * std::numbers::pi * 440 * static_cast<double>(i) / kToneRate) / 2);

    const TemporaryFolder folder;
    SF_INFO info{.samplerate = kToneRate, .channels = 1, .format = format};
    SNDFILE* file = sf_open((folder / "tone").c_str(), SFM_WRITE, &info);
    sf_write_float(file, samples.data(), std::ssize(samples));
    sf_close(file);
    return ReadFile(folder / "tone").value();
}

}  // namespace partora
