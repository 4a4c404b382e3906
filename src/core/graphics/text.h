/// A text in one of the bitmap fonts. Its reference point is the left end of its base line.
#pragma once

#include "core/graphics/draw_object.h"
#include "core/graphics/gfont.h"

namespace partora {

class Text : public DrawObject {
public:
    explicit Text(FontSlot font = FontSlot::None, Kind kind = Kind::Text) : DrawObject(kind), m_font(font) {}

    FontSlot GetFont() const { return m_font; }

    const std::string& GetText() const { return m_text; }
    void SetText(std::string_view text) { m_text = text; }

    Extents GetExtents() const override;

    /// A text at (0, 0) has not been placed, and is not drawn.
    void Draw() override;

protected:
    /// From its reference point to the pen.
    virtual GPoint GetPenOffset() const { return {}; }

private:
    FontSlot m_font;
    std::string m_text;
};

}  // namespace partora
