/// What the About box says of this build.
#pragma once

#include <string>

namespace partora {

std::string GetVersionText();
/// As "Jan  3 2005".
std::string GetBuildDate();

}  // namespace partora
