/// A font directory that a test may write to, for a scope.
#pragma once

#include "base/directories.h"

namespace partora {

class OwnFontFolder : public TemporaryFolder {
public:
    OwnFontFolder() { StoreDirVariable(kFontDirVariable, GetPath()); }
    ~OwnFontFolder() { StoreDirVariable(kFontDirVariable, DataDir() / "font"); }
};

}  // namespace partora
