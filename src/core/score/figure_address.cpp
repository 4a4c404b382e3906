/*
 * Turns a figure into keys and sequence numbers, and follows such an address back from part to
 * measure, layer and figure, giving null once a step finds nothing.
 */
#include "core/score/figure_address.h"

#include "core/score/spartito.h"

namespace partora {

FigureAddress FigureAddress::Of(const Figura& figure)
{
    const SelectionPath path = figure.GetPath();
    return {ToInt(path.measure), path.layer, {path.figure[0], path.figure[1], path.figure[2]}};
}

Battuta* FigureAddress::FindMeasure(const Spartito& part) const
{
    return part.GetMeasures().FindBattuta(static_cast<MeasureKey>(measure));
}

Figura* FigureAddress::FindFigure(const Battuta& within) const
{
    // An address with layer 0, the default, finds nothing.
    const Layer* voice = layer > 0 ? within.GetLayers().GetAt(layer - 1) : nullptr;
    Figura* found = voice ? voice->FindFiguraNum(figure[0]) : nullptr;
    // With {5, 2, 0} the walk stops at member 2 of figure 5; a number that no member has gives
    // null, not the enclosing figure.
    for (std::size_t depth = 1; found && depth < figure.size() && figure[depth] != 0; ++depth) {
        const Lista<Figura>& members = found->GetMembers();
        const auto member = std::ranges::find(members, figure[depth], &Figura::GetSeqNumber);
        found = member == members.end() ? nullptr : &*member;
    }
    return found;
}

Figura* FigureAddress::FindFigure(const Spartito& part) const
{
    const Battuta* found = FindMeasure(part);
    return found ? FindFigure(*found) : nullptr;
}

}  // namespace partora
