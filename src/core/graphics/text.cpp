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

Extents Text::GetExtents() const
{
    return MeasureText(m_text, m_font);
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

Extents TNumerico::GetExtents() const
{
    const Extents text = Text::GetExtents();
    const bool musical = GetFont() == FontSlot::Music || GetFont() == FontSlot::SmallMusic;
    return musical ? Extents{-kStaffSpace, kStaffSpace, 0, text.right} : text;
}

}  // namespace partora
