/// A text in one of the bitmap fonts, and the numerals made of it. Its reference point is the left end of its base
/// line.
#pragma once

#include "core/graphics/draw_object.h"
#include "core/graphics/gfont.h"

namespace partora {

class Text : public DrawObject {
public:
    explicit Text(FontSlot font = FontSlot::None, Kind kind = Kind::Text) : DrawObject(kind), m_font(font) {}

    FontSlot GetFont() const { return m_font; }

    const std::string& GetText() const { return m_text; }
    /// False when the text is not one that this object can show.
    virtual bool SetText(std::string_view text);

    Extents GetExtents() const override;

    /// A text at (0, 0) has not been placed, and is not drawn.
    void Draw() override;

private:
    FontSlot m_font;
    std::string m_text;
};

/// A whole number from 0 up: of a tuplet, a measure, a finger.
class TNumerico : public Text {
public:
    explicit TNumerico(FontSlot font = FontSlot::None, Kind kind = Kind::TNumerico) : Text(font, kind) {}

    /// -1 until it has one.
    int GetNumber() const { return m_number; }
    /// Refuses a negative number.
    bool SetNumber(int number);
    /// The empty text is 0. Anything but digits, or a number too large, is refused and leaves it blank.
    bool SetText(std::string_view text) override;

    Extents GetExtents() const override;

private:
    int m_number = -1;
};

}  // namespace partora
