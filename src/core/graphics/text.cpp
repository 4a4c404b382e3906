#include "core/graphics/text.h"

#include "base/text.h"
#include "core/graphics/gscreen.h"

namespace partora {
namespace {

constexpr std::size_t kMostDigits = 20;

std::optional<int> ParseDigits(std::string_view text)
{
    if (text.empty())
        return 0;
    return AllDigits(text) ? ParseInt(text) : std::nullopt;
}

}  // namespace

bool Text::SetText(std::string_view text)
{
    m_text = text;
    return true;
}

int Text::GetVU2Up() const
{
    return CurDevice().GetFont(m_font).GetAscent();
}

int Text::GetVU2Dwn() const
{
    const GFont& font = CurDevice().GetFont(m_font);
    return font.GetHeight() - font.GetAscent();
}

int Text::GetVU2Rgt() const
{
    return CurDevice().GetFont(m_font).GetTextWidth(m_text);
}

void Text::Draw()
{
    if (GetPos() == GPoint{})
        return;
    CurDevice().SetColor(GetColor());
    CurDevice().DrawText(GetShownPos(), m_text, m_font);
}

bool TNumerico::SetNumber(int number)
{
    if (number < 0)
        return false;
    m_number = number;
    return Text::SetText(std::to_string(number));
}

bool TNumerico::SetText(std::string_view text)
{
    Text::SetText("");
    return SetNumber(ParseDigits(text.substr(0, kMostDigits)).value_or(-1));
}

int TNumerico::GetVU2Up() const
{
    switch (GetFont()) {
    case FontSlot::Music:
    case FontSlot::SmallMusic: return -kStaffSpace;
    case FontSlot::Music2: return kStaffSpace;
    default: return Text::GetVU2Up();
    }
}

int TNumerico::GetVU2Dwn() const
{
    switch (GetFont()) {
    case FontSlot::Music:
    case FontSlot::SmallMusic: return kStaffSpace;
    case FontSlot::Music2: return 0;
    default: return Text::GetVU2Dwn();
    }
}

void TNumerico::SetPos(const DrawObject* reference, GPoint point)
{
    constexpr GPoint kMusic2Shift{-2, kStaffSpace};
    Text::SetPos(reference, GetFont() == FontSlot::Music2 ? point + kMusic2Shift : point);
}

bool NumTempo::SetShownText(std::string_view text)
{
    text = text.substr(0, kMostDigits);
    const bool valid = std::ranges::all_of(text, [](char c) { return IsDigit(c) || c == kPlusSign; });
    Text::SetText(valid ? text : "");
    return valid;
}

bool NumTempo::SetValueText(std::string_view text)
{
    const std::optional<int> value = ParseDigits(text);
    m_number = value.value_or(m_number);
    return value.has_value();
}

}  // namespace partora
