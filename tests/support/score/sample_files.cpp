/*
 * Reads one corpus file and hands callers its unwrapped contents.
 */
#include "support/score/sample_files.h"

namespace partora {

std::string ReadSample(const Path& name)
{
    return ReadFile(PARTORA_CORPUS_DIR / name).value();
}

}  // namespace partora
