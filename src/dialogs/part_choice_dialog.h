/// The choice of the one-staff parts of the open score that are to be joined or merged.
#pragma once

#include "base/ui/dialog.h"

#include <string>
#include <vector>

namespace partora {

/// The one-staff parts of the open score, of which at most so many can be selected at once.
class MutipleChoiceDlg : public Dialog {
public:
    MutipleChoiceDlg(int most, const std::string& title);

    /// The indexes in the score of the selected parts, ascending.
    std::vector<int> GetParts() const;

private:
    ListField m_list;
    std::vector<int> m_indexes;  ///< In the score, by row.
    std::vector<int> m_rows;     ///< Selected.
};

/// The indexes of two to `most` parts, ascending; empty when the user cancels.
std::vector<int> ChooseParts(int most, const std::string& title);

}  // namespace partora
