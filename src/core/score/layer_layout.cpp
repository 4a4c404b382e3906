// Where the figures of a layer stand along the staff.
#include "core/score/battuta.h"
#include "symbols/spazio.h"

namespace partora {

int Layer::GetWidth() const
{
    int width = 0;
    for (const Figura& figure : m_figures)
        width += figure.GetSpacing();
    return width;
}

/// A run of grace notes stands back from the figure that follows it.
int Layer::GetGraceShift(int index) const
{
    // `index` must be that of a figure in the list, since the answer of `GetAt` is used here
    // without a test.
    if (!m_figures.GetAt(index)->TakesNoTime())
        return 0;
    // Each grace note makes room for half the width of those after it in the run. With three of
    // width 8, the shifts are 10, 6 and 2. The loop ends at the first figure that takes time, or
    // at the null past the last one.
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
            // Set before `running` moves on, so that a space that follows stands between the two:
            // from 100 with a spacing of 30 units, between 100 and 130. After a beamed group it is
            // measured from the last member.
            previous = figure.GetKind() == Kind::GruppoNote ? figure.GetMembers().GetLast()->GetPos().x : running;
            running += SpacingToUnits(figure.GetSpacing());
        }
        figure.ForSelfAndMembers([&](const Figura& one) { ornamented |= one.GetSign(SignSlot::Ornament) != nullptr; });
    }
    // Waits until the loop has placed every figure, because a tremolo or glissando reaches to the
    // note after it.
    if (ornamented)
        SpanOrnaments();
}

void Layer::SpanOrnaments() const
{
    for (Figura* figure : GetNested()) {
        m_measure.AdjustTremolo(*figure, m_index);
        m_measure.AdjustGlissato(*figure, m_index);
    }
}

void Layer::LayoutFigures(LayoutPass pass) const
{
    for (Figura& figure : m_figures)
        figure.Layout(pass);
}

void Layer::RefreshStems() const
{
    for (Figura& figure : m_figures) {
        if (figure.IsNota())
            static_cast<Nota&>(figure).RefreshStem();
    }
}

void Layer::DrawAll() const
{
    for (Figura& figure : m_figures)
        figure.Draw();
}

}  // namespace partora
