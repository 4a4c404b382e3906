/// The pointer in the score windows: where it is, and the rubber band or box that follows it.
#pragma once

#include "base/service.h"
#include "core/graphics/canvas.h"
#include "core/graphics/geometry.h"
#include "core/graphics/gscreen.h"

namespace partora {

enum class MouseAction { Move, LeftDown, LeftUp };

/// What follows the pointer is drawn in XOR on the window where it was asked for, while the pointer is there.
class Mouse {
public:
    /// `Box` carries something to the next click: a box of a size, or a small filled one for what has only a place.
    enum class Mode { None, BandArmed, BandOpen, Box };

    GPoint GetPos() const { return m_position; }
    /// Where it was before the last update.
    GPoint GetPrevPos() const { return m_previous; }
    bool HasMoved() const { return m_position != m_previous; }

    Mode GetMode() const { return m_mode; }
    /// The next left press opens a rubber band.
    void ArmBand() { SetMode(Mode::BandArmed); }
    /// An outline of that size hangs from the pointer until the next click.
    void SetBox(int height, int width);
    /// A filled box of 10 x 10 hangs from the pointer.
    void SetDefaultBox();
    /// What the page box dialogs call these: a box of the size entered, and the filled one for a text's corner.
    void StartBoxDrag(int height, int width) { SetBox(height, width); }
    void StartPointDrag() { SetDefaultBox(); }
    bool IsDragging() const { return m_mode == Mode::Box; }
    void ResetMode() { SetMode(Mode::None); }
    /// The band last dragged.
    GRect GetBand() const { return {m_anchor, m_corner}; }

    /// These nest. Whatever draws under the band or box does so between the two.
    void Hide();
    void Show();
    /// Ends one level of `Hide`.
    void EndHide() { Show(); }
    bool IsShown() const { return m_hidden == 0; }

    /// Reads the screen's mouse inbox, moves what follows the pointer there, and answers the button bits read.
    int Update();
    void Update(MouseAction action, GPoint position);

private:
    void SetMode(Mode mode);
    void Draw() const;

    GPoint m_position;
    GPoint m_previous;
    GPoint m_anchor;
    GPoint m_corner;
    GPoint m_boxDiagonal;
    Mode m_mode = Mode::None;
    bool m_boxOutline = true;
    int m_hidden = 0;
    Handle<Canvas> m_canvas;  ///< of the band or box, which is drawn nowhere else
    bool m_away = false;      ///< the pointer is in another window
};

/// The one that a scope provides, else the one that the screen was given, else the program's own.
inline Mouse& GetMouse()
{
    if (Mouse* provided = Provide<Mouse>::Current())
        return *provided;
    if (Mouse* given = Screen().GetMouse())
        return *given;
    return Use<Mouse>();
}

}  // namespace partora
