/*
 * Converts keys between codes, names and key signature events. The order of the name table is the
 * code itself, so it must match the arithmetic in both directions.
 */
#include "midi/midi_key.h"

#include "midi/song.h"

#include <algorithm>
#include <array>

namespace partora {
namespace {

constexpr std::array<std::string_view, 2 * kKeysPerMode> kNames{
    "Ab minor", "Eb minor", "Bb minor", "F minor",  "C minor",  "G minor",  "D minor",  "A minor",
    "E minor",  "B minor",  "F# minor", "C# minor", "G# minor", "D# minor", "A# minor", "Cb major",
    "Gb major", "Db major", "Ab major", "Eb major", "Bb major", "F major",  "C major",  "G major",
    "D major",  "A major",  "E major",  "B major",  "F# major", "C# major",
};

}  // namespace

std::optional<MidiKey> MidiKey::FromCode(int code)
{
    if (code < 0 || code >= std::ssize(kNames))
        return std::nullopt;
    // Code 22 gives 22 % 15 - 7 = 0 sharps and is not below 15: C major.
    return MidiKey{code % kKeysPerMode - kMostAccidentals, code < kKeysPerMode};
}

std::optional<MidiKey> MidiKey::FromName(std::string_view name)
{
    // An unknown name yields the table's size, which FromCode rejects.
    return FromCode(static_cast<int>(std::ranges::find(kNames, name) - kNames.begin()));
}

std::optional<MidiKey> MidiKey::FromEvent(const Midi_struct& event)
{
    if (!event.Is(Meta::KeySignature) || event.MetaContents().size() != 2)
        return std::nullopt;
    // The byte is signed: 0xFD means three flats.
    const int sharps = static_cast<std::int8_t>(event.MetaContents()[0]);
    if (std::abs(sharps) > kMostAccidentals)
        return std::nullopt;
    return MidiKey{sharps, event.MetaContents()[1] == 1};
}

std::string_view MidiKey::Name() const
{
    // Needs sharps from -7 to 7, or the index leaves the table.
    return kNames[Code()];
}

}  // namespace partora
