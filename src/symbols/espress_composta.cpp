/*
 * Builds the articulations of a note and keeps the side that the next one takes. Both adding
 * methods get their object from `MakeEspressione` and hand it to `Insert`, which can refuse it;
 * only `AddEspressione` then records the side and the last added member. The finders search the
 * members by kind, symbol or editor command and change nothing.
 */
#include "symbols/espress_composta.h"

#include "symbols/figura.h"
#include "symbols/formatting_rules.h"
#include "symbols/sign_commands.h"
#include "symbols/value_signs.h"

#include <algorithm>

namespace partora {

std::unique_ptr<Espressione> MakeEspressione(Kind kind, int symbol)
{
    if (kind == Kind::EspGenerica) {
        // Symbols count from 0 in the list of the rules: with three declared, 0 to 2 pass and 3
        // gives null.
        if (symbol < 0 || symbol >= Rules().RuskaSymbols().GetCount())
            return nullptr;
        return std::make_unique<EspGenerica>(symbol);
    }
    if (kind < Kind::Staccato || kind > Kind::PuntoAllung)
        return nullptr;
    std::unique_ptr<Indicazione> made = Indicazione::Make(kind);
    return std::unique_ptr<Espressione>(static_cast<Espressione*>(made.release()));
}

bool EspressComposta::AddEspressione(Kind kind, Side mode, const Figura& figure, int symbol)
{
    std::unique_ptr<Espressione> member = MakeEspressione(kind, symbol);
    if (!member)
        return false;
    member->SetAbove(m_above);
    member->SetPlacement(mode, figure);
    const Indicazione* added = Insert(std::move(member));
    if (!added)
        return false;
    // The side is read back from the member because `SetPlacement` may have changed it, and stored
    // only here, so that a refused member leaves the group's side as it was.
    m_above = added->IsAbove();
    SetLastAdded(PositionOf(*added));
    return true;
}

bool EspressComposta::AddEspressioneAt(Kind kind, bool above, int symbol)
{
    std::unique_ptr<Espressione> member = MakeEspressione(kind, symbol);
    if (member)
        member->SetAbove(above);
    return Insert(std::move(member)) != nullptr;
}

Espressione* EspressComposta::FindEspressione(Kind kind, int symbol) const
{
    for (Indicazione* member : GetMembers()) {
        if (member->GetKind() == kind &&
            (kind != Kind::EspGenerica || static_cast<EspGenerica*>(member)->GetSymbolIndex() == symbol))
            return static_cast<Espressione*>(member);
    }
    return nullptr;
}

Espressione* EspressComposta::FindByCommand(Cmd command) const
{
    Kind kind = Kind::EspGenerica;
    if (command != Cmd::GenericArticulation) {
        const auto* row = std::ranges::find(kSignCommands, command, &SignCommand::command);
        if (row == std::end(kSignCommands) || GetSlot(row->kind) != SignSlot::Articulation)
            return nullptr;
        kind = row->kind;
    }
    return static_cast<Espressione*>(FindKind(kind));
}

}  // namespace partora
