/// Colours as Cairo takes them.
#pragma once

#include <cairo.h>
#include <cstdint>

namespace partora {

inline void SetSource(cairo_t* context, std::uint32_t rgb)
{
    cairo_set_source_rgb(context, (rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

}  // namespace partora
