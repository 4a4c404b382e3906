/*
 * Builds the shapes of which glyphs are composed: plain geometry, signs from the installed
 * typefaces, and musical signs joined from both. The geometric contours run counterclockwise, so
 * that overlapping parts joined with operator+ unite under cairo's default winding rule, and Hole
 * turns contours round to cut them out. Placing relies on GetBounds, so a shape has to reach its
 * final size before it is placed by its edges.
 */
#include "figures.h"

#include "typeface.h"

#include "core/graphics/geometry.h"

#include <cmath>
#include <numbers>

namespace partora::fonts {
namespace {

/// A music font's em is the height of its staff.
constexpr double kMusicSize = 4 * kStaffSpace;

Shape Hole(Shape shape)
{
    std::ranges::transform(shape.contours, shape.contours.begin(), Reversed);
    return shape;
}

Shape ScaledToHeight(const Shape& shape, double height)
{
    return shape.Scale(height / shape.GetBounds().Height());
}

Shape AroundOrigin(const Shape& shape)
{
    const Bounds bounds = shape.GetBounds();
    return shape.Move(-(bounds.left + bounds.right) / 2, -(bounds.bottom + bounds.top) / 2);
}

}  // namespace

// The sum is twice the signed area. It is negative for clockwise corners, which are then reversed,
// so callers may list them either way round. There must be at least one corner.
Shape Polygon(std::vector<Point> corners)
{
    double area = 0;
    Contour contour;
    Point previous = corners.back();
    for (const Point corner : corners) {
        area += previous.x * corner.y - corner.x * previous.y;
        contour.push_back(Segment::Line(corner));
        previous = corner;
    }
    return {{area < 0 ? Reversed(contour) : contour}};
}

Shape Outline(const std::vector<Point>& corners)
{
    constexpr double kWidth = 0.8;
    Shape border;
    Point previous = corners.back();
    for (const Point corner : corners) {
        border =
            border + Line(previous.x, previous.y, corner.x, corner.y, kWidth) + Disc(corner.x, corner.y, kWidth / 2);
        previous = corner;
    }
    return border;
}

// (dx, dy) is the line's direction turned left by a right angle, half the width long: from (0, 0)
// to (10, 0) at width 1 it is (0, 0.5). The two ends must differ, because their distance is a
// divisor.
Shape Line(double x1, double y1, double x2, double y2, double width)
{
    const double factor = width / 2 / std::hypot(x2 - x1, y2 - y1);
    const double dx = (y1 - y2) * factor;
    const double dy = (x2 - x1) * factor;
    return Polygon({{x1 - dx, y1 - dy}, {x2 - dx, y2 - dy}, {x2 + dx, y2 + dy}, {x1 + dx, y1 + dy}});
}

Shape Box(double left, double bottom, double right, double top)
{
    return Polygon({{left, bottom}, {right, bottom}, {right, top}, {left, top}});
}

Shape Frame(double left, double bottom, double right, double top, double width)
{
    return Box(left, bottom, right, top) + Hole(Box(left + width, bottom + width, right - width, top - width));
}

Shape Disc(double x, double y, double radius)
{
    constexpr double k = 0.5523;  // makes four cubic curves a circle
    const Contour circle{{{1, k}, {k, 1}, {0, 1}},
                         {{-k, 1}, {-1, k}, {-1, 0}},
                         {{-1, -k}, {-k, -1}, {0, -1}},
                         {{k, -1}, {1, -k}, {1, 0}}};
    return Shape{{circle}}.Scale(radius).Move(x, y);
}

Shape Ring(double x, double y, double radius, double width)
{
    return Disc(x, y, radius) + Hole(Disc(x, y, radius - width));
}

// The lower edge fills the vector from the front and the upper one from the back, so that the
// points go round the shape: two periods make 33 samples and 66 points, and sample 0 fills places
// 0 and 65. Whole periods give both ends the same height and thickness, which lets copies join.
Shape Wave(double length, int periods)
{
    constexpr int kStepsPerPeriod = 16;
    constexpr double kAmplitude = 1.3;
    const int steps = periods * kStepsPerPeriod;
    std::vector<Point> edge(2 * steps + 2);
    for (int i = 0; i <= steps; ++i) {
        const double phase = 2 * std::numbers::pi * i / kStepsPerPeriod;
        const double halfWidth = 0.7 - 0.25 * std::cos(phase);  // heavy on the way down, like a quill
        const Point middle{length * i / steps - 0.5, kAmplitude * std::sin(phase)};
        edge[i] = {middle.x, middle.y - halfWidth};
        edge[edge.size() - 1 - i] = {middle.x, middle.y + halfWidth};
    }
    return Polygon(edge);
}

// A curve whose control points share a height rises to about three quarters of it: for height 10,
// controls at 9.5 and 14.5 put the crescent's middle between about 7 and 11. Min and max keep the
// lower edge below for a negative height too, so the contour stays counterclockwise.
Shape Arch(double length, double height)
{
    const double low = std::min(height, height * 1.4);
    const double high = std::max(height, height * 1.4);
    const Contour crescent{{{length / 4, low - 0.5}, {length * 3 / 4, low - 0.5}, {length, -0.3}},
                           Segment::Line({length, 0.3}),
                           {{length * 3 / 4, high + 0.5}, {length / 4, high + 0.5}, {0, 0.3}},
                           Segment::Line({0, -0.3})};
    return {{crescent}};
}

Shape Arrow(double length)
{
    // The shaft stops 2 short of the tip, where the head is still wider than it, so the point
    // stays sharp.
    return Line(0, 0, length - 2, 0, 1) + Polygon({{length - 5, -3.5}, {length, 0}, {length - 5, 3.5}});
}

Shape Feta(const std::string& name)
{
    return MusicFace().Named(name, kMusicSize);
}

// The height of "0" sets the size for every digit, so they keep their proportions to one another.
Shape FetaDigit(int digit)
{
    const double size = kMusicSize * 2 * kStaffSpace / MusicFace().Text("0", kMusicSize).GetBounds().Height();
    return MusicFace().Text(std::to_string(digit), size);
}

Shape Digit(int digit)
{
    return BoldFace().Text(std::to_string(digit), 10.5);
}

// `number` must be 1 to 7, as it indexes the table unchecked.
Shape Roman(int number)
{
    constexpr const char* kNumerals[] = {"I", "II", "III", "IV", "V", "VI", "VII"};
    return BoldFace().Text(kNumerals[number - 1], 10.5).Stretch(0.8, 1);
}

Shape Dynamic(std::string_view letters)
{
    return MusicFace().Text(letters, kMusicSize, 0.2);
}

Shape Italic(std::string_view text, double size)
{
    return ItalicFace().Text(text, size).Move(0, -0.5);
}

Shape Brace(double height)
{
    // Narrowed to its printed width, the brace's strokes would thin to hairlines: the copies laid side by side give
    // them back the weight that the narrowing takes, so that its body stays heavy and its ends and point fine.
    constexpr double kWeight = 0.8;
    constexpr int kCopies = 5;
    // The shifted copies add kWeight to the width again, so the finished brace is
    // kPrintedBraceWidth wide, with its right edge at kPrintedBraceReach.
    constexpr double kNarrowed = kPrintedBraceWidth - kWeight;
    const Shape brace = ScaledToHeight(BraceFace().Named("brace200", kMusicSize), height);
    // Mostly left of the pen: a brace is printed with its pen near where it ends on the right.
    const Shape squeezed = AroundOrigin(brace)
                               .Stretch(kNarrowed / brace.GetBounds().Width(), 1)
                               .Move(kPrintedBraceReach - kNarrowed / 2, 0);
    Shape weighted;
    // The shifts are 0, 0.2, 0.4, 0.6 and 0.8 to the left.
    for (int copy = 0; copy < kCopies; ++copy)
        weighted = weighted + squeezed.Move(-kWeight * copy / (kCopies - 1), 0);
    return weighted;
}

Shape Eight(double x, double y)
{
    return AroundOrigin(Italic("8", 10)).Move(x, y + 3.2);
}

Shape Bracketed(const Shape& sign)
{
    const Bounds bounds = sign.GetBounds();
    const Shape left = Feta("accidentals.leftparen");
    const Shape right = Feta("accidentals.rightparen");
    // operator+ keeps the pen, reference and extents of its left operand, here the bracket. Such
    // settings made on `sign` don't carry over and belong on the result.
    return left.Move(bounds.left - 0.5 - left.GetBounds().right, 0) + sign +
           right.Move(bounds.right + 0.5 - right.GetBounds().left, 0);
}

Shape Framed(const Shape& sign, int frame)
{
    const Shape centred = AroundOrigin(sign);
    // The sign's width alone counts: 13 gives a radius of 9.5, and widths up to 7 share the least,
    // 6.5.
    const double radius = std::max(6.5, sign.GetBounds().Width() / 2 + 3);
    switch (frame) {
    case 0: return centred;
    case 1: return Bracketed(centred);
    case 2: return centred + Ring(0, 0, radius, 0.6);
    default: return centred + Ring(0, 0, radius + 1, 1.5);
    }
}

Shape RepeatDots(double x)
{
    return Disc(x, 1.5 * kStaffSpace, 1.45) + Disc(x, 2.5 * kStaffSpace, 1.45);
}

Shape Comb()
{
    return Box(-0.5, 4, 8.5, 6) + Line(0, 0, 0, 5, 1) + Line(4, 0, 4, 5, 1) + Line(8, 0, 8, 5, 1);
}

Shape Staff(double width, double pitch)
{
    Shape staff;
    for (int line = 0; line < 5; ++line)
        staff = staff + Line(0, line * pitch, width, line * pitch, 1);
    return staff;
}

// Values 0 and 1 have no stem, 3 and above share the black head, and flags begin at 4 with
// flags.u3. Above 5 the stem grows by 4 for each value, so 8 has its tip at 30 and takes flags.u7.
// The value must not be negative, as it indexes the table.
Shape WholeNote(int value)
{
    constexpr const char* kHeads[] = {"noteheads.sM1", "noteheads.s0", "noteheads.s1", "noteheads.s2"};
    const Shape head = Feta(kHeads[std::min(value, 3)]);
    if (value < 2)
        return head;
    const double tip = 18 + 4 * std::max(0, value - 5);
    const double stemX = head.GetBounds().right - 0.5;
    const Shape note = head + Line(stemX, 1, stemX, tip, 1);
    return value < 4 ? note : note + Feta("flags.u" + std::to_string(value - 1)).Move(stemX, tip);
}

// Shrinks but doesn't enlarge: a sign 46 wide is halved and centred, while one that fits is
// returned where it stands.
Shape Icon(const Shape& sign)
{
    constexpr double kRoom = 23;
    const Bounds bounds = sign.GetBounds();
    const double size = std::max(bounds.Width(), bounds.Height());
    return size > kRoom ? sign.Scale(kRoom / size).Centre() : sign;
}

Shape ClefIcon(const Shape& clef, double rise)
{
    constexpr double kRoom = 21;
    constexpr double kStaffScale = 4.0 / kStaffSpace;
    const double height = clef.GetBounds().Height();
    return clef.Scale(std::min(kStaffScale, kRoom / height)).Move(0, rise);
}

Shape SignIcon(const Shape& sign, double middle, double rise)
{
    const Shape fitted = Icon(sign);
    // Measured after Icon, since shrinking changes the bounds from which the move is derived.
    const Bounds bounds = fitted.GetBounds();
    return fitted.Move(middle - (bounds.left + bounds.right) / 2, rise - bounds.bottom).AtPen();
}

Shape CarrierNote()
{
    const Shape head = Feta("noteheads.s2");
    const double stemX = head.GetBounds().left + 0.5;
    return head + Line(stemX, -1, stemX, -11, 1);
}

}  // namespace partora::fonts
