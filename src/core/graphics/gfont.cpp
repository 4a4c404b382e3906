/*
 * Turns the bytes of a bitmap font file into cairo masks with advance, ascent and ink box, and
 * lays the metrics of a text table over them. Reading runs from a source that yields bytes by
 * name, through a parse that builds a new glyph array and puts it in place on success, to the
 * table, whose name derives from the font's. Drawing and measuring then index that array by
 * character code and share the stored advance, so a string's measured width is the way its pen
 * travels.
 */
#include "core/graphics/gfont.h"

#include "base/directories.h"
#include "base/prompts.h"
#include "base/text.h"
#include "core/graphics/fon_format.h"

#include <cairo.h>

namespace partora {
namespace {

using namespace fon;

/// Bitmap offsets have 16 bits; in a larger font they wrap once.
constexpr std::size_t kSecondBank = 0x10000;

/// A file stores all rows of the first eight columns, then all rows of the next eight.
struct StoredBitmap {
    std::string_view bytes;
    int height;

    // Column 10 of row 3 in a bitmap 20 rows high is byte 10 / 8 * 20 + 3 = 23, bit 0x80 >> 2 =
    // 0x20.
    bool IsSet(int column, int row) const { return bytes[column / 8 * height + row] & 0x80 >> column % 8; }

    /// Around the pixels that are set, with y growing upwards from the base line `ascent` rows below the top.
    std::optional<GRect> InkBox(int ascent) const
    {
        std::optional<GRect> box;
        const int width = InkWidth();
        for (int column = 0; column < width; ++column) {
            for (int row = 0; row < height; ++row) {
                if (!IsSet(column, row))
                    continue;
                const GPoint pixel{column, ascent - 1 - row};
                box = box ? GRect(GPoint{std::min(box->left, pixel.x), std::max(box->top, pixel.y)},
                                  GPoint{std::max(box->right, pixel.x), std::min(box->bottom, pixel.y)})
                          : GRect(pixel, pixel);
            }
        }
        return box;
    }

    /// One more than the rightmost column that has a pixel.
    int InkWidth() const
    {
        // Starts from the stored columns, a multiple of eight, so pixels in the padding beyond the
        // cell's width count too. A height of 0 would divide by zero and gives no columns instead.
        for (int column = height ? static_cast<int>(bytes.size()) / height * 8 : 0; column > 0; --column) {
            for (int row = 0; row < height; ++row) {
                if (IsSet(column - 1, row))
                    return column;
            }
        }
        return 0;
    }
};

std::shared_ptr<cairo_surface_t> MakeMask(const StoredBitmap& bitmap, int width)
{
    std::shared_ptr<cairo_surface_t> mask(cairo_image_surface_create(CAIRO_FORMAT_A8, width, bitmap.height),
                                          cairo_surface_destroy);
    unsigned char* line = cairo_image_surface_get_data(mask.get());
    // Cairo may pad its rows, so the step to the next one is the stride and not the width.
    for (int row = 0; row < bitmap.height; ++row, line += cairo_image_surface_get_stride(mask.get())) {
        for (int column = 0; column < width; ++column)
            line[column] = bitmap.IsSet(column, row) ? 0xFF : 0;
    }
    // Cairo must be told of pixels written directly into its memory before it uses the surface.
    cairo_surface_mark_dirty(mask.get());
    return mask;
}

}  // namespace

std::optional<std::string> ReadFromFontDir(const std::string& name)
{
    const auto path = SafeJoinPlain(GetConfiguredDir(kFontDirVariable).value_or(DataDir() / "font"), name);
    return path ? ReadFile(*path) : std::nullopt;
}

std::optional<std::pair<GlyphCode, GlyphMetrics>> ParseMetricsLine(std::string_view line)
{
    constexpr long kLargestMetric = 10'000;
    const std::string text(line);
    const char* rest = text.c_str();
    std::array<int, 7> numbers{};
    for (int& number : numbers) {
        char* end = nullptr;
        // Base 0 takes decimal, hexadecimal and octal: 65, 0x41 and 0101 are the same code.
        const long value = std::strtol(rest, &end, 0);
        // A number too large for a long comes back as the type's limit and fails the range check,
        // so the cast below loses nothing.
        if (end == rest || value < -kLargestMetric || value > kLargestMetric)
            return std::nullopt;
        number = static_cast<int>(value);
        rest = end;
    }
    const auto [code, down, up, right, left, refX, refY] = numbers;
    if (code < 0 || code > UINT8_MAX)
        return std::nullopt;
    return std::pair(static_cast<GlyphCode>(code), GlyphMetrics{down, up, right, left, {refX, refY}});
}

bool GFont::ReadFon(const std::string& name, const FontSource& source)
{
    const std::optional<std::string> file = IsPlainName(name) ? source(name) : std::nullopt;
    if (!file)
        m_name.clear();
    if (!file || !ParseFon(*file)) {
        MessageBox(Format("Error opening font: \"%s\"\n", name));
        return false;
    }
    m_name = name;
    // Comes last: the table's name is built from the new name, and parsing has reset the metrics
    // of the file's glyphs.
    ReadTbl(source);
    return true;
}

bool GFont::ParseFon(std::string_view file)
{
    if (file.size() < kGlyphTableAt)
        return false;
    const auto byteAt = [&](std::size_t at) { return static_cast<int>(static_cast<unsigned char>(file[at])); };
    const int height = byteAt(kHeightAt);

    // Works on a copy, so a file that proves too short halfway leaves the font as it was. Codes
    // outside the file's range keep their glyphs.
    auto glyphs = m_glyphs;
    std::size_t entry = kGlyphTableAt;
    std::size_t previous = 0;
    std::size_t bank = 0;
    // The counter is an int because a GlyphCode would wrap from 255 to 0 and never end the loop of
    // a font that reaches 255.
    for (int code = byteAt(kFirstCodeAt); code <= byteAt(kLastCodeAt); ++code, entry += kGlyphEntrySize) {
        if (entry + kGlyphEntrySize > file.size())
            return false;
        const int width = byteAt(entry);
        const std::size_t offset = kResourceAt + byteAt(entry + 2) + 256 * byteAt(entry + 3);
        // An offset below its predecessor has wrapped: 200 after 65000 means 65736, and the glyphs
        // that follow stay in the second bank.
        if (offset < std::exchange(previous, offset))
            bank = kSecondBank;
        const std::size_t size = (width + 7) / 8 * height;
        // Covers every byte that IsSet can index: 10 columns by 20 rows take 2 * 20 = 40 bytes.
        if (bank + offset + size > file.size())
            return false;

        const StoredBitmap bitmap{file.substr(bank + offset, size), height};
        // A letter's cell may end in blank columns: the way to the next letter is the cell's width.
        const int ink = bitmap.InkWidth();
        glyphs[code] = {height,
                        byteAt(kAscentAt),
                        std::max({width, ink, 1}),
                        ink ? MakeMask(bitmap, ink) : nullptr,
                        {},
                        bitmap.InkBox(byteAt(kAscentAt))};
    }
    m_glyphs = std::move(glyphs);
    return true;
}

std::string GFont::GetTableName() const
{
    // "musica__.fon" becomes "musica__.tbl"; the minimum keeps a name shorter than three
    // characters from underflowing the length.
    return m_name.substr(0, m_name.size() - std::min<std::size_t>(3, m_name.size())) + "tbl";
}

void GFont::ReadTbl(const FontSource& source)
{
    const std::string table = source(GetTableName()).value_or("");
    for (const std::string_view line : SplitLines(table)) {
        // Lines that do not parse are skipped, and the last line for a code wins.
        if (const auto entry = ParseMetricsLine(line))
            m_glyphs[entry->first].metrics = entry->second;
    }
}

void GFont::DrawGlyph(cairo_t* context, int x, int y, GlyphCode code) const
{
    const Record& glyph = m_glyphs[code];
    // Puts bitmap row ascent - 1 on pixel row y: with ascent 15 and y 100 the top row lands on 86
    // and row 14 on 100.
    if (context && glyph.mask)
        cairo_mask_surface(context, glyph.mask.get(), x, y + 1 - glyph.ascent);
}

void GFont::DrawString(cairo_t* context, int x, int y, std::string_view text) const
{
    // The conversion to an unsigned code matters: a char above 127 may be negative and would index
    // before the array.
    for (const GlyphCode code : text) {
        DrawGlyph(context, x, y, code);
        x += GetAdvance(code);
    }
}

int GFont::GetTextWidth(std::string_view text) const
{
    int width = 0;
    for (const GlyphCode code : text)
        width += GetAdvance(code);
    return width;
}

}  // namespace partora
