/// Where the parts of a chord diagram lie, in pixels of the drawing; y grows downwards. Strings count from 0 at the
/// left, fret rows from 1 at the top.
#pragma once

#include "base/chord_record.h"

namespace fretmap {

using partora::ChordShape;

constexpr int kDiagramWidth = 465;
constexpr int kDiagramHeight = 361;
constexpr int kCentreX = 232;
constexpr int kStringGap = 32;
constexpr int kBoardTop = 84;
constexpr int kRowHeight = 40;
constexpr int kRows = 5;

constexpr char kOpen = 'o';
constexpr char kMuted = 'x';
constexpr char kNoFinger = '7';
constexpr char kNoBarre = '0';

/// A string in a fret row.
struct Stop {
    int string;
    int row;

    bool operator==(const Stop&) const = default;
};

struct BarrePlace {
    int left;
    int top;
    int width;
};

int CountStrings(const ChordShape& chord);
int StringX(const ChordShape& chord, int string);
/// The y of the fret under a row; row 0 gives the top of the board.
constexpr int FretY(int row)
{
    return kBoardTop + row * kRowHeight;
}
/// None for an open or muted string.
std::optional<int> RowOf(const ChordShape& chord, int string);

std::optional<Stop> StopAt(const ChordShape& chord, int x, int y);
/// None when there is no barre, or its first string is not stopped.
std::optional<BarrePlace> PlaceBarre(const ChordShape& chord);

}  // namespace fretmap
