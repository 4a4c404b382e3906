// A part's side of the page: its systems and the measures on them, turning the view, the boxes of its own pages and
// the ledger-line preview.
#include "core/graphics/gscreen.h"
#include "core/score/justification.h"
#include "core/score/lista_battute.h"
#include "core/score/page_layout.h"
#include "core/score/partitura.h"
#include "core/score/spartito.h"

#include <array>

namespace partora {
namespace {

/// Kept free after the header of a line's first measure where a tie from the line before ends on a chord whose
/// accidentals stand in its way: the tie takes up after the clef and key, and stops short of the accidentals.
constexpr int kCarriedTieRoom = 2 * kStaffSpace;

/// Whether a tie from an earlier measure ends on the first figure of one of its layers, a chord or note that shows
/// accidentals.
bool TakesUpTieAtAccidentals(const Battuta& measure)
{
    for (const Layer& layer : measure.GetLayers()) {
        const Figura* first = layer.GetFigures().GetFirst();
        if (!first)
            continue;
        bool tied = false;
        bool accidentals = false;
        const auto look = [&](const Figura& note) {
            accidentals = accidentals || !note.GetSigns(SignSlot::Accidental).empty();
            tied = tied || std::ranges::any_of(note.GetSpanners(), [&](const IntEsteso* spanner) {
                       return spanner->GetKind() == Kind::LegaturaValore && spanner->GetEndFigure() == &note &&
                              spanner->GetStartFigure()->GetBattuta() != &measure;
                   });
        };
        if (first->GetMembers().GetCount() > 0)
            std::ranges::for_each(first->GetMembers(), look);
        else
            look(*first);
        if (tied && accidentals)
            return true;
    }
    return false;
}

}  // namespace

NextBattuta Spartito::PrepareNextBattuta(MeasurePosition position, LineKind place, bool leadsSystem) const
{
    const auto [measure, span] = m_measures.PrepareCursorBattuta(position, place, leadsSystem);
    if (!measure)
        return {};
    if (CurView().CurPartView != 0)
        m_measures.JustifyForPart(*measure);
    const bool tieRoom = place != LineKind::Inside && TakesUpTieAtAccidentals(*measure);
    const int headerWidth = measure->GetHeaderWidth() + (tieRoom ? kCarriedTieRoom : 0);
    return {measure, span, headerWidth, headerWidth + GetNaturalWidth(std::array{measure})};
}

void Spartito::PlaceNextBattuta(Battuta& measure, int x, int headerWidth, int width, std::size_t system)
{
    System& line = Systems().at(system);
    m_measures.PlaceCursorBattuta(measure, line.origin + GPoint{x, 0}, headerWidth, width, line.staffDistance,
                                  line.spread);
    line.measures.emplace_back(&measure);
}

void Spartito::LayoutAndDrawPage(PageSize page, std::optional<MeasurePosition> until)
{
    ScoreContent& score = CurPartitura();
    if (score.GetViewedPart() != this)
        return;
    LayoutPage(score, page, SpareLines::None, until);
    Draw();
    DrawSystemStarts(score);
}

void Spartito::LayoutAndDrawMain()
{
    PlaceOnPage();
    Draw();
}

void Spartito::LayoutShownFigures()
{
    m_measures.LayoutRangeFigures(*CurPartitura().range, LayoutPass::OutsideSlurs);
}

bool Spartito::NextPage()
{
    const bool moved = m_measures.NextView(*CurPartitura().range);
    if (moved)
        LayoutShownFigures();
    return moved;
}

bool Spartito::PrevPage()
{
    const bool moved = m_measures.PrevView(*CurPartitura().range);
    if (moved)
        LayoutShownFigures();
    return moved;
}

bool Spartito::PageDown()
{
    ViewRange& range = *CurPartitura().range;
    if (range.page <= 1)
        return false;
    --range.page;
    // Back by as many lines as the page holds.
    const std::size_t lines = std::max<std::size_t>(1, Systems().size());
    bool moved = false;
    for (std::size_t line = 0; line < lines && m_measures.LineBack(range); ++line)
        moved = true;
    LayoutShownFigures();
    return moved;
}

bool Spartito::PageUp()
{
    ViewRange& range = *CurPartitura().range;
    if (!m_measures.PageForward(range))
        return false;
    ++range.page;
    LayoutShownFigures();
    return true;
}

bool Spartito::FindPageBox(const DrawObject& box, std::unique_ptr<Casella>* taken)
{
    const Pagina* first = setup.pages.GetPagina(1);
    if (!first || std::ranges::find(*first, &box, [](const Casella& on) { return &on; }) == first->end())
        return false;
    if (taken)
        *taken = setup.pages.RemoveCasella(&box, 1);
    return true;
}

bool Spartito::CutPageBox(const DrawObject& box)
{
    std::unique_ptr<Casella> taken;
    if (!FindPageBox(box, &taken))
        return false;
    CurSession().copiedBox = std::move(taken);
    return true;
}

void Spartito::CopyPageBox(const Casella& box)
{
    CurSession().copiedBox = box.Clone();
}

bool Spartito::DropPageBox(GPoint point, int page)
{
    const std::unique_ptr<Casella>& moving = CurSession().copiedBox;
    if (!moving)
        return false;
    setup.pages.DropCopy(*moving, point, page);
    return true;
}

bool Spartito::DrawLedgerPreview(GPoint point) const
{
    for (const System& system : Systems()) {
        for (int staff = 0; staff < GetNumPentagrammi(); ++staff) {
            const GPoint origin = system.origin - GPoint{0, GetStaffDepth(staff, system)};
            const GRect room =
                GRect::FromExtents(origin, m_staves[staff].GetExtents(system.staffDistance, system.length));
            if (room.Contains(point)) {
                Pentagramma::DrawLedgerLines(origin.y, point);
                return true;
            }
        }
    }
    return false;
}

}  // namespace partora
