#include "print/staff_printer.h"

#include "base/text.h"

#include <cmath>
#include <numbers>

namespace partora {
namespace {

constexpr int kUsualLines = 5;
constexpr int kMiddleLine = 2 * kStaffSpace;
constexpr int kTopLine = 4 * kStaffSpace;

constexpr double kGapLength = 0.6;
constexpr int kAnchorsPerWidth = 24;
/// On the page of a single part, the second group of this many staves carries the second pair of parts.
constexpr int kStavesPerPair = 5;

/// A line is cut into 360 segments. After a lead-in of 4 come the 160 bits, a pause of 8, and the bits again. A 1 is
/// only a little thicker than a 0 (0.24 against 0.17 points, a 0 being as thick as a staff line), so that at 300 dpi
/// the two print alike and the reader sees plain lines.
constexpr std::string_view kThinSegment = "0.7";
constexpr std::string_view kPatternProcedure = R"(% x y width patternline
/patterndict 8 dict def
/patternline {
  patterndict begin
  360 div /segment exch def /y exch def /x exch def
  0 1 357 {
    /i exch def /bit i 4 sub 168 mod def
    bit 160 lt {
      bit 0 ge { watermarkbits bit 8 idiv get bit 8 mod 7 sub bitshift 1 and 1 eq } { false } ifelse
      { 1.0 } { kthin } ifelse subinch setlinewidth
      x i segment mul add y moveto segment 0 rlineto stroke
    } if
  } for
  end
} bind def)";

}  // namespace

StaffPrinter::StaffPrinter(GPrint& printer, std::optional<Watermark> watermark, bool isFullScore)
    : m_printer(printer), m_watermark(watermark), m_isFullScore(isFullScore)
{
    if (!m_watermark || m_watermark->GetMethod() != Watermark::Method::Pattern)
        return;
    std::string bits;
    for (const std::uint8_t byte : m_watermark->GetPattern())
        bits += Format("%02x", byte);
    m_printer.PrintLine("/watermarkbits <" + bits + "> def");
    m_printer.PrintLine(ReplaceAll(kPatternProcedure, "kthin", kThinSegment));
}

void StaffPrinter::BeginPage()
{
    m_references = {};
    m_toggle = m_isFullScore ? -1 : 0;
}

void StaffPrinter::Print(const StaffLines& staff, int index)
{
    m_printer.SetColor(Color::Black);
    if (!m_watermark) {
        PrintPlain(staff);
    } else if (m_watermark->GetMethod() == Watermark::Method::Angles) {
        PrintPlain(staff);
        PrintWatermarkAngles(staff, index);
    } else if (staff.count == kUsualLines) {
        PrintWatermarkPattern(staff);
    } else {
        PrintPlain(staff);
    }
}

/// The middle line first, then one above and one below it in turn; with an even number of lines, the one below has
/// the last turn.
std::vector<int> StaffPrinter::GetLineHeights(int count)
{
    if (count < 1)
        return {};
    std::vector<int> heights{kMiddleLine};
    const int above = (count - 1) / 2;
    const int below = count / 2;
    for (int step = 1; step <= below; ++step) {
        if (step <= above)
            heights.push_back(kMiddleLine + step * kStaffSpace);
        heights.push_back(kMiddleLine - step * kStaffSpace);
    }
    return heights;
}

void StaffPrinter::PrintPlain(const StaffLines& staff)
{
    PrintLinePath(staff);
    m_printer.PrintLine(" stroke ");
}

void StaffPrinter::PrintLinePath(const StaffLines& staff)
{
    m_printer.PrintLine("0.2 PU setlinewidth");
    for (const int height : GetLineHeights(staff.count)) {
        const GPoint start = staff.origin + GPoint{0, height};
        m_printer.MoveTo(start);
        m_printer.LineTo(start + GPoint{staff.width, 0});
    }
}

/// The staff's lines are stroked with the first segment of the pattern, as thin as it is.
void StaffPrinter::PrintWatermarkPattern(const StaffLines& staff)
{
    m_printer.PrintLine(kThinSegment, "subinch setlinewidth");
    PrintLinePath(staff);
    for (const int height : {kStaffSpace, kTopLine})
        m_printer.PrintLine(staff.origin + GPoint{0, height}, staff.width, "PU patternline");
}

void StaffPrinter::PrintWatermarkAngles(const StaffLines& staff, int index)
{
    const bool isSecondPair = m_isFullScore ? index == 1 : index / kStavesPerPair == 1;
    std::optional<int>& reference = m_references[m_isFullScore && isSecondPair];
    if (!reference || (!m_isFullScore && index % kStavesPerPair == 0))
        reference = staff.origin.y + kTopLine;
    if (m_isFullScore && !isSecondPair)
        m_toggle = (m_toggle + 1) % 2;

    // Every staff turns to the gaps' white and width and back; only one of five lines has gaps.
    m_printer.SetColor(Color::White);
    m_printer.PrintLine("0.4 PU setlinewidth");
    if (staff.count == kUsualLines) {
        const int parity = (m_toggle + index + isSecondPair) & 1;
        PrintGaps(staff, isSecondPair ? Watermark::Distributor : Watermark::Publisher, true, *reference, parity);
        PrintGaps(staff, isSecondPair ? Watermark::Number : Watermark::Kind, false, *reference, parity);
        m_printer.PrintLine("stroke");
    }
    m_printer.SetColor(Color::Black);
}

void StaffPrinter::PrintGaps(const StaffLines& staff, Watermark::Part part, bool fromLeft, int referenceY, int parity)
{
    int place = 0;
    for (const int angle : m_watermark->BuildWatermarkAngles(part)) {
        const double inset = double(staff.width) * ++place / kAnchorsPerWidth;
        const double anchor = fromLeft ? inset : staff.width - inset;
        const double slant = std::tan(angle * std::numbers::pi / 180);
        for (int line = (angle + parity) & 1; line < kUsualLines; line += 2) {
            const int y = staff.origin.y + line * kStaffSpace;
            const double along = anchor + slant * (referenceY - y);
            // A gap only ever cuts its own line: white beyond the line's ends would cut the ink in the margins,
            // where the page's boxes and the names of the parts are printed.
            if (along > 0 && along < staff.width)
                m_printer.PrintLine(PU{staff.origin.x + along}, y, "PU moveto", PU{kGapLength}, "0 rlineto");
        }
    }
}

}  // namespace partora
