/// The thirty keys that a MIDI file can name.
#pragma once

#include <optional>
#include <string_view>

namespace partora {

struct Midi_struct;

constexpr int kMostAccidentals = 7;
constexpr int kKeysPerMode = 2 * kMostAccidentals + 1;

struct MidiKey {
    int sharps = 0;  ///< Negative for flats.
    bool minor = false;

    /// Commands carry a key as a code: 0 to 14 are the minor keys from seven flats to seven sharps, 15 to 29 the major.
    static std::optional<MidiKey> FromCode(int code);
    static std::optional<MidiKey> FromName(std::string_view name);
    /// None unless the event is a key signature of at most seven sharps or flats.
    static std::optional<MidiKey> FromEvent(const Midi_struct& event);

    int Code() const { return sharps + kMostAccidentals + (minor ? 0 : kKeysPerMode); }
    std::string_view Name() const;
};

}  // namespace partora
