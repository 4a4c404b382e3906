/// Breaking the score into the systems of the page that the current view shows, and drawing that page. The cost is
/// that of the page, however long the score is.
#pragma once

#include "core/score/layout_run.h"
#include "core/score/score_content.h"

#include <optional>
#include <string>

namespace partora {

/// The staff distance at which `systems` lines of the full score, each of `staves` staves that take the room of five
/// lines, just fill page `page` of `format` from its top margin down to its bottom margin, with the distance kept
/// below the lowest staff. 0 when that has no answer.
int FitFullScoreDistance(const PrintParams& format, int page, int staves, int systems);
/// The size that the view needs: in the print view the paper's, else at least the window's, and for the full score at
/// least the window's client area: the window and the margin of its image.
PageSize MeasurePage(ScoreContent& score, PageSize window);
/// From the first measure of the view's range, whose end it sets. A line always takes at least one measure. In the
/// print view a page whose music would leave the paper or meet its footer takes fewer systems, brings its staves
/// closer, presses measures wider than their line into it, and at last is made smaller, as far as it needs to. A page
/// whose staves moved apart for their music takes back the systems that this cost it, where they fit with its staves
/// closer. With `until` the page ends before that measure, however much room it has left.
void LayoutPage(ScoreContent& score, PageSize page, SpareLines spare = SpareLines::None,
                std::optional<MeasurePosition> until = std::nullopt);
/// What stands before the systems of the page: their opening lines and brackets.
void DrawSystemFrames(ScoreContent& score);
/// The two halves of that: the line that begins each system, with the brace of a part shown alone, and the brackets
/// of the full score.
void DrawSystemStarts(ScoreContent& score);
void DrawBrackets(ScoreContent& score);
/// On the bottom line of its first staff, at the left margin of the page.
void DrawPartName(ScoreContent& score, const Spartito& part);
/// The same at `x`.
void DrawPartNameAt(const Spartito& part, int x);
/// The part's name as it is shown before its first system when that begins at `x`: cut short where it would take
/// more than its share of the line.
std::string GetShownName(const Spartito& part, int x);

}  // namespace partora
