/// Recordings made up for tests.
#pragma once

#include "base/files.h"

#include <sndfile.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace partora {

// MakeTone writes its samples at this rate, and the sound tests divide by it to turn a count of
// heard samples back into seconds, so both have to use the same number.
constexpr int kToneRate = 44100;

/// The bytes of a mono file with concert pitch A in it.
inline std::string MakeTone(double seconds, int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16)
{
    // The cast drops a fraction of a sample: half a second gives 22050 samples.
    std::vector<float> samples(static_cast<std::size_t>(seconds * kToneRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(std::sin(2 * std::numbers::pi * 440 * static_cast<double>(i) / kToneRate) / 2);

    const TemporaryFolder folder;
    SF_INFO info{.samplerate = kToneRate, .channels = 1, .format = format};
    SNDFILE* file = sf_open((folder / "tone").c_str(), SFM_WRITE, &info);
    sf_write_float(file, samples.data(), std::ssize(samples));
    // Closing completes the header and flushes the data, so it has to come before the file is read
    // back.
    sf_close(file);
    return ReadFile(folder / "tone").value();
}

/// The bytes of an uncompressed AVI film of 64 x 48 pixels at ten frames a second, red, green and blue in turn.
inline std::string MakeFilm(int seconds)
{
    // A frame takes 64 * 48 * 3 = 9216 bytes. A row of 192 bytes is a multiple of four, so the
    // rows need no padding.
    constexpr std::uint32_t kWidth = 64, kHeight = 48, kPerSecond = 10, kFrameBytes = kWidth * kHeight * 3;
    const std::uint32_t frames = seconds * kPerSecond;
    // RIFF numbers are little-endian: 10 becomes 0A 00 00 00.
    const auto word = [](std::uint32_t value) {
        return std::string{static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 24)};
    };
    const auto half = [](std::uint16_t value) {
        return std::string{static_cast<char>(value), static_cast<char>(value >> 8)};
    };
    const auto words = [&](std::initializer_list<std::uint32_t> values) {
        std::string bytes;
        for (const std::uint32_t value : values)
            bytes += word(value);
        return bytes;
    };
    // RIFF pads chunks of odd length. The data passed here is of even length throughout, so no pad
    // byte is written; a chunk of odd length would need one.
    const auto chunk = [&](std::string_view id, const std::string& data) {
        return std::string(id) + word(data.size()) + data;
    };
    const auto list = [&](std::string_view type, const std::string& data) {
        return chunk("LIST", std::string(type) + data);
    };

    const std::string mainHeader =
        words({1'000'000 / kPerSecond, 0, 0, 0x10, frames, 0, 1, 0, kWidth, kHeight, 0, 0, 0, 0});
    const std::string streamHeader = "vids" + word(0) + words({0, 0, 0, 1, kPerSecond, 0, frames, 0, 0xFFFFFFFF, 0}) +
                                     half(0) + half(0) + half(kWidth) + half(kHeight);
    const std::string format = words({40, kWidth, kHeight}) + half(1) + half(24) + words({0, kFrameBytes, 0, 0, 0, 0});
    std::string movie, index;
    for (std::uint32_t frame = 0; frame < frames; ++frame) {
        std::string pixels(kFrameBytes, '\0');
        // Frame 4 starts at byte 1 and sets bytes 1, 4, 7 and so on, which leaves one full
        // component in each pixel and the other two at zero.
        for (std::size_t i = frame % 3; i < pixels.size(); i += 3)
            pixels[i] = static_cast<char>(0xFF);
        // Offsets count from the list type "movi", so the first entry says 4 and the second 4 + 8
        // + 9216 = 9228. The entry must be made before the frame is appended, while the size of
        // the movie is still the frame's start.
        index += "00db" + words({0x10, static_cast<std::uint32_t>(4 + movie.size()), kFrameBytes});
        movie += chunk("00db", pixels);
    }
    const std::string headers =
        list("hdrl", chunk("avih", mainHeader) + list("strl", chunk("strh", streamHeader) + chunk("strf", format)));
    return chunk("RIFF", "AVI " + headers + list("movi", movie) + chunk("idx1", index));
}

}  // namespace partora
