/// The articulations of a note: at most five, in ascending order of kind, those that the rule file declares in the
/// order they were added. The group adds the side that new ones take.
#pragma once

#include "core/command_id.h"
#include "symbols/sign_group.h"

namespace partora {

class EspressComposta : public SignGroup {
public:
    static constexpr int kMostMembers = 5;

    explicit EspressComposta(Figura& note) : SignGroup(note, SignSlot::Articulation) {}

    /// From 1; null outside the members.
    Espressione* GetMember(int position) const { return static_cast<Espressione*>(GetAt(position)); }
    /// The side that `AddEspressione` gives.
    bool IsAbove() const { return m_above; }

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

private:
    bool m_above = true;
};

/// Null for a kind that is no articulation, and for a symbol that the rules do not declare.
std::unique_ptr<Espressione> MakeEspressione(Kind kind, int symbol);

}  // namespace partora
