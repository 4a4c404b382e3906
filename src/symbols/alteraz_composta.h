/// The accidentals of a note: at most two, in the order they were added.
#pragma once

#include "core/command_id.h"
#include "symbols/alterazione.h"
#include "symbols/sign_group.h"

namespace partora {

class AlterazComposta : public SignGroup {
public:
    static constexpr int kMostMembers = 2;
    /// Asks for brackets as the editor's bracket toggle stands.
    static constexpr int kBracketsAsToggled = -1;

    explicit AlterazComposta(Figura& note) : SignGroup(note, SignSlot::Accidental) {}

    /// One of the eleven accidental kinds, bracketed when `bracket` is 1 (or as toggled). False when there are two,
    /// or one of that kind is there already.
    bool AddAlterazione(Kind kind, int bracket);
    /// In slot 1 or 2; null for an empty slot.
    Alterazione* GetAlterazione(int slot) const { return static_cast<Alterazione*>(GetAt(slot)); }
    Alterazione* FindAlterazione(Kind kind) const { return static_cast<Alterazione*>(FindKind(kind)); }
    /// The accidental of the kind that an accidental command adds; null for any other command.
    Alterazione* ForCommand(Cmd command) const;
    /// Exchanges the two accidentals, when there are two.
    void Swap();
};

}  // namespace partora
