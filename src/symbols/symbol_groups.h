/// Which kinds of symbol the user may delete. Symbols fall into the command groups of the palettes; every group is
/// on and nothing switches one off, so only the screen's own objects and the staves are never deleted.
#pragma once

#include "core/kind.h"

#include <array>

namespace partora {

class SymbolGroupTable {
public:
    /// The group whose buttons never react and whose symbols are never deleted.
    static constexpr int kNeverEnabled = 37;

    static constexpr int kGroupCount = 36;

    /// Switches every group on, as they are at start.
    static void InitStates();
    /// 2 for a group that is on; group 0 is always on and `kNeverEnabled` never.
    static int GetGroupState(int group);

    /// 0 for a kind in no group.
    static int GetGroup(Kind kind);
    /// 0 when a symbol of this kind may not be deleted.
    static int GetState(Kind kind);
};

}  // namespace partora
