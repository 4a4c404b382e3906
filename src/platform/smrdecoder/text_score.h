/// The small score that our decoder holds, and its text form (docs/plug-ins.md).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace smr {

struct Note {
    static constexpr int kStepsPerOctave = 7;
    static constexpr int kHighestStep = 10 * kStepsPerOctave - 1;

    /// White keys above C0.
    int step = 0;
    /// '#', 'b' or a blank.
    char accidental = ' ';

    /// Always three characters, as in "C#4" and "C 4".
    std::string Name() const;
};

/// A rest, a note or a chord.
struct Event {
    std::vector<Note> notes;
    /// 1 for a whole note, 4 for a quarter, up to 64.
    int division = 4;
    bool tied = false;
};

using Voice = std::vector<Event>;

enum class Clef { Treble, Bass, Alto };
enum class BarType { Single, Double, Final };

struct Ratio {
    int first = 0;
    int second = 0;

    bool operator==(const Ratio&) const = default;
};

/// What holds from a measure on, until another one changes it.
struct Signature {
    Clef clef = Clef::Treble;
    /// Sharps, or flats when negative.
    int key = 0;
    Ratio time{4, 4};
    /// The beat's division, and beats a minute.
    Ratio metronome{4, 120};
};

struct Measure {
    Signature signature;
    std::string label;
    BarType bar = BarType::Single;
    std::vector<Voice> voices;
};

using Staff = std::vector<Measure>;

struct Part {
    std::string name;
    /// The names of the lyrics that it offers.
    std::vector<std::string> lyrics;
    std::vector<Staff> staves;
};

using Score = std::vector<Part>;

/// An event's place in a score; every index counts from 0.
struct Position {
    int part = 0;
    int staff = 0;
    int measure = 0;
    int voice = 0;
    int event = 0;

    bool operator==(const Position&) const = default;
};

/// None when any line is wrong.
std::optional<Score> ParseScore(std::string_view text);
std::string WriteScore(const Score& score);

}  // namespace smr
