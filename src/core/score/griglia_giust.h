/// The table by which the measures of one column are spaced together: a row for each moment at which a figure starts,
/// so that what sounds together stands together.
#pragma once

#include "core/score/battuta.h"

#include <span>

namespace partora {

class GrigliaGiust {
public:
    /// The figures must have been laid out, for their extents to be known.
    explicit GrigliaGiust(std::span<Battuta* const> measures);

    /// Gives the rows their widths. May be called again with another value. A type that is not set spaces nothing.
    void Space(JustificationType type, double value);
    /// Writes the result into one member of the current spacing of every figure and layer.
    void Store(int Spacing::*member) const;

    /// In whole notes, and in hundredths of a drawing unit.
    std::vector<float> GetRowTimes() const;
    int GetWidth() const;

private:
    struct Row {
        float time = 0;
        int graceRank = 0;  ///< -1 for the last timeless figure before the moment, -2 for the one before; else 0
        int width = 0;
        int leastWidth = 0;
        float duration = 0;  ///< of the shortest figure that sounds
        float share = 1;     ///< how much of that duration passes before the next row
    };
    struct Cell {
        Figura* figure;
        Extents extents;
        float time;
        float duration;
        int gapBefore;  ///< the least room between it and the figure before it, in units
        int graceRank = 0;
        std::size_t row = 0;
    };
    struct Voice {
        Layer* layer;
        std::vector<Cell> cells;
    };

    void Fill(Battuta& measure);
    void Align();
    void ChooseGoverningDurations();
    void AvoidCollisions();
    int SumWidths(std::size_t from, std::size_t to) const;

    std::vector<Voice> m_voices;
    std::vector<Row> m_rows;
    float m_shortest = 1.0F / 8;
};

}  // namespace partora
