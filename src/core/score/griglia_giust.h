/// The table by which the measures of one column are spaced together: a row for each moment at which a figure starts,
/// so that what sounds together stands together.
#pragma once

#include "core/score/battuta.h"

#include <span>

namespace partora {

class GrigliaGiust {
public:
    /// Does nothing until it is sized.
    GrigliaGiust() = default;
    /// Sized for the measures, filled with them and aligned. Their figures must have been laid out, for their
    /// extents to be known.
    explicit GrigliaGiust(std::span<Battuta* const> measures);

    /// Room for `rows` moments of `columns` layers; the table grows beyond them where it must. A grid of no rows
    /// takes nothing and every pass leaves everything as it was.
    void Init(int rows, int columns);
    /// Appends each layer of the measure that holds figures as a column.
    void Fill(Battuta& measure);
    /// Gives what starts together one row, after the rows of the grace notes that lead to it.
    void Align();

    /// Takes back the widths that a spacing pass gave; the grace rows keep theirs.
    void ClearSpacing();
    /// Gives the rows their widths, logarithmically or linearly in the value that governs each. May be called again
    /// with another justification value.
    void SpaceLog(double value);
    void SpaceLinear(double value);
    /// Either of the two; a type that is not set spaces nothing.
    void Space(JustificationType type, double value);
    /// Narrows the rows of a spacing that is wider than `width`, in hundredths, until it is not, keeping their order,
    /// but never below the least room that keeps each figure clear of its neighbours and the last ones clear of the
    /// end. Rows stay whole units wide.
    void Squeeze(int width);

    /// Each writes the result for the current view kind: the justification of a full-score or a part view, or the
    /// spacing that breaks the lines of the full score or fills a line of a part.
    /// The two justifying ones also take back the user's spacing of the layers and figures of each measure that is
    /// marked justified for that layout.
    void StoreMain() const { Store(&Spacing::automatic, ViewScope::FullScore, true); }
    void StorePart() const { Store(&Spacing::automatic, ViewScope::Part, true); }
    void StoreBreak() const { Store(&Spacing::lineBreaking, ViewScope::FullScore); }
    void StoreWidth() const { Store(&Spacing::lineBreaking, ViewScope::Part); }
    /// Writes the result into one member of the current spacing of every figure and layer.
    void Store(int Spacing::*member) const { Store(member, CurView().ViewScope); }

    /// Whether a spacing gives any row its width: not when every figure is timeless (grace notes, repeat signs), or
    /// there is none but spaces.
    bool TakesSpacing() const;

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
        float halvings = 0;  ///< from that duration down to the shortest figure of the grid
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
        Battuta* measure;
        Layer* layer;
        std::vector<Cell> cells;
    };
    /// Two neighbours in a voice that the least widths of the rows between them may leave too close.
    struct Neighbours {
        int room;  ///< that they need, in hundredths
        std::size_t from;
        std::size_t to;
    };

    void Store(int Spacing::*member, ViewScope scope, bool takeBackUser = false) const;
    void ChooseGoverningDurations();
    void FindCloseNeighbours();
    void AvoidCollisions();
    int SumWidths(std::size_t from, std::size_t to) const;

    std::vector<Voice> m_voices;
    std::vector<Row> m_rows;
    std::vector<Neighbours> m_close;
    float m_shortest = 1.0F / 8;
    bool m_sized = false;
    /// Whether the rows' durations, shares and halvings, and the close neighbours, are those of the cells.
    bool m_governed = false;
};

}  // namespace partora
