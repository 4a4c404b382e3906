/// The dialog of the computer view's margins and staff distance.
#pragma once

#include "base/print_params.h"
#include "base/ui/dialog.h"

#include <vector>

namespace partora {

/// The four margins and the staff distance of the computer view, one field each.
class Dcwparameters : public Dialog {
public:
    explicit Dcwparameters(const PageBlock& block);

    /// Writes the five values as typed into `block`.
    void Store(PageBlock& block) const;

private:
    std::vector<TextField> m_fields;
};

/// False, with the block unchanged, when the user cancels.
bool RunCwParamsDlg(PageBlock& block);

}  // namespace partora
