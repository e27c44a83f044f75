// Custom streamlines: free tracing from the seed in both directions, and the textured strip
// built from the points (its width, texture period, degenerate start, and equal consecutive
// points that must not make NaN vertices).
#include "../features/AnalyticField.h"
#include "HeadlessGLTest.h"
#include "OutputCapture.h"

#include "features/StreamlineSet.h"
#include "base/Folders.h"
#include "flow/FlowData.h"
#include "render/OverlayBlending.h"
#include "scene/CustomStreamline.h"
#include "scene/CustomStreamlines.h"

#include <wx/image.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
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

TEST_F(CustomStreamlineTest, ALineWithoutPointsAddsNoStrip)
{
    makeField(Testing::uniformFlow(0.0f, 0.0f));
    CustomStreamline line(*set, Point3{100.0f, 50.0f, 0.0f});
    EXPECT_TRUE(line.points.empty());
    StripList strips;
    line.appendStrip(strips);
    EXPECT_TRUE(strips.vertices.empty());
    EXPECT_TRUE(strips.counts.empty());
}

TEST_F(CustomStreamlineTest, TheStripCarriesTheSetsStepSizeAndTheLinesLook)
{
    makeField(Testing::uniformFlow(1.0f, 0.0f));
    set->stepSize = 0.5f;
    Testing::StreamCapture quiet(std::cout);
    CustomStreamline line(*set, Point3{100.0f, 50.0f, 0.0f});
    line.width = 2.0f;
    line.color = {0.25f, 0.5f, 0.75f};
    line.opacity = 0.4f;
    StripList strips;
    strips.vertices.resize(3);  // a strip before it: the line's starts after
    line.appendStrip(strips);
    const std::vector<StripVertex> strip = customStripVertices(line.points, 2.0f, 0.5f, 1);
    ASSERT_EQ(strips.firsts, std::vector<int32_t>{3});
    ASSERT_EQ(strips.counts, std::vector<int32_t>{static_cast<int32_t>(strip.size())});
    for (std::size_t k = 0; k < strip.size(); ++k) {
        const StripListVertex& v = strips.vertices[3 + k];
        ASSERT_EQ(v.x, strip[k].x);
        ASSERT_EQ(v.y, strip[k].y);
        ASSERT_EQ(v.s, strip[k].s);
        ASSERT_EQ(v.t, strip[k].t);
        ASSERT_EQ(v.q, 1.0f);
        ASSERT_EQ(v.r, 0.25f);
        ASSERT_EQ(v.g, 0.5f);
        ASSERT_EQ(v.b, 0.75f);
        ASSERT_EQ(v.a, 0.4f);
    }
    const std::size_t n = strip.size();
    EXPECT_NEAR(strip[n - 2].t - strip[n - 4].t, -0.1f, 1e-5f);
    EXPECT_FLOAT_EQ(distance(strip[n - 2], strip[n - 1]), 4.0f);
}

// Every line from one buffer against each line's own immediate-mode strip in its colour (the
// drawing the lines had before, kept here as the reference): ten lines of mixed colour,
// opacity and width crossing each other on a vortex, so the order of blending counts. The
// pictures agree to a largest component difference of 1e-6 (the same triangles, the same
// order, the same fixed-function texturing).
TEST_F(CustomStreamlineTest, OneBufferDrawsThePictureOfTheSeparateStrips)
{
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    makeField(Testing::vortex(256.0f, 128.0f));
    Testing::StreamCapture quiet(std::cout);
    CustomStreamlines custom(set.get());
    ASSERT_TRUE(custom.textureLoaded);
    for (int k = 0; k < 10; ++k) {
        const float shade = static_cast<float>(k) / 9.0f;
        custom.addStreamline(Point3{150.0f + 20.0f * static_cast<float>(k), 128.0f + 7.0f * k, 0.0f},
                             {shade, 1.0f - shade, 0.5f}, 0.3f + 0.07f * static_cast<float>(k),
                             1.0f + 0.5f * static_cast<float>(k));
    }
    OffscreenTarget target(512, 256);
    const auto render = [&](const std::function<void()>& draw) {
        target.bind();
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-2.0, 2.0, -1.0, 1.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        draw();
        std::vector<float> pixels = target.readPixels();
        target.unbind();
        return pixels;
    };
    const std::vector<float> buffered = render([&] { custom.renderCustomLines(); });
    const std::vector<float> separate = render([&] {
        const FlowGrid& grid = *data->grid;
        const float s = static_cast<float>(2.0 / grid.rasterHeight);
        glPushMatrix();
        glTranslatef(-2.0f, 1.0f, 0.0f);
        glScalef(s, -s, 1.0f);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        overlayBlending();
        glBindTexture(GL_TEXTURE_2D, custom.texture->id);
        const int q = stripScale(grid.rasterWidth, grid.rasterHeight);
        for (const auto& line : custom.lines) {
            glColor4f(line->color[0], line->color[1], line->color[2], line->opacity);
            glBegin(GL_TRIANGLE_STRIP);
            for (const StripVertex& v : customStripVertices(
                     line->points, line->width * static_cast<float>(q), set->stepSize, q)) {
                glTexCoord2f(v.s, v.t);
                glVertex3f(v.x, v.y, 0.0f);
            }
            glEnd();
        }
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        glPopMatrix();
    });
    int drawn = 0;
    float largest = 0.0f;
    for (std::size_t k = 0; k < buffered.size(); ++k) {
        largest = std::max(largest, std::fabs(buffered[k] - separate[k]));
        drawn += k % 4 == 3 && separate[k] > 0.0f ? 1 : 0;
    }
    EXPECT_GT(drawn, 5000) << "the lines cover a good part of the picture";
    EXPECT_LE(largest, 1e-6f);
    EXPECT_EQ(custom.strips.counts.size(), 10u);
    // Drawn again without a change, the buffer is not rebuilt; a new line rebuilds it.
    const unsigned long built = custom.stripsBuiltAt;
    render([&] { custom.renderCustomLines(); });
    EXPECT_EQ(custom.stripsBuiltAt, built);
    custom.addStreamline(Point3{60.0f, 60.0f, 0.0f});
    render([&] { custom.renderCustomLines(); });
    EXPECT_EQ(custom.strips.counts.size(), 11u);
}

}  // namespace
}  // namespace Orv
