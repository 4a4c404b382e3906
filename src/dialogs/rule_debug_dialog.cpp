/*
 * Opens a read-only window with the tokens on the left and the rules on the right, and returns to
 * the caller while it is still showing. Both texts are set once in the constructor, so another
 * look-up needs another window.
 */
#include "dialogs/rule_debug_dialog.h"

#include "base/prompts.h"
#include "base/service.h"
#include "base/ui/active_frame.h"

namespace partora {

DDebugRuska::DDebugRuska(const std::string& name, const std::string& rules, const std::string& tokens)
    : Dialog("debugruska", "Debug RUSKA - " + name, Use<DialogOwner>().PaletteFrame())
{
    Form columns = Body().Row();
    m_tokens = columns.Box({"Available Tokens", {"staticbox11"}}).MultiLine("textctrl7", {36, 16}, wxTE_READONLY);
    m_rules = columns.Box({"Conditions and Rules", {"staticbox12"}}).MultiLine("textctrl10", {44, 16}, wxTE_READONLY);
    // A field of the window that nothing fills.
    Body().Text("textctrl3", {}, 8, wxTE_READONLY);
    // A fixed-pitch font for the tokens only; the rules keep the dialog's font.
    m_tokens->SetFont(wxFontInfo(8).Family(wxFONTFAMILY_TELETYPE));
    m_tokens.Set(tokens);
    m_rules.Set(rules);
    AddOk({"button4", 6001});
    AddExtra({"button6", 6003}, "Help", [] {
        InfoBox("On the left the tokens available for the symbol\nOn the right the rules applied and the tokens \n"
                "verified belonging to the applied conditions \n");
    });
}

void DDebugRuska::OpenAtEnd()
{
    Open();
    // Moving the insertion point need not scroll the text, so ShowPosition follows to bring the
    // last lines into view.
    m_rules->SetInsertionPointEnd();
    m_rules->ShowPosition(m_rules->GetLastPosition());
}

bool RunDebugRuskaDlg(const std::string& name, const std::string& rules, const std::string& tokens)
{
    (new DDebugRuska(name, rules, tokens))->OpenAtEnd();
    // The window is allocated with new because it outlives this call; a local object would be
    // destroyed here.
    return false;
}

}  // namespace partora
