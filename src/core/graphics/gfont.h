/// A bitmap font of music symbols or letters: the glyphs of a ".fon" file, and from the ".tbl" file beside it the
/// metrics by which symbols size and place themselves.
#pragma once

#include "core/graphics/geometry.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

using cairo_surface_t = struct _cairo_surface;
using cairo_t = struct _cairo;

namespace partora {

/// The place of a font in the screen device. From `FirstDeclared` on come the fonts that the rule file declares.
enum class FontSlot : int { None = -1, Music, SmallMusic, Music2, Text, Big, FirstDeclared };
constexpr int kFontSlots = 15;

using GlyphCode = std::uint8_t;

struct Glyph {
    GlyphCode code = 0;
    FontSlot font = FontSlot::Music;
};

/// A glyph's extents around its reference point, and the way from that point to the pen.
struct GlyphMetrics {
    int down = 0;
    int up = 0;
    int right = 0;
    int left = 0;
    GPoint ref;

    Extents GetExtents() const { return {up, down, left, right}; }
    bool operator==(const GlyphMetrics&) const = default;
};

/// Gives the bytes of a font's or a rule file by its plain name: from the font directory, or from a package.
using FontSource = std::function<std::optional<std::string>(const std::string& name)>;

/// The source that is the font directory.
std::optional<std::string> ReadFromFontDir(const std::string& name);

/// The code and metrics of one line of a ".tbl" file; none unless it starts with a code and six numbers.
std::optional<std::pair<GlyphCode, GlyphMetrics>> ParseMetricsLine(std::string_view line);

class GFont {
public:
    GFont() = default;
    /// Reads the font at once; see `ReadFon`.
    explicit GFont(const std::string& name, const FontSource& source = ReadFromFontDir) { ReadFon(name, source); }

    /// Replaces the glyphs that the file has, then reads the table. A missing or damaged file is reported and
    /// changes no glyph; a missing one leaves the font without a name.
    bool ReadFon(const std::string& name, const FontSource& source = ReadFromFontDir);
    /// A missing table changes nothing.
    void ReadTbl(const FontSource& source = ReadFromFontDir);

    /// Empty until a file has been read, and after one could not be opened.
    const std::string& GetName() const { return m_name; }
    /// The slot of the screen device that holds it. Answers 0.
    int SetIndex(FontSlot slot)
    {
        m_index = slot;
        return 0;
    }
    FontSlot GetIndex() const { return m_index; }
    std::string GetTableName() const;

    /// Those of the blank.
    int GetHeight() const { return GetHeight(' '); }
    int GetAscent() const { return GetAscent(' '); }
    /// Every code of the file has the font's; a code that the file lacks has 0.
    int GetHeight(GlyphCode code) const { return m_glyphs[code].height; }
    int GetAscent(GlyphCode code) const { return m_glyphs[code].ascent; }
    int GetTextWidth(std::string_view text) const;

    const GlyphMetrics& GetMetrics(GlyphCode code) const { return m_glyphs[code].metrics; }
    int GetAdvance(GlyphCode code) const { return m_glyphs[code].advance; }
    bool HasPixels(GlyphCode code) const { return m_glyphs[code].mask != nullptr; }
    /// Around the pixels of the glyph drawn with its pen at (0, 0); none for a glyph without pixels.
    const std::optional<GRect>& GetInkBox(GlyphCode code) const { return m_glyphs[code].ink; }

    /// In the context's colour, with the base line on pixel row `y` (rows growing downwards); nothing for a glyph
    /// without pixels.
    void DrawGlyph(cairo_t* context, int x, int y, GlyphCode code) const;
    /// Glyph by glyph from the left, each after the advance of the one before.
    void DrawString(cairo_t* context, int x, int y, std::string_view text) const;

private:
    struct Record {
        int height = 0;
        int ascent = 0;
        int advance = 0;
        std::shared_ptr<cairo_surface_t> mask;
        GlyphMetrics metrics;
        std::optional<GRect> ink;
    };

    bool ParseFon(std::string_view file);

    std::string m_name;
    FontSlot m_index = FontSlot::None;
    std::array<Record, 256> m_glyphs;
};

}  // namespace partora
