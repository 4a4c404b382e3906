/*
 * Draws texts in the bitmap fonts and keeps the numerals that show a number or a time signature.
 * Text::SetText and SetFont store what they get and then call Changed, in which a numeral drops
 * the heights that SetPos fixed; its text and font are therefore set first and its place
 * afterwards. SetNumber changes number and digits together, while each of the two NumTempo setters
 * changes one and leaves the other.
 */
#include "core/graphics/text.h"

#include "core/graphics/gscreen.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace partora {
namespace {

bool AllDigitsOrNone(std::string_view text)
{
    return std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

/// None for a text too long for the value's width.
std::optional<int> ReadValue(std::string_view digits)
{
    int value = 0;
    // from_chars reports an error when there are no characters, so the empty text has to be
    // answered beforehand.
    if (digits.empty())
        return 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc() && end == digits.data() + digits.size() ? std::optional(value) : std::nullopt;
}

}  // namespace

void Text::SetFont(FontSlot font)
{
    m_font = font;
    Changed();
}

bool Text::SetText(std::string_view text)
{
    m_text = text;
    Changed();
    return true;
}

Extents Text::UpdateMetrics() const
{
    return MeasureText(m_text, m_font);
}

void Text::Draw()
{
    if (GetPos() == GPoint{} || m_text.empty())
        return;
    CurDevice().SetColor(GetShownColor());
    CurDevice().DrawText(GetShownPos() + GetPenOffset(), m_text, m_font);
}

bool TNumerico::SetNumber(int number)
{
    if (number < 0)
        return false;
    m_value = number;
    return ShowText(std::to_string(number));
}

bool TNumerico::SetText(std::string_view text)
{
    const std::string_view copy = text.substr(0, kMostDigits);
    const std::optional<int> value = AllDigitsOrNone(copy) ? ReadValue(copy) : std::nullopt;
    if (!value) {
        ShowText({});
        return false;
    }
    // The digits are written anew from the number: "007" shows "7", and an empty text shows "0".
    return SetNumber(*value);
}

TNumerico::TNumerico(const TNumerico& other, bool withBase) : TNumerico(other.GetFont())
{
    if (withBase)
        DrawObject::operator=(other);
    // Showing the text runs Changed, which resets the heights; copied any earlier, they would be
    // lost.
    ShowText(other.GetText());
    m_value = other.m_value;
    m_heights = other.m_heights;
}

std::optional<std::pair<int, int>> TNumerico::PlacedHeights(FontSlot font, GPoint& point)
{
    switch (font) {
    case FontSlot::Music:
    case FontSlot::SmallMusic: return std::pair{-6, 6};
    // A numeral put at (100, 50) ends up at (98, 56).
    case FontSlot::Music2: point += GPoint{-2, 6}; return std::pair{6, 0};
    default: return std::nullopt;
    }
}

void TNumerico::SetPos(GPoint point)
{
    if (auto heights = PlacedHeights(GetFont(), point))
        m_heights = heights;
    Text::SetPos(point);
}

Extents TNumerico::GetExtents() const
{
    Extents extents = UpdateMetrics();
    if (m_heights)
        std::tie(extents.up, extents.down) = *m_heights;
    return extents;
}

bool NumTempo::SetShownText(std::string_view text)
{
    const std::string_view copy = text.substr(0, kMostDigits);
    const bool valid = std::ranges::all_of(copy, [](char c) { return (c >= '0' && c <= '9') || c == kPlus; });
    ShowText(valid ? copy : std::string_view());
    return valid;
}

bool NumTempo::SetValueText(std::string_view text)
{
    // Unlike the shown text, this one is not cut at twenty characters; a number too large for an
    // int is refused.
    const std::optional<int> value = AllDigitsOrNone(text) ? ReadValue(text) : std::nullopt;
    if (value)
        SetValue(*value);
    return value.has_value();
}

}  // namespace partora
