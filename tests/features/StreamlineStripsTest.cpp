// The strips the streamlines are drawn with, built without GL: a pair of vertices per point,
// the offset direction a unit normal along straight runs and a miter at bends, one strip per
// run of one taper width with the segments before the profile's first entry left out, and
// segments of no length passed over without a NaN.
#include "AnalyticField.h"
#include "OutputCapture.h"

#include "features/StreamlineSet.h"
#include "features/StreamlineStrips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace Orv {
namespace {

class StreamlineStripsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data = Testing::makeAnalyticDataset(4.0f, 2.0f, Testing::uniformFlow(0.0f, 0.0f));
        set = std::make_unique<StreamlineSet>(data.get());
        Testing::StreamCapture quiet(std::cout);
        line = std::make_unique<Streamline>(Point3{100.0f, 100.0f, 0.0f}, *set);
    }

    // The line made of these points, untapered or with this profile.
    void setPoints(const std::vector<Point3>& points, std::vector<int32_t> indices = {0},
                   std::vector<float> widths = {1.0f})
    {
        line->points = PointList();
        for (const Point3& p : points)
            line->points.pushBack(p);
        line->taperIndices = std::move(indices);
        line->taperWidths = std::move(widths);
    }

    std::unique_ptr<FlowData> data;
    std::unique_ptr<StreamlineSet> set;
    std::unique_ptr<Streamline> line;
};

TEST_F(StreamlineStripsTest, AStraightLineIsOneStripOfUnitNormals)
{
    setPoints({{10.0f, 20.0f, 0.0f}, {11.0f, 20.0f, 0.0f}, {12.0f, 20.0f, 0.0f}});
    StripList strips;
    appendStreamlineStrips(*line, false, strips);
    ASSERT_EQ(strips.firsts, std::vector<int32_t>{0});
    ASSERT_EQ(strips.counts, std::vector<int32_t>{6});
    for (std::size_t k = 0; k < 6; ++k) {
        const StripListVertex& v = strips.vertices[k];
        EXPECT_EQ(v.x, 10.0f + static_cast<float>(k / 2));
        EXPECT_EQ(v.y, 20.0f);
        EXPECT_FLOAT_EQ(v.s, 0.0f);
        EXPECT_FLOAT_EQ(v.t, 1.0f);
        EXPECT_EQ(v.p, k % 2 == 0 ? -1.0f : 1.0f);
        EXPECT_EQ(v.q, 1.0f);
    }
}

struct BendCase {
    const char* name;
    Point3 end;     // the line runs (0, 0) → (1, 0) → end
    float reach;    // length of the offset direction at the bend
};

void PrintTo(const BendCase& c, std::ostream* out)
{
    *out << c.name;
}

class StreamlineBendTest : public StreamlineStripsTest,
                           public ::testing::WithParamInterface<BendCase> {};

// At a bend the offset halves the angle and grows as 1 / cos of half the bend, so both edges
// stay half a width from either segment; a hairpin is capped at twice the normal, and a line
// that turns straight back takes the arriving segment's normal.
TEST_P(StreamlineBendTest, MiterAtTheBend)
{
    const BendCase& c = GetParam();
    setPoints({{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, c.end});
    StripList strips;
    appendStreamlineStrips(*line, false, strips);
    ASSERT_EQ(strips.vertices.size(), 6u);
    const StripListVertex& bend = strips.vertices[2];
    EXPECT_NEAR(std::hypot(bend.s, bend.t), c.reach, 1e-5f);
    // The offset lies on the bisector of the two normals.
    const float ox = c.end.x - 1.0f;
    const float oy = c.end.y;
    const float length = std::hypot(ox, oy);
    const float nx = -(0.0f + oy / length);
    const float ny = 1.0f + ox / length;
    if (std::hypot(nx, ny) > 1e-6f) {
        EXPECT_NEAR(bend.s * ny - bend.t * nx, 0.0f, 1e-5f);
    }
    for (const StripListVertex& v : strips.vertices)
        EXPECT_TRUE(std::isfinite(v.s) && std::isfinite(v.t));
}

INSTANTIATE_TEST_SUITE_P(
    Bends, StreamlineBendTest,
    ::testing::Values(BendCase{"Straight", {2.0f, 0.0f, 0.0f}, 1.0f},
                      BendCase{"RightAngle", {1.0f, 1.0f, 0.0f}, std::sqrt(2.0f)},
                      BendCase{"Hairpin", {0.0f, 0.1f, 0.0f}, 2.0f},
                      BendCase{"StraightBack", {0.0f, 0.0f, 0.0f}, 1.0f}),
    [](const ::testing::TestParamInfo<BendCase>& info) { return std::string(info.param.name); });

TEST_F(StreamlineStripsTest, PointsRepeatedAtTheEndsAddNoVertices)
{
    // A clamped end point lands on the point before it, at both ends.
    setPoints({{5.0f, 5.0f, 0.0f}, {5.0f, 5.0f, 0.0f}, {6.0f, 5.0f, 0.0f}, {6.0f, 5.0f, 0.0f}});
    StripList strips;
    appendStreamlineStrips(*line, false, strips);
    ASSERT_EQ(strips.counts, std::vector<int32_t>{4});
    EXPECT_EQ(strips.vertices[0].x, 5.0f);
    EXPECT_EQ(strips.vertices[2].x, 6.0f);
    for (const StripListVertex& v : strips.vertices) {
        EXPECT_FLOAT_EQ(v.s, 0.0f);
        EXPECT_FLOAT_EQ(v.t, 1.0f);
    }

    // Three equal points (the first line at a vortex core) and a single point draw nothing.
    setPoints({{5.0f, 5.0f, 0.0f}, {5.0f, 5.0f, 0.0f}, {5.0f, 5.0f, 0.0f}});
    StripList none;
    appendStreamlineStrips(*line, true, none);
    setPoints({{5.0f, 5.0f, 0.0f}});
    appendStreamlineStrips(*line, false, none);
    EXPECT_TRUE(none.vertices.empty());
    EXPECT_TRUE(none.counts.empty());
}

TEST_F(StreamlineStripsTest, TaperedLinesChangeWidthAtTheProfilesPoints)
{
    std::vector<Point3> points;
    for (int k = 0; k < 8; ++k)
        points.push_back({static_cast<float>(k), 3.0f, 0.0f});
    // Nothing before index 1, 0.5 from there, 1.0 from index 4; the entry at 2 comes after
    // the one at 4 and is never reached, as the profile is read in order.
    setPoints(points, {1, 4, 2}, {0.5f, 1.0f, 0.25f});
    EXPECT_EQ(taperedSegmentWidths(*line, 2.0f),
              (std::vector<float>{0.0f, 1.0f, 1.0f, 1.0f, 2.0f, 2.0f, 2.0f}));
    StripList strips;
    appendStreamlineStrips(*line, true, strips);
    ASSERT_EQ(strips.firsts, (std::vector<int32_t>{0, 8}));
    ASSERT_EQ(strips.counts, (std::vector<int32_t>{8, 8}));
    for (std::size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(strips.vertices[k].x, static_cast<float>(1 + k / 2));
        EXPECT_EQ(strips.vertices[k].q, 0.5f);
        EXPECT_EQ(strips.vertices[8 + k].x, static_cast<float>(4 + k / 2));
        EXPECT_EQ(strips.vertices[8 + k].q, 1.0f);
    }
    // Untapered, the same line is one strip over every point.
    StripList plain;
    appendStreamlineStrips(*line, false, plain);
    EXPECT_EQ(plain.counts, std::vector<int32_t>{16});
}

}  // namespace
}  // namespace Orv
