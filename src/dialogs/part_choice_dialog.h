/// The choice of the one-staff parts of the open score that are to be joined or merged.
#pragma once

#include <string>
#include <vector>

namespace partora {

/// The indexes of two to `most` parts, ascending; empty when the user cancels.
std::vector<int> ChooseParts(int most, const std::string& title);

}  // namespace partora
