/*
 * Looks up, attaches, deletes, draws and hit-tests the signs that a figure holds in one slot. No
 * list is kept here: GetMembers asks the figure again for each lookup, so positions follow what
 * the figure holds at that moment.
 */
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
    // Positions run from 1, so with two members 1 and 2 give members[0] and members[1], while 0
    // and 3 give null.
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
    // A sign that is not in the group gets the count plus one.
    return static_cast<int>(std::ranges::find(members, &member) - members.begin() + 1);
}

bool SignGroup::DeleteSym(const DrawObject& object)
{
    const auto members = GetMembers();
    // Membership is tested first, so a sign that the figure holds in another slot is not deleted
    // through this group.
    return std::ranges::find(members, &object) != members.end() && m_figure.DeleteSym(object);
}

void SignGroup::Draw() const
{
    for (Indicazione* member : GetMembers())
        member->Draw();
}

int SignGroup::SelectAt(GPoint point, int flag, DrawObject*& found, SelectionPath& path) const
{
    found = nullptr;
    for (Indicazione* member : GetMembers()) {
        if (member->SelectAt(point, flag, found, path) == 1)
            return 1;
    }
    return 0;
}

int SignGroup::SelectByKind(const SelectionPath& path, int flag, DrawObject*& found) const
{
    found = nullptr;
    for (Indicazione* member : GetMembers()) {
        if (member->SelectByKind(path, flag, found) == 1)
            return 1;
    }
    return 0;
}

}  // namespace partora
