/// One layout of the page that the current view shows: what the stages of the part list's layout share while they
/// place its systems, break its lines and lay out what the lines hold.
#pragma once

#include "core/score/spartito.h"

#include <map>
#include <optional>
#include <vector>

namespace partora {

struct ScoreContent;

/// What becomes of the lines of a page that the music does not reach.
enum class SpareLines { None, Blank };

/// The widths to which the measures of each line, known by its first, were last stretched. A page that is laid out
/// again with other distances between its staves need not space the same lines anew.
using FittedLines = std::map<MeasurePosition, std::vector<int>>;

/// For each line, known by its first measure, and each of its staves from the top: the least room that its music
/// needs between the staff's bottom line and the top line of the staff below, in this line or the next.
using StaffGaps = std::map<MeasurePosition, std::vector<int>>;

/// The most systems that a page holds.
constexpr int kMostSystems = 20;

/// What the layout of a page gives up, in this order, so that its music stays on the paper.
struct PageFit {
    int systems = kMostSystems;  ///< at most
    int staffDistance = -1;      ///< the format's, while negative
    int lowering = 0;            ///< of the music below the top margin; negative raises it
    float scale = 1;             ///< of the paper's size on which the page is laid out
    bool compressing = false;    ///< measures wider than their line
    StaffGaps gaps;              ///< only ever wider, so that the layout settles
    /// The measure before which the page stops, when it shows only the lines up to there.
    std::optional<MeasurePosition> until;
};

struct LayoutRun {
    /// From the first measure of the view's range, on a page of that size, with the margins of the view's format.
    /// Without `fitted` the run keeps the widths that it stretches lines to for itself.
    LayoutRun(ScoreContent& score, PageSize page, SpareLines spare = SpareLines::None, const PageFit& fit = {},
              FittedLines* fitted = nullptr);
    LayoutRun(const LayoutRun&) = delete;
    LayoutRun& operator=(const LayoutRun&) = delete;

    ScoreContent& score;
    PageSize page;
    PageBlock margins;
    /// The part of a part view, or the shown parts of the full score, from the top.
    std::vector<Spartito*> parts;
    SpareLines spare;
    bool isPart;
    /// The first measure that no line holds yet.
    MeasurePosition position;
    std::optional<MeasurePosition> until;
    int mostSystems;
    bool compressing;
    StaffGaps gaps;
    FittedLines& fitted;
    /// Before the staves of every line, for the brackets; once the systems are placed, the room before those of the
    /// first line, with the parts' names.
    int bracketRoom = 0;
    /// How far the lines that the breakers have filled were lowered, all together, for the music between their
    /// staves.
    int spreadAbove = 0;
    /// The first measure of each line that was laid out.
    std::vector<MeasurePosition> lineStarts;
    /// Whether the page is drawn once it is laid out.
    bool draws = false;

private:
    FittedLines m_ownFitted;
};

}  // namespace partora
