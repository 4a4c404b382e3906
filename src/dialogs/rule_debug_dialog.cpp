#include "dialogs/rule_debug_dialog.h"

#include "base/prompts.h"
#include "base/ui/dialog.h"

namespace partora {

bool RunDebugRuskaDlg(const std::string& name, const std::string& rules, const std::string& tokens)
{
    auto* dialog = new Dialog("debugruska", "Debug RUSKA - " + name);
    Form columns = dialog->Body().Row();
    const TextField left = columns.Box("Available Tokens").MultiLine("textctrl7", {36, 16}, wxTE_READONLY);
    const TextField right = columns.Box("Conditions and Rules").MultiLine("textctrl10", {44, 16}, wxTE_READONLY);
    left->SetFont(wxFontInfo(8).Family(wxFONTFAMILY_TELETYPE));
    left.Set(tokens);
    right.Set(rules);
    dialog->AddOk({"button4", 6001});
    dialog->AddExtra({"button6", 6003}, "Help", [] {
        InfoBox("On the left the tokens available for the symbol\nOn the right the rules applied and the tokens \n"
                "verified belonging to the applied conditions \n");
    });
    dialog->Open();
    right->SetInsertionPointEnd();
    right->ShowPosition(right->GetLastPosition());
    return false;
}

}  // namespace partora
