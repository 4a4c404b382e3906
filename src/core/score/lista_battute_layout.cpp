/*
 * Breaks a part into lines and spaces its measures on them. LayoutPage fills one system after
 * another; for each, CollectLine takes the measures that fit, FillLine or FillLineJustified
 * settles their widths, and PlaceLine puts them on the system. Each line hands on the position
 * where the next begins, and none stops the page. The view's LineBreakMode chooses between the two
 * ways of filling, and a measure that cannot be fitted switches it off for the lines that follow.
 * The systems have to exist beforehand, as their lengths give the room.
 */
#include "core/score/griglia_giust.h"
#include "core/score/justification.h"
#include "core/score/lista_battute.h"
#include "core/score/lista_spartiti.h"
#include "core/score/spartito.h"

#include <array>
#include <numeric>

namespace partora {

std::pair<Battuta*, int> ListaBattute::PrepareCursorBattuta(MeasurePosition position, LineKind place,
                                                            bool leadsSystem) const
{
    const auto [measure, span] = CurView().CurPartView != 0 ? ShownBattuta(position) : std::pair(At(position), 1);
    // The first measure of the part counts as PartStart whatever the caller asked for. The measure
    // before is the real one, not a rest: after a rest over 2 to 5, position 6 is given measure 5.
    if (measure)
        measure->SetBattuta(position == 1 ? LineKind::PartStart : place, At(position - 1), leadsSystem);
    return {measure, span};
}

void ListaBattute::PlaceCursorBattuta(Battuta& measure, GPoint origin, int headerWidth, int width, int staffDistance,
                                      std::span<const int> spread) const
{
    measure.Place(origin, headerWidth, width, staffDistance, spread);
}

void ListaBattute::JustifyForPart(Battuta& measure) const
{
    // A part alone is a column of a single measure, so the column justification of the score
    // serves here too.
    ListaSpartiti::JustifyCursorColumn(std::array{&measure});
}

// The spacing is worked out and stored as the line-breaking one before the width is computed, and
// LineBreakMode is switched on for that computation. A measure with no justification type set is
// spaced logarithmically.
int ListaBattute::WidthFor(Battuta& measure, double value) const
{
    const std::array alone{&measure};
    GrigliaGiust grid(alone);
    const JustificationType type = measure.justification->type;
    grid.Space(type == JustificationType::NotSet ? JustificationType::Logarithmic : type, value);
    grid.Store(&Spacing::lineBreaking);
    const ViewGuard guard;
    CurView().LineBreakMode = true;
    return measure.ComputeWidth();
}

int ListaBattute::FitBattuta(Battuta& measure, int target) const
{
    // The shared header width of the column is used once there is one, else the measure's own.
    // Only the rest is left for the figures: a target of 500 with a header of 60 and an adjustment
    // of 10 leaves 430.
    const int header = measure.m_frame->headerWidth > 0 ? measure.m_frame->headerWidth : measure.GetHeaderWidth();
    if (FitColumn(std::array{&measure}, target - header - measure.GetAdjustment(), kPartLineFit) == FitResult::Done)
        return 1;
    CurView().LineBreakMode = false;
    return -1;
}

// With room for 100 and widths of 40, 35 and 30, the third would make 105, so two are taken and
// `next` names the third. Without such a system nothing is taken and `next` stays empty.
ListaBattute::LineMeasures ListaBattute::CollectLine(MeasurePosition start, std::size_t line, bool leadsSystem) const
{
    LineMeasures taken;
    if (line >= m_part.Systems().size())
        return taken;
    const int room = m_part.Systems()[line].length;
    const LineKind first = line == 0 ? LineKind::PageStart : LineKind::LineStart;
    int used = 0;
    MeasurePosition position = start;
    for (bool broken = false; !broken;) {
        const NextBattuta next =
            m_part.PrepareNextBattuta(position, taken.measures.empty() ? first : LineKind::Inside, leadsSystem);
        if (!next)
            return taken;
        // An empty line takes its first measure however wide it is, or the layout would not move
        // on. A measure turned away here was prepared as Inside and has to be prepared again as
        // the start of its own line.
        if (used + next.width > room && !taken.measures.empty())
            break;
        // Read after the measure has been found to fit, so a marked measure still stands on this
        // line and closes it.
        broken = *next.measure->lineBreak;
        taken.measures.push_back({next.measure, next.headerWidth, next.width});
        used += next.width;
        position += next.span;
    }
    if (At(position))
        taken.next = position;
    return taken;
}

void ListaBattute::PlaceLine(const std::vector<NextBattutaOnLine>& measures, const std::vector<int>& widths,
                             std::size_t line)
{
    System& system = m_part.Systems()[line];
    const int room = system.length;
    // Cleared first, so that no measures of an earlier layout stay on the system.
    system.measures.clear();
    int x = 0;
    for (std::size_t i = 0; i < measures.size(); ++i) {
        m_part.PlaceNextBattuta(*measures[i].measure, x, measures[i].headerWidth, widths[i], line);
        x += widths[i];
    }
    system.breakWidth = room;
    // A measure wider than the system lengthens it: with a room of 100 and one measure of 130,
    // `length` becomes 130 while `breakWidth` keeps 100.
    system.length = std::max(room, x);
}

std::optional<MeasurePosition> ListaBattute::FillLine(MeasurePosition start, std::size_t line, bool leadsSystem)
{
    const LineMeasures taken = CollectLine(start, line, leadsSystem);
    if (taken.measures.empty())
        return std::nullopt;
    std::vector<int> widths;
    std::ranges::transform(taken.measures, std::back_inserter(widths), &NextBattutaOnLine::width);
    // The line ends flush: its last measure takes what room is left.
    widths.back() += std::max(0, m_part.Systems()[line].length - std::reduce(widths.begin(), widths.end()));
    PlaceLine(taken.measures, widths, line);
    return taken.next;
}

// Nothing is placed until every measure has been fitted, so when one fails FillLine can start the
// line over from the same position.
std::optional<MeasurePosition> ListaBattute::FillLineJustified(MeasurePosition start, std::size_t line,
                                                               bool leadsSystem)
{
    const LineMeasures taken = CollectLine(start, line, leadsSystem);
    if (taken.measures.empty())
        return std::nullopt;
    std::vector<int> widths;
    std::ranges::transform(taken.measures, std::back_inserter(widths), &NextBattutaOnLine::width);
    const int room = m_part.Systems()[line].length;
    // A line that is already full, or overfull, keeps its natural widths, but its measures are
    // still fitted to them.
    if (std::reduce(widths.begin(), widths.end()) < room)
        widths = ShareOut(widths, room);
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const NextBattutaOnLine& next = taken.measures[i];
        // The line, and those after it, take their natural widths instead.
        if (FitColumn(std::array{next.measure}, widths[i] - next.headerWidth, kPartLineFit) == FitResult::Failed) {
            CurView().LineBreakMode = false;
            return FillLine(start, line, leadsSystem);
        }
    }
    PlaceLine(taken.measures, widths, line);
    return taken.next;
}

void ListaBattute::LayoutPage(ViewRange& range, std::size_t firstLine, int lines, bool leadsSystem)
{
    std::optional<MeasurePosition> next = range.first;
    for (int i = 0; i < lines && next; ++i) {
        const std::size_t line = firstLine + static_cast<std::size_t>(i);
        // The mode is read again for each line, because FillLineJustified may have switched it
        // off; the lines placed before that stay justified.
        next =
            CurView().LineBreakMode ? FillLineJustified(*next, line, leadsSystem) : FillLine(*next, line, leadsSystem);
    }
    // No next line means that the part has ended or the systems have run out, and the range then
    // reaches the last measure.
    range.end = next.value_or(GetCount() + 1);
}

}  // namespace partora
