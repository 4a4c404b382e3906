/// The outline of a glyph, in drawing units around its reference point, which is the middle of a pixel.
#pragma once

#include "core/graphics/geometry.h"

#include <functional>
#include <optional>
#include <vector>

namespace partora::fonts {

struct Point {
    double x = 0;
    double y = 0;
};

/// A cubic curve from the end of the segment before. A line has both control points at its end.
struct Segment {
    Point control1;
    Point control2;
    Point end;

    static Segment Line(Point end) { return {end, end, end}; }
    bool IsLine() const
    {
        return control1.x == end.x && control1.y == end.y && control2.x == end.x && control2.y == end.y;
    }
};

/// Closed: it starts where its last segment ends. Ink lies to its left.
using Contour = std::vector<Segment>;

Contour Reversed(const Contour& contour);

struct Bounds {
    double left, bottom, right, top;

    double Width() const { return right - left; }
    double Height() const { return top - bottom; }
};

/// Every operation answers a changed copy, so that a recipe is one expression.
struct Shape {
    std::vector<Contour> contours;
    /// The column at which the glyph's bitmap begins; by default its first with ink.
    std::optional<int> penX;
    std::optional<GPoint> reference;
    std::optional<int> rightExtent;
    int clearance = 0;
    int lead = 0;
    int depth = 0;

    Bounds GetBounds() const;
    /// Both, laid over each other.
    Shape operator+(const Shape& other) const;

    Shape Move(double dx, double dy) const;
    Shape Scale(double factor) const { return Stretch(factor, factor); }
    Shape Stretch(double x, double y) const;
    /// Counterclockwise.
    Shape Rotate(double degrees) const;

    /// These cover whole pixels; of an even number, one more lies left of or below the reference point.
    Shape CentreX() const;
    Shape Centre() const;
    /// Centred, and just so wide that a stem through its first or last column touches its edge.
    Shape AsHead() const;

    /// For glyphs that are drawn at the pen, as text is.
    Shape AtPen() const { return Pad(0); }
    Shape AfterBlank() const;
    Shape OnBaseLine() const;
    /// The bitmap begins so many columns left of the reference point, for glyphs that are drawn in line.
    Shape Pad(int columns) const;

    /// Metrics to which the layout gives a meaning of its own.
    Shape Reference(int x, int y) const;
    Shape Right(int extent) const;
    /// Claims so many more rows above and below, for signs that the layout stacks without a gap.
    Shape Clear(int rows) const;
    /// Claims so many more columns on the left, which keeps an accidental off the note before it.
    Shape Lead(int columns) const;
    /// Claims so many more rows below, for a glyph that the layout gives less room below than its own.
    Shape Deepen(int rows) const;

private:
    Shape Transformed(const std::function<Point(Point)>& map) const;
};

}  // namespace partora::fonts
