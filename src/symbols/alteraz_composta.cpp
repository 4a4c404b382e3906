/*
 * Keeps a note's accidentals within two slots, counted from 1, and adds, finds or reorders them
 * there.
 */
#include "symbols/alteraz_composta.h"

#include "symbols/editing_options.h"
#include "symbols/figura.h"

namespace partora {

bool AlterazComposta::AddAlterazione(Kind kind, int bracket)
{
    if (GetCount() == kMostMembers || !IsAccidental(kind))
        return false;
    const bool bracketed = bracket == kBracketsAsToggled ? Options().bracketAccidentals : bracket != 0;
    const Indicazione* added = Insert(std::make_unique<Alterazione>(kind, bracketed));
    if (!added)
        return false;
    SetLastAdded(PositionOf(*added));
    return true;
}

Alterazione* AlterazComposta::ForCommand(Cmd command) const
{
    const std::optional<Kind> kind = Alterazione::KindOf(command);
    return kind ? FindAlterazione(*kind) : nullptr;
}

void AlterazComposta::Swap()
{
    // Moving the member of slot 2 to the front pushes the former first into slot 2, which
    // completes the exchange; with fewer members nothing moves.
    if (GetCount() == kMostMembers)
        GetFigure().PutFirstOfSlot(*GetAlterazione(2));
}

}  // namespace partora
