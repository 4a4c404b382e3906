/// The curve of a slur or a tie between two points: an arch over its chord, higher the longer the chord is.
#pragma once

#include "core/graphics/bezier.h"
#include "core/graphics/gdevice.h"

#include <optional>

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

/// What decides which side of its notes a slur takes. The two further inputs are carried along and decide nothing.
struct SlurDirection {
    bool forced = false;
    int forcedDirection = kAbove;
    bool startStemUp = true;
    bool endStemUp = true;
    int firstAuxiliary = 1;
    int secondAuxiliary = 0;

    static constexpr int kAbove = 1;
    static constexpr int kBelow = 2;
};

class Slur {
public:
    /// Above, with both ends at the origin.
    Slur() : Slur({0, 0}, {0, 0}) {}
    /// The ends may come in either order; the curve runs from left to right. It is drawn in `color`, by default the
    /// colour that new objects get.
    Slur(GPoint from, GPoint to, bool up = true, LineStyle style = LineStyle::Solid, Color color = kForeColor);

    /// A worker of the slur and tie symbols, never itself an object of the score.
    static constexpr Kind GetKind() { return Kind::None; }

    /// New ends, in either order, and a solid line in `color`. The factors stay, but no longer as the user's shape.
    void Set(GPoint from, GPoint to, Color color = kForeColor);
    void SetUp(bool up);
    bool IsUp() const { return m_up; }
    void SetDirInputs(const SlurDirection& inputs) { m_direction = inputs; }
    /// Where it is forced to go; otherwise above, unless both its notes have their stems up.
    void ChooseDirection();

    GPoint GetStart() const { return m_start; }
    GPoint GetEnd() const { return m_end; }
    LineStyle GetLineStyle() const { return m_style; }
    void SetLineStyle(LineStyle style) { m_style = style; }
    Color GetColor() const { return m_color; }
    double GetLength() const { return m_length; }

    /// Measures the chord and sizes the arch over it.
    void UpdateShape();
    /// Puts the inner control points on the side of the chord that each names, moved up by `offset`.
    void SetControlsUp(double offset);
    void SetControlsDown(double offset);

    SlurShape GetShape() const;
    /// Also marks the shape as the user's.
    void SetUserShape(const SlurShape& shape);
    void SetUserFlag() { m_userShape = true; }
    void ClearUserFlag() { m_userShape = false; }
    bool HasUserShape() const { return m_userShape; }
    /// The height of the curve over its chord.
    Bezier GetArch() const { return {0, m_control1, m_control2, 0}; }

    /// The curve's y relative to its start; `kOffTheCurve` for a `t` outside 0 to 1.
    double Evaluate(double t) const;
    /// How far it has risen or fallen just after its start, and just before its end.
    double GetStartHeight() const;
    double GetEndHeight() const;

    /// Draws it in its colour as short straight lines, shaped to its side. The device keeps the colour.
    void Draw(GDevice& device) const;
    /// The box of the lines that `Draw` draws, found without drawing them; none when it draws none.
    std::optional<GRect> GetDrawnBox() const;
    bool HitTest(GPoint point) const;

private:
    Slur ShapedToItsSide() const;
    GPoint PointAt(double t, double lift = 0) const;
    /// Moves and draws the pen, which has `MoveTo` and `LineTo` as a device has, along the lines of the curve.
    void Trace(auto& pen) const;
    void TraceCrescent(auto& pen) const;
    void TraceBroken(auto& pen, int drawnSteps, int skippedSteps) const;

    GPoint m_start;
    GPoint m_end;
    bool m_up;
    LineStyle m_style;
    Color m_color;
    SlurDirection m_direction;
    double m_length = 0;
    double m_angle = 0;
    /// Of the angle: every point of the curve needs them.
    double m_cos = 1;
    double m_sin = 0;
    /// Of the arch's inner control points from the chord, before the factors, and in from each end.
    double m_height = 0;
    double m_inset = 0;
    double m_k1 = 1;
    double m_k2 = 1;
    bool m_userShape = false;
    /// The inner control points' heights over the chord, negative below it.
    double m_control1 = 0;
    double m_control2 = 0;
};

}  // namespace partora
