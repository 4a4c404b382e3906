// How long a layer lasts, and how its figures fall into beaming units.
#include "core/score/battuta.h"
#include "symbols/formatting_rules.h"
#include "symbols/legat_quadra.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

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

/// The figures from the first to the last that may be beamed together, and beams them when told that the run is
/// over. A run needs both ends before it is beamed.
class BeamRun {
public:
    explicit BeamRun(Layer& layer) : m_layer(layer) {}

    bool HasFirst() const { return m_first != nullptr; }
    bool HasBothEnds() const { return m_first && m_last; }
    void SetFirst(Figura& figure) { m_first = &figure; }
    void SetLast(Figura& figure) { m_last = &figure; }
    void Add(Figura& figure) { (m_first ? m_last : m_first) = &figure; }

    /// Beams a run with both ends, and starts a new one. A run that holds fewer than two notes to beam, as a tuplet
    /// of quarter notes, stays as it is: the user asked for no beam, so no refusal is told.
    void Close()
    {
        if (HasBothEnds() && m_layer.WouldBeam(*m_first, *m_last))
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
        figure->ClearLegatQuadra(figure->GetLegatQuadra());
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

float Layer::TupletRunDuration(std::span<Figura* const> figures, std::size_t& at, const LegatQuadra& bracket) const
{
    float sum = 0;
    for (; at < figures.size(); ++at) {
        sum += GetPlayedDuration(*figures[at], m_measure.GetMeter());
        if (figures[at] == bracket.GetEndFigure())
            break;
    }
    return sum;
}

void Layer::AutoBeam()
{
    const auto units = static_cast<float>(Rules().RuskaAutoBeaming(m_measure, m_index));
    const bool tupletsJoin = Rules().RuskaBeamTuplets(m_measure, m_index);
    // A figure that reaches a unit's end, or runs over it as a syncopated rest may, ends the run: no beam crosses
    // from one unit into the next. Thirds of a beat do not add up exactly, hence the tolerance.
    const auto unitsPassed = [&](float time) {
        return units <= 0 ? 0 : static_cast<int>(std::floor((time + kTimeTolerance) * units / m_measure.GetDuration()));
    };

    const std::vector<Figura*> figures = GetNested();
    BeamRun run(*this);
    bool tupletInRun = false;
    float time = 0;
    int passed = 0;
    for (std::size_t at = 0; at < figures.size(); ++at) {
        Figura& figure = *figures[at];
        if (const LegatQuadra* tuplet = figure.GetLegatQuadra()) {
            // The whole tuplet is offered to the beam, which takes it up to its first figure that cannot be beamed.
            // One that stands in a beam already ends the run, as a beamed note does.
            const bool beamed = figure.GetContainer() && figure.GetContainer()->GetKind() == Kind::GruppoNote;
            if (!tupletsJoin || beamed)
                run.Close();
            if (!beamed && !run.HasFirst())
                run.SetFirst(figure);
            time += TupletRunDuration(figures, at, *tuplet);
            // A bracket that goes on into the next measure is beamed up to this measure's end.
            if (!beamed)
                run.SetLast(*figures[std::min(at, figures.size() - 1)]);
            tupletInRun = run.HasBothEnds();
        } else {
            if (figure.IsNota() && static_cast<Nota&>(figure).GetFlag())
                run.Add(figure);
            else if (figure.IsNota() || !GruppoNote::IsFiller(figure))
                // What no beam can take in, as a rest of several measures or a repeat sign, parts the notes
                // around it as a quarter note does.
                run.Close();
            time += GetPlayedDuration(figure, m_measure.GetMeter());
        }

        const bool onBoundary = units <= 0 || unitsPassed(time) > passed;
        passed = unitsPassed(time);
        if (tupletInRun && (onBoundary || !tupletsJoin)) {
            run.Close();
            tupletInRun = false;
        }
        if (onBoundary)
            run.Close();
    }
    run.Close();
}

}  // namespace partora
