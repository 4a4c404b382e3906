/// A font of the desktop, for lyrics and page texts. Measuring needs neither a display nor a canvas.
#pragma once

#include <string>

using cairo_t = struct _cairo;

namespace partora {

struct SystemFont {
    std::string face = "Liberation Sans";
    int pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underlined = false;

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
