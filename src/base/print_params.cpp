#include "base/print_params.h"

#include <algorithm>

namespace partora {
namespace {

/// In drawing units, by page format; any other format is A4.
PageSize GetPaper(PageFormat format)
{
    static constexpr PageSize kPapers[] = {{593, 838}, {838, 1186}, {838, 593}, {1186, 838}};
    const auto index = static_cast<std::size_t>(format);
    return kPapers[index < std::size(kPapers) ? index : 0];
}

}  // namespace

std::string PrintParams::GetPageFormatName() const
{
    const auto index = static_cast<std::size_t>(pageFormat);
    return std::string(kPageFormatNames[index < kPageFormatNames.size() ? index : 0]);
}

PageSize PrintParams::GetPageSize() const
{
    const float zoom = std::clamp(magnification, 0.1F, 10.0F);
    const PageSize paper = GetPaper(pageFormat);
    return {static_cast<int>(paper.width / zoom), static_cast<int>(paper.height / zoom)};
}

int PrintParams::FitStaffDistance(int page, int staves, bool bySystems) const
{
    constexpr int kStaffHeight = 24;
    const PageBlock& block = GetPageBlock(page);
    const int room = GetPageSize().height - block.topMargin - block.bottomMargin;
    const int lines = bySystems ? block.systemsPerPage : block.stavesPerPage;
    if (lines <= 0 || staves <= 0)
        return 0;
    if (bySystems)
        return (room - kStaffHeight * lines * staves) / ((2 * staves + 1) * lines - 1);
    return (room / (lines * staves) - kStaffHeight) / 2;
}

}  // namespace partora
