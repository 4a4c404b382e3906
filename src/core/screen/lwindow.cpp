/*
 * Paints a window's background and its titled frame, and lends the window's rectangle to the
 * screen as the clip for a while.
 */
#include "core/screen/lwindow.h"

#include "core/graphics/gscreen.h"

namespace partora {

void LWindow::Clear()
{
    GScreen& screen = Screen();
    GetMouse().Hide();
    screen.SetDrwMode(DrawMode::Copy);
    screen.SetColor(GetColor());
    screen.DrawRect(GetRect(), true);
    GetMouse().Show();
}

void LWindow::BeginClip()
{
    m_savedClip = Screen().SetClipRect(GetRect());
}

// There is room for one saved rectangle, so pairs on the same window must not nest.
void LWindow::EndClip()
{
    Screen().SetClipRect(m_savedClip);
}

void LWindow::Draw()
{
    constexpr int kSide = 5;
    constexpr int kCaption = 15;
    const GRect window = GetRect();
    const GRect frame = window.InflateSides(kSide, kSide, kCaption, kSide);
    GScreen& screen = Screen();
    GetMouse().Hide();
    screen.SetDrwMode(DrawMode::Copy);
    screen.SetColor(kPaletteButtonColor);
    // This fills the window's own rectangle too, so the contents have to be painted after it.
    screen.DrawRect(frame, true);
    screen.Draw3DFrame(window.Inflate(1, 1), false);
    screen.Draw3DFrame(frame, true);
    const FontSlot previous = screen.SetFont(FontSlot::Text);
    // Heights grow upwards, so this lies above the window, in the caption band.
    screen.DrawText({window.left + 10, window.top + 4}, m_title, FontSlot::Text);
    screen.SetFont(previous);
    GetMouse().Show();
}

void LWindow::SetSize(int width, int height)
{
    m_width = width;
    m_height = height;
}

}  // namespace partora
