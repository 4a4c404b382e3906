// A fingering keeps a room of its own: where it would stand so close to the sign under it that the two read as one,
// as a digit and a staccato dot read as "5.", it moves on outwards.
#include "core/graphics/gboxes.h"
#include "symbols/nota.h"

namespace partora {
namespace {

/// Between the ink of a fingering and that of the signs nearer to the note.
constexpr int kFingeringRoom = 4;

}  // namespace

void Nota::GiveFingeringRoom(Indicazione& fingering)
{
    std::optional<GRect> ink = GetDrawnBox(fingering);
    if (!ink)
        return;
    const bool above = fingering.IsAbove();
    int lacking = 0;
    for (Indicazione& sign : GetSigns()) {
        if (&sign == &fingering || sign.IsAbove() != above || sign.GetSlot() == SignSlot::Accidental ||
            sign.GetSlot() == SignSlot::Dots)
            continue;
        const std::optional<GRect> other = GetDrawnBox(sign);
        if (!other || !Meet(*ink, *other, kFingeringRoom))
            continue;
        const bool beyond = above ? other->bottom > ink->bottom : other->top < ink->top;
        if (beyond)
            continue;
        lacking = std::max(lacking, above ? other->top + kFingeringRoom + 1 - ink->bottom
                                          : ink->top + kFingeringRoom + 1 - other->bottom);
    }
    if (lacking <= 0)
        return;
    fingering.MovePos({0, above ? lacking : -lacking});
    int& reach = above ? m_extents.up : m_extents.down;
    reach += lacking;
}

}  // namespace partora
