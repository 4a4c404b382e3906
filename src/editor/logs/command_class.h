/// What a logged command did, as far as undoing it is concerned.
#pragma once

#include "core/edit_command.h"

#include <optional>

namespace partora {

struct CommandClass {
    enum class Change { Other, Deletion, Insertion };
    enum class Subject { Other, Figure, Sign, Spanner };

    Change Kind = Change::Other;
    Subject Category = Subject::Other;
    int SubType = 0;  ///< the family of a sign

    static CommandClass Classify(const EditCommand& command);
    /// By a command code and the kind of the symbol concerned alone, as a command with no other arguments.
    static CommandClass Classify(Cmd command, int kind);
    bool Is(Change change, Subject subject) const { return Kind == change && Category == subject; }
};

/// The command that makes again what this deletion removed. None for a symbol, or a variant of it, that has none.
std::optional<Cmd> GetInsertionFor(const EditCommand& deletion);

/// The name of its code, as the changes list shows it; empty for a code without a name, and for a clef at a place
/// that names none. A deletion is "Symbol" whatever it deleted.
std::string GetCommandName(const EditCommand& command);
/// For a deletion, the name of what it deleted; empty where the changes list names none.
std::string GetDeletedSymbolName(const EditCommand& deletion);
/// Whether the changes list knows the command at all. One it does not know shows as unknown.
bool IsNamedCommand(Cmd command);

}  // namespace partora
