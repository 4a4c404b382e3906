#include "core/score/griglia_giust.h"
#include "core/score/justification.h"
#include "core/score/lista_battute.h"

#include <array>

namespace partora {

std::pair<Battuta*, int> ListaBattute::PrepareCursorBattuta(MeasurePosition position, LineKind place,
                                                            bool leadsSystem) const
{
    const auto [measure, span] = CurView().CurPartView != 0 ? ShownBattuta(position) : std::pair(At(position), 1);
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
    EnsureJustified(std::array{&measure});
}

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
    const int header = measure.m_frame->headerWidth > 0 ? measure.m_frame->headerWidth : measure.GetHeaderWidth();
    if (FitColumn(std::array{&measure}, target - header - measure.GetAdjustment()) == FitResult::Done)
        return 1;
    CurView().LineBreakMode = false;
    return -1;
}

}  // namespace partora
