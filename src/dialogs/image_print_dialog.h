/// The dialog that asks which pages of an image score to print.
#pragma once

#include "base/ui/dialog.h"

#include <optional>

namespace partora {

enum class PrintKind { All = 1, Current, Selected };

struct PagesToPrint {
    PrintKind kind = PrintKind::All;
    int from = 0;  ///< From 1, for `PrintKind::Selected`. The two may be in either order.
    int to = 0;
};

/// All pages, the current one or a range. The range can be typed only while it is chosen.
class ImgScorePrintDlg : public Dialog {
public:
    ImgScorePrintDlg();

    /// All when nothing is chosen.
    PrintKind GetPrintKind() const;
    std::string GetFrom() const { return m_from.Get(); }
    std::string GetTo() const { return m_to.Get(); }

private:
    void EnableRange() const;

    OptionField m_all;
    OptionField m_current;
    OptionField m_selected;
    TextField m_from;
    TextField m_to;
};

std::optional<PagesToPrint> RunImgScorePrintDlg();

}  // namespace partora
