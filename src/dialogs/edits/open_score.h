/// What several dialogs need of the open score.
#pragma once

#include <string>

namespace partora {

class Spartito;

/// Its name, or "Part" and its place when it has none.
std::string GetPartLabel(const Spartito& part);
/// Marks the score as modified and redraws every view.
void ShowScoreChange();

}  // namespace partora
