/*
 * Returns the fixed version text and the day this source was last compiled.
 */
#include "base/version.h"

namespace partora {

std::string GetVersionText()
{
    return "8.7a";
}

std::string GetBuildDate()
{
    return __DATE__;
}

}  // namespace partora
