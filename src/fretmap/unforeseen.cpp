#include "fretmap/unforeseen.h"

#include "base/prompts.h"

#include <exception>

namespace fretmap {

void ShowUnforeseen()
{
    try {
        throw;
    } catch (const std::exception& unforeseen) {
        partora::MessageBox(unforeseen.what(), kProgramTitle, partora::Icon::Error);
    } catch (...) {
        partora::MessageBox("Unknown exception", kProgramTitle, partora::Icon::Error);
    }
}

}  // namespace fretmap
