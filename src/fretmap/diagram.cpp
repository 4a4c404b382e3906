/*
 * Converts between a chord's text fields and pixel positions in the drawing, so that painting and
 * hit testing share one geometry.
 */
#include "fretmap/diagram.h"

namespace fretmap {

int CountStrings(const ChordShape& chord)
{
    return static_cast<int>(chord.frets.size());
}

int StringX(const ChordShape& chord, int string)
{
    // The halving drops the remainder: 7 strings run from x 136 to 328, evenly about 232, but 6
    // run from 136 to 296, half a gap to the left.
    return kCentreX + kStringGap * (string - CountStrings(chord) / 2);
}

std::optional<int> RowOf(const ChordShape& chord, int string)
{
    const char fret = chord.FretOf(string);
    return fret == kOpen || fret == kMuted ? std::nullopt : std::optional(fret - '0');
}

std::optional<Stop> StopAt(const ChordShape& chord, int x, int y)
{
    for (int string = 0; string < CountStrings(chord); ++string) {
        for (int row = 1; row <= kRows; ++row) {
            if (std::abs(x - StringX(chord, string)) < kStringGap / 2 && y > FretY(row - 1) && y < FretY(row))
                return Stop{string, row};
        }
    }
    return std::nullopt;
}

std::optional<BarrePlace> PlaceBarre(const ChordShape& chord)
{
    constexpr int kAboveFret = 10;
    constexpr int kAboveNut = 18;
    if (!chord.HasBarre())
        return std::nullopt;
    // The barre holds two string digits counted from 1: "16" gives strings 0 and 5 and a width of
    // 5 * 32 = 160.
    const int first = chord.barre[0] - '1';
    const int last = chord.barre[1] - '1';
    const std::optional<int> row = RowOf(chord, first);
    if (!row)
        return std::nullopt;
    const bool atNut = *row == 1 && chord.position == 0;
    return BarrePlace{StringX(chord, first), FretY(*row - 1) - (atNut ? kAboveNut : kAboveFret),
                      kStringGap * (last - first)};
}

}  // namespace fretmap
