/// Which kinds of symbol the user may delete. Symbols fall into the command groups of the palettes; every group is
/// on and nothing switches one off, so only the screen's own objects and the staves are never deleted.
#pragma once

#include "core/kind.h"

namespace partora {

class SymbolGroupTable {
public:
    /// 0 for a kind in no group.
    static int GetGroup(Kind kind);
    /// 0 when a symbol of this kind may not be deleted.
    static int GetState(Kind kind);
};

}  // namespace partora
