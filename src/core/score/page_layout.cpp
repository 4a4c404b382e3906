#include "core/score/page_layout.h"

#include "core/graphics/gboxes.h"
#include "core/graphics/gscreen.h"
#include "core/graphics/screen_window.h"
#include "core/graphics/slur.h"
#include "core/score/justification.h"

#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <span>
#include <string>

namespace partora {

namespace {

/// The names before the first system may take at most this share of its line, so that a track named with a
/// sentence leaves the music its room. A longer name is cut short.
constexpr int kNameShare = 3;

int GetNameWidth(std::string_view name)
{
    return MeasureText(name, FontSlot::Text).right;
}

/// `name`, or as much of it as fits in `room` followed by an ellipsis.
std::string FitName(const std::string& name, int room)
{
    if (GetNameWidth(name) <= room)
        return name;
    std::string shortened = name;
    while (!shortened.empty()) {
        // The last letter goes whole: the bytes that continue it, then the one that starts it.
        while (!shortened.empty() && (static_cast<unsigned char>(shortened.back()) & 0xC0) == 0x80)
            shortened.pop_back();
        if (!shortened.empty())
            shortened.pop_back();
        while (!shortened.empty() && shortened.back() == ' ')
            shortened.pop_back();
        if (GetNameWidth(shortened + "...") <= room)
            return shortened + "...";
    }
    return {};
}

}  // namespace

std::string GetShownName(const Spartito& part, int x)
{
    if (part.Systems().empty())
        return part.GetNome();
    const System& first = part.Systems().front();
    return FitName(part.GetNome(), (first.origin.x + first.length - x) / kNameShare);
}

void DrawPartNameAt(const Spartito& part, int x)
{
    if (!part.Systems().empty())
        CurDevice().DrawText({x, part.Systems().front().origin.y}, GetShownName(part, x), FontSlot::Text);
}

namespace {

constexpr int kAfterName = 3;
constexpr int kMostPartStaves = 20;  ///< on a page of a part shown alone
/// In points: ink closer to the paper's edges than 12 is lost to office printers, and the printer's letters reach a
/// point beyond the screen's that measure them. Lines are measured without their width, which takes less than one.
constexpr float kPaperEdge = 13;
/// Kept free above the footer's letters, in units: a staff space, so that the music does not crowd them.
constexpr int kAboveFooter = kStaffSpace;
/// Kept free between the ink of one staff and that of the next, in units: a staff space.
constexpr int kBetweenStaffInk = kStaffSpace;
/// The closest that the staves of a crowded page come, with room for two ledger lines above and below each; a page
/// that needs more is made smaller instead, so that the parts keep clear of each other.
constexpr int kClosestStaves = 18;
/// Before a page gives up a system, its staves may come closer by this share of their distance, which hardly shows.
constexpr double kSlightly = 0.2;
/// A page is never printed smaller than this, however much is on it.
constexpr float kSmallestScale = 0.2F;

/// Within what no file can overflow.
PageBlock GetMargins(ScoreContent& score)
{
    PageSetup& setup = score.GetViewedSetup();
    PageBlock block = CurView().IsPrintView() ? setup.print.GetPageBlock(score.range->page) : setup.screen.first;
    for (int* value :
         {&block.topMargin, &block.bottomMargin, &block.leftMargin, &block.rightMargin, &block.staffDistance})
        *value = std::clamp(*value, 0, 2000);
    return block;
}

/// With the room above and below its staves.
int GetPartHeight(const Spartito& part, int staffDistance)
{
    return part.GetStavesRect({.staffDistance = staffDistance}).Height() - 1 + 2 * staffDistance;
}

int GetSystemHeight(const std::vector<Spartito*>& parts, int staffDistance)
{
    int height = 0;
    for (const Spartito* part : parts)
        height += GetPartHeight(*part, staffDistance);
    return height;
}

/// How far the bottom line of the part's last staff lies below the origin of its first, with `staffDistance` kept
/// between two staves, as `Spartito::GetSystemHeight` answers once its systems have that distance.
int GetSystemDrop(const Spartito& part, int staffDistance)
{
    int drop = part.GetStaffDrop(0);
    for (int staff = 1; staff < part.GetNumPentagrammi(); ++staff)
        drop += part.GetStaff(staff).GetSpan() + 2 * staffDistance;
    return drop;
}

/// The room that the parts of the computer view take from top to bottom, each staff with the distance kept above
/// and below it.
int GetScreenHeight(const std::vector<Spartito*>& parts, int staffDistance)
{
    int height = 0;
    for (const Spartito* part : parts) {
        for (int staff = 0; staff < part->GetNumPentagrammi(); ++staff) {
            const Extents room = part->GetStaff(staff).GetExtents(staffDistance, 0);
            height += room.up + room.down;
        }
    }
    return height;
}

/// In the full score, from the origin of a part's first staff down to that of the next part's, and from the last
/// part of a line down to the first part of the next line: twice the distance below each part, and twice again at
/// the end of the line.
int GetPartPitch(const Spartito& part, const Spartito* next, int staffDistance)
{
    return GetSystemDrop(part, staffDistance) + 2 * staffDistance +
           (next ? next->GetFirstStaffHeight() : 2 * staffDistance);
}

/// From the origin of the first staff of a line of the full score to that of the next line.
int GetLinePitch(const std::vector<Spartito*>& parts, int staffDistance)
{
    int pitch = 0;
    for (std::size_t i = 0; i < parts.size(); ++i)
        pitch += GetPartPitch(*parts[i], i + 1 < parts.size() ? parts[i + 1] : nullptr, staffDistance);
    return pitch;
}

/// Before the first system of a line `lineWidth` long, from the left margin to the right.
int GetNameRoom(const std::vector<Spartito*>& parts, int lineWidth)
{
    int room = 0;
    for (const Spartito* part : parts)
        room = std::max(room, GetNameWidth(part->GetNome()));
    return std::min(room, lineWidth / kNameShare) + kAfterName;
}

/// The measures that stand above each other on a line, one of each part that has one there.
struct Column {
    std::vector<Battuta*> measures;
    int span = 1;  ///< measures of the part that a multi-measure rest stands for
    int headerWidth = 0;
    int width = 0;
};

/// As many as the format asks for, and as fit: the bottom line of the last one stays above the bottom margin.
int CountSystems(const LayoutRun& run)
{
    const int distance = run.margins.staffDistance;
    const int room = run.page.height - run.margins.topMargin - run.margins.bottomMargin;
    int fitting = 0;
    if (run.isPart) {
        const int pitch = std::max(1, GetSystemHeight(run.parts, distance));
        fitting = (room + distance) / pitch;
    } else if (!run.parts.empty()) {
        // From the top margin to the bottom line of the first line's last staff.
        const int pitch = GetLinePitch(run.parts, distance);
        const int lowest = run.parts.front()->GetFirstStaffHeight() + pitch - 3 * distance;
        fitting = room >= lowest ? (room - lowest) / std::max(1, pitch) + 1 : 0;
    }
    const int wanted = CurView().IsPrintView() ? (run.isPart ? run.margins.stavesPerPage : run.margins.systemsPerPage)
                       : run.isPart            ? kMostSystems
                                               : 1;
    // A part page holds at most twenty staves, however many systems would fit.
    const int most =
        run.isPart && !run.parts.empty() ? kMostPartStaves / run.parts[0]->GetNumPentagrammi() : kMostSystems;
    return std::clamp(std::min({wanted, fitting, run.mostSystems}), 1, most);
}

/// Those of the part shown alone, as many as its page asks for; in print no more than keep to the paper.
std::vector<System> FramePartPage(const LayoutRun& run)
{
    if (run.parts.empty())
        return {};
    Spartito& part = *run.parts.front();
    PageBlock block = run.margins;
    block.leftMargin += run.bracketRoom;
    part.LayoutPartPage({{0, run.page.height}, {run.page.width - 1, 1}}, CurView().IsPrintView(), block);
    std::vector<System> frames = std::exchange(part.Systems(), {});
    if (CurView().IsPrintView())
        frames.resize(std::min(frames.size(), static_cast<std::size_t>(CountSystems(run))));
    return frames;
}

/// The column at the run's position, its measures justified and measured at their natural widths.
Column Prepare(const LayoutRun& run, LineKind place)
{
    Column column;
    for (const Spartito* part : run.parts) {
        const NextBattuta next = part->PrepareNextBattuta(run.position, place, part == run.parts.front());
        if (!next)
            continue;
        column.measures.push_back(next.measure);
        column.span = next.span;
        column.headerWidth = std::max(column.headerWidth, next.headerWidth);
    }
    ListaSpartiti::JustifyCursorColumn(column.measures);
    column.width = column.headerWidth + GetNaturalWidth(column.measures);
    return column;
}

/// The columns that fill a line `length` wide from the run's position, which moves past them. A column that ends
/// exactly at the end of the line is taken, and the first is taken however wide it is.
std::vector<Column> Collect(LayoutRun& run, int length, std::size_t line)
{
    const LineKind first = line == 0 && run.isPart ? LineKind::PageStart : LineKind::LineStart;
    std::vector<Column> columns;
    for (bool broken = false; !broken && (!run.until || run.position < *run.until);) {
        Column column = Prepare(run, columns.empty() ? first : LineKind::Inside);
        length -= column.width;
        if (column.measures.empty() || (length < 0 && !columns.empty()))
            break;
        broken = std::ranges::any_of(column.measures, [](const Battuta* measure) { return *measure->lineBreak; });
        run.position += column.span;
        columns.push_back(std::move(column));
    }
    return columns;
}

std::vector<int> GetWidths(const std::vector<Column>& columns)
{
    std::vector<int> widths;
    std::ranges::transform(columns, std::back_inserter(widths), &Column::width);
    return widths;
}

/// A line that is about to be filled: how long it is, where it starts, its columns and their natural widths.
struct LineStart {
    int length = 0;
    MeasurePosition first = 0;
    std::vector<Column> columns;
    std::vector<int> widths;
};

/// Greedy lines are as long as the first part's first line, every one of them; balanced lines as the last part's line.
enum class LineWidthOf { FirstLineOfFirstPart, LastPart };

/// The columns that fill the line from the run's position, which moves past them, in a line as long as `measure`
/// says; none when there is no part or nothing left to place.
std::optional<LineStart> StartLine(LayoutRun& run, std::size_t line, LineWidthOf measure)
{
    if (run.parts.empty())
        return std::nullopt;
    LineStart start;
    start.length = measure == LineWidthOf::FirstLineOfFirstPart ? run.parts.front()->GetSystemBreakWidth(0)
                                                                : run.parts.back()->GetSystemBreakWidth(line);
    start.first = run.position;
    start.columns = Collect(run, start.length, line);
    if (start.columns.empty())
        return std::nullopt;
    start.widths = GetWidths(start.columns);
    return start;
}

/// Within a bracket, the bar lines run on down to the next part.
void JoinBarLines(const LayoutRun& run, Spartito& part, const System& system)
{
    const ListaSpartiti& parts = run.score.parts;
    const int index = parts.IndexOf(&part);
    const auto below = std::ranges::find(run.parts, &part) + 1;
    part.SetJoinBelow(
        below != run.parts.end() && std::ranges::any_of(run.score.brackets, [&](const Parentesi& bracket) {
            return parts.IndexOf(bracket.upper.Get()) <= index && index < parts.IndexOf(bracket.lower.Get());
        }));
    if (&part == run.parts.front())
        part.SetJoinAbove(false);
    if (below != run.parts.end())
        (*below)->SetJoinAbove(part.GetJoinBelow());
    if (!part.GetJoinBelow())
        return;
    const int spread = system.GetSpread(part.GetNumPentagrammi() - 1);
    for (Battuta* measure : system.GetMeasures()) {
        Barra& bar = measure->GetBarra();
        bar.SetExtent(0, 2 * system.staffDistance + spread);
    }
}

/// Puts the columns on the line that begins with `first`, each as wide as its width. The line's systems move down
/// first, by what the lines above them were lowered and by the room that the music between their staves asks for;
/// the run keeps count of that.
void PlaceColumns(LayoutRun& run, std::size_t line, MeasurePosition first, const std::vector<Column>& columns,
                  const std::vector<int>& widths)
{
    const int distance = run.margins.staffDistance;
    const auto gaps = run.gaps.find(first);
    const std::span<const int> leastGaps = gaps == run.gaps.end() ? std::span<const int>() : gaps->second;
    int lowering = run.spreadAbove;
    std::size_t staffIndex = 0;
    for (Spartito* part : run.parts) {
        part->LowerSystem(line, lowering);
        System& system = part->Systems()[line];
        system.length = 0;
        for (int staff = 0; staff < part->GetNumPentagrammi() && staffIndex < leastGaps.size(); ++staff) {
            const bool endsLine = part == run.parts.back() && staff == part->GetNumPentagrammi() - 1;
            // Between the lines of the full score twice the distance more, less the top line of the next line's first
            // staff.
            const int usual =
                2 * distance + (endsLine && !run.isPart ? 2 * distance - run.parts.front()->GetFirstStaffHeight() : 0);
            system.spread.push_back(std::max(0, leastGaps[staffIndex++] - usual));
        }
        if (std::ranges::all_of(system.spread, [](int spread) { return spread == 0; }))
            system.spread.clear();
        for (std::size_t i = 0; i < columns.size(); system.length += widths[i++]) {
            const auto measure = std::ranges::find(columns[i].measures, part, &Battuta::GetSpartito);
            if (measure == columns[i].measures.end())
                continue;
            part->PlaceNextBattuta(**measure, system.length, columns[i].headerWidth, widths[i], line);
        }
        JoinBarLines(run, *part, system);
        lowering += std::reduce(system.spread.begin(), system.spread.end());
    }
    run.spreadAbove = lowering;
}

}  // namespace

LayoutRun::LayoutRun(ScoreContent& content, PageSize size, SpareLines spareLines, const PageFit& fit,
                     FittedLines* fittedLines)
    : score(content), page(size), margins(GetMargins(content)), parts(content.GetViewedParts()), spare(spareLines),
      isPart(CurView().CurPartView != 0), position(content.range->first), until(fit.until), mostSystems(fit.systems),
      compressing(fit.compressing), gaps(fit.gaps), fitted(fittedLines ? *fittedLines : m_ownFitted)
{
    if (fit.scale != 1) {
        page = {static_cast<int>(size.width / fit.scale), static_cast<int>(size.height / fit.scale)};
        for (int* margin : {&margins.topMargin, &margins.bottomMargin, &margins.leftMargin, &margins.rightMargin})
            *margin = static_cast<int>(*margin / fit.scale);
    }
    if (fit.staffDistance >= 0)
        margins.staffDistance = fit.staffDistance;
    margins.topMargin += fit.lowering;
    // A part view makes room for the brace of its part on paper; on the screen the brace stands in the margin.
    const bool braced = CurView().IsPrintView() && !parts.empty() && parts[0]->GetNumPentagrammi() > 1;
    bracketRoom = isPart ? (braced ? Parentesi::kPitch : 0) : content.brackets.Nest(content.parts);
}

void ListaSpartiti::Layout(LayoutRun& run)
{
    for (Spartito& part : *this)
        part.Systems().clear();
    PlaceSystems(run);
    const std::size_t lines = run.parts.empty() ? 0 : run.parts.front()->Systems().size();
    int placed = 0;
    for (std::size_t line = 0; line < lines; ++line) {
        const MeasurePosition first = run.position;
        int columns = CurView().LineBreakMode ? BreakBalanced(run, line) : -1;
        if (columns < 0)
            columns = BreakGreedy(run, line);
        if (columns == 0) {
            if (run.spare != SpareLines::Blank)
                break;
            // The line keeps its staves, as long as the line.
            PlaceColumns(run, line, first, {Column()}, {run.parts.front()->GetSystemBreakWidth(line)});
        }
        run.lineStarts.push_back(first);
        placed += columns;
    }
    for (Spartito* part : run.parts)
        part->Systems().resize(std::min(part->Systems().size(), run.lineStarts.size()));
    run.score.range->end = run.position;

    for (Spartito& part : *this)
        part.PlaceSpanners(true);
    LayoutPlacedFigures(placed);
    for (Spartito& part : *this) {
        part.PlaceSpanners(false);
        part.LayoutLyrics();
        part.FinishLayout();
    }
    if (run.draws)
        DrawAll(run.score);
}

namespace {

/// The frame whose image this layout draws; none while a page is laid out for the printer or only measured.
ScreenWindow* ShowingFrame()
{
    ScreenWindow* frame = CurView().CurWindow.Get();
    return frame && CurView().CurCanvas && &frame->GetClientImage() == CurView().CurCanvas.Get() ? frame : nullptr;
}

}  // namespace

void ListaSpartiti::PlaceSystems(LayoutRun& run)
{
    if (run.isPart) {
        // The page of a part is as high as its window or its systems, whichever is more (see MeasurePage).
        FitScrollArea(run, run.page.height);
        if (!CurView().IsPrintView()) {
            GRect area = GetArea();
            area.top = run.page.height;
            SetArea(area);
        }
        const std::vector<System> frames = FramePartPage(run);
        for (std::size_t line = 0; line < frames.size(); ++line) {
            const System& frame = frames[line];
            const GPoint corner{frame.origin.x,
                                frame.origin.y + frame.staffDistance + run.parts[0]->GetStaff(0).GetTopLine()};
            for (Spartito* part : run.parts) {
                if (line == 0)
                    part->SetFirstIndent(frame.origin.x);
                else
                    part->SetIndent(frame.origin.x);
                part->PlaceSystem(nullptr, corner, line, frame.staffDistance, frame.length);
                part->SetSystemBreakWidth(frame.length, line);
            }
        }
        return;
    }
    if (run.parts.empty())
        return;
    const bool print = CurView().IsPrintView();
    const int systems = CountSystems(run);
    const int distance = run.margins.staffDistance;
    const int x0 = run.margins.leftMargin;
    int usable = run.page.width - run.margins.leftMargin - run.margins.rightMargin;
    if (!print && ShowingFrame()) {
        // On the screen the line runs across the view rectangle, but never past the last column of the image, which
        // a right margin under two pixels would ask for.
        const int image = run.page.width + Canvas::kMargin;
        usable = std::min(GetArea().Width() - run.margins.rightMargin, image - 1) - run.margins.leftMargin;
    }
    // The names column: the widest name, after the room of the brackets, which takes it in from then on.
    const int names = GetNameRoom(run.parts, usable) + run.bracketRoom;
    // The computer view is as high as its parts need, and at least as high as its window.
    const int top = print ? run.page.height
                          : std::max(run.page.height, run.margins.topMargin + run.margins.bottomMargin +
                                                          GetScreenHeight(run.parts, distance));
    FitScrollArea(run, top);
    if (!print) {
        GRect area = GetArea();
        area.top = top;
        SetArea(area);
    }
    int y = top - run.margins.topMargin - distance - run.parts.front()->GetFirstStaffHeight();
    for (int line = 0; line < systems; ++line) {
        const int indent = line == 0 ? names : run.bracketRoom;
        const int length = usable - indent;
        for (std::size_t i = 0; i < run.parts.size(); ++i) {
            Spartito& part = *run.parts[i];
            if (line == 0 || !print)
                part.SetFirstIndent(indent);
            if (line > 0 || !print)
                part.SetIndent(indent);
            part.PlaceSystem(nullptr, {x0 + indent, y + distance + part.GetFirstStaffHeight()}, line, distance, length);
            part.SetSystemBreakWidth(length, line);
            y -= GetPartPitch(part, i + 1 < run.parts.size() ? run.parts[i + 1] : nullptr, distance);
        }
    }
    run.bracketRoom = names;
}

void ListaSpartiti::FitScrollArea(const LayoutRun& run, int height) const
{
    // Only the layout of what the frame shows sizes its scroll area; a printed page is laid out with no image.
    ScreenWindow* frame = ShowingFrame();
    if (!frame)
        return;
    constexpr int unit = ScreenWindow::kScrollUnit;
    const ScrollUnits current = frame->GetScrollUnits();
    if (CurView().IsPrintView()) {
        // The paper and a little more, from its top.
        const PageSize paper = run.score.GetViewedSetup().print.GetPageSize();
        const ScrollUnits units{paper.width / unit + 2, paper.height / unit + 2};
        if (units != current)
            frame->SetScrollUnits(units, true);
        return;
    }
    if (height != current.down * unit)
        frame->SetScrollUnits({50, height / unit}, false);
}

int ListaSpartiti::BreakGreedy(LayoutRun& run, std::size_t line) const
{
    std::optional<LineStart> start = StartLine(run, line, LineWidthOf::FirstLineOfFirstPart);
    if (!start)
        return 0;
    auto& [length, first, columns, widths] = *start;
    // The part shown alone ends its line flush.
    if (run.isPart)
        widths.back() += std::max(length - std::reduce(widths.begin(), widths.end()), 0);
    PlaceColumns(run, line, first, columns, widths);
    return static_cast<int>(columns.size());
}

int ListaSpartiti::BreakBalanced(LayoutRun& run, std::size_t line) const
{
    std::optional<LineStart> start = StartLine(run, line, LineWidthOf::LastPart);
    if (!start)
        return 0;
    auto& [length, first, columns, widths] = *start;
    const int spare = length - std::reduce(widths.begin(), widths.end());
    if (spare > 0)
        widths = ShareOut(widths, length);
    // A measure that is wider than the whole line is pressed into it, as far as its notes allow.
    else if (spare < 0 && run.compressing && widths.size() == 1 && length > columns.front().headerWidth)
        widths.front() = length;
    const auto fitted = run.fitted.find(first);
    if (fitted == run.fitted.end() || fitted->second != widths) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            // The window lays its pages out with natural widths from now on, beginning with this line.
            if (FitColumn(columns[i].measures, widths[i] - columns[i].headerWidth,
                          run.isPart ? kPartLineFit : FitLimits{}) == FitResult::Failed) {
                CurView().LineBreakMode = false;
                run.position = first;
                return -1;
            }
        }
        run.fitted[first] = widths;
    }
    PlaceColumns(run, line, first, columns, widths);
    return static_cast<int>(columns.size());
}

namespace {

/// Answers the first measure of each line.
std::vector<MeasurePosition> RunLayout(ScoreContent& score, PageSize page, SpareLines spare, FittedLines& fitted,
                                       const PageFit& fit)
{
    LayoutRun run(score, page, spare, fit, &fitted);
    score.parts.Layout(run);
    return std::move(run.lineStarts);
}

void DrawSystemStartsOf(const std::vector<Spartito*>& parts)
{
    const Spartito& top = *parts.front();
    const Spartito& bottom = *parts.back();
    // On paper a part of one staff, printed alone, has nothing to join.
    if (CurView().IsPrintView() && CurView().CurPartView != 0 && top.GetNumPentagrammi() == 1)
        return;
    CurDevice().SetColor(kForeColor);
    for (std::size_t i = 0; i < std::min(top.Systems().size(), bottom.Systems().size()); ++i) {
        const GRect first = top.GetStavesRect(top.Systems()[i]);
        const int lowest = bottom.GetStavesRect(bottom.Systems()[i]).bottom;
        CurDevice().DrawLine({first.left, first.top}, {first.left, lowest});
        // Printed, the brace of the part has its pen two units left of its staves, as that of a bracket does.
        const GRect brace = CurView().IsPrintView()
                                ? PrintedBraceBox(first.left - 2, first.top, lowest)
                                : GRect{{first.left - Parentesi::kPitch, first.top},
                                        {first.left - Parentesi::kPitch + Parentesi::kWidth, lowest}};
        if (CurView().CurPartView != 0 && top.GetNumPentagrammi() > 1)
            CurDevice().DrawBrace(brace);
    }
}

/// On the bottom line of the part's first staff, within the indent of its first line.
void DrawNames(const std::vector<Spartito*>& parts, int x)
{
    for (const Spartito* part : parts)
        DrawPartNameAt(*part, x);
}

/// Where the music of a printed page may leave ink: within the paper's edges, and above its footer.
GRect GetPaperRoom(const PrintParams& format, PageSize page, float scale)
{
    const float magnification = std::clamp(format.magnification, 0.1F, 10.0F);
    const float pointsPerUnit = magnification * scale;
    const float footer = kFooterBaseline + kFooterAscent * kFooterSize * magnification;
    const int edge = static_cast<int>(std::ceil(kPaperEdge / pointsPerUnit));
    const int width = static_cast<int>(page.width / scale);
    const int height = static_cast<int>(page.height / scale);
    return {{edge, height - edge}, {width - edge, static_cast<int>(std::ceil(footer / pointsPerUnit)) + kAboveFooter}};
}

/// A page's thousands of slurs, each drawn by hundreds of short lines, are measured by a few of their points: a smooth
/// arch lies close to them, and the crescent is a unit thicker.
class PageInk : public GBoxes {
public:
    void DrawSlur(const Slur& slur) override
    {
        constexpr int kSamples = 16;
        const GPoint start = slur.GetStart();
        const GPoint end = slur.GetEnd();
        for (int sample = 0; sample <= kSamples; ++sample) {
            const double t = static_cast<double>(sample) / kSamples;
            const GPoint point{static_cast<int>(start.x + t * (end.x - start.x)),
                               static_cast<int>(start.y + slur.Evaluate(t))};
            DrawLine(point - GPoint{1, 2}, point + GPoint{1, 2});
        }
    }

    /// A beam stands a beam's thickness farther from its heads on paper than on the screen; other bands are as thin.
    void DrawBand(GPoint from, GPoint to, int thickness) override
    {
        GBoxes::DrawBand(from, to, thickness);
        const GPoint outwards{0, thickness};
        DrawLine(from + outwards, to + outwards);
    }
};

/// The ink of a page, drawn once for every check: all of it, and the music of each staff column by column, how high
/// and how low its ink reaches. A figure's ink and a header's belong to their staff, the part's other ink to the
/// nearest of its staves; what reaches from one of its staves to another, such as a beam between them, belongs to
/// neither, and nor do the staves, their bar lines, the frames of the systems and the parts' names.
class StaffInk : public PageInk {
public:
    /// Narrow enough for a note head to fill one.
    static constexpr int kColumn = 4;
    static constexpr int kNone = std::numeric_limits<int>::min();

    struct Staff {
        int top = 0;               ///< its top line
        int bottom = 0;            ///< its bottom line
        std::vector<int> highest;  ///< of its ink in each column, or kNone
        std::vector<int> lowest;   ///< of its ink in each column, negated, or kNone
        int firstColumn = 0;       ///< of its lines
        int lastColumn = -1;

        /// Its lines are ink too, wherever they run.
        int GetHighest(std::size_t column) const
        {
            return Lined(column) ? std::max(highest[column], top) : highest[column];
        }
        int GetLowest(std::size_t column) const
        {
            return Lined(column) ? std::max(lowest[column], -bottom) : lowest[column];
        }

    private:
        bool Lined(std::size_t column) const
        {
            return static_cast<int>(column) >= firstColumn && static_cast<int>(column) <= lastColumn;
        }
    };

    explicit StaffInk(int width) : m_columns(width / kColumn + 1) {}

    /// Draws the part, while recording, and sorts what its staves hold.
    void DrawPart(const Spartito& part)
    {
        BeginPart(part);
        m_sorting = false;
        part.DrawStaves();
        const std::size_t staves = part.GetNumPentagrammi();
        for (std::size_t line = 0; line < part.Systems().size(); ++line) {
            for (Battuta* measure : part.Systems()[line].GetMeasures()) {
                // The headers again, for their staves: what they add to the page's ink is there already.
                m_sorting = false;
                measure->DrawFrame();
                m_sorting = true;
                for (int staff = 0; staff < measure->GetNumPentagrammi(); ++staff) {
                    m_owner = &m_staves[m_part[line * staves + std::min<std::size_t>(staff, staves - 1)]];
                    measure->GetIntestazione(staff).Draw();
                }
                for (const Layer& layer : measure->GetLayers()) {
                    for (Figura& figure : layer.GetFigures()) {
                        // A chord or a beamed group on several staves has none of its own, whatever staff a group
                        // took from its first member, and what it draws between them is left to it: counted for a
                        // staff, the ink there would move with the staves and ask for a wider gap every time.
                        const auto [top, bottom] = figure.GetStaffRange();
                        const auto staffAt = [&](int staff) {
                            return &m_staves[m_part[line * staves +
                                                    std::min(static_cast<std::size_t>(std::max(staff, 0)),
                                                             staves - 1)]];
                        };
                        m_owner = top != bottom || top < 0 ? nullptr : staffAt(top);
                        m_between = top >= 0 && top != bottom ? std::pair(staffAt(top), staffAt(bottom))
                                                              : std::optional<std::pair<Staff*, Staff*>>();
                        figure.Draw();
                    }
                }
                // The marks over the measure belong to its top staff, even where they reach into the staves above.
                m_between.reset();
                m_owner = &m_staves[m_part[line * staves]];
                m_marks = true;
                measure->DrawSigns();
                m_marks = false;
                m_owner = nullptr;
            }
        }
        part.GetSpanners().DrawAll();
        part.GetLyrics().Draw(part.Systems());
        m_sorting = false;
    }

    const Staff& GetStaff(std::size_t index) const { return m_staves[index]; }

protected:
    void Cover(const GRect& drawn) override
    {
        PageInk::Cover(drawn);
        if (!m_sorting)
            return;
        GRect box = drawn;
        if (m_between) {
            // What lies in the room between the lines of its outer staves is left out, and what reaches into it
            // from one of them ends at that one's line.
            const int upper = m_between->first->bottom;
            const int lower = m_between->second->top;
            if (box.top < upper && box.bottom > lower)
                return;
            if (box.bottom > lower && box.bottom < upper)
                box.bottom = upper;
            else if (box.top > lower && box.top < upper)
                box.top = lower;
        }
        // A mark that stands over the measure's top staff is its ink, however far up it had to rise; the measure's
        // other signs go to the nearest staff.
        Staff* owner = m_owner;
        if (m_marks && owner && box.bottom <= owner->bottom)
            owner = nullptr;
        const bool overTopStaff = m_marks && owner;
        Staff* nearest = owner;
        int nearness = std::numeric_limits<int>::max();
        for (const std::size_t index : m_part) {
            Staff& staff = m_staves[index];
            const int apart = std::max({0, box.bottom - staff.top, staff.bottom - box.top});
            if (!overTopStaff && apart == 0 && (nearness == 0 || (owner && &staff != owner)))
                return;
            if (!owner && apart < nearness) {
                nearest = &staff;
                nearness = apart;
            }
        }
        if (!nearest)
            return;
        // Ink of the staff above keeps a space aside too; the columns of the staff below are widened by none.
        const int first = std::clamp((box.left - kBetweenStaffInk) / kColumn, 0, m_columns - 1);
        const int last = std::clamp((box.right + kBetweenStaffInk) / kColumn, 0, m_columns - 1);
        for (int column = first; column <= last; ++column) {
            nearest->highest[column] = std::max(nearest->highest[column], box.top);
            nearest->lowest[column] = std::max(nearest->lowest[column], -box.bottom);
        }
    }

private:
    /// Each system's staves, from the top.
    void BeginPart(const Spartito& part)
    {
        m_part.clear();
        for (const System& system : part.Systems()) {
            for (int staff = 0; staff < part.GetNumPentagrammi(); ++staff) {
                const int origin = system.origin.y - part.GetStaffDepth(staff, system);
                const Pentagramma& lines = part.GetStaff(staff);
                m_staves.push_back({origin + lines.GetTopLine(), origin - lines.GetDrop(),
                                    std::vector<int>(m_columns, kNone), std::vector<int>(m_columns, kNone),
                                    std::clamp(system.origin.x / kColumn, 0, m_columns - 1),
                                    std::clamp((system.origin.x + system.length) / kColumn, 0, m_columns - 1)});
                m_part.push_back(m_staves.size() - 1);
            }
        }
    }

    int m_columns;
    std::vector<Staff> m_staves;
    std::vector<std::size_t> m_part;  ///< the staves of the part being drawn
    Staff* m_owner = nullptr;         ///< of what is being drawn, when it has one
    /// The outer staves of what is being drawn, when it lies on several.
    std::optional<std::pair<Staff*, Staff*>> m_between;
    bool m_sorting = false;  ///< whether what is drawn belongs to a staff
    bool m_marks = false;    ///< whether the marks over a measure are being drawn
};

/// The least distance from the bottom line of `upper` to the top line of `lower` at which no column of their ink
/// comes within a staff space of the other's, their lines included: the notes of one staff keep a space from the
/// lines of the other where that has nothing else.
int FindLeastGap(const StaffInk::Staff& upper, const StaffInk::Staff& lower)
{
    int least = 0;
    for (std::size_t column = 0; column < upper.lowest.size(); ++column) {
        const int lowest = upper.GetLowest(column);
        const int highest = lower.GetHighest(column);
        if (lowest == StaffInk::kNone || highest == StaffInk::kNone)
            continue;
        const int below = upper.bottom + lowest;
        const int above = highest - lower.top;
        least = std::max(least, below + above + kBetweenStaffInk + 1);
    }
    return least;
}

std::optional<GRect> MeasureInk(ScoreContent& score)
{
    PageInk boxes;
    return boxes.Record(nullptr, [&score] {
        const std::vector<Spartito*> parts = score.GetViewedParts();
        for (Spartito* part : parts)
            part->Draw();
        DrawSystemFrames(score);
    });
}

/// What a page's ink asks of its layout.
struct MeasuredInk {
    /// Whether the gaps between its staves were widened, where their music needed it.
    bool widened = false;
    /// Of all that the page draws, when none were widened.
    std::optional<GRect> ink;
};

/// Widens the gaps between the staves of the page where their music needs it, and measures all its ink in the same
/// drawing.
MeasuredInk MeasureStaffGaps(ScoreContent& score, const std::vector<MeasurePosition>& lineStarts, PageSize page,
                             float scale, StaffGaps& gaps)
{
    const std::vector<Spartito*> parts = score.GetViewedParts();
    if (parts.empty() || lineStarts.empty())
        return {.ink = MeasureInk(score)};
    StaffInk ink(static_cast<int>(static_cast<float>(page.width) / scale));
    // The staves of the page, in the order of their lines, then of the parts, then of their staves.
    std::vector<std::vector<std::size_t>> order(lineStarts.size());
    const std::optional<GRect> drawn = ink.Record(nullptr, [&] {
        std::size_t next = 0;
        for (const Spartito* part : parts) {
            for (std::size_t line = 0; line < part->Systems().size() && line < order.size(); ++line) {
                for (int staff = 0; staff < part->GetNumPentagrammi(); ++staff)
                    order[line].push_back(next + line * part->GetNumPentagrammi() + staff);
            }
            next += part->Systems().size() * part->GetNumPentagrammi();
            ink.DrawPart(*part);
        }
        DrawSystemFrames(score);
        if (CurView().CurPartView == 0)
            DrawNames(parts, GetMargins(score).leftMargin);
    });
    bool widened = false;
    for (std::size_t line = 0; line < order.size(); ++line) {
        std::vector<int>& least = gaps[lineStarts[line]];
        least.resize(std::max(least.size(), order[line].size()));
        for (std::size_t staff = 0; staff < order[line].size(); ++staff) {
            const bool last = staff + 1 == order[line].size();
            if (last && line + 1 == order.size())
                continue;
            const std::size_t below = last ? order[line + 1].front() : order[line][staff + 1];
            const int gap = FindLeastGap(ink.GetStaff(order[line][staff]), ink.GetStaff(below));
            // Room that it has already, beyond the least it asked for, is not counted twice.
            const StaffInk::Staff& upper = ink.GetStaff(order[line][staff]);
            const int has = upper.bottom - ink.GetStaff(below).top;
            if (gap > has && gap > least[staff]) {
                least[staff] = gap;
                widened = true;
            }
        }
    }
    return {widened, widened ? std::nullopt : drawn};
}

/// As the layout left them.
int CountSystemsOnPage(const ScoreContent& score)
{
    const std::vector<Spartito*> parts = score.GetViewedParts();
    return parts.empty() ? 0 : static_cast<int>(parts.front()->Systems().size());
}

int CountStaves(const ScoreContent& score)
{
    int staves = 0;
    for (const Spartito* part : score.GetViewedParts())
        staves += part->GetNumPentagrammi();
    return staves;
}

/// Smaller by as much as the music overflows, and at least by a little.
bool ShrinkPage(const GRect& ink, const GRect& room, PageFit& fit)
{
    constexpr float kLeast = 0.98F;
    if (fit.scale <= kSmallestScale)
        return false;
    float ratio = kLeast;
    if (ink.Height() > room.Height())
        ratio = std::min(ratio, static_cast<float>(room.Height()) / static_cast<float>(ink.Height()));
    if (ink.Width() > room.Width())
        ratio = std::min(ratio, static_cast<float>(room.Width()) / static_cast<float>(ink.Width()));
    // As the print file writes it.
    fit.scale = std::max(kSmallestScale, std::floor(fit.scale * ratio * 1000) / 1000);
    return true;
}

/// Of a single system. Its first staff rises with the distance above it, and the lowest one by what it loses above
/// and below each staff; the music is moved so that it lands within the room, if it can.
void BringStavesCloser(const GRect& ink, const GRect& room, int staves, int distance, PageFit& fit)
{
    const int shrinking = std::max(1, 2 * staves - 2);
    const int excess = ink.Height() - room.Height();
    const int closer = std::max(kClosestStaves, distance - (excess + shrinking - 1) / shrinking);
    const int rise = distance - closer;
    const int top = ink.top + rise;
    const int bottom = ink.bottom + (2 * staves - 1) * rise;
    fit.staffDistance = closer;
    if (top > room.top)
        fit.lowering += top - room.top;
    else if (bottom < room.bottom)
        fit.lowering -= std::min(room.bottom - bottom, room.top - top);
}

/// The next thing that a page whose music leaves `room` gives up. False when nothing is left to give.
bool GiveWay(ScoreContent& score, GRect ink, const GRect& room, PageFit& fit)
{
    // Only the format's left margin puts music beyond that edge, and nothing here would take it back.
    ink.left = std::max(ink.left, room.left);
    const bool leavesSides = ink.right > room.right;
    if (leavesSides && !fit.compressing) {
        fit.compressing = true;
        return true;
    }
    const int excess = ink.Height() - room.Height();
    const int tooHigh = ink.top - room.top;
    const int tooLow = room.bottom - ink.bottom;
    const int systems = CountSystemsOnPage(score);
    if (excess <= 0 && tooHigh > 0 && ink.bottom - tooHigh >= room.bottom) {
        fit.lowering += tooHigh;
        return true;
    }
    if (tooHigh > 0 || tooLow > 0) {
        const int asked = GetMargins(score).staffDistance;
        const int distance = fit.staffDistance < 0 ? asked : fit.staffDistance;
        // Each staff keeps the distance above and below it, and the full score keeps it twice more after a system.
        const int afterSystem = CurView().CurPartView != 0 ? 0 : 2;
        const int distances = std::max(1, systems * (2 * CountStaves(score) + afterSystem));
        const int slightlyCloser = distance - (std::max(tooLow, excess) + distances - 1) / distances;
        if (systems > 1 && tooLow > 0 &&
            slightlyCloser >= std::max(kClosestStaves, static_cast<int>(asked * (1 - kSlightly)))) {
            fit.staffDistance = slightlyCloser;
        } else if (systems > 1) {
            // The staves came closer only to keep that system.
            fit.systems = systems - 1;
            fit.staffDistance = -1;
        } else if (excess <= 0) {
            fit.lowering += tooHigh > 0 ? tooHigh : -tooLow;
        } else if (distance > kClosestStaves) {
            BringStavesCloser(ink, room, CountStaves(score), distance, fit);
        } else {
            return ShrinkPage(ink, room, fit);
        }
        return true;
    }
    return leavesSides && ShrinkPage(ink, room, fit);
}

/// At most as many layouts as a page's fitting tries.
constexpr int kMostTrials = 60;

/// Lays the page out with `fit`, its staves moved apart where their music meets, and answers whether all its ink
/// then keeps to the paper, raised or lowered as a whole if need be.
bool HoldsPage(ScoreContent& score, PageSize page, SpareLines spare, FittedLines& fitted, PageFit& fit)
{
    bool moved = false;
    for (int trial = 0; trial < kMostTrials; ++trial) {
        const std::vector<MeasurePosition> lines = RunLayout(score, page, spare, fitted, fit);
        const auto [widened, measured] = MeasureStaffGaps(score, lines, page, fit.scale, fit.gaps);
        if (widened)
            continue;
        if (!measured)
            return true;
        const GRect room = GetPaperRoom(score.GetViewedSetup().print, page, fit.scale);
        GRect ink = *measured;
        ink.left = std::max(ink.left, room.left);
        if (ink.IsInside(room))
            return true;
        if (moved || ink.right > room.right || ink.Height() > room.Height())
            return false;
        fit.lowering += ink.top > room.top ? ink.top - room.top : ink.bottom - room.bottom;
        moved = true;
    }
    return false;
}

/// A page that gave up systems takes them back where they fit with its staves closer: never closer than a crowded
/// page's come, nor than their music needs, and each time as far apart as the page then allows.
void TakeBackSystems(ScoreContent& score, PageSize page, SpareLines spare, FittedLines& fitted, PageFit& fit, int asked)
{
    const int usual = fit.staffDistance < 0 ? GetMargins(score).staffDistance : fit.staffDistance;
    const int closest = std::min(kClosestStaves, usual);
    PageFit kept = fit;
    bool laidOut = false;
    int farthest = usual;
    for (int systems = CountSystemsOnPage(score) + 1; systems <= asked; ++systems) {
        PageFit trial = kept;
        trial.systems = systems;
        trial.staffDistance = closest;
        laidOut = HoldsPage(score, page, spare, fitted, trial) && CountSystemsOnPage(score) == systems;
        if (!laidOut)
            break;
        // What the closest staves learnt of the gaps that the lines need holds for the wider ones.
        for (int low = closest, high = farthest + 1; high - low > 1;) {
            PageFit wider = trial;
            wider.staffDistance = (low + high) / 2;
            wider.lowering = kept.lowering;
            laidOut = HoldsPage(score, page, spare, fitted, wider) && CountSystemsOnPage(score) == systems;
            if (laidOut) {
                low = wider.staffDistance;
                trial = wider;
            } else {
                high = wider.staffDistance;
            }
        }
        kept = trial;
        farthest = trial.staffDistance;
    }
    fit = kept;
    if (!laidOut)
        RunLayout(score, page, spare, fitted, fit);
}

}  // namespace

int FitFullScoreDistance(const PrintParams& format, int page, int staves, int systems)
{
    // From the top margin: the distance, then each line's staves with twice the distance between two, four times the
    // distance less a top line between two lines, and the distance below the last.
    using Wide = long long;
    const Wide top = Pentagramma::TopLineOf(5);
    const Wide span = Pentagramma::SpanOf(5);
    const PageBlock& block = format.GetPageBlock(page);
    const Wide room = Wide{format.GetPageSize().height} - block.topMargin - block.bottomMargin;
    const Wide lines = systems;
    const Wide divisor = 2 * lines * staves + 2 * lines - 2;
    if (systems < 1 || staves < 1 || divisor <= 0)
        return 0;
    const Wide distance = (room - lines * staves * span + (lines - 1) * top) / divisor;
    return static_cast<int>(
        std::clamp<Wide>(distance, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

PageSize MeasurePage(ScoreContent& score, PageSize window)
{
    if (CurView().IsPrintView())
        return score.GetViewedSetup().print.GetPageSize();
    const PageBlock margins = GetMargins(score);
    const std::vector<Spartito*> parts = score.GetViewedParts();
    if (CurView().CurPartView != 0)
        return {window.width, std::max(window.height, margins.topMargin + margins.bottomMargin +
                                                          GetSystemHeight(parts, margins.staffDistance))};
    // The full score is at least as high as the window's client area, whose margin below is then out of sight and
    // out of the scroll area: the music starts at the window's top and a short score does not scroll.
    return {window.width, std::max(window.height + Canvas::kMargin, margins.topMargin + margins.bottomMargin +
                                                                        GetScreenHeight(parts, margins.staffDistance))};
}

void LayoutPage(ScoreContent& score, PageSize page, SpareLines spare, std::optional<MeasurePosition> until)
{
    score.range->first = std::clamp(
        score.range->first, 1,
        std::max(1, score.GetViewedPart() ? score.GetViewedPart()->GetNumBattute() : score.parts.GetNumBattute()));
    Screen().SetZoom(CurView().IsPrintView() ? std::clamp(score.GetViewedSetup().print.magnification, 0.1F, 10.0F) : 1);
    FittedLines fitted;
    PageFit fit{.until = until};
    std::vector<MeasurePosition> lines = RunLayout(score, page, spare, fitted, fit);
    score.range->scale = 1;
    score.range->staffBelowPaper = std::ranges::any_of(score.GetViewedParts(), [](const Spartito* part) {
        return std::ranges::any_of(part->Systems(), [&](const System& system) {
            return system.origin.y - part->GetStaffDepth(part->GetNumPentagrammi() - 1, system) < 1;
        });
    });
    if (!CurView().IsPrintView())
        return;
    // Most pages are done here. On the others the staves first move apart where their music meets, and then the
    // page gives way until its music keeps to the paper; systems that it gave up for the wider gaps come back where
    // closer staves leave room for them.
    const int asked = CountSystemsOnPage(score);
    bool spread = false;
    for (int trial = 0; trial < kMostTrials; ++trial) {
        const auto [widened, ink] = MeasureStaffGaps(score, lines, page, fit.scale, fit.gaps);
        if (widened) {
            spread = true;
            lines = RunLayout(score, page, spare, fitted, fit);
            continue;
        }
        const GRect room = GetPaperRoom(score.GetViewedSetup().print, page, fit.scale);
        if (!ink || ink->IsInside(room) || !GiveWay(score, *ink, room, fit))
            break;
        lines = RunLayout(score, page, spare, fitted, fit);
    }
    if (spread && fit.scale == 1 && CountSystemsOnPage(score) < asked)
        TakeBackSystems(score, page, spare, fitted, fit, asked);
    score.range->scale = fit.scale;
}

void DrawPartName(ScoreContent& score, const Spartito& part)
{
    DrawPartNameAt(part, GetMargins(score).leftMargin);
}

void DrawSystemStarts(ScoreContent& score)
{
    const std::vector<Spartito*> parts = score.GetViewedParts();
    if (!parts.empty())
        DrawSystemStartsOf(parts);
}

void DrawBrackets(ScoreContent& score)
{
    if (CurView().CurPartView == 0)
        score.brackets.DrawAll();
}

void DrawSystemFrames(ScoreContent& score)
{
    DrawSystemStarts(score);
    DrawBrackets(score);
}

namespace {

/// The paper of the page shown, cleared, with its printable area inside the margins framed, at the scale that the
/// page was laid out at.
void DrawPaper(ScoreContent& score)
{
    const PrintParams& format = score.GetViewedSetup().print;
    const PageBlock& margins = format.GetPageBlock(score.range->page);
    const PageSize paper = format.GetPageSize();
    const auto scaled = [scale = score.range->scale](int length) { return static_cast<int>(length / scale); };
    GDevice& device = CurDevice();
    device.SetColor(kWindowBackColor);
    device.DrawRect({{0, 0}, {scaled(paper.width), scaled(paper.height)}}, true);
    device.SetColor(Color::LightGrey);
    device.DrawRect({{scaled(margins.leftMargin), scaled(margins.bottomMargin)},
                     {scaled(paper.width - margins.rightMargin) + 1, scaled(paper.height - margins.topMargin)}},
                    false);
    device.SetColor(kForeColor);
}

}  // namespace

void ListaSpartiti::DrawAll(ScoreContent& score) const
{
    // The paper goes first, so that the music stands on it.
    if (CurView().IsPrintView())
        DrawPaper(score);
    for (Spartito* part : score.GetViewedParts())
        part->Draw();
    DrawSystemFrames(score);
    if (CurView().IsPrintView())
        score.GetViewedSetup().pages.DrawPagina(score.range->page);
}

}  // namespace partora
