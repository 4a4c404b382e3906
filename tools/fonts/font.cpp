/*
 * Collects glyphs in a Font and writes them as a screen bitmap file and a metrics table. Add and
 * AddLetter shift the pixels so that column 0 is the pen, because a cell has no room to its left,
 * and MakeFon packs them on that assumption. The metrics are settled when a glyph is added;
 * MakeTbl just prints them.
 */
#include "font.h"

#include "base/text.h"
#include "core/graphics/fon_format.h"
#include "tuned_bitmaps.h"

#include <stdexcept>

namespace partora::fonts {
namespace {

using namespace fon;

constexpr int kCodes = 256;

// Stores the low 16 bits, low byte first: 0x1234 becomes 0x34, 0x12. The file must already reach
// past `at + 1`.
void PutWord(std::string& file, std::size_t at, std::size_t value)
{
    file[at] = static_cast<char>(value);
    file[at + 1] = static_cast<char>(value >> 8);
}

Bitmap FromPen(Bitmap bitmap, int penX)
{
    for (GPoint& pixel : bitmap)
        pixel.x -= penX;
    std::erase_if(bitmap, [](GPoint pixel) { return pixel.x < 0; });
    return bitmap;
}

}  // namespace

std::map<int, FontGlyph> MakeBlank()
{
    std::map<int, FontGlyph> glyphs;
    glyphs[' '].name = "Blank";
    glyphs[' '].advance = 4;
    return glyphs;
}

void Font::Add(int code, std::string name, const Shape& shape)
{
    // A tuned bitmap replaces the rasterised one, but the printed outline still comes from
    // `shape`.
    const Bitmap pixels = FindTunedBitmap(name).value_or(Rasterise(shape));
    if (pixels.empty() || glyphs.contains(code))
        throw std::runtime_error(name + " has no ink, or its code is taken");

    const Extents ink = ExtentsOf(pixels);
    // Without a pen of its own the glyph starts at its leftmost ink. Ink in columns -3 to 5 gives
    // pen -3, left 3, right 5 and an advance of 9. The metrics count from the reference point, the
    // bitmap and outline from the pen.
    const int penX = shape.penX.value_or(-ink.left);
    const GlyphMetrics metrics{std::max(ink.down, 0) + shape.clearance + shape.depth,
                               std::max(ink.up, 0) + shape.clearance, shape.rightExtent.value_or(ink.right),
                               std::max(ink.left, 0) + shape.lead, shape.reference.value_or(GPoint{penX, 0})};
    glyphs[code] = {std::move(name), metrics, FromPen(pixels, penX), shape.Move(-penX, 0), ink.right - penX + 1};
}

void Font::AddLetter(int code, Bitmap pixels, const Shape& outline, int advance)
{
    // A cell holds its letter's pixels from the pen on: ink reaching out on the right is moved in as far as the
    // letter's side bearing allows, and only what still overhangs widens the cell.
    const Extents ink = ExtentsOf(pixels);
    const int firstColumn = -ink.left;
    if (firstColumn < 0)
        pixels = FromPen(pixels, firstColumn);
    else if (ink.right + 1 > advance)
        pixels = FromPen(pixels, std::min(ink.right + 1 - advance, firstColumn));
    const Extents cell = ExtentsOf(pixels);
    const GlyphMetrics metrics{std::max(cell.down, 0), std::max(cell.up, 0), cell.right, 0};
    glyphs[code] = {Format("Letter%d", code), metrics, pixels, outline, std::max(advance, cell.right + 1)};
}

std::string MakeFon(const Font& font)
{
    int ascent = 1;
    int descent = 0;
    for (const auto& [code, glyph] : font.glyphs) {
        // The row at y 0 belongs to the ascent, hence the + 1: ink from y -3 to 9 needs 10 + 3
        // rows.
        ascent = std::max(ascent, ExtentsOf(glyph.bitmap).up + 1);
        descent = std::max(descent, ExtentsOf(glyph.bitmap).down);
    }
    const int height = ascent + descent;

    std::string file = "MZ";
    file.resize(kGlyphTableAt + kCodes * kGlyphEntrySize);
    PutWord(file, kAscentAt, ascent);
    PutWord(file, kHeightAt, height);
    file[kFirstCodeAt] = 0;
    file[kLastCodeAt] = static_cast<char>(kCodes - 1);
    for (int code = 0; code < kCodes; ++code) {
        // A code without a glyph gets a table entry of width 0 and no bitmap bytes, so the table
        // can be indexed by code directly.
        const FontGlyph glyph = font.glyphs.contains(code) ? font.glyphs.at(code) : FontGlyph{};
        const std::size_t start = file.size();
        PutWord(file, kGlyphTableAt + code * kGlyphEntrySize, glyph.advance);
        PutWord(file, kGlyphTableAt + code * kGlyphEntrySize + 2, start - kResourceAt);
        // All rows of the first eight columns come first.
        file.resize(start + (glyph.advance + 7) / 8 * height);
        // With ascent 10 and height 13, pixel (8, 0) sets the top bit of byte 13 + 9: second
        // column of bytes, tenth row from the top.
        for (const GPoint pixel : glyph.bitmap)
            file[start + pixel.x / 8 * height + ascent - 1 - pixel.y] |= static_cast<char>(0x80 >> pixel.x % 8);
    }
    return file;
}

std::string MakeTbl(const Font& font)
{
    constexpr std::size_t kLongestName = 27;
    std::string table;
    for (const auto& [code, glyph] : font.glyphs) {
        const auto& [down, up, right, left, reference] = glyph.metrics;
        table += Format("%i %i %i %i %i %i %i %s #\n", code, down, up, right, left, reference.x, reference.y,
                        glyph.name.substr(0, kLongestName));
    }
    return table;
}

}  // namespace partora::fonts
