/// The modeless window that shows one look-up of the formatting rules.
#pragma once

#include <string>

namespace partora {

void RunDebugRuskaDlg(const std::string& name, const std::string& rules, const std::string& tokens);

}  // namespace partora
