/*
 * Checks the chord file in the data folder by working out which tones its fingerings sound. Each
 * tonic is combined with each kind of chord, the variants of that name are looked up, and the
 * intervals of their strings are compared with the tones of the kind.
 */
#include "base/directories.h"
#include "fretmap/diagram.h"

#include <gtest/gtest.h>

#include <set>

namespace fretmap {
namespace {

using namespace partora;

const std::vector<std::string> kTonics = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
// Numbered like the indexes of kTonics, from the lowest string up: 4 is E, 9 is A.
constexpr int kOpenStrings[] = {4, 9, 2, 7, 11, 4};
constexpr int kFifth = 7;

/// In semitones above the tonic.
const std::map<std::string, std::set<int>> kKinds = {
    {"", {0, 4, 7}},         {"m", {0, 3, 7}},    {"7", {0, 4, 7, 10}},    {"m7", {0, 3, 7, 10}},
    {"maj7", {0, 4, 7, 11}}, {"6", {0, 4, 7, 9}}, {"m6", {0, 3, 7, 9}},    {"9", {0, 2, 4, 7, 10}},
    {"sus2", {0, 2, 7}},     {"sus4", {0, 5, 7}}, {"m7b5", {0, 3, 6, 10}}, {"\xB0", {0, 3, 6, 9}},
    {"+", {0, 4, 8}},
};

/// From the lowest sounding string up.
std::vector<int> SoundingIntervals(const ChordShape& chord, int tonic)
{
    std::vector<int> intervals;
    for (int string = 0; string < CountStrings(chord); ++string) {
        const std::optional<int> row = RowOf(chord, string);
        EXPECT_EQ(row.has_value(), chord.fingers[string] != kNoFinger);
        // Rows count from the position, so row 1 at position 5 is fret 5; positions 0 and 1 add
        // nothing.
        const int fret = row ? *row + std::max(chord.position - 1, 0) : 0;
        if (chord.frets[string] != kMuted)
            intervals.push_back((kOpenStrings[string] + fret + 12 - tonic) % 12);
    }
    return intervals;
}

TEST(StarterChords, EveryFingeringSoundsItsChordOverItsTonic)
{
    const ChordsFile file(DataDir() / "font" / kChordsFileName);
    // The order matters too, since the index of a tonic serves as its pitch.
    ASSERT_EQ(file.GetTonics(6), kTonics);
    for (int tonic = 0; tonic < std::ssize(kTonics); ++tonic) {
        EXPECT_EQ(file.GetNames(6, kTonics[tonic]).size(), kKinds.size());
        for (const auto& [kind, tones] : kKinds) {
            const auto variants = file.GetVariants(6, kTonics[tonic] + kind);
            EXPECT_GE(variants.size(), 2u) << kTonics[tonic] << kind;
            for (const ChordRecord& record : variants) {
                SCOPED_TRACE(record.shape.FormatText());
                const std::vector<int> intervals = SoundingIntervals(record.shape, tonic);
                std::set<int> sounding(intervals.begin(), intervals.end());
                // A seventh chord sounding 0, 4 and 10 thus passes; triads must sound their fifth.
                if (tones.size() > 3 && tones.contains(kFifth))
                    sounding.insert(kFifth);  // guitarists leave it out
                EXPECT_EQ(sounding, tones);
                EXPECT_EQ(intervals.front(), 0);
            }
        }
    }
}

}  // namespace
}  // namespace fretmap
