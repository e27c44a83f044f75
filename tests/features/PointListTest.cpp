/*
 * Checks that PointList keeps points in order when they are added at either end, and that its
 * contains lookup matches on x and y by plain float equality. The last test compares the lookup
 * with a full scan after 20000 insertions.
 */
#include "features/PointList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Orv {
namespace {

TEST(PointListTest, KeepsOrderOfBothEnds)
{
    PointList points;
    points.pushBack({1.0f, 1.0f, 0.0f});
    // The front insert lands before the earlier back insert, so indices count from the newest
    // front point.
    points.pushFront({0.0f, 0.0f, 0.0f});
    points.pushBack({2.0f, 2.0f, 0.0f});
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].x, 0.0f);
    EXPECT_EQ(points[1].x, 1.0f);
    EXPECT_EQ(points.back().x, 2.0f);
}

TEST(PointListTest, ContainsComparesXAndYLikeFloats)
{
    PointList points;
    points.pushBack({-0.0f, 5.0f, 7.0f});
    points.pushFront({3.5f, 0.0f, 0.0f});
    // Lookup uses float ==, so the two signed zeros match each other in either coordinate.
    EXPECT_TRUE(points.contains(0.0f, 5.0f));   // -0.0 == 0.0
    EXPECT_TRUE(points.contains(-0.0f, 5.0f));
    EXPECT_TRUE(points.contains(3.5f, -0.0f));
    EXPECT_FALSE(points.contains(5.0f, 0.0f));  // x and y are not interchangeable
    // No tolerance is allowed: the next float above 3.5 is not found.
    EXPECT_FALSE(points.contains(std::nextafter(3.5f, 4.0f), 0.0f));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    points.pushBack({nan, 1.0f, 0.0f});
    // The NaN point is stored but can never be found, because NaN never compares equal.
    EXPECT_FALSE(points.contains(nan, 1.0f));   // NaN equals nothing
}

TEST(PointListTest, AgreesWithAScanOverManyPoints)
{
    // Long enough to grow the table many times; every point stays findable, and points
    // between them are not found.
    PointList points;
    for (int i = 0; i < 20000; ++i) {
        const float t = static_cast<float>(i) * 0.37f;
        // Even i go to the back and odd i to the front, so the stored order differs from the
        // insertion order.
        if (i % 2 == 0)
            points.pushBack({t, std::sin(t) * 100.0f, 0.0f});
        else
            points.pushFront({t, std::sin(t) * 100.0f, 0.0f});
    }
    for (const Point3& p : points)
        ASSERT_TRUE(points.contains(p.x, p.y));
    for (int i = 0; i < 20000; i += 7) {
        // An offset of 0.1, less than the 0.37 spacing, puts each probe x between two stored x
        // values.
        const float t = static_cast<float>(i) * 0.37f + 0.1f;
        EXPECT_FALSE(points.contains(t, std::sin(t) * 100.0f));
    }
}

}  // namespace
}  // namespace Orv
