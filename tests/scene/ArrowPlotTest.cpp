// The arrow plot: its sample grid, its one-time set-up, and what the arrow effect draws,
// read back from an offscreen target: each glyph's head (the heavier end of the arrow) lies on
// the side its velocity points to, the same way the streamline through that point runs; an
// arrow at "Size" 100 is one grid spacing long and no two overlap at the densest grid; and the
// quads give the picture the point sprites gave for a glyph of the same size.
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

#include <algorithm>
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

    // A square domain (512 × 512 raster) with arrows at density 0.1: 5 × 5 arrows 40 pixels
    // apart in a 200-pixel target, at size 0 a third of that long.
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
    std::vector<float> render() { return render([this] { plot->renderArrows(data->velocity->texture); }); }
    template <typename Draw>
    std::vector<float> render(const Draw& draw)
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
        draw();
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
    ASSERT_NE(plot->arrowQuads, nullptr);
    EXPECT_EQ(plot->arrowCount(), 2500u);
    EXPECT_EQ(plot->arrowQuads->vertices.size(), 4u * 2500u);
    EXPECT_EQ(plot->arrowQuads->indices.size(), 6u * 2500u);
    EXPECT_EQ(plot->arrowQuads->mode, static_cast<GLenum>(GL_TRIANGLES));
    // Each arrow's four corners sit on its sample position, numbered in z.
    const std::vector<VertexPA> positions = arrowSamplePositions(1.0f, 1.0f);
    for (std::size_t k : {std::size_t{0}, std::size_t{1234}, std::size_t{2499}}) {
        for (std::size_t corner = 0; corner < 4; ++corner) {
            const VertexPA& v = plot->arrowQuads->vertices[4 * k + corner];
            EXPECT_EQ(v.x, positions[k].x);
            EXPECT_EQ(v.y, positions[k].y);
            EXPECT_EQ(v.z, static_cast<float>(corner));
        }
    }

    Texture2D* texture = plot->arrowTexture;
    Effect* effect = plot->effect;
    VertexBufferPA* quads = plot->arrowQuads;
    plot->initialize();
    EXPECT_EQ(plot->arrowTexture, texture);
    EXPECT_EQ(plot->effect, effect);
    EXPECT_EQ(plot->arrowQuads, quads);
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
    // Size 0: a third of the 40-pixel spacing, the glyph ends within 7 pixels of the centre.
    std::vector<float> pixels = render();
    EXPECT_EQ(OffscreenTarget::pixel(pixels, size, size / 2 + 9, y)[1], 0.0f);
    EXPECT_GT(OffscreenTarget::pixel(pixels, size, size / 2 + 4, y)[1], 0.1f);
    // Size 100: the 40-pixel spacing; the middle of the shaft is fully covered by the glyph
    // and shows colour × opacity over black.
    plot->arrowSize = 100.0f;
    pixels = render();
    const auto p = OffscreenTarget::pixel(pixels, size, size / 2 - 2, y);
    EXPECT_NEAR(p[0], 0.5f, 0.02f);
    EXPECT_NEAR(p[1], 0.25f, 0.02f);
    EXPECT_NEAR(p[2], 0.0f, 0.02f);
    EXPECT_GT(OffscreenTarget::pixel(pixels, size, size / 2 + 14, y)[1], 0.1f);
    // The head, 30/64 of the glyph's 48.8-pixel square wide, reaches 11 pixels above the axis
    // at its base.
    EXPECT_GT(OffscreenTarget::pixel(pixels, size, size / 2 + 7, y + 5)[1], 0.1f);
    EXPECT_EQ(OffscreenTarget::pixel(pixels, size, size / 2 + 7, y + 13)[1], 0.0f);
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
    EXPECT_EQ(plot->arrowQuads, nullptr);
    EXPECT_EQ(plot->arrowCount(), 0u);
    EXPECT_EQ(plot->gridSpacing(), 0.0f);
    const std::vector<float> pixels = render();
    for (float value : pixels)
        ASSERT_EQ(value, 0.0f);
}

TEST_F(ArrowPlotTest, AtSizeHundredAnArrowIsOneGridSpacingLong)
{
    makeField(Testing::uniformFlow(1.0f, 0.0f));
    plot->arrowSize = 100.0f;
    for (const float density : {0.1f, 0.2f}) {
        SCOPED_TRACE(density);
        plot->setDensity(density);
        const float spacing = static_cast<float>(size) / (density * 50.0f);
        EXPECT_FLOAT_EQ(plot->gridSpacing() * size, spacing);
        EXPECT_FLOAT_EQ(plot->glyphLength(1.0f, static_cast<float>(size)), spacing);
        // The glyph's texels run from 0.75 behind the centre to 0.81 ahead of it, in half
        // sides of its square, of which 0.82 is half the length: 0.95 of the spacing is covered.
        const std::vector<float> pixels = render();
        // The arrows of the two cells at and left of the middle (5 or 10 columns).
        const int columns = static_cast<int>(density * 50.0f);
        for (const float u : {(static_cast<float>(columns / 2) - 0.5f) / static_cast<float>(columns),
                              (static_cast<float>(columns / 2) + 0.5f) / static_cast<float>(columns)}) {
            const int centre = static_cast<int>(u * size);
            int covered = 0;
            for (int x = centre - static_cast<int>(spacing / 2); x < centre + spacing / 2; ++x)
                covered += OffscreenTarget::pixel(pixels, size, x, centre)[1] > 0.1f ? 1 : 0;
            EXPECT_NEAR(covered, 0.95f * spacing, 1.5f) << "arrow at " << u;
        }
    }
}

// At density 1 (50 rows, 12-pixel cells in a 600-pixel target) arrows of full length point
// every way: drawn a quarter of the grid at a time (cells of one parity of row and column;
// the velocity is zero in the others, which draws no arrow), every glyph pixel (a quarter
// covered or more) lies in a cell of the quarter drawn, each of those cells holds its glyph,
// and no pixel is a glyph pixel of two quarters.
class ArrowOverlapTest : public ArrowPlotTest, public ::testing::WithParamInterface<int> {
protected:
    // A glyph pixel: at least this much of the glyph's colour over black. Below it lies the
    // blur the mipmapped glyph texture gives its edges at 12 pixels.
    static constexpr float glyphCoverage = 0.25f;
};

TEST_P(ArrowOverlapTest, ArrowsAtTheDensestGridStayInTheirCells)
{
    const int degrees = GetParam();
    constexpr int side = 600;
    constexpr int cells = 50;
    constexpr int cellPixels = side / cells;
    target = std::make_unique<OffscreenTarget>(side, side);
    const float angle = static_cast<float>(degrees) * 3.14159265f / 180.0f;
    // File y runs up, raster y down: the vector as sampling sees it has −y.
    const float vx = std::cos(angle);
    const float vy = -std::sin(angle);
    const float cellTexels = 512.0f / cells;
    std::vector<int> quarterOfPixel(static_cast<std::size_t>(side * side), -1);
    int overlaps = 0;
    float largestSpill = 0.0f;
    for (int quarter = 0; quarter < 4; ++quarter) {
        makeField([=](float x, float y) {
            // Raster rows count down from the top; the parity pattern is the same either way.
            const int column = static_cast<int>(x / cellTexels);
            const int row = static_cast<int>(y / cellTexels);
            const bool drawn = (column % 2) * 2 + row % 2 == quarter;
            return drawn ? Point3{vx, vy, 0.0f} : Point3{0.0f, 0.0f, 0.0f};
        });
        plot->setDensity(1.0f);
        plot->arrowSize = 100.0f;
        plot->magnitudeFactor = 0.0f;
        ASSERT_FLOAT_EQ(plot->glyphLength(1.0f, side), static_cast<float>(cellPixels));
        const std::vector<float> pixels = render([&] {
            glViewport(0, 0, side, side);
            plot->renderArrows(data->velocity->texture);
        });
        std::vector<int> perCell(static_cast<std::size_t>(cells * cells), 0);
        int outside = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const float green = OffscreenTarget::pixel(pixels, side, x, y)[1];
                const int column = x / cellPixels;
                const int rowFromTop = cells - 1 - y / cellPixels;
                const bool ownCell = (column % 2) * 2 + rowFromTop % 2 == quarter;
                if (!ownCell)
                    largestSpill = std::max(largestSpill, green);
                if (!(green > glyphCoverage))
                    continue;
                if (!ownCell)
                    ++outside;
                ++perCell[static_cast<std::size_t>(rowFromTop * cells + column)];
                int& owner = quarterOfPixel[static_cast<std::size_t>(y * side + x)];
                if (owner >= 0)
                    ++overlaps;
                owner = quarter;
            }
        }
        EXPECT_EQ(outside, 0) << "glyph pixels outside the cells of quarter " << quarter;
        for (int row = 0; row < cells; ++row) {
            for (int column = 0; column < cells; ++column) {
                if ((column % 2) * 2 + row % 2 == quarter) {
                    ASSERT_GT(perCell[static_cast<std::size_t>(row * cells + column)], 15)
                        << "no arrow in cell " << row << ", " << column;
                }
            }
        }
    }
    EXPECT_EQ(overlaps, 0);
    // What the texture filter smears past a tip into the next cell stays faint.
    std::cout << degrees << " degrees: largest coverage outside the cells drawn " << largestSpill
              << "\n";
    EXPECT_LT(largestSpill, glyphCoverage);
}

INSTANTIATE_TEST_SUITE_P(Directions, ArrowOverlapTest, ::testing::Values(0, 30, 45, 90, 135, 200),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Degrees" + std::to_string(info.param);
                         });

// The quads against the point sprites the plot drew before, with the sprites sized so their
// glyph has the length the quads give it (the old effect kept as tests/scene/data/
// ArrowSprites.cgfx): the same pixels within the filtering of the rasterisers. Measured over
// the whole picture: the glyph pixels (green over 0.1) of the two agree to an
// intersection-over-union of at least 0.97 and no pixel differs by more than 0.2 in any
// colour component.
struct LookCase {
    const char* name;
    Testing::VelocityFunction velocity;
    float size;
    float magnitudeFactor;
};

void PrintTo(const LookCase& c, std::ostream* out)
{
    *out << c.name;
}

class ArrowLookTest : public ArrowPlotTest, public ::testing::WithParamInterface<LookCase> {
protected:
    // The arrows as the sprite effect draws them, sprites `sprite` pixels wide.
    void drawSprites(Effect& sprites, float sprite)
    {
        const std::vector<VertexPA> positions = arrowSamplePositions(plot->aspectRatio, plot->density);
        glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_TRUE);
        glPointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, GL_LOWER_LEFT);
        glEnable(GL_POINT_SPRITE);
        glPointSize(sprite);
        sprites.technique = cgGetNamedTechnique(sprites.cgEffect, "ArrowPlot");
        cgGLSetupSampler(sprites.parameters["SamplerVel"], data->velocity->texture.id);
        cgGLSetupSampler(sprites.parameters["SamplerArrow"], plot->arrowTexture->id);
        cgGLSetStateMatrixParameter(sprites.parameters["ModelViewProj"],
                                    CG_GL_MODELVIEW_PROJECTION_MATRIX, CG_GL_MATRIX_IDENTITY);
        cgGLSetParameter1f(sprites.parameters["ArrowOpacity"], plot->opacity);
        cgGLSetParameter3f(sprites.parameters["ArrowColor"], plot->color[0], plot->color[1],
                           plot->color[2]);
        cgGLSetParameter3f(sprites.parameters["ArrowLengthRange"], plot->velocityMin,
                           plot->velocityMax, plot->magnitudeFactor);
        sprites.pass = cgGetFirstPass(sprites.technique);
        cgSetPassState(sprites.pass);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, sizeof(VertexPA), positions.data());
        glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(positions.size()));
        glDisableClientState(GL_VERTEX_ARRAY);
        cgResetPassState(sprites.pass);
        glDisable(GL_POINT_SPRITE);
    }
};

TEST_P(ArrowLookTest, QuadsGiveTheSpritesPicture)
{
    const LookCase& c = GetParam();
    makeField(c.velocity);
    plot->setDensity(0.2f);
    plot->arrowSize = c.size;
    plot->magnitudeFactor = c.magnitudeFactor;
    plot->color = {1.0f, 1.0f, 1.0f};
    plot->opacity = 0.8f;
    Effect sprites(std::string(ORVANEL_SOURCE_DIR) + "/tests/scene/data/ArrowSprites.cgfx",
                   EffectManager::getContext());
    ASSERT_NE(cgValidateTechnique(cgGetNamedTechnique(sprites.cgEffect, "ArrowPlot")), CG_FALSE);
    const std::vector<float> quads = render();
    const std::vector<float> reference =
        render([&] { drawSprites(sprites, plot->glyphFrame(static_cast<float>(size))); });

    int both = 0;
    int either = 0;
    float largest = 0.0f;
    for (std::size_t k = 0; k < quads.size(); k += 4) {
        const bool inQuads = quads[k + 1] > 0.1f;
        const bool inSprites = reference[k + 1] > 0.1f;
        both += inQuads && inSprites ? 1 : 0;
        either += inQuads || inSprites ? 1 : 0;
        for (std::size_t i = 0; i < 3; ++i)
            largest = std::max(largest, std::fabs(quads[k + i] - reference[k + i]));
    }
    ASSERT_GT(either, 500) << "arrows drawn";
    const float overlap = static_cast<float>(both) / static_cast<float>(either);
    std::cout << c.name << ": glyph pixels " << either << ", IoU " << overlap
              << ", largest difference " << largest << "\n";
    EXPECT_GE(overlap, 0.97f);
    EXPECT_LE(largest, 0.2f);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ArrowLookTest,
    ::testing::Values(LookCase{"UniformAlongX", Testing::uniformFlow(1.0f, 0.0f), 100.0f, 0.0f},
                      LookCase{"UniformAt30Degrees", Testing::uniformFlow(0.866f, -0.5f), 100.0f, 0.0f},
                      LookCase{"UniformSmall", Testing::uniformFlow(0.6f, 0.8f), 0.0f, 0.0f},
                      LookCase{"VortexByMagnitude", Testing::vortex(256.0f, 256.0f), 100.0f, 1.0f}),
    [](const ::testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Orv
