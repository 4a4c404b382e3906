/// A plain rendering of a score: one system of equally wide measures, with clefs, notes, rests and bar lines.
#pragma once

#include "platform/smrdecoder/text_score.h"

#include <cstdint>

namespace smr {

/// Rows from the top; three bytes a pixel: red, green, blue.
using RgbImage = std::vector<std::uint8_t>;

struct StaffView {
    int width = 0;
    int height = 0;
    int firstMeasure = 0;
    bool oneBar = false;
    /// Indices of the parts shown, from the top; empty for all.
    std::vector<int> parts;

    int MeasuresAcross() const;
    /// The highlighted event is red.
    RgbImage Render(const Score& score, std::optional<Position> highlighted) const;
    /// The event nearest to a pixel, unless the pixel is far from all.
    std::optional<Position> EventAt(const Score& score, int x, int y) const;
};

}  // namespace smr
