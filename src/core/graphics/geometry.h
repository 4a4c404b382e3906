/// Points and rectangles in drawing units. The y axis grows upwards, so a rectangle's top is its largest y.
#pragma once

#include <algorithm>

namespace partora {

constexpr int kStaffSpace = 6;  ///< drawing units between two staff lines
constexpr int kStaffStep = 3;   ///< from a line to the space above it
/// The brace of the printer's font is as wide at any height, and reaches this far right of its pen: between the stroke
/// of a bracket one level out and the line that begins the system, it keeps clear of both.
constexpr int kPrintedBraceWidth = 5;
constexpr int kPrintedBraceReach = 1;

struct GPoint {
    int x = 0;
    int y = 0;

    static constexpr GPoint Set(int x, int y) { return {x, y}; }
    static constexpr GPoint Sum(GPoint a, GPoint b) { return {a.x + b.x, a.y + b.y}; }
    static constexpr GPoint Diff(GPoint a, GPoint b) { return {a.x - b.x, a.y - b.y}; }
    /// Moves `a` by `b`, and answers where it is now.
    static constexpr GPoint Add(GPoint& a, GPoint b) { return a = Sum(a, b); }
    static constexpr bool Equals(GPoint a, GPoint b) { return a.x == b.x && a.y == b.y; }
    static constexpr bool Differs(GPoint a, GPoint b) { return !Equals(a, b); }

    constexpr GPoint operator+(GPoint other) const { return Sum(*this, other); }
    constexpr GPoint operator-(GPoint other) const { return Diff(*this, other); }
    constexpr GPoint& operator+=(GPoint other) { return Add(*this, other), *this; }
    constexpr GPoint& operator-=(GPoint other) { return *this = Diff(*this, other); }
    constexpr bool operator==(const GPoint& other) const { return Equals(*this, other); }
};

/// How far something reaches from its reference point.
struct Extents {
    int up = 0;
    int down = 0;
    int left = 0;
    int right = 0;
};

/// Its borders belong to it. Made by its operations, it is normalised: left <= right and bottom <= top.
struct GRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr GRect() = default;
    /// From any two opposite corners.
    constexpr GRect(GPoint a, GPoint b)
        : left(std::min(a.x, b.x)), top(std::max(a.y, b.y)), right(std::max(a.x, b.x)), bottom(std::min(a.y, b.y))
    {
    }

    static constexpr GRect FromExtents(GPoint p, const Extents& e)
    {
        return {{p.x - e.left, p.y + e.up}, {p.x + e.right, p.y - e.down}};
    }

    constexpr void Clear() { *this = {}; }
    /// Puts the sides back in order after a field was written directly.
    constexpr void Normalize() { *this = {{left, top}, {right, bottom}}; }

    constexpr bool Contains(GPoint p) const { return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top; }
    /// Borders included. Each side is compared with the same side of `other`, also while the fields are out of order.
    constexpr bool IsInside(const GRect& other) const
    {
        return left >= other.left && top <= other.top && right <= other.right && bottom >= other.bottom;
    }

    constexpr GRect InflateSides(int l, int r, int t, int b) const
    {
        return {{left - l, top + t}, {right + r, bottom - b}};
    }
    constexpr GRect Inflate(int dx, int dy) const { return InflateSides(dx, dx, dy, dy); }

    constexpr GPoint Center() const { return {(left + right) / 2, (top + bottom) / 2}; }
    constexpr int Width() const { return right - left + 1; }
    constexpr int Height() const { return top - bottom + 1; }

    constexpr bool operator==(const GRect&) const = default;
};

/// What the printer's brace covers with its pen at `penX`.
constexpr GRect PrintedBraceBox(int penX, int top, int bottom)
{
    return {GPoint{penX + kPrintedBraceReach - kPrintedBraceWidth, top}, GPoint{penX + kPrintedBraceReach, bottom}};
}

}  // namespace partora
