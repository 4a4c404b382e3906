/*
 * Wires OK, Apply and Cancel to the virtual steps of a derived dialog: OK and Apply both run
 * Check(), then Apply(), then show the change, while Cancel runs Revert().
 */
#include "dialogs/edit_dialog.h"

#include "core/score/score_services.h"
#include "dialogs/edits/open_score.h"

namespace partora {

EditDialog::EditDialog(const ControlName& name, std::string_view title, const EditButtonIds& buttons, long style)
    : Dialog(name, title, nullptr, style)
{
    AddOk(
        {buttons.okName, buttons.ok}, [this] { return CheckAndApply(); }, buttons.okLabel);
    // A mere look at a symbol leaves nothing to be saved.
    const auto applied = std::make_shared<bool>(false);
    // Both lambdas outlive the constructor, so they share the flag; once true, a later refused
    // Apply cannot clear it.
    AddApply({"buttonApply", buttons.apply}, [this, applied] { *applied |= CheckAndApply(); });
    AddCancel({buttons.cancelName, buttons.cancel}, [this, applied] {
        Revert();
        if (*applied)
            ShowScoreChange();
        else
            Use<ScoreViews>().RefreshViews(0);
    });
    KeepOpenWhile([this] { return SubjectExists(); });
}

bool EditDialog::CheckAndApply()
{
    if (!Passes(Check()))
        return false;
    Apply();
    ShowScoreChange();
    return true;
}

}  // namespace partora
