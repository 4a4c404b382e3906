/// What the screen and the printer have in common: a page of some size, and a pen that draws lines on it.
#pragma once

#include "core/graphics/geometry.h"

namespace partora {

enum class LineStyle { Solid = 0, Dashed = 1, Dotted = 2 };

class GDevice {
public:
    virtual ~GDevice() = default;

    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;

    /// Both ends are drawn.
    virtual void DrawLine(GPoint from, GPoint to, LineStyle style = LineStyle::Solid) = 0;

    void MoveTo(GPoint point) { m_pen = point; }
    void LineTo(GPoint point, LineStyle style = LineStyle::Solid)
    {
        DrawLine(m_pen, point, style);
        m_pen = point;
    }

private:
    GPoint m_pen;
};

}  // namespace partora
