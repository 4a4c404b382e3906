#include "core/score/page_layout.h"

#include "core/graphics/gscreen.h"
#include "core/score/justification.h"

#include <numeric>

namespace partora {
namespace {

constexpr int kAfterName = 3;
constexpr int kMostSystems = 20;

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

int GetNameRoom(const std::vector<Spartito*>& parts)
{
    int room = 0;
    for (const Spartito* part : parts)
        room = std::max(room, MeasureText(part->GetNome(), FontSlot::Text).right);
    return room + kAfterName;
}

class PageLayout {
public:
    PageLayout(ScoreContent& score, PageSize page)
        : m_score(score), m_page(page), m_margins(GetMargins(score)), m_parts(score.GetViewedParts()),
          m_position(score.range->first)
    {
    }

    void Run(SpareLines spare)
    {
        for (Spartito& part : m_score.parts)
            part.Systems().clear();
        const int bracketRoom = m_isPart
                                    ? (m_parts.empty() || m_parts[0]->GetNumPentagrammi() == 1 ? 0 : Parentesi::kPitch)
                                    : m_score.brackets.Nest(m_score.parts);

        int top = m_page.height - m_margins.topMargin;
        for (int line = 0; line < CountSystems(); ++line, top -= GetSystemPitch()) {
            const int left = m_margins.leftMargin + bracketRoom + (line == 0 && !m_isPart ? GetNameRoom(m_parts) : 0);
            const int length = m_page.width - m_margins.rightMargin - left;
            const std::vector<Column> columns =
                Collect(length, line == 0 && m_isPart ? LineKind::PageStart : LineKind::LineStart);
            if (!columns.empty())
                Place(columns, Stretch(columns, length), {left, top});
            else if (spare == SpareLines::Blank)
                Place({Column()}, {length}, {left, top});
            else
                break;
        }
        m_score.range->end = m_position;
        for (Spartito& part : m_score.parts)
            part.FinishLayout();
    }

private:
    struct Column {
        std::vector<Battuta*> measures;
        int span = 1;  ///< measures of the part that a multi-measure rest stands for
        int headerWidth = 0;
        int width = 0;
    };

    int GetSystemPitch() const
    {
        return GetSystemHeight(m_parts, m_margins.staffDistance) + (m_isPart ? 0 : m_margins.staffDistance);
    }

    /// As many as the format asks for, and as fit.
    int CountSystems() const
    {
        const int room = m_page.height - m_margins.topMargin - m_margins.bottomMargin + GetSystemPitch() -
                         GetSystemHeight(m_parts, m_margins.staffDistance);
        const int fitting = (room + m_margins.staffDistance) / std::max(1, GetSystemPitch());
        const int wanted = CurView().IsPrintView() ? (m_isPart ? m_margins.stavesPerPage : m_margins.systemsPerPage)
                           : m_isPart              ? kMostSystems
                                                   : 1;
        return std::clamp(std::min(wanted, fitting), 1, kMostSystems);
    }

    Column Prepare(LineKind place) const
    {
        Column column;
        for (const Spartito* part : m_parts) {
            const auto [measure, span] = m_isPart ? part->GetMeasures().ShownBattuta(m_position)
                                                  : std::pair(part->GetMeasures().At(m_position), 1);
            if (!measure)
                continue;
            measure->SetBattuta(m_position == 1 ? LineKind::PartStart : place, part->GetMeasures().At(m_position - 1),
                                part == m_parts.front());
            column.measures.push_back(measure);
            column.span = span;
            column.headerWidth = std::max(column.headerWidth, measure->GetHeaderWidth());
        }
        EnsureJustified(column.measures);
        column.width = column.headerWidth + GetNaturalWidth(column.measures);
        return column;
    }

    std::vector<Column> Collect(int length, LineKind first)
    {
        std::vector<Column> columns;
        for (bool broken = false; !broken;) {
            Column column = Prepare(columns.empty() ? first : LineKind::Inside);
            length -= column.width;
            if (column.measures.empty() || (length < 0 && !columns.empty()))
                break;
            broken = std::ranges::any_of(column.measures, [](const Battuta* measure) { return *measure->lineBreak; });
            m_position += column.span;
            columns.push_back(std::move(column));
        }
        return columns;
    }

    /// With line breaking all measures share the spare room; without, the last of a part's line takes it.
    std::vector<int> Stretch(const std::vector<Column>& columns, int length) const
    {
        std::vector<int> widths;
        std::ranges::transform(columns, std::back_inserter(widths), &Column::width);
        const int spare = length - std::reduce(widths.begin(), widths.end());
        if (!CurView().LineBreakMode) {
            widths.back() += m_isPart ? std::max(spare, 0) : 0;
            return widths;
        }
        if (spare > 0)
            widths = ShareOut(widths, length);
        for (std::size_t i = 0; i < columns.size(); ++i)
            FitColumn(columns[i].measures, widths[i] - columns[i].headerWidth);
        return widths;
    }

    void Place(const std::vector<Column>& columns, const std::vector<int>& widths, GPoint corner) const
    {
        const int distance = m_margins.staffDistance;
        for (Spartito* part : m_parts) {
            System system{corner - GPoint{0, distance + part->GetStaff(0).GetTopLine()}, 0, distance};
            for (std::size_t i = 0; i < columns.size(); system.length += widths[i++]) {
                const auto measure = std::ranges::find(columns[i].measures, part, &Battuta::GetSpartito);
                if (measure == columns[i].measures.end())
                    continue;
                (*measure)->Place(system.origin + GPoint{system.length, 0}, columns[i].headerWidth, widths[i],
                                  distance);
                system.measures.emplace_back(*measure);
            }
            JoinBarLines(*part, system);
            part->Systems().push_back(std::move(system));
            corner.y -= GetPartHeight(*part, distance);
        }
    }

    /// Within a bracket, the bar lines run on down to the next part.
    void JoinBarLines(const Spartito& part, const System& system) const
    {
        const int index = m_score.parts.IndexOf(&part);
        const bool joined = std::ranges::any_of(m_score.brackets, [&](const Parentesi& bracket) {
            return m_score.parts.IndexOf(bracket.upper.Get()) <= index &&
                   index < m_score.parts.IndexOf(bracket.lower.Get());
        });
        if (!joined || &part == m_parts.back())
            return;
        for (Battuta* measure : system.GetMeasures()) {
            Barra& bar = measure->GetBarra();
            bar.SetExtent(bar.GetVU2Up(), bar.GetVU2Dwn() + 2 * system.staffDistance);
        }
    }

    ScoreContent& m_score;
    PageSize m_page;
    PageBlock m_margins;
    std::vector<Spartito*> m_parts;
    MeasurePosition m_position;
    bool m_isPart = CurView().CurPartView != 0;
};

void DrawSystemStarts(const std::vector<Spartito*>& parts)
{
    const Spartito& top = *parts.front();
    const Spartito& bottom = *parts.back();
    CurDevice().SetColor(kForeColor);
    for (std::size_t i = 0; i < std::min(top.Systems().size(), bottom.Systems().size()); ++i) {
        const GRect first = top.GetStavesRect(top.Systems()[i]);
        const int lowest = bottom.GetStavesRect(bottom.Systems()[i]).bottom;
        CurDevice().DrawLine({first.left, first.top}, {first.left, lowest});
        if (CurView().CurPartView != 0 && top.GetNumPentagrammi() > 1)
            CurDevice().DrawBrace({{first.left - Parentesi::kPitch, first.top},
                                   {first.left - Parentesi::kPitch + Parentesi::kWidth, lowest}});
    }
}

void DrawNames(const std::vector<Spartito*>& parts, int x)
{
    for (const Spartito* part : parts) {
        if (!part->Systems().empty())
            CurDevice().DrawText({x, part->GetStavesRect(part->Systems().front()).Center().y - 4}, part->GetNome(),
                                 FontSlot::Text);
    }
}

}  // namespace

PageSize MeasurePage(ScoreContent& score, PageSize window)
{
    if (CurView().IsPrintView())
        return score.GetViewedSetup().print.GetPageSize();
    const PageBlock margins = GetMargins(score);
    const int needed =
        margins.topMargin + margins.bottomMargin + GetSystemHeight(score.GetViewedParts(), margins.staffDistance);
    return {window.width, std::max(window.height, needed)};
}

void LayoutPage(ScoreContent& score, PageSize page, SpareLines spare)
{
    score.range->first = std::clamp(
        score.range->first, 1,
        std::max(1, score.GetViewedPart() ? score.GetViewedPart()->GetNumBattute() : score.parts.GetNumBattute()));
    Screen().SetZoom(CurView().IsPrintView() ? std::clamp(score.GetViewedSetup().print.magnification, 0.1F, 10.0F) : 1);
    PageLayout(score, page).Run(spare);
}

void DrawSystemFrames(ScoreContent& score)
{
    const std::vector<Spartito*> parts = score.GetViewedParts();
    if (!parts.empty())
        DrawSystemStarts(parts);
    if (CurView().CurPartView == 0)
        std::ranges::for_each(score.brackets, &Parentesi::Draw);
}

void DrawPage(ScoreContent& score)
{
    std::ranges::for_each(score.GetViewedParts(), &Spartito::Draw);
    DrawSystemFrames(score);
    if (CurView().CurPartView == 0)
        DrawNames(score.GetViewedParts(), GetMargins(score).leftMargin);
    if (CurView().IsPrintView())
        score.GetViewedSetup().pages.DrawPagina(score.range->page);
}

}  // namespace partora
