/// A font of the desktop, for lyrics and page texts. Measuring needs neither a display nor a canvas.
#pragma once

#include <string>

using cairo_t = struct _cairo;

namespace partora {

enum class FontWeight { Normal, Light, Bold };
/// A slanted face is the upright one leaned over; an italic one is drawn apart.
enum class FontStyle { Upright, Italic, Slanted };

struct SystemFont {
    std::string face = "Liberation Sans";
    int pointSize = 10;
    FontWeight weight = FontWeight::Normal;
    FontStyle style = FontStyle::Upright;
    bool underlined = false;

    bool IsBold() const { return weight == FontWeight::Bold; }
    /// Whether it leans, either way.
    bool IsItalic() const { return style != FontStyle::Upright; }
    bool operator==(const SystemFont&) const = default;
};

struct TextExtent {
    int width = 0;
    int height = 0;
};

/// In pixels. The text is Latin-1.
TextExtent MeasureText(const SystemFont& font, std::string_view text);
/// With its upper left corner at the context's current point.
void PaintText(cairo_t* context, const SystemFont& font, std::string_view text);

}  // namespace partora
