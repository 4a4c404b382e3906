/// Prints the lines of the staves of a page, with the watermark if there is one.
#pragma once

#include "print/gprint.h"
#include "print/watermark.h"

#include <vector>

namespace partora {

struct StaffLines {
    GPoint origin;  ///< Where the bottom line of a five-line staff begins.
    int width;
    int count;
};

class StaffPrinter {
public:
    /// Made between the prolog and the first page.
    StaffPrinter(GPrint& printer, std::optional<Watermark> watermark, bool isFullScore);

    void BeginPage();
    /// `index` counts the staves of its part on the page.
    void Print(const StaffLines& staff, int index);

    /// Above the bottom line of a five-line staff, in the order in which the lines of a staff of `count` are printed.
    static std::vector<int> GetLineHeights(int count);

private:
    void PrintPlain(const StaffLines& staff);
    /// Left for the next stroke.
    void PrintLinePath(const StaffLines& staff);
    void PrintWatermarkPattern(const StaffLines& staff);
    void PrintWatermarkAngles(const StaffLines& staff, int index);
    /// `parity` is that of the angles which leave a gap in the bottom line.
    void PrintGaps(const StaffLines& staff, Watermark::Part part, bool fromLeft, int referenceY, int parity);

    GPrint& m_printer;
    std::optional<Watermark> m_watermark;
    bool m_isFullScore;
    /// The heights at which the slanted lines of each pair of parts pass through their anchors.
    std::array<std::optional<int>, 2> m_references;
    int m_toggle = -1;
};

}  // namespace partora
