/// The signs of a figure that share one slot, counted, found and deleted by their place in it, from 1: the
/// articulations and the accidentals of a note. They stand among the figure's signs; the group adds which of them
/// came last.
#pragma once

#include "symbols/indicazione.h"

#include <vector>

namespace partora {

class Figura;

class SignGroup {
public:
    SignGroup(Figura& figure, SignSlot slot) : m_figure(figure), m_slot(slot) {}
    SignGroup(const SignGroup&) = delete;
    SignGroup& operator=(const SignGroup&) = delete;

    /// Only its members are objects of the score; the group itself has no kind.
    static constexpr Kind GetKind() { return Kind::None; }
    int GetCount() const { return static_cast<int>(GetMembers().size()); }
    /// From 1; 0 before any was added.
    int GetLastAdded() const { return m_lastAdded; }
    void SetLastAdded(int position) { m_lastAdded = position; }
    /// Deletes `object` if it is one of the group; those after it move up.
    bool DeleteSym(const DrawObject& object);
    /// The members in their order.
    void Draw() const;
    /// The members are asked in their order; the first that answers gives 1, and with `flag` 0 is `found`.
    int SelectAt(GPoint point, int flag, DrawObject*& found, SelectionPath& path) const;
    int SelectByKind(const SelectionPath& path, int flag, DrawObject*& found) const;

protected:
    ~SignGroup() = default;

    std::vector<Indicazione*> GetMembers() const;
    /// From 1; null outside the members.
    Indicazione* GetAt(int position) const;
    Indicazione* FindKind(Kind kind) const;
    /// Attaches it to the figure; null when the figure refuses it, or there is none.
    Indicazione* Insert(std::unique_ptr<Indicazione> sign) const;
    /// From 1.
    int PositionOf(const Indicazione& member) const;
    Figura& GetFigure() const { return m_figure; }

private:
    Figura& m_figure;
    SignSlot m_slot;
    int m_lastAdded = 0;
};

}  // namespace partora
