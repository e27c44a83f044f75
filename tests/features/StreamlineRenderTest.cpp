// Drawing streamlines into an offscreen target with the canvas's world (x in [−a, a], y in
// [−1, 1]): lines land where the raster-to-world transform puts them, in the set's colour and
// opacity, and tapered ends are drawn thinner.
#include "AnalyticField.h"
#include "HeadlessGLTest.h"
#include "OutputCapture.h"

#include "features/StreamlineSet.h"
#include "features/StreamlineTapering.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace Orv {
namespace {

using Testing::makeAnalyticDataset;
using Testing::OffscreenTarget;

class StreamlineRenderTest : public Testing::HeadlessGLTest {
protected:
    void SetUp() override
    {
        HeadlessGLTest::SetUp();
        target = std::make_unique<OffscreenTarget>(512, 256);
    }
    void TearDown() override
    {
        target.reset();
        HeadlessGLTest::TearDown();
    }

    // A 512 × 256 raster drawn into 512 × 256 pixels: raster (x, y) is pixel position
    // (x, 256 − y), raster row 0 being the top edge.
    void makeField(const Testing::VelocityFunction& velocity)
    {
        data = makeAnalyticDataset(4.0f, 2.0f, velocity);
        set = std::make_unique<StreamlineSet>(data.get());
        set->color = {1.0f, 0.5f, 0.25f, 0.8f};
    }

    void place()
    {
        Testing::StreamCapture quiet(std::cout);
        set->rebuildSampleGrid();
        set->computeStreamlines();
    }

    // Renders the set over black as the canvas would and returns the pixels.
    std::vector<float> render()
    {
        target->bind();
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        const double a = data->grid->extentX / data->grid->extentY;
        glOrtho(-a, a, -1.0, 1.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        set->renderStreamlines();
        std::vector<float> pixels = target->readPixels();
        target->unbind();
        return pixels;
    }

    // The pixel that covers raster texel (x, y).
    std::array<float, 4> at(const std::vector<float>& pixels, int x, int y) const
    {
        return OffscreenTarget::pixel(pixels, target->width(), x, target->height() - 1 - y);
    }

    // Line coverage summed along a row (or a column) within [from, to]: about the number of
    // pixels the line's width covers there (the red of a fully covered pixel is 0.8).
    float widthAlongRow(const std::vector<float>& pixels, int y, int from, int to) const
    {
        float sum = 0.0f;
        for (int x = from; x <= to; ++x)
            sum += at(pixels, x, y)[0] / 0.8f;
        return sum;
    }
    float widthAlongColumn(const std::vector<float>& pixels, int x, int from, int to) const
    {
        float sum = 0.0f;
        for (int y = from; y <= to; ++y)
            sum += at(pixels, x, y)[0] / 0.8f;
        return sum;
    }

    void expectLineColour(const std::array<float, 4>& pixel) const
    {
        // Colour × opacity over black.
        EXPECT_NEAR(pixel[0], 0.8f, 0.03f);
        EXPECT_NEAR(pixel[1], 0.4f, 0.03f);
        EXPECT_NEAR(pixel[2], 0.2f, 0.03f);
    }

    std::unique_ptr<OffscreenTarget> target;  // needs the context of SetUp
    std::unique_ptr<FlowData> data;
    std::unique_ptr<StreamlineSet> set;
};

TEST_F(StreamlineRenderTest, LinesLandOnTheirRasterPositionsInTheSetsColour)
{
    // Horizontal flow: lines at y = 128 ± 12.5 k; 140.5 and 115.5 run through pixel centres.
    makeField(Testing::uniformFlow(1.0f, 0.0f));
    set->lineWidth = 3.0f;
    place();
    std::vector<float> pixels = render();
    for (int x : {20, 256, 490}) {
        expectLineColour(at(pixels, x, 140));
        expectLineColour(at(pixels, x, 115));
        EXPECT_EQ(at(pixels, x, 134)[0], 0.0f);  // between lines
        EXPECT_EQ(at(pixels, x, 109)[0], 0.0f);
    }

    // Vertical flow: lines at x = 256 ± 12.5 k.
    makeField(Testing::uniformFlow(0.0f, 1.0f));
    set->lineWidth = 3.0f;
    place();
    pixels = render();
    for (int y : {20, 128, 230}) {
        expectLineColour(at(pixels, 268, y));
        expectLineColour(at(pixels, 243, y));
        EXPECT_EQ(at(pixels, 262, y)[0], 0.0f);
    }
}

TEST_F(StreamlineRenderTest, LeavesTheModelviewMatrixAndDrawsNothingForAnEmptySet)
{
    makeField(Testing::uniformFlow(1.0f, 0.0f));
    set->rebuildSampleGrid();
    Streamline* first = new Streamline({256.0f, 128.0f, 0.0f}, *set);
    Streamline* empty = new Streamline({256.5f, 129.0f, 0.0f}, *set);
    ASSERT_TRUE(empty->points.empty());
    computeTapering(*empty);
    set->lines = {empty};
    delete first;
    set->tapering = true;

    target->bind();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.25f, -0.5f, 0.0f);
    std::array<float, 16> before{};
    glGetFloatv(GL_MODELVIEW_MATRIX, before.data());
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    set->renderStreamlines();
    std::array<float, 16> after{};
    glGetFloatv(GL_MODELVIEW_MATRIX, after.data());
    const std::vector<float> pixels = target->readPixels();
    target->unbind();
    EXPECT_EQ(before, after);
    for (float value : pixels)
        ASSERT_EQ(value, 0.0f);
}

TEST_F(StreamlineRenderTest, StripsFollowTheTaperProfile)
{
    makeField(Testing::uniformFlow(1.0f, 0.0f));
    set->lineWidth = 8.0f;
    place();
    // The line at y = 140.5 starts at x = 0 with two points there; index i is about x + 1.
    Streamline& line = *set->lines[1];
    ASSERT_EQ(line.points[10].y, 140.5f);
    line.taperIndices = {0, 150, 300};
    line.taperWidths = {0.25f, 1.0f, 1.0f};

    set->tapering = false;
    const std::vector<float> plain = render();
    set->tapering = true;
    const std::vector<float> tapered = render();
    EXPECT_NEAR(widthAlongColumn(plain, 75, 134, 147), 8.0f, 0.5f);
    EXPECT_NEAR(widthAlongColumn(tapered, 75, 134, 147), 2.0f, 0.5f);
    EXPECT_NEAR(widthAlongColumn(tapered, 400, 134, 147), 8.0f, 0.5f);
    expectLineColour(at(tapered, 75, 140));
}

TEST_F(StreamlineRenderTest, ComputedTaperThinsTheEndBesideAnotherLine)
{
    // As in the tapering test: a line turns up at x = 411 and runs 9 cells beside a vertical
    // line at x = 420; with dtest 5 its upper end is drawn at (9 − 5) / 7.5 of the width.
    makeField([](float x, float) {
        return x <= 410.0f ? Point3{1.0f, 0.0f, 0.0f} : Point3{0.0f, 1.0f, 0.0f};
    });
    set->dtest = 5.0f;
    set->lineWidth = 8.0f;
    set->rebuildSampleGrid();
    set->lines.push_back(new Streamline({420.0f, 128.0f, 0.0f}, *set));
    set->lines.push_back(new Streamline({300.0f, 50.0f, 0.0f}, *set));
    for (Streamline* line : set->lines)
        computeTapering(*line);

    set->tapering = false;
    const std::vector<float> plain = render();
    set->tapering = true;
    const std::vector<float> tapered = render();
    const float factor = (9.0f - 5.0f) / (12.5f - 5.0f);
    EXPECT_NEAR(widthAlongRow(plain, 245, 400, 415), 8.0f, 0.5f);
    EXPECT_NEAR(widthAlongRow(tapered, 245, 400, 415), 8.0f * factor, 0.5f);
    // Away from the end, where the profile is back at 1.0, the width is full.
    EXPECT_NEAR(widthAlongColumn(tapered, 200, 40, 60), 8.0f, 0.5f);
}

}  // namespace
}  // namespace Orv
