/// What printing writes on a page of its own, for the print tests.
#pragma once

#include "print/gprint.h"

#include <functional>
#include <string>

namespace partora {

/// What `print` writes between the page's own commands.
std::string PrintedAlone(const std::function<void(GPrint&)>& print);

}  // namespace partora
