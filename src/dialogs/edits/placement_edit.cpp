/*
 * Reads the position and look of one symbol into a Placement and writes them back, for one layout
 * slot. Every symbol has a start displacement; a spanner adds its end, line style and side, and
 * slurs, tuplets and refrain changes add members of their own. The placement read at construction
 * is kept so that Revert can apply it again. Reading and writing branch alike, so a member added
 * to one needs its counterpart in the other.
 */
#include "dialogs/edits/placement_edit.h"

#include "core/score/battuta.h"
#include "symbols/legat_quadra.h"
#include "symbols/legatura.h"
#include "symbols/line_spanner.h"

namespace partora {
namespace {

void ReadSpanner(const IntEsteso& spanner, LayoutSlot slot, Placement& placement)
{
    placement.above = spanner.GetUpDown();
    placement.end = spanner.EndDisplacements()[slot];
    placement.style = spanner.GetLineStyle();
    if (const auto* slur = dynamic_cast<const Legatura*>(&spanner)) {
        if (slur->HasUserShape())
            placement.shape = slur->GetShape();
    } else if (const auto* tuplet = dynamic_cast<const LegatQuadra*>(&spanner)) {
        placement.number = tuplet->GetTupleNumber();
        // The tuplet's flag has the opposite sense of `withLine`, so it is inverted here and again
        // on writing.
        placement.withLine = !tuplet->GetTupleLine();
    } else if (spanner.GetKind() == Kind::CambioRit) {
        placement.number = static_cast<const LineSpanner&>(spanner).GetVariant();
    }
}

void WriteSpanner(IntEsteso& spanner, LayoutSlot slot, const Placement& placement)
{
    spanner.SetUpDown(placement.above);
    spanner.EndDisplacements()[slot] = placement.end;
    spanner.SetLineStyle(placement.style);
    if (auto* slur = dynamic_cast<Legatura*>(&spanner)) {
        if (placement.shape)
            slur->SetShape(*placement.shape);
        else
            slur->ClearUserShape();
        // The side that each end leaves its note on may have turned.
        slur->UpdateFigExtents();
    } else if (auto* tuplet = dynamic_cast<LegatQuadra*>(&spanner)) {
        // Compared before the new number is stored, or the difference could no longer be seen and
        // the justification would stay as it was.
        if (tuplet->GetTupleNumber() != placement.number)
            tuplet->GetStartFigure()->GetBattuta()->InvalidateJustification();
        tuplet->SetTupleNumber(placement.number);
        tuplet->SetTupleLine(!placement.withLine);
    } else if (spanner.GetKind() == Kind::CambioRit) {
        static_cast<LineSpanner&>(spanner).SetVariant(placement.number);
    }
}

}  // namespace

PlacementEdit::PlacementEdit(DrawObject& symbol) : PlacementEdit(symbol, CurView().CurLayoutSlot()) {}

// Read() uses the symbol and the slot, so m_start must stay declared after both.
PlacementEdit::PlacementEdit(DrawObject& symbol, LayoutSlot slot) : m_symbol(&symbol), m_slot(slot), m_start(Read()) {}

bool HasSide(const DrawObject& symbol)
{
    using enum SignSlot;
    // Those beside or on the note, and the fermata and breath mark, which keep the side that their command gave.
    constexpr SignSlot kWithoutSide[] = {Accidental, Dots, Arpeggio, StemStrokes, Fermata, Breath};
    // For a sign the slot decides; a spanner always has a side, and any other symbol has none.
    if (const auto* sign = dynamic_cast<const Indicazione*>(&symbol))
        return std::ranges::count(kWithoutSide, sign->GetSlot()) == 0;
    return dynamic_cast<const IntEsteso*>(&symbol);
}

Placement PlacementEdit::Read() const
{
    Placement placement{.start = m_symbol->Displacements()[m_slot]};
    // Spanners are tested first, so a symbol that passes HasSide in the next branch must be an
    // Indicazione, which makes the cast valid.
    if (const auto* spanner = dynamic_cast<const IntEsteso*>(m_symbol.Get()))
        ReadSpanner(*spanner, m_slot, placement);
    else if (HasSide(*m_symbol))
        placement.above = static_cast<const Indicazione&>(*m_symbol).IsAbove();
    return placement;
}

void PlacementEdit::Apply(const Placement& placement) const
{
    m_symbol->Displacements()[m_slot] = placement.start;
    if (auto* spanner = dynamic_cast<IntEsteso*>(m_symbol.Get()))
        WriteSpanner(*spanner, m_slot, placement);
    else if (HasSide(*m_symbol))
        static_cast<Indicazione&>(*m_symbol).SetAbove(placement.above);
}

}  // namespace partora
