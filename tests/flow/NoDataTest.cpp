// No data in the dataset model: resampling keeps a texel no data exactly when a corner it uses
// (weight above 0) is no data, ranges leave no data out, the loader counts the grid points
// where the velocity is no data, and the textures carry the values in single precision with a
// data mask beside them. Everything with data stays as it is without the hole.
#include "FlowTestData.h"
#include "HeadlessGLTest.h"
#include "NoDataFixture.h"
#include "OutputCapture.h"
#include "TestFiles.h"

#include "flow/FlowData.h"

#include <cmath>
#include <limits>
#include <memory>

namespace Orv::Testing {
namespace {

using NoDataTest = HeadlessGLTest;

const float nan = std::numeric_limits<float>::quiet_NaN();

// For every texel: no data when a corner of weight other than 0 is no data; otherwise the sum
// of the corners it uses, as resampling the same values without no data gives it.
void expectWeightRule(const FlowGrid& grid, const std::vector<float>& values,
                      const std::vector<float>& raster)
{
    std::vector<float> filled = values;
    for (float& value : filled)
        value = std::isnan(value) ? 7.0f : value;
    // Filled with a value, the unused corners would add 7 · 0 = 0: the raster of the filled
    // values is what a texel with data must hold.
    const std::vector<float> plain = grid.resample(filled);
    for (size_t k = 0; k < raster.size(); ++k) {
        bool usesNoData = false;
        for (int c = 0; c < 4; ++c)
            usesNoData = usesNoData ||
                         (grid.cellWeights[k][c] != 0.0f && std::isnan(values[grid.cellCorners[k][c]]));
        if (usesNoData) {
            ASSERT_TRUE(std::isnan(raster[k])) << "texel " << k;
        } else {
            ASSERT_EQ(raster[k], plain[k]) << "texel " << k;
        }
    }
}

TEST_F(NoDataTest, ResampledTexelIsNoDataOnlyWhereItUsesANoDataCorner)
{
    StreamCapture out(std::cout);
    // 3 × 3 points on x, y in {0, 1, 2}: texel (0, 0) has weight 1 on point (0, 2) (storage
    // index 6), 0 on the other corners of its cell, (1, 2), (0, 1) and (1, 1).
    const FlowGrid grid(gridPoints({0.0f, 1.0f, 2.0f}, {0.0f, 1.0f, 2.0f}, false), 3, 3, 512);
    float weightOfPoint6 = 0.0f;
    for (int c = 0; c < 4; ++c) {
        if (grid.cellCorners[0][c] == 6)
            weightOfPoint6 = grid.cellWeights[0][c];
        else
            ASSERT_EQ(grid.cellWeights[0][c], 0.0f);
    }
    ASSERT_EQ(weightOfPoint6, 1.0f);
    struct Case {
        const char* name;
        std::vector<float> values;
    };
    const Case cases[] = {
        {"no NaN", {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f}},
        {"NaN on a corner of weight 0 of texel (0, 0)",
         {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, nan, 9.0f}},
        {"every point but (0, 2) NaN", {nan, nan, nan, nan, nan, nan, 0.5f, nan, nan}},
        {"NaN in the middle", {1.0f, 2.0f, 3.0f, 4.0f, nan, 6.0f, 7.0f, 8.0f, 9.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> raster = grid.resample(c.values);
        expectWeightRule(grid, c.values, raster);
        // The texel that uses only point (0, 2) keeps exactly that point's value.
        EXPECT_EQ(raster[0], c.values[6]);
    }
    // The middle point is used by all texels but those on the lines x = 0, x = 2, y = 0, y = 2.
    const std::vector<float> middle = grid.resample(cases[3].values);
    EXPECT_TRUE(std::isnan(middle[256 * 512 + 256]));
    EXPECT_TRUE(std::isnan(middle[1 * 512 + 1]));
    EXPECT_FALSE(std::isnan(middle[0 * 512 + 300]));
}

class NoDataDatasetTest : public NoDataTest {
protected:
    void SetUp() override
    {
        NoDataTest::SetUp();
        writeDataset(dir.file("hole"), NoDataFixture::content(true));
        writeDataset(dir.file("whole"), NoDataFixture::content(false));
        StreamCapture out(std::cout);
        hole = std::make_unique<FlowData>(dir.file("hole.gri"));
        whole = std::make_unique<FlowData>(dir.file("whole.gri"));
        ASSERT_TRUE(hole->loaded) << hole->error;
        ASSERT_TRUE(whole->loaded) << whole->error;
        hole->createTextures();
        glDisable(GL_TEXTURE_2D);
    }
    void TearDown() override
    {
        hole.reset();
        whole.reset();
        NoDataTest::TearDown();
    }

    TempDir dir;
    std::unique_ptr<FlowData> hole;
    std::unique_ptr<FlowData> whole;
};

TEST_F(NoDataDatasetTest, RangesLeaveNoDataOutAndTheLoaderCountsItsPoints)
{
    EXPECT_EQ(hole->noDataPoints, static_cast<uint64_t>(NoDataFixture::holePoints));
    EXPECT_EQ(whole->noDataPoints, 0u);
    const float speed = std::sqrt(1.0f + 0.25f * 0.25f);
    EXPECT_EQ(hole->velocity->minMagnitude, speed);
    EXPECT_EQ(hole->velocity->maxMagnitude, speed);
    EXPECT_EQ(hole->channels[0]->minValue, NoDataFixture::pressure(0.0f));
    EXPECT_EQ(hole->channels[0]->maxValue, NoDataFixture::pressure(4.0f));
    EXPECT_EQ(hole->channels[1]->minValue, whole->channels[1]->minValue);
    EXPECT_EQ(hole->channels[1]->maxValue, whole->channels[1]->maxValue);
}

TEST_F(NoDataDatasetTest, NoDataTexelsAreTheHoleAndEveryOtherTexelIsAsWithoutIt)
{
    const FlowGrid& grid = *hole->grid;
    ASSERT_EQ(grid.rasterWidth, 512);
    ASSERT_EQ(grid.rasterHeight, 256);
    size_t noData = 0;
    for (int v = 0; v < grid.rasterHeight; ++v) {
        for (int u = 0; u < grid.rasterWidth; ++u) {
            const size_t k = static_cast<size_t>(v) * 512 + static_cast<size_t>(u);
            const bool inHole = NoDataFixture::texelInHole(u, v);
            ASSERT_EQ(hole->velocity->texelHasData(k), !inHole) << u << ", " << v;
            ASSERT_EQ(std::isnan(hole->channels[0]->raster[k]), inHole) << u << ", " << v;
            if (!inHole) {
                ASSERT_EQ(hole->channels[0]->raster[k], whole->channels[0]->raster[k]);
                ASSERT_EQ(hole->velocity->vectors[k].x, whole->velocity->vectors[k].x);
                ASSERT_EQ(hole->velocity->vectors[k].y, whole->velocity->vectors[k].y);
            }
            ASSERT_EQ(hole->channels[1]->raster[k], whole->channels[1]->raster[k]);
            noData += inHole ? 1 : 0;
        }
    }
    EXPECT_EQ(hole->velocity->noDataTexels, noData);
    EXPECT_EQ(whole->velocity->noDataTexels, 0u);
    expectWeightRule(grid, hole->channels[0]->values, hole->channels[0]->raster);
}

TEST_F(NoDataDatasetTest, VelocityIsKnownWhereNoNoDataTexelWeighsIn)
{
    const VelocityField& velocity = *hole->velocity;
    struct Case {
        float x;
        float y;
        bool known;
    };
    // Column 112 is the last with data, 113 the first without; rows 48 and 49 likewise.
    const Case cases[] = {
        {112.0f, 100.0f, true},  {112.5f, 100.0f, false}, {112.999f, 100.0f, false},
        {150.0f, 48.0f, true},   {150.0f, 48.25f, false}, {208.0f, 120.0f, true},
        {207.75f, 120.0f, false}, {300.0f, 128.0f, true}, {150.0f, 120.0f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(velocity.hasData({c.x, c.y, 0.0f}), c.known) << c.x << ", " << c.y;
        EXPECT_EQ(whole->velocity->hasData({c.x, c.y, 0.0f}), true);
    }
    // Where the velocity is unknown streamlines see no direction.
    const Point3 direction = velocity.sampleDirection({150.0f, 120.0f, 0.0f});
    EXPECT_EQ(direction.x, 0.0f);
    EXPECT_EQ(direction.y, 0.0f);
}

TEST_F(NoDataDatasetTest, ChannelTextureHoldsSinglePrecisionValuesAndTheDataMask)
{
    const ChannelData& pressure = *hole->channels[0];
    std::vector<float> texels(pressure.raster.size() * 2);
    GLint internalFormat = 0;
    glBindTexture(GL_TEXTURE_2D, pressure.texture.id);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, GL_FLOAT, texels.data());
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internalFormat);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(internalFormat, GL_LUMINANCE_ALPHA32F_ARB);
    for (size_t k = 0; k < pressure.raster.size(); ++k) {
        const float value = pressure.raster[k];
        if (std::isnan(value)) {
            ASSERT_EQ(texels[2 * k], 0.0f) << k;
            ASSERT_EQ(texels[2 * k + 1], 0.0f) << k;
        } else {
            // Around 101 000 every digit a float holds is kept.
            ASSERT_EQ(texels[2 * k], value) << k;
            ASSERT_EQ(texels[2 * k + 1], 1.0f) << k;
        }
    }

    // The velocity texture says where the velocity is no data in its alpha.
    const VelocityField& velocity = *hole->velocity;
    std::vector<float> rgba(velocity.vectors.size() * 4);
    glBindTexture(GL_TEXTURE_2D, velocity.texture.id);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, rgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    for (size_t k = 0; k < velocity.vectors.size(); ++k) {
        const bool known = velocity.texelHasData(k);
        ASSERT_EQ(rgba[4 * k + 3], known ? 1.0f : 0.0f) << k;
        ASSERT_EQ(rgba[4 * k], known ? 1.0f : 0.0f) << k;
    }
}

}  // namespace
}  // namespace Orv::Testing
