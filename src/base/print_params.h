/// The page format of a score, a part or a print record.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace partora {

/// Margins and distances are in drawing units.
struct PageBlock {
    int topMargin = 20;
    int bottomMargin = 30;
    int leftMargin = 30;
    int rightMargin = 40;
    int stavesPerPage = 9;   ///< lines of a part
    int systemsPerPage = 2;  ///< systems of the full score
    int staffDistance = 50;  ///< the room kept above and below each staff
    bool pageNumber = false;
    bool title = false;

    void SetMargins(int top, int bottom, int left, int right, int distance)
    {
        topMargin = top;
        bottomMargin = bottom;
        leftMargin = left;
        rightMargin = right;
        staffDistance = distance;
    }
    bool operator==(const PageBlock&) const = default;
};

/// "R" is landscape.
enum class PageFormat { A4, A3, A4R, A3R };
constexpr std::array<std::string_view, 4> kPageFormatNames = {"A4", "A3", "A4R", "A3R"};
enum class Resolution { Dpi300, Dpi600 };

struct PageSize {
    int width;
    int height;
};

struct PrintParams {  // NOLINT(bugprone-reserved-identifier): the names of its defaulted comparison
    std::string fingerprints[3];
    PageFormat pageFormat = PageFormat::A4;
    Resolution resolution = Resolution::Dpi600;
    float magnification = 0.8F;
    int lineLength = 100;
    PageBlock first;  ///< page 1, and the computer view
    PageBlock others;
    /// A further scale, which neither the dialogs nor the stored formats change.
    float reduction = 0.7F;

    PageBlock& GetPageBlock(int page) { return page == 1 ? first : others; }
    const PageBlock& GetPageBlock(int page) const { return page == 1 ? first : others; }
    /// "A4" also for a format that is none of the four.
    std::string GetPageFormatName() const;
    std::string GetResolutionName() const { return resolution == Resolution::Dpi600 ? "600" : "300"; }
    /// In drawing units, at the magnification.
    PageSize GetPageSize() const;
    /// In drawing units as they stand, whatever the magnification.
    PageSize GetPaperSize() const;
    /// The staff distance at which the page is just full, for `staves` staves in each line. 0 when the sum has no
    /// divisor; other counts, even below 1, give what the sum gives.
    int FitStaffDistance(int page, int staves, bool bySystems) const;

    bool operator==(const PrintParams&) const = default;
};

/// Every printed page ends in a line of text, at this height from the foot of the paper, in points.
constexpr int kFooterBaseline = 15;
/// Its letters are this many drawing units high, and reach this far above the base line.
constexpr int kFooterSize = 14;
constexpr float kFooterAscent = 0.7F;

/// Alternating puts odd numbers right and even ones left.
enum class PageNumberPosition { Centre = 0, Right = 1, Left = 2, Alternating = 3 };

/// The choices of one print run.
struct PrintJobSettings {
    bool emptyPages = false;
    std::string firstPageNumber = "1";
    PageNumberPosition pageNumberPosition = PageNumberPosition::Right;
};

}  // namespace partora
