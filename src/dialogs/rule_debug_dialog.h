/// The modeless window that shows one look-up of the formatting rules.
#pragma once

#include "base/ui/dialog.h"

#include <string>

namespace partora {

/// The tokens that a symbol offered beside the conditions and rules that were tried on them, scrolled to the end.
class DDebugRuska : public Dialog {
public:
    DDebugRuska(const std::string& name, const std::string& rules, const std::string& tokens);

    /// Shows the window beside the others; it stays until the user closes it.
    void OpenAtEnd();

private:
    TextField m_tokens;
    TextField m_rules;
};

/// Whether the window was accepted by the time it is shown, which is never: it stays until the user closes it.
bool RunDebugRuskaDlg(const std::string& name, const std::string& rules, const std::string& tokens);

}  // namespace partora
