#include "base/print_params.h"

#include <algorithm>
#include <limits>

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
    const PageSize paper = GetPaperSize();
    return {static_cast<int>(paper.width / zoom), static_cast<int>(paper.height / zoom)};
}

PageSize PrintParams::GetPaperSize() const
{
    return GetPaper(pageFormat);
}

int PrintParams::FitStaffDistance(int page, int staves, bool bySystems) const
{
    // Wide enough for every sum and product of the 32-bit values that a file or the dialog may give.
    using Wide = __int128;
    constexpr Wide kStaffHeight = 24;
    const PageBlock& block = GetPageBlock(page);
    const Wide room = Wide{GetPageSize().height} - block.topMargin - block.bottomMargin;
    const Wide lines = bySystems ? block.systemsPerPage : block.stavesPerPage;
    const Wide count = staves;
    const Wide numerator = bySystems ? room - kStaffHeight * lines * count : room;
    const Wide divisor = bySystems ? (2 * count + 1) * lines - 1 : lines * count;
    if (divisor == 0)
        return 0;
    const Wide distance = bySystems ? numerator / divisor : (numerator / divisor - kStaffHeight) / 2;
    return static_cast<int>(
        std::clamp<Wide>(distance, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace partora
