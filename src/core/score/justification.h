/// Spacing a column: the measures that stand above each other, one of each part.
#pragma once

#include "core/score/battuta.h"

#include <span>

namespace partora {

/// For the layout of the current view, keeping the spacing that the user gave.
void Justify(std::span<Battuta* const> column, JustificationType type, double value);
/// For the layout of the current view. Spacing that the user gave a measure justified before is dropped. The column
/// holds a measure, or null where a part has none, for each part in order; a part view takes only the first entry.
void JustifyColumn(std::span<Battuta* const> column, JustificationType type, double value);
/// What the widest measure needs after its header, as justified.
int GetNaturalWidth(std::span<Battuta* const> column);
enum class FitResult { Done, Failed };
/// How far the search for a fitting spacing goes, and whether running out of it is told to the user.
struct FitLimits {
    int steps = 1'000;
    int halvings = 1'000;
    bool report = true;
};
/// A part laid out line by line searches further and runs out of it quietly.
inline constexpr FitLimits kPartLineFit{10'000, 3'000, false};
/// Stretches the spacing for line breaking until the column fills `width` after its header; one that is wider even at
/// its narrowest spacing is squeezed into it. A column of timeless figures alone is done as it is. Fails when the
/// column was never justified, and tells the user, or when no spacing within the limits makes it that wide, telling the
/// user if the limits say so; its spacing is then left as the search left it.
FitResult FitColumn(std::span<Battuta* const> column, int width, FitLimits limits = {});

/// Each width grows in proportion until they add up to `total`; what rounding leaves goes to the first.
std::vector<int> ShareOut(std::vector<int> widths, int total);

}  // namespace partora
