/// The lists from which the user picks search criteria or a stored rule set.
#pragma once

#include "analysis/analysis_window.h"
#include "analysis/tree/an_node.h"
#include "base/ui/dialog.h"

namespace partora::analysis {

std::optional<std::vector<int>> RunFilterDialog(const std::vector<std::string>& names);

/// Offers the stored sets of one kind by name. Once it has ended with its accepting button, it holds the chosen set's
/// id.
class RuleSetChooser : public Dialog {
public:
    /// Lists the sets that the database holds.
    void Fill();
    ContainerId GetSelectedId() const { return m_selectedId; }

protected:
    RuleSetChooser(RuleSetKind kind, const char* name, const char* title, const char* prompt, const char* accept);

private:
    void OnSelect();
    /// Ends the dialog once a line is selected, and beeps before.
    bool OnChoose() const;

    RuleSetKind m_kind;
    ListField m_list;
    std::vector<ContainerId> m_ids;  ///< By line of the list.
    ContainerId m_selectedId = ContainerId::None;
};

class HarmonyRulesDialog : public RuleSetChooser {
public:
    HarmonyRulesDialog();
};

class RewritingRulesDialog : public RuleSetChooser {
public:
    RewritingRulesDialog();
};

/// Fills a chooser of that kind and runs it.
std::optional<ContainerId> RunRuleSetChooser(RuleSetKind kind);

}  // namespace partora::analysis
