/// Every glyph of the music fonts by name. The font generator reads the same table.
#pragma once

#include "core/graphics/gfont.h"

namespace partora::glyph {

#define GLYPH(name, slot, code, ...) constexpr Glyph k##name{code, FontSlot::slot};
#define GLYPH_RUN(name, slot, code, ...) GLYPH(name, slot, code)
#define METRICS(name, code, ...) GLYPH(name, Music, code)
#include "core/graphics/glyphs.def"
#undef GLYPH
#undef GLYPH_RUN
#undef METRICS

/// The glyph `place` codes after the first of a run.
constexpr Glyph Nth(Glyph first, int place)
{
    return {static_cast<GlyphCode>(first.code + place), first.font};
}

}  // namespace partora::glyph
