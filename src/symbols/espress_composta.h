/// The articulations of a note: at most five, in ascending order of kind, those that the rule file declares in the
/// order they were added. They stand among the note's signs; the group adds the side that new ones take and which
/// one came last.
#pragma once

#include "core/command_id.h"
#include "symbols/indicazione.h"

namespace partora {

class Figura;

class EspressComposta {
public:
    static constexpr int kMostMembers = 5;

    explicit EspressComposta(Figura& note) : m_note(note) {}
    EspressComposta(const EspressComposta&) = delete;
    EspressComposta& operator=(const EspressComposta&) = delete;

    int GetCount() const;
    /// From 1; null outside the members.
    Espressione* GetMember(int position) const;
    /// The side that `AddEspressione` gives.
    bool IsAbove() const { return m_above; }
    /// From 1; 0 before any was added.
    int GetLastAdded() const { return m_lastAdded; }
    void SetLastAdded(int position) { m_lastAdded = position; }

    /// Makes a member of `kind` (91 to 98; `symbol` is the declared one for 98) on the group's side, which `mode`
    /// sets first: below, above, or as the formatting rules say for `figure`; any other mode keeps it. False when
    /// there are five, or one of that kind (and symbol) is there already.
    bool AddEspressione(Kind kind, Side mode, const Figura& figure, int symbol = 0);
    /// As `AddEspressione`, on the side given; the group's side and last member stay as they are.
    bool AddEspressioneAt(Kind kind, bool above, int symbol = 0);
    /// The first of that kind, and for 98 of that symbol.
    Espressione* FindEspressione(Kind kind, int symbol = 0) const;
    /// The first member of the kind that a note's articulation command adds, of any symbol; null for other commands.
    Espressione* FindByCommand(Cmd command) const;
    /// Deletes `object` if it is a member; those after it move up.
    bool DeleteSym(const DrawObject& object);

private:
    std::vector<Indicazione*> GetMembers() const;
    bool Insert(std::unique_ptr<Espressione> member);

    Figura& m_note;
    bool m_above = true;
    int m_lastAdded = 0;
};

/// Null for a kind that is no articulation, and for a symbol that the rules do not declare.
std::unique_ptr<Espressione> MakeEspressione(Kind kind, int symbol);

}  // namespace partora
