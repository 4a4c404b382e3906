// Where the figures of a layer stand along the staff.
#include "core/error_manager.h"
#include "core/score/layer.h"
#include "symbols/abbellimento.h"
#include "symbols/spazio.h"

namespace partora {

int Layer::GetWidth() const
{
    int width = m_offsets->Get();
    for (const Figura& figure : m_figures)
        width += figure.GetSpacing();
    return width;
}

/// A run of grace notes stands back from the figure that follows it.
int Layer::GetGraceShift(int index) const
{
    if (!m_figures.GetAt(index)->TakesNoTime())
        return 0;
    int shift = 2;
    for (const Figura* next; (next = m_figures.GetAt(++index)) && next->TakesNoTime();)
        shift += next->GetWidth() / 2;
    return shift;
}

void Layer::Place(int x)
{
    int running = x + SpacingToUnits(m_offsets->Get());
    int previous = running;
    bool ornamented = false;
    for (int index = 0; index < m_figures.GetCount(); ++index) {
        Figura& figure = *m_figures.GetAt(index);
        figure.PlaceAt(figure.IsSpace() ? static_cast<Spazio&>(figure).Between(previous, running)
                                        : running - GetGraceShift(index));
        figure.Layout(LayoutPass::UnderSlurs);
        // A space moves neither of its neighbours.
        if (!figure.IsSpace()) {
            previous = figure.GetKind() == Kind::GruppoNote ? figure.GetMembers().GetLast()->GetPos().x : running;
            running += SpacingToUnits(figure.GetSpacing());
        }
        figure.ForSelfAndMembers([&](const Figura& one) { ornamented |= one.GetSign(SignSlot::Ornament) != nullptr; });
    }
    if (ornamented)
        SpanOrnaments();
}

/// A tremolo or glissando reaches to the next note, and goes when there is none.
void Layer::SpanOrnaments() const
{
    for (Figura* figure : GetNested()) {
        auto* ornament = static_cast<Abbellimento*>(figure->GetSign(SignSlot::Ornament));
        if (!ornament || !ornament->ReachesNextNote())
            continue;
        const Figura* partner = GetFollowing(*figure);
        while (partner && partner->IsSpace())
            partner = GetFollowing(*partner);
        if (partner && partner->IsNota()) {
            ornament->SetEstremi(figure->GetPos() + GPoint{figure->GetVU2Rgt() + 4, 0},
                                 partner->GetPos() - GPoint{partner->GetVU2Lft() + 4, 0});
            continue;
        }
        const char* method = ornament->GetKind() == Kind::Tremolo ? "AdjustTremolo()" : "AdjustGlissato()";
        figure->RemoveSigns(SignSlot::Ornament);
        ReportError(ErrorArea::Musical, "EC_FIG_NOTFOUND", "Battuta", method);
    }
}

}  // namespace partora
