/*
 * Checks the integer points and rectangles of the graphics code, where y grows upwards, so a
 * normalised rectangle has left <= right and bottom <= top. Constructors order the corners
 * themselves, while sides written directly stay as they are until Normalize.
 */
#include "core/graphics/geometry.h"

#include <gtest/gtest.h>

namespace partora {
namespace {

TEST(Geometry, ARectangleIsNormalisedAndCountsItsBorders)
{
    const GRect crossed({10, 0}, {0, 10});
    EXPECT_EQ(crossed, GRect({0, 10}, {10, 0}));
    EXPECT_EQ(crossed.top, 10);
    EXPECT_EQ(crossed.bottom, 0);

    const GRect box = GRect::FromExtents({100, 50}, {.up = 5, .down = 0, .left = 0, .right = 10});
    EXPECT_EQ(box, GRect({100, 55}, {110, 50}));
    // Both borders count: 110 - 100 + 1 = 11, and 55 - 50 + 1 = 6.
    EXPECT_EQ(box.Width(), 11);
    EXPECT_EQ(box.Height(), 6);
    EXPECT_EQ(GRect({3, 3}, {3, 3}).Width(), 1);

    for (const GPoint corner : {GPoint{0, 0}, GPoint{0, 10}, GPoint{10, 0}, GPoint{10, 10}, GPoint{5, 0}})
        EXPECT_TRUE(crossed.Contains(corner)) << corner.x << "," << corner.y;
    EXPECT_FALSE(crossed.Contains({11, 5}));
    EXPECT_TRUE(crossed.IsInside(crossed));
    EXPECT_FALSE(crossed.Inflate(1, 0).IsInside(crossed));

    // Halves round towards zero: (-3 + 0) / 2 gives -1, not -2.
    EXPECT_EQ(GRect({-3, 0}, {0, -3}).Center(), (GPoint{-1, -1}));
    // Shrinking past the middle crosses the sides, left 5 and right -1, and the result is ordered
    // again.
    EXPECT_EQ(GRect({0, 6}, {4, 0}).Inflate(-5, -5), GRect({-1, 1}, {5, 5}));
    // The amounts go left, right, top, bottom: 0 - 1, 4 + 2, 6 + 3, 0 - 4.
    EXPECT_EQ(GRect({0, 6}, {4, 0}).InflateSides(1, 2, 3, 4), GRect({-1, 9}, {6, -4}));
}

TEST(Geometry, PointsAddInPlaceAndRectanglesWrittenDirectlyAreNormalisedOnRequest)
{
    GPoint pen = GPoint::Set(3, -4);
    // Add changes its first argument, while Sum and Diff leave pen at {4, -3}.
    EXPECT_EQ(GPoint::Add(pen, {1, 1}), (GPoint{4, -3}));
    EXPECT_EQ(pen, (GPoint{4, -3}));
    EXPECT_EQ(GPoint::Sum(pen, {-4, 3}), (GPoint{0, 0}));
    EXPECT_EQ(GPoint::Diff(pen, {4, -3}), GPoint{});
    EXPECT_TRUE(GPoint::Equals(pen, {4, -3}));
    EXPECT_FALSE(GPoint::Differs(pen, {4, -3}));
    EXPECT_TRUE(GPoint::Differs(pen, {4, 3}));

    GRect written;
    written.left = 9;
    written.right = 2;
    written.top = -1;
    written.bottom = 5;
    written.Normalize();
    EXPECT_EQ(written, GRect({2, 5}, {9, -1}));
    EXPECT_EQ(written.left, 2);
    EXPECT_EQ(written.top, 5);
    // Asked before it is normalised, a rectangle compares each of its sides with the same side of the other.
    const GRect band({0, 10}, {10, 0});
    GRect reversed;
    reversed.left = 20;
    reversed.right = 5;
    reversed.top = 5;
    reversed.bottom = 0;
    // Left 20 >= 0 and right 5 <= 10 both hold; once swapped, right is 20 and exceeds 10.
    EXPECT_TRUE(reversed.IsInside(band));
    reversed.Normalize();
    EXPECT_FALSE(reversed.IsInside(band));
    written.Clear();
    EXPECT_EQ(written, GRect());
}

}  // namespace
}  // namespace partora
