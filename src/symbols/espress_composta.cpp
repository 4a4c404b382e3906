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
        if (symbol < 0 || symbol >= std::ssize(Rules().RuskaSymbols()))
            return nullptr;
        return std::make_unique<EspGenerica>(symbol);
    }
    if (kind < Kind::Staccato || kind > Kind::PuntoAllung)
        return nullptr;
    std::unique_ptr<Indicazione> made = Indicazione::Make(kind);
    return std::unique_ptr<Espressione>(static_cast<Espressione*>(made.release()));
}

std::vector<Indicazione*> EspressComposta::GetMembers() const
{
    return m_note.GetSigns(SignSlot::Articulation);
}

int EspressComposta::GetCount() const
{
    return static_cast<int>(GetMembers().size());
}

Espressione* EspressComposta::GetMember(int position) const
{
    const auto members = GetMembers();
    if (position < 1 || position > std::ssize(members))
        return nullptr;
    return static_cast<Espressione*>(members[position - 1]);
}

bool EspressComposta::Insert(std::unique_ptr<Espressione> member)
{
    return member && m_note.Attach(std::move(member)) != nullptr;
}

bool EspressComposta::AddEspressione(Kind kind, Side mode, const Figura& figure, int symbol)
{
    std::unique_ptr<Espressione> member = MakeEspressione(kind, symbol);
    if (!member)
        return false;
    member->SetAbove(m_above);
    member->SetPlacement(mode, figure);
    const Espressione* added = member.get();
    if (!Insert(std::move(member)))
        return false;
    m_above = added->IsAbove();
    const auto members = GetMembers();
    m_lastAdded = static_cast<int>(std::ranges::find(members, added) - members.begin() + 1);
    return true;
}

bool EspressComposta::AddEspressioneAt(Kind kind, bool above, int symbol)
{
    std::unique_ptr<Espressione> member = MakeEspressione(kind, symbol);
    if (member)
        member->SetAbove(above);
    return Insert(std::move(member));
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
    const auto members = GetMembers();
    const auto found = std::ranges::find(members, kind, &Indicazione::GetKind);
    return found == members.end() ? nullptr : static_cast<Espressione*>(*found);
}

bool EspressComposta::DeleteSym(const DrawObject& object)
{
    const auto members = GetMembers();
    return std::ranges::find(members, &object) != members.end() && m_note.DeleteSym(&object);
}

}  // namespace partora
