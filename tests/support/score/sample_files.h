/// The sample files that the fuzzers also start from.
#pragma once

#include "base/files.h"

namespace partora {

/// `name` lies within "fuzz/corpus".
std::string ReadSample(const Path& name);

}  // namespace partora
