// The arrow plot: its sample grid, its one-time set-up, and what the arrow effect draws,
// read back from an offscreen target: each glyph's head (the heavier end of the arrow) lies on
// the side its velocity points to, the same way the streamline through that point runs.
#include "../features/AnalyticField.h"
#include "HeadlessGLTest.h"
#include "OutputCapture.h"

#include "base/Folders.h"
#include "features/StreamlineIntegration.h"
#include "features/StreamlineSet.h"
#include "render/EffectManager.h"
#include "scene/ArrowPlot.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Orv {
namespace {

using Testing::makeAnalyticDataset;
using Testing::OffscreenTarget;

struct GridCase {
    const char* name;
    float aspectRatio;
    float density;
    int columns;
    int rows;
};

// Failure messages name the case instead of dumping its bytes.
void PrintTo(const GridCase& c, std::ostream* out)
{
    *out << c.name;
}

class ArrowSampleGridTest : public ::testing::TestWithParam<GridCase> {};

TEST_P(ArrowSampleGridTest, CentresOfTheTilingRowByRow)
{
    const GridCase& c = GetParam();
    const std::vector<VertexPA> positions = arrowSamplePositions(c.aspectRatio, c.density);
    ASSERT_EQ(positions.size(), static_cast<std::size_t>(c.columns) * c.rows);
    if (positions.empty())
        return;
    const float stepX = static_cast<float>(1.0 / c.columns);
    const float stepY = static_cast<float>(1.0 / c.rows);
    for (int i = 0; i < c.rows; ++i) {
        for (int j = 0; j < c.columns; ++j) {
            const VertexPA& p = positions[static_cast<std::size_t>(i * c.columns + j)];
            EXPECT_EQ(p.x, static_cast<float>(j) * stepX + stepX * 0.5f) << i << ", " << j;
            EXPECT_EQ(p.y, static_cast<float>(i) * stepY + stepY * 0.5f) << i << ", " << j;
            EXPECT_EQ(p.z, 0.0f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Densities, ArrowSampleGridTest,
                         ::testing::Values(GridCase{"FullDensityRatioTwo", 2.0f, 1.0f, 100, 50},
                                           GridCase{"TenthDensitySquare", 1.0f, 0.1f, 5, 5},
                                           GridCase{"ZeroDensity", 1.0f, 0.0f, 0, 0},
                                           GridCase{"TooThinForOneRow", 4.0f, 0.01f, 0, 0},
                                           GridCase{"NarrowDomainNoColumn", 0.01f, 1.0f, 0, 0},
                                           GridCase{"NegativeDensity", 1.0f, -1.0f, 0, 0},
                                           GridCase{"NaNDensity", 1.0f, std::nanf(""), 0, 0}),
                         [](const ::testing::TestParamInfo<GridCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ArrowSampleGridValuesTest, NamedPointsOfTheTwoDefaultGrids)
{
    const std::vector<VertexPA> wide = arrowSamplePositions(2.0f, 1.0f);
    EXPECT_EQ(wide[0].x, 0.005f);
    EXPECT_EQ(wide[0].y, 0.01f);
    const std::vector<VertexPA> sparse = arrowSamplePositions(1.0f, 0.1f);
    const float expected[] = {0.1f, 0.3f, 0.5f, 0.7f, 0.9f};
    for (int j = 0; j < 5; ++j) {
        EXPECT_NEAR(sparse[static_cast<std::size_t>(j)].x, expected[j], 1e-6f);
        EXPECT_NEAR(sparse[static_cast<std::size_t>(j * 5)].y, expected[j], 1e-6f);
    }
}

class ArrowPlotTest : public Testing::HeadlessGLTest {
protected:
    void SetUp() override
    {
        HeadlessGLTest::SetUp();
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
            wxImage::AddHandler(new wxPNGHandler);
        plot = std::make_unique<ArrowPlot>(arrowTextureFile);
        plot->initialize();
        target = std::make_unique<OffscreenTarget>(size, size);
    }
    void TearDown() override
    {
        plot.reset();
        target.reset();
        data.reset();
        HeadlessGLTest::TearDown();
    }

    // A square domain (512 × 512 raster) with arrows at density 0.1: 5 × 5 sprites of 20
    // pixels, 40 pixels apart in a 200-pixel target, so no two overlap.
    void makeField(const Testing::VelocityFunction& velocity)
    {
        data = makeAnalyticDataset(1.0f, 1.0f, velocity);
        data->createTextures();
        plot->aspectRatio = 1.0f;
        plot->velocityMin = data->velocity->minMagnitude;
        plot->velocityMax = data->velocity->maxMagnitude;
        plot->setDensity(0.1f);
        plot->arrowSize = 0.0f;
        plot->color = {1.0f, 1.0f, 1.0f};
    }

    // Draws the arrows over black with the canvas's transform; pixels row 0 at the bottom.
    std::vector<float> render()
    {
        target->bind();
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1.0, 1.0, -1.0, 1.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(-1.0f, -1.0f, 0.0f);
        glScalef(2.0f, 2.0f, 1.0f);
        plot->renderArrows(data->velocity->texture);
        std::vector<float> pixels = target->readPixels();
        target->unbind();
        EXPECT_EQ(EffectManager::checkError("arrow test", EffectManager::getContext()), false);
        return pixels;
    }

    // Offset of the brightness centroid of the sprite at unit-square position (u, v) from its
    // centre, in pixels (x right, y up); `weight` gets the summed brightness.
    std::pair<float, float> glyphCentroid(const std::vector<float>& pixels, float u, float v,
                                          float& weight) const
    {
        const float cx = u * size;
        const float cy = v * size;
        float sx = 0.0f;
        float sy = 0.0f;
        weight = 0.0f;
        for (int y = static_cast<int>(cy) - 15; y <= static_cast<int>(cy) + 15; ++y) {
            for (int x = static_cast<int>(cx) - 15; x <= static_cast<int>(cx) + 15; ++x) {
                const float g = OffscreenTarget::pixel(pixels, size, x, y)[1];
                sx += g * (static_cast<float>(x) + 0.5f - cx);
                sy += g * (static_cast<float>(y) + 0.5f - cy);
                weight += g;
            }
        }
        return {sx / weight, sy / weight};
    }

    // The direction the streamline through unit-square point (u, v) takes there, in the
    // picture (y up): one step of the tracer, mapped like the drawn lines.
    std::pair<float, float> streamlineDirection(float u, float v) const
    {
        StreamlineSet set(data.get());
        TracedLine line;
        line.set = &set;
        line.velocity = data->velocity;
        line.maxX = data->grid->rasterWidth - 1;
        line.maxY = data->grid->rasterHeight - 1;
        const Point3 p{u * static_cast<float>(data->grid->rasterWidth),
                       (1.0f - v) * static_cast<float>(data->grid->rasterHeight), 0.0f};
        const Point3 q = stepPoint(line, p, 1.0f);
        return {q.x - p.x, -(q.y - p.y)};
    }

    void expectArrowsAlongStreamlines()
    {
        const std::vector<float> pixels = render();
        for (float u : {0.1f, 0.3f, 0.7f, 0.9f}) {
            for (float v : {0.1f, 0.3f, 0.7f, 0.9f}) {
                float weight = 0.0f;
                const auto [ox, oy] = glyphCentroid(pixels, u, v, weight);
                ASSERT_GT(weight, 20.0f) << "no arrow at " << u << ", " << v;
                const auto [dx, dy] = streamlineDirection(u, v);
                const float cosine =
                    (ox * dx + oy * dy) / std::sqrt((ox * ox + oy * oy) * (dx * dx + dy * dy));
                EXPECT_GT(cosine, 0.97f)
                    << "arrow at " << u << ", " << v << " points along (" << ox << ", " << oy
                    << "), the line along (" << dx << ", " << dy << ")";
            }
        }
    }

    static constexpr int size = 200;
    std::unique_ptr<FlowData> data;
    std::unique_ptr<ArrowPlot> plot;
    std::unique_ptr<OffscreenTarget> target;
    Testing::LogCapture log;
};

TEST_F(ArrowPlotTest, InitializeLoadsTextureGridAndEffectOnce)
{
    EXPECT_TRUE(plot->initialized);
    ASSERT_NE(plot->arrowTexture, nullptr);
    EXPECT_EQ(plot->arrowTexture->width, 64);
    ASSERT_NE(plot->effect, nullptr);
    EXPECT_NE(plot->effect->technique, nullptr);
    ASSERT_NE(plot->arrowPoints, nullptr);
    EXPECT_EQ(plot->arrowPoints->indices.size(), 2500u);
    EXPECT_EQ(plot->arrowPoints->mode, static_cast<GLenum>(GL_POINTS));

    Texture2D* texture = plot->arrowTexture;
    Effect* effect = plot->effect;
    VertexBufferPA* points = plot->arrowPoints;
    plot->initialize();
    EXPECT_EQ(plot->arrowTexture, texture);
    EXPECT_EQ(plot->effect, effect);
    EXPECT_EQ(plot->arrowPoints, points);
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

// Without its glyph an arrow would be a solid square: the plot says the texture is missing
// and draws nothing, where it otherwise draws arrows.
TEST_F(ArrowPlotTest, AMissingTextureIsReportedAndDrawsNoArrows)
{
    EXPECT_TRUE(plot->textureLoaded);
    makeField(Testing::uniformFlow(1.0f, 0.0f));
    float drawn = 0.0f;
    for (float value : render())
        drawn += value;
    EXPECT_GT(drawn, 100.0f);

    plot = std::make_unique<ArrowPlot>("no/such/arrow.png");
    plot->initialize();
    EXPECT_FALSE(plot->textureLoaded);
    makeField(Testing::uniformFlow(1.0f, 0.0f));
    for (float value : render())
        ASSERT_EQ(value, 0.0f);
}

TEST_F(ArrowPlotTest, UniformFlowArrowsPointAlongTheFlow)
{
    makeField(Testing::uniformFlow(1.0f, 0.0f));
    expectArrowsAlongStreamlines();
}

TEST_F(ArrowPlotTest, UpwardFlowInTheFileShowsUpwardArrows)
{
    // File y up is raster y down: the field gives the vector as sampling sees it.
    makeField(Testing::uniformFlow(0.0f, -1.0f));
    const std::vector<float> pixels = render();
    float weight = 0.0f;
    const auto [ox, oy] = glyphCentroid(pixels, 0.5f, 0.5f, weight);
    EXPECT_GT(oy, 0.8f);
    EXPECT_LT(std::fabs(ox), 0.2f * oy);
}

TEST_F(ArrowPlotTest, VortexArrowsFollowTheCirclingLines)
{
    makeField(Testing::vortex(256.0f, 256.0f));
    expectArrowsAlongStreamlines();
}

TEST_F(ArrowPlotTest, ZeroVelocityDrawsNothing)
{
    makeField(Testing::uniformFlow(0.0f, 0.0f));
    const std::vector<float> pixels = render();
    for (float value : pixels)
        ASSERT_EQ(value, 0.0f);
}

TEST_F(ArrowPlotTest, ColourOpacityAndSize)
{
    makeField(Testing::uniformFlow(1.0f, 0.0f));
    plot->color = {1.0f, 0.5f, 0.0f};
    plot->opacity = 0.5f;
    const int y = size / 2;
    // Size 0: a 20-pixel sprite, the glyph ends within 10 pixels of the centre.
    std::vector<float> pixels = render();
    EXPECT_EQ(OffscreenTarget::pixel(pixels, size, size / 2 + 11, y)[1], 0.0f);
    EXPECT_GT(OffscreenTarget::pixel(pixels, size, size / 2 + 5, y)[1], 0.1f);
    // Size 100: 60 pixels; the middle of the shaft is fully covered by the glyph and shows
    // colour × opacity over black.
    plot->arrowSize = 100.0f;
    pixels = render();
    const auto p = OffscreenTarget::pixel(pixels, size, size / 2 - 2, y);
    EXPECT_NEAR(p[0], 0.5f, 0.02f);
    EXPECT_NEAR(p[1], 0.25f, 0.02f);
    EXPECT_NEAR(p[2], 0.0f, 0.02f);
    EXPECT_GT(OffscreenTarget::pixel(pixels, size, size / 2 + 20, y)[1], 0.1f);
    // The head, 30/64 of the sprite wide, reaches 14 pixels above the axis at its base.
    EXPECT_GT(OffscreenTarget::pixel(pixels, size, size / 2 + 10, y + 6)[1], 0.1f);
    EXPECT_EQ(OffscreenTarget::pixel(pixels, size, size / 2 + 10, y + 16)[1], 0.0f);
}

TEST_F(ArrowPlotTest, MagnitudeFactorShortensSlowArrows)
{
    // Speed grows from 0.1 on the left to 1.1 on the right.
    makeField([](float x, float) { return Point3{0.1f + x / 511.0f, 0.0f, 0.0f}; });
    auto extent = [&](float u) {
        const std::vector<float> pixels = render();
        int covered = 0;
        for (int x = static_cast<int>(u * size) - 15; x <= static_cast<int>(u * size) + 15; ++x)
            covered += OffscreenTarget::pixel(pixels, size, x, size / 2)[1] > 0.1f ? 1 : 0;
        return covered;
    };
    const int slowAtZero = extent(0.1f);
    const int fastAtZero = extent(0.9f);
    EXPECT_EQ(slowAtZero, fastAtZero);
    plot->magnitudeFactor = 1.0f;
    const int slowAtOne = extent(0.1f);
    const int fastAtOne = extent(0.9f);
    EXPECT_LT(slowAtOne * 2, fastAtOne);
    EXPECT_NEAR(fastAtOne, fastAtZero, 2);
}

TEST_F(ArrowPlotTest, NoSamplePositionsDrawNothing)
{
    makeField(Testing::uniformFlow(1.0f, 0.0f));
    plot->setDensity(0.0f);
    EXPECT_EQ(plot->arrowPoints, nullptr);
    const std::vector<float> pixels = render();
    for (float value : pixels)
        ASSERT_EQ(value, 0.0f);
}

}  // namespace
}  // namespace Orv
