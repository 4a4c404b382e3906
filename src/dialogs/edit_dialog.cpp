#include "dialogs/edit_dialog.h"

#include "dialogs/edits/open_score.h"

namespace partora {

EditDialog::EditDialog(const ControlName& name, std::string_view title, const EditButtonIds& buttons)
    : Dialog(name, title)
{
    AddOk(
        {buttons.okName, buttons.ok}, [this] { return CheckAndApply(); }, buttons.okLabel);
    AddApply({"buttonApply", buttons.apply}, [this] { CheckAndApply(); });
    AddCancel({buttons.cancelName, buttons.cancel}, [this] {
        Revert();
        ShowScoreChange();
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
