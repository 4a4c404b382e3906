/*
 * Writes an outline font as PostScript text that defines a Type 1 font. MakePfa has a CharString
 * built for each glyph, takes its encrypted program as a hex string, and fills these programs and
 * the encoding into kTemplate. The encoding and the programs are joined only by the glyph's name,
 * so both must take it from GlyphName.
 */
#include "base/text.h"
#include "font.h"
#include "print/glyph_names.h"

#include <cmath>

namespace partora::fonts {
namespace {

constexpr double kUnitsPerEm = 1000;

// All lie below 32, while the first byte of a number is at least 32, which is how a reader tells
// them apart.
enum class Operator : char { RLineTo = 5, RRCurveTo = 8, ClosePath = 9, HSbw = 13, EndChar = 14, RMoveTo = 21 };

/// The program of one glyph.
class CharString {
public:
    CharString(const FontGlyph& glyph, double size) : m_factor(kUnitsPerEm / size)
    {
        PutNumber(0);
        PutNumber(Scaled(glyph.advance));
        Put(Operator::HSbw, {});
        for (const Contour& contour : glyph.outline.contours) {
            Put(Operator::RMoveTo, {contour.back().end});
            for (const Segment& segment : contour) {
                if (segment.IsLine())
                    Put(Operator::RLineTo, {segment.end});
                else
                    Put(Operator::RRCurveTo, {segment.control1, segment.control2, segment.end});
            }
            // Closing leaves the current point where it is, at the contour's last end, so the next
            // move is still measured from m_pen.
            Put(Operator::ClosePath, {});
        }
        Put(Operator::EndChar, {});
    }

    /// In the cipher that the format prescribes, after four bytes of no meaning.
    std::string ToHex() const
    {
        constexpr std::size_t kDigitsPerLine = 96;
        std::string hex;
        std::uint16_t key = 4330;
        for (const unsigned char plain : "none" + m_bytes) {
            const unsigned cipher = plain ^ key >> 8;
            key = static_cast<std::uint16_t>((cipher + key) * 52845 + 22719);
            hex += Format("%02x", cipher);
            // A full line takes 97 characters with its break, so the remainder is 96 just when a
            // break is due. PostScript skips white space in a hex string.
            if (hex.size() % (kDigitsPerLine + 1) == kDigitsPerLine)
                hex += '\n';
        }
        return '<' + hex + '>';
    }

private:
    int Scaled(double units) const { return static_cast<int>(std::lround(units * m_factor)); }

    void PutNumber(int number)
    {
        const int size = std::abs(number);
        // One byte reaches 107 either way: 100 becomes 239. Two bytes reach 1131: 300 becomes 247,
        // 192 and -300 becomes 251, 192. Beyond that, 255 leads four bytes, the highest first.
        if (size <= 107) {
            m_bytes += static_cast<char>(number + 139);
        } else if (size <= 1131) {
            m_bytes +=
                {static_cast<char>((number > 0 ? 247 : 251) + (size - 108) / 256), static_cast<char>(size - 108)};
        } else {
            m_bytes += '\xFF';
            for (int shift = 24; shift >= 0; shift -= 8)
                m_bytes += static_cast<char>(number >> shift);
        }
    }

    void Put(Operator op, std::initializer_list<Point> points)
    {
        for (const Point point : points) {
            // Rounds the position and not the step, so that rounding errors do not add up: scaled
            // positions 0.4, 0.8, 1.2 give the steps 0, 1, 0.
            const GPoint to{Scaled(point.x), Scaled(point.y)};
            PutNumber(to.x - m_pen.x);
            PutNumber(to.y - m_pen.y);
            m_pen = to;
        }
        m_bytes += static_cast<char>(op);
    }

    double m_factor;
    GPoint m_pen;
    std::string m_bytes;
};

std::string GlyphName(int code)
{
    const std::string_view name = code < kFirstNamedCode ? "" : kGlyphNames[code - kFirstNamedCode];
    return name.empty() ? Format("c%d", code) : std::string(name);
}

// The %s fields take the font's name twice, then the encoding lines, then the programs. The 257
// entries leave room for 256 codes and .notdef.
constexpr const char* kTemplate = R"(%%!PS-AdobeFont-1.0: %s 001.000
%% Derived from open fonts; their notices are in the folder "licences".
12 dict begin
/FontName /%s def
/FontType 1 def
/PaintType 0 def
/FontMatrix [0.001 0 0 0.001 0 0] def
/FontBBox {-1000 -1000 2000 1000} def
/Encoding 256 array 0 1 255 {1 index exch /.notdef put} for
%sdef
/Private 4 dict dup begin /BlueValues [] def /MinFeature {16 16} def /password 5839 def end def
/CharStrings 257 dict dup begin
%send def
FontName currentdict end definefont pop
)";

}  // namespace

std::string MakePfa(const Font& font)
{
    std::string encoding;
    std::string programs = "/.notdef " + CharString({}, font.printSize).ToHex() + " def\n";
    for (const auto& [code, glyph] : font.glyphs) {
        encoding += Format("dup %d /%s put\n", code, GlyphName(code));
        programs += Format("/%s %s def\n", GlyphName(code), CharString(glyph, font.printSize).ToHex());
    }
    return Format(kTemplate, font.postScriptName, font.postScriptName, encoding, programs);
}

}  // namespace partora::fonts
