/*
 * Measures, combines and places outlines made of cubic segments. A segment stores its controls and
 * its end; its start is the end of the one before, and the first starts where the last ends. The
 * methods return changed copies and can be chained. Those that place a shape measure it at that
 * moment, so scaling or adding parts afterwards can undo their alignment.
 */
#include "shape.h"

#include <cmath>
#include <numbers>

namespace partora::fonts {
namespace {

/// Of a printed stem.
constexpr double kStemWidth = 0.5;

/// Where the middle of something that long goes.
double PixelCentre(double length)
{
    return std::lround(length) % 2 == 0 ? -0.5 : 0;
}

/// One coordinate of a cubic segment at `t`.
double PointOnCurve(double start, double control1, double control2, double end, double t)
{
    const double u = 1 - t;
    return u * u * u * start + 3 * t * u * u * control1 + 3 * t * t * u * control2 + t * t * t * end;
}

}  // namespace

// Each segment is walked from its end to its start, so its controls swap places. Lines are made
// anew with Segment::Line, as their controls depend on the direction.
Contour Reversed(const Contour& contour)
{
    Contour reversed;
    for (std::size_t i = contour.size(); i-- > 0;) {
        const Segment& segment = contour[i];
        const Point start = contour[(i + contour.size() - 1) % contour.size()].end;
        reversed.push_back(segment.IsLine() ? Segment::Line(start)
                                            : Segment{segment.control2, segment.control1, start});
    }
    return reversed;
}

// Samples eight points of every segment, so the bounds of a curve may fall slightly short of its
// true extremes. An empty shape gives default bounds, but a contour must not be empty.
Bounds Shape::GetBounds() const
{
    if (contours.empty())
        return {};
    constexpr int kSamples = 8;
    Bounds bounds{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (const Contour& contour : contours) {
        Point start = contour.back().end;
        for (const auto& [first, second, end] : contour) {
            for (int i = 1; i <= kSamples; ++i) {
                const double x = PointOnCurve(start.x, first.x, second.x, end.x, double(i) / kSamples);
                const double y = PointOnCurve(start.y, first.y, second.y, end.y, double(i) / kSamples);
                bounds = {std::min(bounds.left, x), std::min(bounds.bottom, y), std::max(bounds.right, x),
                          std::max(bounds.top, y)};
            }
            start = end;
        }
    }
    return bounds;
}

// Appends contours without merging them. The pen, reference and other settings stay those of the
// left operand.
Shape Shape::operator+(const Shape& other) const
{
    Shape sum = *this;
    sum.contours.insert(sum.contours.end(), other.contours.begin(), other.contours.end());
    return sum;
}

// Mapping the control points gives the right curve for affine maps, such as those below. The pen
// and the other pixel settings are not mapped along.
Shape Shape::Transformed(const std::function<Point(Point)>& map) const
{
    Shape shape = *this;
    for (Contour& contour : shape.contours) {
        for (Segment& segment : contour)
            segment = {map(segment.control1), map(segment.control2), map(segment.end)};
    }
    return shape;
}

Shape Shape::Move(double dx, double dy) const
{
    return Transformed([=](Point p) { return Point{p.x + dx, p.y + dy}; });
}

Shape Shape::Stretch(double x, double y) const
{
    return Transformed([=](Point p) { return Point{p.x * x, p.y * y}; });
}

Shape Shape::Rotate(double degrees) const
{
    const double cos = std::cos(degrees * std::numbers::pi / 180);
    const double sin = std::sin(degrees * std::numbers::pi / 180);
    return Transformed([=](Point p) { return Point{p.x * cos - p.y * sin, p.x * sin + p.y * cos}; });
}

Shape Shape::CentreX() const
{
    const Bounds bounds = GetBounds();
    return Move(PixelCentre(bounds.Width()) - (bounds.left + bounds.right) / 2, 0);
}

Shape Shape::Centre() const
{
    const Bounds bounds = GetBounds();
    return CentreX().Move(0, PixelCentre(bounds.Height()) - (bounds.bottom + bounds.top) / 2);
}

// Makes the head half a pixel narrower than its whole columns, so that a printed stem centred on
// an outer column ends flush with it. A width of 11.3 becomes 10.5, from -5.25 to 5.25, and a stem
// at 5 ends at 5.25 too. The shape must have some width, as it is a divisor.
Shape Shape::AsHead() const
{
    const double width = GetBounds().Width();
    const double columns = std::round(width);
    const Shape head = Stretch((columns - 1 + kStemWidth) / width, 1);
    const Bounds bounds = head.GetBounds();
    return head.Move(PixelCentre(columns) - (bounds.left + bounds.right) / 2, 0);
}

// The ink begins at 0.5, the right edge of pixel column 0, which therefore stays blank.
Shape Shape::AfterBlank() const
{
    return Move(0.5 - GetBounds().left, 0).AtPen();
}

Shape Shape::OnBaseLine() const
{
    // -0.5 is the lower edge of pixel row 0, so the lowest ink fills that row.
    return Move(0, -0.5 - GetBounds().bottom).AfterBlank();
}

// Puts the pen `columns` left of the reference point. Font::Add drops pixels that lie left of the
// pen.
Shape Shape::Pad(int columns) const
{
    Shape shape = *this;
    shape.penX = -columns;
    return shape;
}

Shape Shape::Reference(int x, int y) const
{
    Shape shape = *this;
    shape.reference = {x, y};
    return shape;
}

// Font::Add adds these rows both above and below the ink, whereas those of Deepen count below
// only.
Shape Shape::Clear(int rows) const
{
    Shape shape = *this;
    shape.clearance = rows;
    return shape;
}

Shape Shape::Lead(int columns) const
{
    Shape shape = *this;
    shape.lead = columns;
    return shape;
}

Shape Shape::Deepen(int rows) const
{
    Shape shape = *this;
    shape.depth = rows;
    return shape;
}

// Replaces the measured right extent in the metrics; the advance still follows the ink.
Shape Shape::Right(int extent) const
{
    Shape shape = *this;
    shape.rightExtent = extent;
    return shape;
}

}  // namespace partora::fonts
