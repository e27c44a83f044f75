// Custom streamlines: free tracing from the seed in both directions, and the textured strip
// built from the points (its width, texture period, degenerate start, and equal consecutive
// points that must not make NaN vertices).
#include "../features/AnalyticField.h"
#include "HeadlessGLTest.h"
#include "OutputCapture.h"

#include "features/StreamlineSet.h"
#include "scene/CustomStreamline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace Orv {
namespace {

using Testing::makeAnalyticDataset;
using Testing::OffscreenTarget;

PointList pointsOf(const std::vector<Point3>& points)
{
    PointList list;
    for (const Point3& p : points)
        list.pushBack(p);
    return list;
}

float distance(const StripVertex& a, const StripVertex& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

TEST(CustomStripTest, WidthOnePointSixIsSixPointTwoCellsWideWithAFiveCellPeriod)
{
    // The main window's width after a load, 1.6, gives a half-width of 1.6 + 1.5 = 3.1 cells.
    const float halfWidth = (1.6f + 1.5f) * static_cast<float>(stripScale(512, 256));
    std::vector<Point3> points;
    for (int k = 0; k < 12; ++k)
        points.push_back({10.0f + static_cast<float>(k), 20.0f, 0.0f});
    const std::vector<StripVertex> strip =
        customStripVertices(pointsOf(points), halfWidth, 1.0f, 1);
    ASSERT_EQ(strip.size(), 24u);
    // The strip starts in a point: both first vertices on the first point.
    EXPECT_EQ(strip[0].x, 10.0f);
    EXPECT_EQ(strip[1].x, 10.0f);
    EXPECT_EQ(strip[0].y, strip[1].y);
    EXPECT_EQ(strip[0].s, 0.0f);
    EXPECT_EQ(strip[1].s, 1.0f);
    for (std::size_t k = 1; k < 12; ++k) {
        const StripVertex& left = strip[2 * k];
        const StripVertex& right = strip[2 * k + 1];
        EXPECT_FLOAT_EQ(distance(left, right), 6.2f) << k;
        // Along +x, the left edge (s = 0) lies at larger raster y.
        EXPECT_FLOAT_EQ(left.y, 23.1f);
        EXPECT_FLOAT_EQ(right.y, 16.9f);
        EXPECT_EQ(left.s, 0.0f);
        EXPECT_EQ(right.s, 1.0f);
        EXPECT_EQ(left.t, static_cast<float>(-0.2 * static_cast<double>(k)));
        EXPECT_EQ(left.t, right.t);
    }
    // Five cells of line length span exactly one texture period.
    EXPECT_FLOAT_EQ(strip[2].t - strip[12].t, 1.0f);
}

TEST(CustomStripTest, EqualConsecutivePointsReuseThePreviousDirection)
{
    const std::vector<Point3> points = {
        {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}};
    const std::vector<StripVertex> strip = customStripVertices(pointsOf(points), 2.0f, 1.0f, 1);
    ASSERT_EQ(strip.size(), 8u);
    for (const StripVertex& v : strip) {
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.t));
    }
    // The repeated point keeps the upward segment's direction: its edges lie 2 to either side
    // in x, exactly where the previous pair was.
    EXPECT_EQ(strip[4].x, strip[2].x);
    EXPECT_EQ(strip[5].x, strip[3].x);
    EXPECT_EQ(strip[4].y, 1.0f);
}

TEST(CustomStripTest, EqualPointsBeforeAnyDirectionEmitNothing)
{
    const std::vector<Point3> points = {{5.0f, 5.0f, 0.0f}, {5.0f, 5.0f, 0.0f}, {6.0f, 5.0f, 0.0f}};
    const std::vector<StripVertex> strip = customStripVertices(pointsOf(points), 1.0f, 1.0f, 1);
    ASSERT_EQ(strip.size(), 4u);
    for (const StripVertex& v : strip)
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    EXPECT_FLOAT_EQ(strip[2].t, -0.4f) << "the texture keeps counting points";
}

TEST(CustomStripTest, FewerThanTwoPointsGiveNoStrip)
{
    EXPECT_TRUE(customStripVertices(PointList(), 3.0f, 1.0f, 1).empty());
    EXPECT_TRUE(customStripVertices(pointsOf({{1.0f, 1.0f, 0.0f}}), 3.0f, 1.0f, 1).empty());
}

class CustomStreamlineTest : public Testing::HeadlessGLTest {
protected:
    void makeField(const Testing::VelocityFunction& velocity)
    {
        data = makeAnalyticDataset(4.0f, 2.0f, velocity);
        set = std::make_unique<StreamlineSet>(data.get());
    }
    void TearDown() override
    {
        set.reset();
        data.reset();
        HeadlessGLTest::TearDown();
    }

    std::unique_ptr<FlowData> data;
    std::unique_ptr<StreamlineSet> set;
};

TEST_F(CustomStreamlineTest, TracesBothWaysFromTheSeedBackwardEndFirst)
{
    makeField(Testing::uniformFlow(1.0f, 0.0f));
    set->stepSize = 2.0f;
    Testing::StreamCapture quiet(std::cout);
    const CustomStreamline line(*set, Point3{100.0f, 50.0f, 0.0f});
    ASSERT_GT(line.points.size(), 200u);
    EXPECT_EQ(line.points.front().x, 0.0f);
    EXPECT_EQ(line.points.back().x, 511.0f);
    // From 100 in steps of 2 the backward half lands on 0 exactly, and its clamped exit point
    // repeats it: the two equal points a strip has to cope with.
    EXPECT_EQ(line.points[1].x, 0.0f);
    for (std::size_t i = 2; i + 1 < line.points.size(); ++i)
        ASSERT_EQ(line.points[i].x - line.points[i - 1].x, 2.0f) << i;
    bool holdsSeed = false;
    for (const Point3& p : line.points)
        holdsSeed = holdsSeed || (p.x == 100.0f && p.y == 50.0f);
    EXPECT_TRUE(holdsSeed);
}

TEST_F(CustomStreamlineTest, ALineWithoutPointsDrawsNothing)
{
    makeField(Testing::uniformFlow(0.0f, 0.0f));
    CustomStreamline line(*set, Point3{100.0f, 50.0f, 0.0f});
    EXPECT_TRUE(line.points.empty());
    line.buildDisplayList();
    EXPECT_NE(line.displayList, 0u);

    OffscreenTarget target(64, 64);
    target.bind();
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, 512.0, 0.0, 256.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    line.draw();
    const std::vector<float> pixels = target.readPixels();
    target.unbind();
    for (float value : pixels)
        ASSERT_EQ(value, 0.0f);
}

// Built again, a line keeps its one display list: a second name would stay reserved for as
// long as the context lives.
TEST_F(CustomStreamlineTest, BuildingTwiceKeepsOneDisplayList)
{
    makeField(Testing::uniformFlow(1.0f, 0.0f));
    Testing::StreamCapture quiet(std::cout);
    CustomStreamline line(*set, Point3{100.0f, 50.0f, 0.0f});
    line.buildDisplayList();
    const GLuint first = line.displayList;
    line.buildDisplayList();
    EXPECT_EQ(line.displayList, first);
    EXPECT_TRUE(glIsList(first));
    EXPECT_FALSE(glIsList(first + 1));
}

TEST_F(CustomStreamlineTest, StripIsCompiledWithTheSetsStepSize)
{
    makeField(Testing::uniformFlow(1.0f, 0.0f));
    set->stepSize = 0.5f;
    Testing::StreamCapture quiet(std::cout);
    CustomStreamline line(*set, Point3{100.0f, 50.0f, 0.0f});
    line.width = 2.0f;
    line.buildDisplayList();
    EXPECT_TRUE(glIsList(line.displayList));
    const std::vector<StripVertex> strip = customStripVertices(line.points, 2.0f, 0.5f, 1);
    const std::size_t n = strip.size();
    EXPECT_NEAR(strip[n - 2].t - strip[n - 4].t, -0.1f, 1e-5f);
    EXPECT_FLOAT_EQ(distance(strip[n - 2], strip[n - 1]), 4.0f);
}

}  // namespace
}  // namespace Orv
