/*
 * Runs the modal lists for search criteria and for stored rule sets. A rule set chooser is
 * constructed with an empty list, filled from the store and only then run. The list shows names,
 * while a parallel vector turns the selected line into the id that the caller receives. Cancelling
 * either dialog yields no value.
 */
#include "analysis/ui/choosers.h"

#include "analysis/harmony/chord_table.h"
#include "analysis/store/rule_store.h"
#include "base/service.h"

#include <wx/button.h>

namespace partora::analysis {

std::optional<std::vector<int>> RunFilterDialog(const std::vector<std::string>& names)
{
    Dialog dialog("dialog11", "Filter");
    dialog.Body().Label("Search for :");
    const ListField list = dialog.Body().List({"criteria", 6231}, names, {34, 16}, wxLB_MULTIPLE);
    dialog.AddOk({"search", wxID_OK}, {}, "Search");
    dialog.AddCancel({"cancel", wxID_CANCEL});
    return dialog.Run() ? std::optional(list.GetAll()) : std::nullopt;
}

RuleSetChooser::RuleSetChooser(RuleSetKind kind, const char* name, const char* title, const char* prompt,
                               const char* accept)
    : Dialog({name, 6215}, title, nullptr, kDialogStyle | wxRAISED_BORDER), m_kind(kind)
{
    Body().Label(prompt, {"prompt", 6222});
    m_list = Body().List({"sets", 6216}, {});
    m_list.OnChange([this] { OnSelect(); });
    AddOk(
        {"choose", 6221}, [this] { return OnChoose(); }, accept);
    AddCancel({"cancel", 6218});
}

// Names are appended but ids are replaced, so this is meant to run once, on an empty list. Line n
// of the list must stay entry n of m_ids.
void RuleSetChooser::Fill()
{
    RuleSetLines lines = LoadRuleSetLines(m_kind);
    for (const std::string& name : lines.names)
        m_list.Append(name);
    m_ids = std::move(lines.ids);
}

// A negative line means that nothing is selected; the last id is then kept, and OnChoose looks at
// the list itself before it accepts.
void RuleSetChooser::OnSelect()
{
    if (const int line = m_list.Get(); line >= 0)
        m_selectedId = m_ids.at(line);
}

bool RuleSetChooser::OnChoose() const
{
    if (m_list.Get() < 0)
        wxBell();
    return m_list.Get() >= 0;
}

// The default chord set is built as soon as the dialog is made, so this happens even when the user
// then cancels.
HarmonyRulesDialog::HarmonyRulesDialog()
    : RuleSetChooser(RuleSetKind::Harmony, "dialog5", "Harmony rules", "Choose current harmony rules:", "Choose")
{
    // The chord names that hold until the user chooses others.
    BuildDefaultChordSet();
    // The dialog's resource places a "Delete" button outside the visible area, and nothing answers it.
    constexpr wxWindowID kDelete = 6220;
    new wxButton(this, kDelete, "Delete", ConvertDialogToPixels(wxPoint(-88, -38)),
                 ConvertDialogToPixels(wxSize(42, 11)), 0, wxDefaultValidator, "delete");
}

RewritingRulesDialog::RewritingRulesDialog()
    : RuleSetChooser(RuleSetKind::Rewriting, "dialog8", "Rewriting rules", "Rewriting rules:", "Apply")
{
}

// Any kind other than Harmony gets the rewriting dialog. The id is read before the chooser is
// destroyed on return.
std::optional<ContainerId> RunRuleSetChooser(RuleSetKind kind)
{
    std::unique_ptr<RuleSetChooser> chooser;
    if (kind == RuleSetKind::Harmony)
        chooser = std::make_unique<HarmonyRulesDialog>();
    else
        chooser = std::make_unique<RewritingRulesDialog>();
    chooser->Fill();
    return chooser->Run() ? std::optional(chooser->GetSelectedId()) : std::nullopt;
}

}  // namespace partora::analysis
