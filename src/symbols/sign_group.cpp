#include "symbols/sign_group.h"

#include "symbols/figura.h"

#include <algorithm>

namespace partora {

std::vector<Indicazione*> SignGroup::GetMembers() const
{
    return m_figure.GetSigns(m_slot);
}

Indicazione* SignGroup::GetAt(int position) const
{
    const auto members = GetMembers();
    return position < 1 || position > std::ssize(members) ? nullptr : members[position - 1];
}

Indicazione* SignGroup::FindKind(Kind kind) const
{
    const auto members = GetMembers();
    const auto found = std::ranges::find(members, kind, &Indicazione::GetKind);
    return found == members.end() ? nullptr : *found;
}

Indicazione* SignGroup::Insert(std::unique_ptr<Indicazione> sign) const
{
    return sign ? m_figure.Attach(std::move(sign)) : nullptr;
}

int SignGroup::PositionOf(const Indicazione& member) const
{
    const auto members = GetMembers();
    return static_cast<int>(std::ranges::find(members, &member) - members.begin() + 1);
}

bool SignGroup::DeleteSym(const DrawObject& object)
{
    const auto members = GetMembers();
    return std::ranges::find(members, &object) != members.end() && m_figure.DeleteSym(object);
}

}  // namespace partora
