#include "print/gprint.h"

#include "base/text.h"
#include "core/graphics/gscreen.h"
#include "print/postscript.h"
#include "print/print_pages.h"
#include "print/prolog.h"

#include <cmath>
#include <utility>

namespace partora {
namespace {

constexpr double kLineWidth = 0.5;
/// A point of a desktop font, in drawing units.
constexpr double kUnitsPerFontPoint = 1.375;
constexpr double kMusicSignFactor = 3;
/// Of the height of a line of text, the share above its base line.
constexpr double kAscentShare = 0.8;
/// How far the control points of a slur's outer edge lie beyond those of its inner one.
constexpr double kSlurThickness = 2;
/// Of a curve that is not long enough for finer ones.
constexpr double kCurveStep = 0.05;
/// One over the height of the brace in its font, 124 units when the font is 95 units large.
constexpr float kBraceStretchPerUnit = 0.008064516F;
constexpr int kPixelsPerLine = 32;

std::string_view DashPattern(LineStyle style)
{
    return style == LineStyle::Dashed ? "[3 3] 0 setdash" : "[1 2] 0 setdash";
}

/// On white paper.
int GreyOf(std::uint32_t pixel)
{
    const auto channel = [pixel](int shift) { return static_cast<int>(pixel >> shift & 0xFF); };
    const int ink = (30 * channel(16) + 59 * channel(8) + 11 * channel(0)) / 100;
    return std::min(ink + 255 - channel(24), 255);
}

}  // namespace

GPrint::GPrint(const Path& file, const PrintParams& format)
    : m_path(file), m_file(file), m_paper(format.GetPaperSize()), m_page(format.GetPageSize()),
      m_scale(std::clamp(format.magnification, 0.1F, 10.0F))
{
}

PageSize GPrint::GetPageSize() const
{
    return {static_cast<int>(static_cast<float>(m_page.width) * m_scale),
            static_cast<int>(static_cast<float>(m_page.height) * m_scale)};
}

bool GPrint::WriteProlog(const FontSource& fonts)
{
    if (!m_file.Write({}))
        return false;
    m_buffer.Clear();
    m_buffer.Append(MakeProlog(m_scale, fonts));
    const PageSize page = GetPageSize();
    if (page.width > page.height)
        PrintLine("%%Orientation: Landscape");
    PrintLine(Format("<< /PageSize [%d %d] >> setpagedevice", page.width, page.height));
    return true;
}

void GPrint::BeginPage(int printedNumber)
{
    PrintLine("%%Page:", printedNumber, ++m_pages, "");
}

void GPrint::BeginSmaller(float scale)
{
    m_whiteBeforeSmaller = m_white;
    PrintLine("gsave", static_cast<double>(scale), static_cast<double>(scale), "scale");
}

void GPrint::EndSmaller()
{
    PrintLine("grestore");
    m_white = m_whiteBeforeSmaller;
}

void GPrint::EndPage()
{
    // Enough for the disk to take in one go, and little enough to keep two at hand.
    constexpr std::size_t kHandOverSize = 1 << 20;
    // About what the points of a slur take in the file.
    constexpr std::size_t kSlurSize = 1 << 12;
    SetColor(Color::Black);
    PrintLine("showpage ");
    if (m_buffer.View().size() + kSlurSize * m_slurs.size() >= kHandOverSize)
        HandOver();
}

bool GPrint::Finish()
{
    PrintLine("%%Trailer");
    PrintLine("%%Pages:", m_pages);
    PrintLine("%%EOF");
    HandOver();
    m_written.get();
    return m_file.Commit();
}

bool GPrint::PrintFile()
{
    if (!Finish())
        return false;
    ShowInViewer(m_path);
    return true;
}

std::string GPrint::GetFingerprintText(int which) const
{
    return which >= 1 && which <= std::ssize(m_fingerprints) ? m_fingerprints[which - 1] : std::string();
}

void GPrint::SetFingerprintText(int which, std::string text)
{
    if (which >= 1 && which <= std::ssize(m_fingerprints))
        m_fingerprints[which - 1] = std::move(text);
}

void GPrint::HandOver()
{
    if (m_written.valid())
        m_written.get();
    std::swap(m_buffer, m_writing);
    std::swap(m_slurs, m_writingSlurs);
    m_buffer.Clear();
    m_slurs.clear();
    m_written = std::async(std::launch::async, [this] { m_file.Write(ComposeWriting()); });
}

std::string_view GPrint::ComposeWriting()
{
    if (m_writingSlurs.empty())
        return m_writing.View();
    const std::string_view text = m_writing.View();
    m_composed.Clear();
    std::size_t from = 0;
    for (const PendingSlur& pending : m_writingSlurs) {
        m_composed.Append(text.substr(from, pending.at - from));
        WriteSlur(m_composed, pending.slur, pending.style);
        from = pending.at;
    }
    m_composed.Append(text.substr(from));
    return m_composed.View();
}

void GPrint::SetColor(Color color, std::string_view end)
{
    if (m_white != (color == Color::White))
        WriteColor(color, end);
}

void GPrint::WriteColor(Color color, std::string_view end)
{
    m_white = color == Color::White;
    PrintLine(m_white ? "1 1 1 setrgbcolor" : "0 0 0 setrgbcolor", end);
}

void GPrint::MoveTo(GPoint point)
{
    PrintLine(point, "moveto");
}

void GPrint::LineTo(GPoint point)
{
    PrintLine(point, "lineto");
}

void GPrint::DrawLine(GPoint from, GPoint to, LineStyle style)
{
    if (style != LineStyle::Solid)
        PrintLine(DashPattern(style));
    MoveTo(from);
    LineTo(to);
    if (style != LineStyle::Solid)
        PrintLine("stroke [] 0 setdash");
}

void GPrint::DrawBand(GPoint from, GPoint to, int thickness)
{
    if (from.x > to.x)
        std::swap(from, to);
    // It reaches to the outer edges of the stems at its ends.
    const PU left{from.x - kLineWidth / 2};
    const PU right{to.x + kLineWidth / 2};
    PrintLine("newpath", left, from.y, "PU moveto", right, to.y, "PU lineto", right, to.y - thickness, "PU lineto",
              left, from.y - thickness, "PU lineto closepath fill");
}

void GPrint::DrawRect(const GRect& rect, bool filled)
{
    // Through the middle of the screen's outermost pixels.
    const GPoint corner{rect.left, rect.bottom + 1};
    const GPoint size{rect.right - rect.left - 1, rect.top - rect.bottom - 1};
    if (filled)
        PrintLine(corner, size, "rectfill");
    PrintLine(PU{kLineWidth}, "setlinewidth", corner, size, "rectstroke");
}

void GPrint::DrawEllipse(const GRect& rect, bool filled)
{
    if (rect.right == rect.left || rect.top == rect.bottom)
        return;
    PrintLine("newpath", PU{(rect.left + rect.right - 1) / 2.0}, PU{(rect.top + rect.bottom + 1) / 2.0},
              PU{(rect.right - rect.left) / 2.0}, PU{(rect.top - rect.bottom) / 2.0}, "0 360 ellipse");
    PrintLine(PU{kLineWidth}, "setlinewidth", filled ? "fill" : "stroke");
}

void GPrint::DrawSlur(const Slur& slur)
{
    PrintCurve(slur, static_cast<int>(slur.GetLineStyle()));
}

void GPrint::PrintCurve(const Slur& curve, int style)
{
    if (style < 0 || style > static_cast<int>(LineStyle::Dotted))
        return;
    m_slurs.push_back({m_buffer.View().size(), curve, static_cast<LineStyle>(style)});
}

void GPrint::WriteSlur(PrintBuffer& buffer, const Slur& curve, LineStyle style)
{
    // The inner edge as the curve is shaped to its side, and the outer one as a copy of it is shaped with its inner
    // control points moved two units farther out.
    Slur inner = curve;
    inner.UpdateShape();
    inner.IsUp() ? inner.SetControlsUp(0) : inner.SetControlsDown(0);
    Slur outer = curve;
    outer.UpdateShape();
    outer.IsUp() ? outer.SetControlsUp(kSlurThickness) : outer.SetControlsDown(-kSlurThickness);

    const double length = inner.GetLength();
    const GPoint start = inner.GetStart();
    const double chord = inner.GetEnd().x - start.x;
    const auto point = [&](const Slur& edge, double t) {
        return std::pair{start.x + t * chord, start.y + edge.Evaluate(t)};
    };
    const auto moveTo = [&](double t) {
        const auto [x, y] = point(inner, t);
        WriteLine(buffer, Fixed{x}, "PU", Fixed{y}, "PU moveto", kEndOfCommand);
    };
    const auto lineTo = [&](const Slur& edge, double t, std::string_view width) {
        const auto [x, y] = point(edge, t);
        WriteLine(buffer, width, Fixed{x}, "PU", Fixed{y}, "PU lineto", kEndOfCommand);
    };
    // The longer the curve, the finer the steps; the last row that it is longer than holds.
    const auto chooseStep = [length](double shortest, std::initializer_list<std::pair<double, double>> rows) {
        double step = shortest;
        for (const auto& [longerThan, finer] : rows)
            step = length > longerThan ? finer : step;
        return step;
    };

    switch (style) {
    case LineStyle::Solid: {
        const double step = chooseStep(kCurveStep, {{80, 0.025}, {200, 0.0125}});
        const int steps = static_cast<int>(std::floor(1 / step + 1e-9));
        // A crescent, filled: its inner edge forwards and its outer edge back. The stroke after the fill finds an
        // empty path.
        WriteLine(buffer, "newpath ");
        moveTo(0);
        for (int i = 0; i <= steps; ++i)
            lineTo(inner, i * step, "0.2 PU setlinewidth");
        for (int i = steps; i >= 0; --i)
            lineTo(outer, i * step, "0.2 PU setlinewidth");
        WriteLine(buffer, "fill ");
        WriteLine(buffer, "stroke");
        return;
    }
    case LineStyle::Dashed:
    case LineStyle::Dotted: {
        const bool dashed = style == LineStyle::Dashed;
        const double step = dashed
                                ? chooseStep(0.05, {{60, 0.03}, {120, 0.02}, {240, 0.015}, {320, 0.009}, {360, 0.006}})
                                : chooseStep(kCurveStep, {{0, 0.015},
                                                          {40, 0.012},
                                                          {60, 0.0086},
                                                          {75, 0.0076},
                                                          {90, 0.0064},
                                                          {120, 0.0058},
                                                          {140, 0.0052},
                                                          {180, 0.0044},
                                                          {280, 0.0036},
                                                          {320, 0.003},
                                                          {340, 0.0024},
                                                          {360, 0.002},
                                                          {400, 0.0018}});
        // Of each group of points, the first are joined by lines and the others are only moved to.
        const int drawn = dashed ? 4 : 2;
        const int group = dashed ? 6 : 9;
        moveTo(0);
        for (int i = 0; i * step <= 1 + 1e-9; ++i) {
            if (i % group < drawn)
                lineTo(inner, i * step, "1.0 PU setlinewidth");
            else
                moveTo(i * step);
        }
        return;
    }
    }
}

void GPrint::DrawBrace(const GRect& rect)
{
    const int height = rect.top - rect.bottom;
    if (height == 0)
        return;
    // The brace of the font, stretched from its own height to that of the staves and centred on them. The letter
    // lies mostly left of its pen. The stretch is reckoned in single precision and the middle in whole units: they
    // fix the last decimals that the file holds.
    const float stretch = static_cast<float>(height) * kBraceStretchPerUnit;
    PrintLine(Format("1 %f scale", stretch));
    PrintLine("/Par /parfont2 findfont 95 PU scalefont def");
    PrintLine(Format("(D) %d PU %f PU Par setfont moveto show", rect.right - kPrintedBraceReach,
                     (rect.bottom + height / 2) / stretch));
    PrintLine(Format("1 %f scale", 1 / stretch));
}

void GPrint::DrawBracket(const GRect& rect)
{
    const int x = rect.left;
    PrintLine(Format(" 2 setlinewidth %d PU %d PU %d PU %d PU nosetlnt \n", x, rect.bottom, x, rect.top));
    for (const auto& [y, outwards] : {std::pair{rect.top, 1}, {rect.bottom, -1}}) {
        PrintLine("newpath ");
        PrintLine(Format(" %f PU %d PU moveto \n", x - 1.5, y));
        PrintLine(Format("0.5 PU setlinewidth %d PU %d PU lineto \n", x + 10, y + 4 * outwards));
        PrintLine(Format("0.5 PU setlinewidth %f PU %d PU lineto \n", x + 1.5, y));
        PrintLine("closepath fill ");
        PrintLine("stroke");
    }
    PrintLine("[] 0 setdash");
}

void GPrint::DrawPicture(GPoint lowerLeft, const Picture& picture)
{
    DrawFitted(lowerLeft, picture.width, picture.height, picture);
}

namespace {

/// The print size of a picture fitted into a box: the box's width when the picture, at the box's height, would be at
/// least as wide, else the box's height.
std::pair<double, double> FittedSize(const Picture& picture, int boxWidth, int boxHeight)
{
    const double widthAtBoxHeight = double(picture.width) * boxHeight / picture.height;
    if (widthAtBoxHeight >= boxWidth)
        return {double(boxWidth), double(picture.height) * boxWidth / picture.width};
    return {widthAtBoxHeight, double(boxHeight)};
}

}  // namespace

void GPrint::DrawFitted(Corner lowerLeft, int boxWidth, int boxHeight, const Picture& picture)
{
    if (picture.pixels.empty() || boxWidth <= 0 || boxHeight <= 0)
        return;
    PrintLine("gsave");
    PrintLine(Fixed{lowerLeft.x}, "PU",
              Fixed{lowerLeft.y + boxHeight - FittedSize(picture, boxWidth, boxHeight).second}, "PU translate",
              kEndOfCommand);
    ScaleAndWriteImage(picture, boxWidth, boxHeight, false);
}

void GPrint::DrawStretched(Corner lowerLeft, int boxWidth, int boxHeight, const Picture& picture)
{
    if (picture.pixels.empty())
        return;
    PrintLine("gsave");
    PrintLine(Fixed{lowerLeft.x}, Fixed{lowerLeft.y}, "translate", kEndOfCommand);
    ScaleAndWriteImage(picture, boxWidth, boxHeight, true);
}

void GPrint::ScaleAndWriteImage(const Picture& picture, int printWidth, int printHeight, bool stretched)
{
    if (picture.pixels.empty())
        return;
    if (stretched) {
        PrintLine(Fixed{double(printWidth)}, Fixed{double(printHeight)}, "scale");
    } else {
        const auto [width, height] = FittedSize(picture, printWidth, printHeight);
        PrintLine(Fixed{width}, "PU", Fixed{height}, "PU scale\n");
    }
    WriteGreyImage(picture);
}

/// Its rows from the top down, two hexadecimal digits a pixel and a line end after every 32nd pixel of the whole.
void GPrint::WriteGreyImage(const Picture& picture)
{
    const int width = picture.width;
    const int height = picture.height;
    PrintLine("/picstr", width, "string def");
    PrintLine(Format("%d %d 8 [%d 0 0 -%d 0 %d] {currentfile picstr readhexstring pop} bind image ", width, height,
                     width, height, height));

    constexpr std::string_view kDigits = "0123456789abcdef";
    std::size_t count = 0;
    for (const std::uint32_t pixel : picture.pixels) {
        const int grey = GreyOf(pixel);
        const char digits[] = {kDigits[grey / 16], kDigits[grey % 16]};
        m_buffer.Append({digits, 2});
        if (++count % kPixelsPerLine == 0)
            m_buffer.Append("\n");
    }
    PrintLine("\n grestore");
}

void GPrint::DrawText(GPoint pen, std::string_view text, FontSlot slot)
{
    if (!text.empty())
        PrintLine(PostScriptText(text), pen, ShowProcedure(slot), kEndOfCommand);
}

void GPrint::DrawString(GPoint upperLeft, std::string_view text, const SystemFont& font)
{
    ShowBoxLine({double(upperLeft.x), upperLeft.y - kAscentShare * MeasureText(font, "X").height}, text, font);
}

void GPrint::ShowBoxLine(Corner pen, std::string_view text, const SystemFont& font)
{
    PrintLine(Fixed{pen.x}, "PU", Fixed{pen.y}, "PU moveto");
    for (std::size_t sign; (sign = text.find('\\')) != text.npos; text.remove_prefix(std::min(sign + 2, text.size()))) {
        ShowWords(text.substr(0, sign), font);
        if (sign + 1 < text.size())
            ShowMusicSign(text[sign + 1], font);
    }
    ShowWords(text, font);
}

void GPrint::ShowWords(std::string_view text, const SystemFont& font)
{
    if (text.empty())
        return;
    const std::string name = PostScriptFontName(font);
    // The fonts that the prolog does not re-encode are given its text encoding under a name of their own, so that
    // the accented letters of a text print as they show on the screen.
    if (name.ends_with("-Reencoded")) {
        PrintLine('/' + name, "findfont");
    } else {
        PrintLine('/' + name, "/BoxFont textvec ReEncodeSmall");
        PrintLine("/BoxFont findfont");
    }
    PrintLine(Format("%f scalefont", std::max(font.pointSize, 1) * m_scale * kUnitsPerFontPoint));
    PrintLine("setfont");
    PrintLine(PostScriptString(text), "show");
}

void GPrint::ShowMusicSign(char code, const SystemFont& font)
{
    const GlyphMetrics& metrics = GetMetrics({static_cast<GlyphCode>(code), FontSlot::Music});
    const int lift = metrics.ref.y + metrics.down;
    PrintLine("/musicfont2 findfont");
    PrintLine(Format("%f scalefont", std::max(font.pointSize, 1) * m_scale * kUnitsPerFontPoint * kMusicSignFactor));
    PrintLine("setfont");
    if (lift != 0)
        PrintLine("0", lift, "PU rmoveto", PostScriptString({&code, 1}), "show 0", -lift, "PU rmoveto");
    else
        PrintLine(PostScriptString({&code, 1}), "show");
}

}  // namespace partora
