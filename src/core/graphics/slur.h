/// The curve of a slur or a tie between two points: an arch over its chord, higher the longer the chord is.
#pragma once

#include "core/graphics/bezier.h"
#include "core/graphics/gdevice.h"

namespace partora {

/// How far the inner control points lie in from the ends, and the factors on their heights. A negative factor bends
/// that half to the other side. Of a shape that the user gives only the factors count.
struct SlurShape {
    double dx1 = 0;
    double k1 = 1;
    double dx2 = 0;
    double k2 = 1;

    bool operator==(const SlurShape&) const = default;
};

class Slur {
public:
    /// The ends may come in either order; the curve runs from left to right.
    Slur(GPoint from, GPoint to, bool up = true, LineStyle style = LineStyle::Solid);

    /// A slur goes above its notes, unless both their stems point up.
    static bool ChooseDirection(bool startStemUp, bool endStemUp) { return !(startStemUp && endStemUp); }

    GPoint GetStart() const { return m_start; }
    GPoint GetEnd() const { return m_end; }
    bool IsUp() const { return m_up; }
    LineStyle GetLineStyle() const { return m_style; }
    double GetLength() const { return m_length; }

    SlurShape GetShape() const;
    void SetUserShape(const SlurShape& shape);
    /// The height of the curve over its chord.
    Bezier GetArch() const;

    /// The curve's y relative to its start, with `t` held within 0 and 1.
    double Evaluate(double t) const;
    /// How far it has risen or fallen just after its start, and just before its end.
    double GetStartHeight() const;
    double GetEndHeight() const;

    /// Draws it as short straight lines.
    void Trace(GDevice& device) const;
    bool HitTest(GPoint point) const;

private:
    GPoint PointAt(double t, double lift = 0) const;
    void DrawCrescent(GDevice& device) const;
    void DrawBroken(GDevice& device, int drawnSteps, int skippedSteps) const;

    GPoint m_start;
    GPoint m_end;
    bool m_up;
    LineStyle m_style;
    double m_length;
    double m_angle;
    /// Of the angle: every point of the curve needs them.
    double m_cos;
    double m_sin;
    /// Of the arch's control points before the user's factors, negative below the chord.
    double m_height;
    double m_k1 = 1;
    double m_k2 = 1;
};

}  // namespace partora
