/*
 * A ChannelData is built from a FlowGrid and one value per grid point. The tests check that it
 * keeps the values, finds their finite range, holds the grid's resampled raster and a pointer to
 * the grid, and makes its GL texture only when createTexture is called. The texture's red channel
 * is then read back and compared with the raster.
 */
#include "FlowTestData.h"
#include "HeadlessGLTest.h"
#include "OutputCapture.h"

#include "flow/ChannelData.h"

#include <cmath>
#include <limits>

namespace Orv::Testing {
namespace {

using ChannelDataTest = HeadlessGLTest;

TEST_F(ChannelDataTest, RangeRasterTextureAndOwnTransferFunction)
{
    StreamCapture out(std::cout);
    // Uneven x spacing (0, 1, 3) on a 3 × 2 grid, so resampling is not a plain copy.
    const FlowGrid grid(gridPoints({0.0f, 1.0f, 3.0f}, {0.0f, 2.0f}, false), 3, 2, 512);
    const std::vector<float> values{9.0f, -1.5f, 2.0f, 4.0f, 0.25f, 8.0f};
    ChannelData channel(grid, values);
    EXPECT_EQ(channel.values, values);
    EXPECT_EQ(channel.minValue, -1.5f);
    EXPECT_EQ(channel.maxValue, 9.0f);  // the first value is the largest
    EXPECT_EQ(channel.raster, grid.resample(values));
    // The channel keeps a pointer to the grid, so the grid must outlive it.
    EXPECT_EQ(channel.grid, &grid);
    // A new channel starts with a two-point transfer function of its own.
    EXPECT_EQ(channel.transferFunction.points.size(), 2u);
    // Building the channel needs no GL; its texture is made on request.
    EXPECT_EQ(channel.texture.id, 0u);

    channel.createTexture();
    ASSERT_EQ(channel.texture.width, grid.rasterWidth);
    ASSERT_EQ(channel.texture.height, grid.rasterHeight);
    std::vector<float> red(channel.raster.size());
    glBindTexture(GL_TEXTURE_2D, channel.texture.id);
    // Reads the level-0 texture back as floats from its red channel.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_FLOAT, red.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    // Checks every 97th texel, with a tolerance of a thousandth of the value, so a raster value of
    // 0 must come back exactly.
    for (size_t k = 0; k < red.size(); k += 97)
        ASSERT_NEAR(red[k], channel.raster[k], std::abs(channel.raster[k]) * 1e-3f) << "texel " << k;
}

TEST_F(ChannelDataTest, RangeOfEqualValuesAndOfNonFiniteValues)
{
    StreamCapture out(std::cout);
    const FlowGrid grid(gridPoints({0.0f, 1.0f}, {0.0f, 1.0f}, false), 2, 2, 512);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        std::vector<float> values;
        float min;
        float max;
    };
    // Infinities are left out of the range just like NaN: {NaN, 3, −inf, 1} gives 1 to 3. With no
    // finite value at all, the range falls back to 0 to 0.
    const Case cases[] = {
        {{2.5f, 2.5f, 2.5f, 2.5f}, 2.5f, 2.5f},
        {{nan, 3.0f, -inf, 1.0f}, 1.0f, 3.0f},
        {{inf, nan, 5.0f, nan}, 5.0f, 5.0f},
        {{nan, nan, nan, nan}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const ChannelData channel(grid, c.values);
        EXPECT_EQ(channel.minValue, c.min);
        EXPECT_EQ(channel.maxValue, c.max);
    }
    glDisable(GL_TEXTURE_2D);
}

}  // namespace
}  // namespace Orv::Testing
