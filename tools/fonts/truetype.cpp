/*
 * Turns glyph outlines into the bytes of a TrueType file. MakeTtf sends an empty glyph and then
 * the font's glyphs, in ascending order of code, through Outlines, which grows three tables in
 * step and keeps the maxima that the fixed tables need afterwards. CharacterMap counts through the
 * same codes in the same order, so the two walks must stay alike or characters show the wrong
 * glyph. Assemble comes last, since its directory needs the size and checksum of each finished
 * table.
 */
#include "truetype.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

namespace partora::fonts {

namespace {

constexpr int kUnitsPerEm = 2048;
constexpr int kChordsPerCurve = 8;
constexpr int kCodes = 256;

/// Big-endian fields.
struct Table {
    std::string bytes;

    // Keeps the low 16 bits of each value, so -2 becomes FF FE; a value must fit in a signed or
    // unsigned word.
    Table& Words(std::initializer_list<long> values)
    {
        for (const long value : values)
            bytes += {static_cast<char>(value >> 8), static_cast<char>(value)};
        return *this;
    }
    Table& Long(long value) { return Words({value >> 16, value}); }
    Table& Zeros(std::size_t words) { return bytes.append(2 * words, '\0'), *this; }
    long Size() const { return std::ssize(bytes); }
};

struct Corner {
    long x;
    long y;
};

/// TrueType has no cubic curves, and wants the ink on the right.
std::vector<Corner> Flatten(const Contour& contour, double scale)
{
    std::vector<Corner> corners;
    Point start = contour.back().end;
    for (const Segment& segment : contour) {
        // A line begins at the last chord and gives just its end; a curve gives eight points, at t
        // = 1/8 to 1. The start is left out, because the segment before has it as its end.
        for (int chord = segment.IsLine() ? kChordsPerCurve : 1; chord <= kChordsPerCurve; ++chord) {
            const double t = static_cast<double>(chord) / kChordsPerCurve;
            const double s = 1 - t;
            const auto at = [&](double Point::*axis) {
                return std::lround(scale * (s * s * s * start.*axis + 3 * s * s * t * segment.control1.*axis +
                                            3 * s * t * t * segment.control2.*axis + t * t * t * segment.end.*axis));
            };
            corners.push_back({at(&Point::x), at(&Point::y)});
        }
        start = segment.end;
    }
    std::ranges::reverse(corners);
    return corners;
}

/// The tables that grow with each glyph.
struct Outlines {
    Table glyf;
    // Holds one offset more than there are glyphs: glyph n lies between entries n and n + 1, so an
    // empty glyph repeats the offset before it.
    Table loca = Table().Long(0);
    Table hmtx;
    long count = 0;
    long mostPoints = 0;
    long mostContours = 0;
    long widest = 0;

    void Add(const TrueTypeFont::Glyph& glyph, double scale)
    {
        std::vector<Corner> corners;
        Table ends;
        for (const Contour& contour : glyph.shape.contours) {
            std::ranges::copy(Flatten(contour, scale), std::back_inserter(corners));
            // The index of the contour's last point, counted through the whole glyph: contours of
            // 4 and 3 points give 3 and 6.
            ends.Words({std::ssize(corners) - 1});
        }
        const long left = corners.empty() ? 0 : AddOutline(corners, ends);
        loca.Long(glyf.Size());
        hmtx.Words({std::lround(glyph.advance * scale), left});
        ++count;
        mostPoints = std::max(mostPoints, std::ssize(corners));
        mostContours = std::max(mostContours, ends.Size() / 2);
        widest = std::max(widest, std::lround(glyph.advance * scale));
    }

    /// Answers its left edge.
    long AddOutline(const std::vector<Corner>& corners, const Table& ends)
    {
        constexpr char kOnCurve = 1;
        const auto [left, right] = std::ranges::minmax(corners, {}, &Corner::x);
        const auto [bottom, top] = std::ranges::minmax(corners, {}, &Corner::y);
        glyf.Words({ends.Size() / 2, left.x, bottom.y, right.x, top.y}).bytes += ends.bytes;
        // A zero count of instructions, then one flag byte for each point. With only the on-curve
        // bit set, every coordinate is a full signed word.
        glyf.Zeros(1).bytes.append(corners.size(), kOnCurve);
        for (const auto axis : {&Corner::x, &Corner::y}) {
            // Stores the step from the point before, the first one from 0: 10, 30, 25 become 10,
            // 20, -5.
            for (long pen = 0; const Corner& corner : corners)
                glyf.Words({corner.*axis - std::exchange(pen, corner.*axis)});
        }
        // Add reads the size after this padding, so the offsets in loca are multiples of four.
        glyf.bytes.resize((glyf.bytes.size() + 3) / 4 * 4);
        return left.x;
    }
};

/// One Unicode subtable, trimmed to the Latin-1 codes. Glyph 0 stands for those that are missing.
Table CharacterMap(const TrueTypeFont& font)
{
    Table cmap;
    cmap.Words({0, 1, 0, 3}).Long(12).Words({6, 10 + 2 * kCodes, 0, 0, kCodes});
    // With codes 65 and 67 alone in the font, they get glyphs 1 and 2, and code 66 gets 0.
    for (long code = 0, glyph = 0; code < kCodes; ++code)
        cmap.Words({font.glyphs.contains(static_cast<int>(code)) ? ++glyph : 0});
    return cmap;
}

Table Names(const std::string& family)
{
    constexpr long kEnglish = 0x409;
    std::string postScriptName = family;
    std::erase(postScriptName, ' ');
    const std::map<long, std::string> names = {{1, family}, {2, "Regular"}, {4, family}, {6, postScriptName}};

    Table name;
    Table texts;
    name.Words({0, std::ssize(names), 6 + 12 * std::ssize(names)});
    for (const auto& [id, text] : names) {
        // Lengths are in bytes, two for each character, and offsets count from the end of the
        // records.
        name.Words({3, 1, kEnglish, id, 2 * std::ssize(text), texts.Size()});
        for (const char c : text)
            texts.Words({c});
    }
    name.bytes += texts.bytes;
    return name;
}

long CheckSum(const std::string& bytes)
{
    // Adds up big-endian 32-bit words modulo 2^32. A short last word counts as if padded with
    // zeros: 01 02 03 04 05 gives 06020304.
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        sum += std::uint32_t{static_cast<unsigned char>(bytes[i])} << (24 - 8 * (i % 4));
    return sum;
}

std::string Assemble(const std::map<std::string, Table>& tables)
{
    constexpr long kEntrySize = 16;
    const long count = std::ssize(tables);
    // For nine tables this is 16 * 8 = 128, and the two fields after it are 3 and 16 * 9 - 128 =
    // 16.
    const long searchRange = kEntrySize * static_cast<long>(std::bit_floor(tables.size()));
    Table file;
    file.Words({1, 0, count, searchRange, static_cast<long>(std::bit_width(tables.size())) - 1,
                kEntrySize * count - searchRange});

    // Taken before the directory grows: the 12 bytes of the header and 16 for each entry.
    const long start = file.Size() + kEntrySize * count;
    std::string contents;
    for (const auto& [tag, table] : tables) {
        file.bytes += tag;
        file.Long(CheckSum(table.bytes)).Long(start + std::ssize(contents)).Long(table.Size());
        contents += table.bytes;
        contents.resize((contents.size() + 3) / 4 * 4);
    }
    return file.bytes + contents;
}

}  // namespace

std::string MakeTtf(const TrueTypeFont& font)
{
    constexpr long kMagicNumber = 0x5F0F3CF5;
    const double scale = kUnitsPerEm / font.em;
    const long top = std::lround(font.ascent * scale);
    const long bottom = -std::lround(font.descent * scale);

    Outlines outlines;
    // Must come first, as glyph 0 is the one for missing characters.
    outlines.Add({}, scale);
    for (const auto& [code, glyph] : font.glyphs)
        outlines.Add(glyph, scale);
    const long right = outlines.widest;

    return Assemble({
        {"cmap", CharacterMap(font)},
        {"glyf", outlines.glyf},
        {"head", Table()
                     .Words({1, 0, 1, 0})
                     .Long(0)
                     .Long(kMagicNumber)
                     .Words({1, kUnitsPerEm})
                     .Zeros(8)
                     .Words({0, bottom, right, top, 0, 8, 2, 1, 0})},
        {"hhea", Table().Words({1, 0, top, bottom, 0, right, 0, 0, right, 1}).Zeros(7).Words({outlines.count})},
        {"hmtx", outlines.hmtx},
        {"loca", outlines.loca},
        {"maxp", Table().Words({1, 0, outlines.count, outlines.mostPoints, outlines.mostContours, 0, 0, 1}).Zeros(8)},
        {"name", Names(font.family)},
        {"post", Table().Words({3, 0}).Zeros(14)},
    });
}

}  // namespace partora::fonts
