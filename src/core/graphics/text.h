/// A text in one of the bitmap fonts. Its reference point is the left end of its base line.
#pragma once

#include "core/graphics/draw_object.h"
#include "core/graphics/gfont.h"

#include <optional>
#include <string_view>

namespace partora {

class Text : public DrawObject {
public:
    explicit Text(FontSlot font = FontSlot::None, Kind kind = Kind::Text) : DrawObject(kind), m_font(font) {}

    FontSlot GetFont() const { return m_font; }
    void SetFont(FontSlot font);

    const std::string& GetText() const { return m_text; }
    /// Answers whether it took the text.
    virtual bool SetText(std::string_view text);
    /// A text of that one character.
    bool SetChar(char character) { return SetText(std::string_view(&character, 1)); }

    /// Its font's ascent and descent, and the width of its text, as the font measures them now.
    Extents UpdateMetrics() const;
    Extents GetExtents() const override { return UpdateMetrics(); }
    /// Its right extent: what printing measures a word by.
    int GetTextWidth() const { return UpdateMetrics().right; }

    /// A text at (0, 0) has not been placed, and is not drawn; nor is an empty one.
    void Draw() override;

protected:
    /// From its reference point to the pen.
    virtual GPoint GetPenOffset() const { return {}; }
    /// After its text or font changed.
    virtual void Changed() {}

private:
    FontSlot m_font;
    std::string m_text;
};

/// A text that shows a number that is not negative, in decimal digits.
class TNumerico : public Text {
public:
    static constexpr std::size_t kMostDigits = 20;

    explicit TNumerico(FontSlot font = FontSlot::None, Kind kind = Kind::TNumerico) : Text(font, kind) {}
    TNumerico(const TNumerico&) = default;
    TNumerico& operator=(const TNumerico&) = default;
    /// Without `withBase` the copy keeps the place, colour and kind of a new numeral: the signs that copy their own
    /// base take only the numeral's text, font and value.
    TNumerico(const TNumerico& other, bool withBase);

    /// False, and nothing changed, for a negative number.
    bool SetNumber(int number);
    /// -1 while it shows none.
    int GetNumber() const { return m_value; }
    /// Of its first twenty characters, which must be digits: the number they write, 0 for none. Anything else leaves
    /// it empty and answers false.
    bool SetText(std::string_view text) override;

    /// In the music fonts its height is that of the staff space it stands in, whatever its digits; in the second
    /// music font it stands a little to the left and up.
    using DrawObject::SetPos;
    void SetPos(GPoint point) override;
    Extents GetExtents() const override;
    /// The up and down extents that a numeral in that font takes once placed, none where it keeps those it measures;
    /// `point` becomes where it then stands.
    static std::optional<std::pair<int, int>> PlacedHeights(FontSlot font, GPoint& point);

protected:
    void SetValue(int value) { m_value = value; }
    /// Shows the text without reading it as a number.
    bool ShowText(std::string_view text) { return Text::SetText(text); }
    void Changed() override { m_heights.reset(); }

private:
    int m_value = -1;
    std::optional<std::pair<int, int>> m_heights;  ///< up and down, fixed by its place
};

/// A numeral of a time signature: what it shows may differ from what it counts, and may hold the plus sign.
class NumTempo : public TNumerico {
public:
    /// The music font's plus sign.
    static constexpr char kPlus = '\xC6';

    explicit NumTempo(FontSlot font = FontSlot::None) : TNumerico(font) {}

    /// Of its first twenty characters, digits and plus signs, or none. Anything else leaves it empty and answers false.
    /// The value stays.
    bool SetShownText(std::string_view text);
    /// Of digits alone. Anything else changes nothing and answers false. What it shows stays.
    bool SetValueText(std::string_view text);
};

}  // namespace partora
