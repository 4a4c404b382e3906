/// The dialog that asks which pages of an image score to print.
#pragma once

#include <optional>

namespace partora {

enum class PrintKind { All = 1, Current, Selected };

struct PagesToPrint {
    PrintKind kind = PrintKind::All;
    int from = 0;  ///< From 1, for `PrintKind::Selected`. The two may be in either order.
    int to = 0;
};

std::optional<PagesToPrint> RunImgScorePrintDlg();

}  // namespace partora
