#include "core/screen/mouse.h"

#include "core/graphics/gscreen.h"
#include "core/view_state.h"

#include <utility>

namespace partora {

void Mouse::SetBox(int height, int width)
{
    ResetMode();
    m_boxDiagonal = {width, -height};
    m_boxOutline = true;
    SetMode(Mode::Box);
}

void Mouse::SetDefaultBox()
{
    constexpr int kSide = 10;
    ResetMode();
    m_boxDiagonal = {kSide, -kSide};
    m_boxOutline = false;
    SetMode(Mode::Box);
}

void Mouse::SetMode(Mode mode)
{
    Hide();
    m_mode = mode;
    // What follows the pointer belongs to the window where it was asked for.
    m_canvas = CurView().CurCanvas;
    m_away = false;
    Show();
}

void Mouse::Hide()
{
    if (m_hidden++ == 0)
        Draw();
}

void Mouse::Show()
{
    // One that no `Hide` went before changes nothing, so that the next pair still erases and draws again.
    if (m_hidden > 0 && --m_hidden == 0)
        Draw();
}

int Mouse::Update()
{
    GPoint position;
    const int bits = Screen().GetMouseState(position);
    Update(bits == MouseBits::kLeftDown ? MouseAction::LeftDown
           : bits == MouseBits::kLeftUp ? MouseAction::LeftUp
                                        : MouseAction::Move,
           position);
    return bits;
}

void Mouse::Update(MouseAction action, GPoint position)
{
    m_previous = m_position;
    Hide();
    m_position = position;
    // In another window the position is in that window's axis: the band or box waits, hidden, for the pointer to
    // come back.
    m_away = CurView().CurCanvas != m_canvas;
    if (m_mode == Mode::BandArmed && action == MouseAction::LeftDown) {
        m_anchor = position;
        m_mode = Mode::BandOpen;
    }
    // The band closes as it was last drawn.
    if (m_mode == Mode::BandOpen && action == MouseAction::LeftUp)
        m_mode = Mode::BandArmed;
    else if (m_mode == Mode::BandOpen)
        m_corner = position;
    Show();
}

void Mouse::Draw() const
{
    if ((m_mode != Mode::BandOpen && m_mode != Mode::Box) || m_away)
        return;
    const ViewGuard guard;
    CurView().CurCanvas = m_canvas;
    GScreen& screen = Screen();
    screen.SetDrwMode(DrawMode::Xor);
    screen.SetColor(kLightBevelColor);
    const bool box = m_mode == Mode::Box;
    screen.DrawRect(box ? GRect(m_position, m_position + m_boxDiagonal) : GetBand(), box && !m_boxOutline);
    screen.SetDrwMode(DrawMode::Copy);
}

}  // namespace partora
