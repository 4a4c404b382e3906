// How long a layer lasts, and how its figures fall into beaming units.
#include "core/score/battuta.h"
#include "symbols/formatting_rules.h"
#include "symbols/legat_quadra.h"

#include <cmath>

namespace partora {
namespace {

float GetPlayedDuration(const Figura& figure, const Meter& meter)
{
    return figure.GetRealDuration(static_cast<float>(meter.denominator), static_cast<float>(meter.numerator));
}

/// The tuplet bracket that starts or ends at the figure.
LegatQuadra* FindOwnBracket(const Figura& figure)
{
    const auto found = std::ranges::find(figure.GetSpanners(), Kind::LegatQuadra, &IntEsteso::GetKind);
    return found == figure.GetSpanners().end() ? nullptr : static_cast<LegatQuadra*>(*found);
}

/// Collects beamable figures, and beams them when told that the run is over.
class BeamRun {
public:
    explicit BeamRun(Layer& layer) : m_layer(layer) {}

    void Add(Figura& figure) { (m_first ? m_last : m_first) = &figure; }

    void Close()
    {
        if (m_last)
            m_layer.Note2GruppoNote(*m_first, *m_last);
        m_first = m_last = nullptr;
    }

private:
    Layer& m_layer;
    Figura* m_first = nullptr;
    Figura* m_last = nullptr;
};

}  // namespace

void Layer::SpreadTuplets()
{
    const std::vector<Figura*> figures = GetNested();

    // A bracket that ends here without having started comes from the measure before.
    const auto firstBracketed =
        std::ranges::find_if(figures, [](const Figura* figure) { return FindOwnBracket(*figure); });
    LegatQuadra* open = firstBracketed == figures.end() ? nullptr : FindOwnBracket(**firstBracketed);
    if (open && open->GetStartFigure()->GetBattuta() == &m_measure)
        open = nullptr;

    for (Figura* figure : figures) {
        figure->ClearLegatQuadra();
        open = open ? open : FindOwnBracket(*figure);
        if (open)
            figure->SetLegatQuadra(*open);
        if (open && open->GetEndFigure() == figure)
            open = nullptr;
    }
}

float Layer::SumDurations() const
{
    float sum = 0;
    for (const Figura* figure : GetNested())
        sum += GetPlayedDuration(*figure, m_measure.GetMeter());
    return sum;
}

void Layer::AutoBeam()
{
    const float units = Rules().RuskaAutoBeaming(m_measure, m_index);
    const bool tupletsJoin = Rules().RuskaBeamTuplets(m_measure, m_index);
    // A figure that reaches a unit's end, or runs over it as a syncopated rest may, ends the run: no beam crosses
    // from one unit into the next.
    const auto unitsPassed = [&](float time) {
        return units <= 0 ? 0 : static_cast<int>(std::floor((time + kTimeTolerance) * units / m_measure.GetDuration()));
    };

    BeamRun run(*this);
    float time = 0;
    int passed = 0;
    const LegatQuadra* previous = nullptr;
    for (Figura* figure : GetNested()) {
        const LegatQuadra* tuplet = figure->GetLegatQuadra();
        if (tuplet != std::exchange(previous, tuplet) && !tupletsJoin)
            run.Close();
        if (figure->IsNota())
            static_cast<Nota*>(figure)->GetFlag() ? run.Add(*figure) : run.Close();
        time += GetPlayedDuration(*figure, m_measure.GetMeter());
        if (tuplet && tuplet->GetEndFigure() != figure)
            continue;
        if (units <= 0 || unitsPassed(time) > passed)
            run.Close();
        passed = unitsPassed(time);
    }
    run.Close();
}

}  // namespace partora
