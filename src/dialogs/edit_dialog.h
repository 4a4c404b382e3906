/// A modeless dialog about one object of the score: Apply writes into the score, OK also closes, and Cancel puts back
/// what was there at the opening. Every view shows the result at once.
#pragma once

#include "base/ui/dialog.h"
#include "dialogs/edits/entries.h"

namespace partora {

struct EditButtonIds {
    int ok;
    int cancel;
    int apply;
    const char* okName = "buttonOK";
    const char* cancelName = "buttonCancel";
    const char* okLabel = "OK";
};

class EditDialog : public Dialog {
protected:
    EditDialog(const ControlName& name, std::string_view title, const EditButtonIds& buttons,
               long style = kDialogStyle);

    virtual bool SubjectExists() const = 0;
    virtual Verdict Check() const { return std::nullopt; }
    virtual void Apply() = 0;
    virtual void Revert() = 0;

private:
    bool CheckAndApply();
};

}  // namespace partora
