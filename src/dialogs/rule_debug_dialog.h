/// The modeless window that shows one look-up of the formatting rules.
#pragma once

#include <string>

namespace partora {

/// Whether the window was accepted by the time it is shown, which is never: it stays until the user closes it.
bool RunDebugRuskaDlg(const std::string& name, const std::string& rules, const std::string& tokens);

}  // namespace partora
