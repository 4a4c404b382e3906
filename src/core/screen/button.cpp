#include "core/screen/button.h"

#include "base/text.h"
#include "core/graphics/gscreen.h"

namespace partora {

void Button::SetTextItem(std::string text, Click click, FontSlot font)
{
    SetDrawItem(nullptr, std::move(click));
    m_text = std::move(text);
    m_font = font;
    constexpr int kPadding = 4;
    SetSize(std::max(kSide, MeasureText(Trim(m_text), font).right + kPadding), kSide);
}

void Button::SetDrawItem(DrawFace face, Click click)
{
    m_text.clear();
    SetSize(kSide, kSide);
    m_face = std::move(face);
    m_click = std::move(click);
}

void Button::Draw()
{
    GScreen& screen = Screen();
    screen.SetColor(kPaletteButtonColor);
    screen.DrawRect(GetRect(), true);
    screen.SetColor(GetColor());
    if (m_face)
        m_face(GetRect());
    else
        DrawLabel();
    screen.Draw3DFrame(GetRect(), !m_pressed);
}

void Button::DrawLabel() const
{
    const std::string_view label = Trim(m_text);
    const Extents size = MeasureText(label, m_font);
    const GPoint pen{(GetWidth() - size.right + 1) / 2, (GetHeight() - size.up - size.down) / 2 + size.down};
    Screen().DrawText(GetPos() + pen, label, m_font);
}

bool Button::LeftDown(GPoint point)
{
    if (!IsPointIn(point))
        return false;
    m_pressed = true;
    Draw();
    return true;
}

bool Button::LeftUp(GPoint point)
{
    if (!std::exchange(m_pressed, false))
        return false;
    Draw();
    return IsPointIn(point);
}

}  // namespace partora
