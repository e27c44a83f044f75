/*
 * Tests VelocityField on grids of 2 × 2 points resampled to a raster whose longer side is 512
 * texels. They cover four behaviours: y is stored negated, the magnitude range leaves out vectors
 * that are not finite, the texture holds half floats, and sampling is bilinear and clamped to the
 * raster. A fifth is that directions are unit length, or zero below a threshold or where the
 * velocity is not finite. Each test fills one value per texel, builds the field, whose constructor
 * computes the range, and then either samples it or uploads it with createTexture. Most tests end
 * by disabling GL_TEXTURE_2D.
 */
#include "FlowTestData.h"
#include "HeadlessGLTest.h"
#include "OutputCapture.h"

#include "flow/VelocityField.h"

#include <cmath>
#include <limits>
#include <memory>

namespace Orv::Testing {
namespace {

// makeGrid places points at 0 and at the extent on each axis, which gives a 512 × 512 raster for
// the default square and 512 × 256 for 4 by 2. The capture keeps the grid's messages off standard
// output.
class VelocityFieldTest : public HeadlessGLTest {
protected:
    // A square domain: a 512 × 512 raster; or 4 by 2: 512 × 256.
    std::unique_ptr<FlowGrid> makeGrid(float extentX = 1.0f, float extentY = 1.0f)
    {
        StreamCapture out(std::cout);
        return std::make_unique<FlowGrid>(gridPoints({0.0f, extentX}, {0.0f, extentY}, false), 2, 2, 512);
    }
    // Holds one value per raster texel, sized as width × height, in the layout VelocityField
    // takes.
    static std::vector<float> filled(const FlowGrid& grid, float value)
    {
        return std::vector<float>(static_cast<size_t>(grid.rasterWidth) * grid.rasterHeight, value);
    }
};

TEST_F(VelocityFieldTest, StoresYNegatedWithMagnitudeRangeAndTexture)
{
    const auto grid = makeGrid(4.0f, 2.0f);
    std::vector<float> x = filled(*grid, 1.0f);
    std::vector<float> y = filled(*grid, 2.0f);
    const std::vector<float> z = filled(*grid, 0.0f);
    // Every texel has length √(1 + 4) = √5 except texel 5, which is (3, 4) with length 5. So the
    // range is √5 to 5.
    x[5] = 3.0f;
    y[5] = 4.0f;
    VelocityField field(*grid, x, y, z);
    ASSERT_EQ(field.vectors.size(), 512u * 256u);
    EXPECT_EQ(field.vectors[0].x, 1.0f);
    // An input y of 2 is stored as −2.
    EXPECT_EQ(field.vectors[0].y, -2.0f);
    EXPECT_EQ(field.vectors[0].z, 0.0f);
    EXPECT_EQ(field.minMagnitude, std::sqrt(5.0f));
    EXPECT_EQ(field.maxMagnitude, 5.0f);

    // No GL texture exists until createTexture is called, so id is 0.
    EXPECT_EQ(field.texture.id, 0u);
    field.createTexture();
    EXPECT_EQ(field.texture.width, 512);
    EXPECT_EQ(field.texture.height, 256);
    EXPECT_FALSE(field.texture.bound);
    std::vector<float> texels(512u * 256u * 3);
    glBindTexture(GL_TEXTURE_2D, field.texture.id);
    // The texture is read back as RGB although its internal format is RGBA16F. The values 1, −2, 3
    // and −4 are exact in half precision, so exact comparison holds.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_FLOAT, texels.data());
    GLint internalFormat = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internalFormat);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    EXPECT_EQ(internalFormat, GL_RGBA16F_ARB);
    EXPECT_EQ(texels[0], 1.0f);
    EXPECT_EQ(texels[1], -2.0f);
    EXPECT_EQ(texels[5 * 3 + 0], 3.0f);
    EXPECT_EQ(texels[5 * 3 + 1], -4.0f);
}

TEST_F(VelocityFieldTest, ZeroFieldHasZeroRangeAndNonFiniteVectorsStayOutOfTheRange)
{
    const auto grid = makeGrid();
    const std::vector<float> zero = filled(*grid, 0.0f);
    {
        const VelocityField field(*grid, zero, zero, zero);
        EXPECT_EQ(field.minMagnitude, 0.0f);
        EXPECT_EQ(field.maxMagnitude, 0.0f);
    }
    std::vector<float> x = filled(*grid, 1.0f);
    // The NaN and infinite vectors are left out of the range. The rest have length 1, and texel 2
    // has length 2, so the range is 1 to 2.
    x[0] = std::numeric_limits<float>::quiet_NaN();
    x[1] = std::numeric_limits<float>::infinity();
    x[2] = 2.0f;
    const VelocityField field(*grid, x, zero, zero);
    EXPECT_EQ(field.minMagnitude, 1.0f);
    EXPECT_EQ(field.maxMagnitude, 2.0f);
    glDisable(GL_TEXTURE_2D);
}

TEST_F(VelocityFieldTest, SampleVelocityInterpolatesAndReadsNothingBeyondTheLastTexel)
{
    const auto grid = makeGrid(4.0f, 2.0f);
    const int w = grid->rasterWidth;
    const int h = grid->rasterHeight;
    std::vector<float> x(static_cast<size_t>(w) * h);
    std::vector<float> y(x.size());
    const std::vector<float> z(x.size(), 0.0f);
    // With x set to the column and input y to minus the row, the stored vector at texel (u, v) is
    // (u, v, 0). Bilinear sampling then returns the sampled position itself.
    for (size_t k = 0; k < x.size(); ++k) {
        x[k] = static_cast<float>(k % w);  // vx = column
        y[k] = -static_cast<float>(k / w);  // stored vy = row
    }
    x[0] = 0.0f;
    // Texel 1 is set to 2, so midway between texels 0 and 1 interpolation gives 1. Nearest-texel
    // lookup would give 0 or 2.
    x[1] = 2.0f;  // the first two texels (0, 0, 0) and (2, 0, 0)
    const VelocityField field(*grid, x, y, z);

    auto expectSample = [&](float px, float py, Point3 expected) {
        // The point's z of 123 does not show in the result, whose z stays 0.
        const Point3 v = field.sampleVelocity({px, py, 123.0f});
        EXPECT_EQ(v.x, expected.x) << px << ", " << py;
        EXPECT_EQ(v.y, expected.y) << px << ", " << py;
        EXPECT_EQ(v.z, expected.z) << px << ", " << py;
    };
    expectSample(0.5f, 0.0f, {1.0f, 0.0f, 0.0f});
    expectSample(7.0f, 3.0f, field.vectors[3 * w + 7]);
    const float lastX = static_cast<float>(w - 1);
    const float lastY = static_cast<float>(h - 1);
    // This samples exactly on the last texel, then along the last column and last row with
    // fractional offsets. Only texels inside the raster may be read there.
    expectSample(lastX, lastY, field.vectors.back());
    expectSample(lastX, 10.25f, {lastX, 10.25f, 0.0f});
    expectSample(20.75f, lastY, {20.75f, lastY, 0.0f});
    expectSample(20.5f, 10.5f, {20.5f, 10.5f, 0.0f});
    // Outside the box the nearest edge position is sampled.
    expectSample(-3.0f, lastY + 4.0f, field.vectors[static_cast<size_t>(h - 1) * w]);
    // A NaN x is sampled as column 0, so row 1 gives the texel at index w.
    expectSample(std::numeric_limits<float>::quiet_NaN(), 1.0f, field.vectors[w]);
    glDisable(GL_TEXTURE_2D);
}

TEST_F(VelocityFieldTest, SampleDirectionIsUnitOrZeroBelowTheThreshold)
{
    const auto grid = makeGrid();
    // The input y of −4 is stored as 4, so (3, 4) has length 5 and its direction is (0.6, 0.8).
    // Texel 1 has length 0.005, which is below the threshold, so its direction is zero.
    std::vector<float> x = filled(*grid, 3.0f);
    std::vector<float> y = filled(*grid, -4.0f);
    const std::vector<float> z = filled(*grid, 0.0f);
    x[1] = 0.003f;
    y[1] = -0.004f;
    const VelocityField field(*grid, x, y, z);
    const Point3 unit = field.sampleDirection({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(unit.x, 0.6f);
    EXPECT_EQ(unit.y, 0.8f);
    EXPECT_EQ(unit.z, 0.0f);
    const Point3 none = field.sampleDirection({1.0f, 0.0f, 0.0f});
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.y, 0.0f);
    EXPECT_EQ(none.z, 0.0f);
    glDisable(GL_TEXTURE_2D);
}

TEST_F(VelocityFieldTest, NonFiniteVelocityIsNoFlow)
{
    // Infinity divided by its infinite length gave NaN directions, and NaN streamline points.
    const auto grid = makeGrid();
    std::vector<float> x = filled(*grid, 3.0f);
    std::vector<float> y = filled(*grid, -4.0f);
    const std::vector<float> z = filled(*grid, 0.0f);
    const float inf = std::numeric_limits<float>::infinity();
    // Texels 1 and 2 are infinite and texel 3 is NaN. Every sample from x = 0.5 to 3 uses at least
    // one of them and gets no direction. Texel 4 is untouched and still gives 0.6, and the range
    // ignores all three.
    x[1] = inf;
    y[2] = -inf;
    x[3] = std::numeric_limits<float>::quiet_NaN();
    const VelocityField field(*grid, x, y, z);
    for (const float px : {1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 0.5f}) {
        const Point3 d = field.sampleDirection({px, 0.0f, 0.0f});
        EXPECT_EQ(d.x, 0.0f) << px;
        EXPECT_EQ(d.y, 0.0f) << px;
        EXPECT_EQ(d.z, 0.0f) << px;
    }
    EXPECT_EQ(field.sampleDirection({4.0f, 0.0f, 0.0f}).x, 0.6f);
    EXPECT_EQ(field.maxMagnitude, 5.0f);
    glDisable(GL_TEXTURE_2D);
}

}  // namespace
}  // namespace Orv::Testing
