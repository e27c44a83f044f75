/*
 * Checks the transfer function on its own under a headless GL context: its default point pair and
 * reset, how an editor x maps to one of the 4096 colour-table entries, and how rebuildColorTable
 * walks the points into that table. The walk adds a constant per-entry step along each segment,
 * and the checks follow the rounding and clamping that produces, including for empty, unsorted,
 * duplicate, out-of-range and NaN point lists. The last two tests upload the table to a 1D
 * texture, check its format and contents, and check that a pending GL error is logged with its
 * situation.
 */
#include "HeadlessGLTest.h"
#include "OutputCapture.h"

#include "tf/TransferFunction.h"

#include <cmath>
#include <limits>

namespace Orv::Testing {
namespace {

using TransferFunctionTest = HeadlessGLTest;

// The height follows the editor's opacity rule, y = 150 · (1 - a). For example, a = 0.5 gives y 75
// and a = 1 gives y 0; an a above 1 gives a negative y.
TFPoint point(int x, float r, float g, float b, float a)
{
    return TFPoint{x, static_cast<int>(150.0f * (1.0f - a)), r, g, b, a};
}

TEST_F(TransferFunctionTest, StartsWithTheTwoDefaultPointsAndResetRestoresThem)
{
    TransferFunction tf;
    ASSERT_EQ(tf.points.size(), 2u);
    EXPECT_EQ(tf.points[0].x, 0);
    EXPECT_EQ(tf.points[0].y, 150);
    EXPECT_EQ(tf.points[0].a, 0.0f);
    EXPECT_EQ(tf.points[1].x, 350);
    EXPECT_EQ(tf.points[1].y, 0);
    EXPECT_EQ(tf.points[1].r, 1.0f);
    EXPECT_EQ(tf.points[1].a, 1.0f);
    EXPECT_EQ(tf.colorTable.size(), 4096u);
    EXPECT_EQ(tf.texture.id, 0u);  // made by the first upload

    // Any list works here; reset must bring back the two defaults regardless of what was there.
    tf.points = {point(10, 0, 0, 0, 1), point(20, 1, 0, 0, 1), point(30, 1, 1, 1, 1)};
    tf.reset();
    ASSERT_EQ(tf.points.size(), 2u);
    EXPECT_EQ(tf.points[1].x, 350);
    EXPECT_EQ(tf.points[1].g, 1.0f);
}

TEST_F(TransferFunctionTest, TableIndexUsesTheSinglePrecisionFactor)
{
    EXPECT_EQ(tableIndex(0), 0);
    // 175 maps to 175 · 4095/350 = 2047.5, which is truncated to 2047.
    EXPECT_EQ(tableIndex(175), 2047);
    EXPECT_EQ(tableIndex(350), 4095);
    EXPECT_EQ(tableIndex(10), 117);
    // Far outside the editor the index stops at int's limits instead of overflowing.
    EXPECT_EQ(tableIndex(std::numeric_limits<int>::max()), std::numeric_limits<int>::max());
    EXPECT_EQ(tableIndex(std::numeric_limits<int>::min()), std::numeric_limits<int>::min());
}

TEST_F(TransferFunctionTest, DefaultRampRunsFromZeroToOne)
{
    TransferFunction tf;
    tf.rebuildColorTable();
    // The default ramp is 0 to 1 over entries 0 to 4095, so each entry adds 1/4095.
    const float step = 1.0f / 4095.0f;
    EXPECT_EQ(tf.colorTable[0].r, 0.0f);
    EXPECT_EQ(tf.colorTable[0].a, 0.0f);
    EXPECT_EQ(tf.colorTable[1].r, step);
    EXPECT_EQ(tf.colorTable[1].a, step);
    // Adding the step 2047 times in float stays below the exact 2047/4095, which is itself under
    // 0.5.
    EXPECT_LT(tf.colorTable[2047].g, 0.5f);
    EXPECT_NEAR(tf.colorTable[2047].g, 2047.0f / 4095.0f, 1e-5f);
    EXPECT_EQ(tf.colorTable[4095].r, 1.0f);
    EXPECT_EQ(tf.colorTable[4095].b, 1.0f);
    EXPECT_EQ(tf.colorTable[4095].a, 1.0f);
    // Incremental: each entry is the previous one plus the step, in single precision.
    for (int i = 1; i < 4095; ++i) {
        const float expected = tf.colorTable[i - 1].b + step;
        // The accumulated value is capped at 1, so the walk never exceeds the last point.
        ASSERT_EQ(tf.colorTable[i].b, expected < 1.0f ? expected : 1.0f) << "entry " << i;
    }
}

TEST_F(TransferFunctionTest, ThreePointAlphaRampRisesAndFallsWithClamping)
{
    TransferFunction tf;
    tf.points = {point(0, 0, 0, 0, 0), point(175, 0, 0, 0, 1), point(350, 0, 0, 0, 0)};
    tf.rebuildColorTable();
    // The rise adds its step 2047 times, which accumulates to just under 1.
    EXPECT_LT(tf.colorTable[2047].a, 1.0f);
    EXPECT_GT(tf.colorTable[2047].a, 0.999f);
    // Not re-anchored at 2047: the falling segment continues from the rising one's last entry.
    const float fall = (0.0f - 1.0f) / static_cast<float>(4095 - 2047);
    EXPECT_EQ(tf.colorTable[2048].a, tf.colorTable[2047].a + fall);
    // The last entry is pinned exactly to the last point's value even though the added steps land
    // slightly off.
    EXPECT_EQ(tf.colorTable[4095].a, 0.0f);
    EXPECT_GT(tf.colorTable[4094].a, 0.0f);
}

TEST_F(TransferFunctionTest, FirstPointRightOfZeroStillDefinesEntryZero)
{
    TransferFunction tf;
    tf.points = {point(10, 0.5f, 0.25f, 0.0f, 0.2f), point(350, 1, 1, 1, 1)};
    tf.rebuildColorTable();
    EXPECT_EQ(tf.colorTable[0].r, 0.5f);
    EXPECT_EQ(tf.colorTable[0].a, 0.2f);
    // The slope is spread over the segment's index span, 117 to 4095. The walk nonetheless starts
    // adding it from entry 0, which holds the first point's colour.
    const float slope = (1.0f - 0.5f) / static_cast<float>(4095 - 117);
    EXPECT_EQ(tf.colorTable[1].r, 0.5f + slope);
}

// Point lists a .tf file can hold: the table is defined everywhere, within [0, 1].
TEST_F(TransferFunctionTest, AnyPointListGivesAFullyDefinedTable)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<TFPoint> points;
    };
    const Case cases[] = {
        {"empty", {}},
        {"one point", {point(100, 0.5f, 0.5f, 0.5f, 0.5f)}},
        {"out of x order", {point(0, 0, 0, 0, 0), point(300, 1, 0, 0, 1), point(100, 0, 1, 0, 0.5f),
                            point(350, 1, 1, 1, 1)}},
        {"last point left of 350", {point(0, 0, 0, 0, 0), point(200, 1, 1, 1, 1)}},
        {"same table index", {point(0, 0, 0, 0, 0), point(100, 1, 0, 0, 1), point(100, 0, 1, 0, 1),
                              point(350, 0, 0, 1, 1)}},
        {"all at zero", {point(0, 0, 0, 0, 0), point(0, 1, 1, 1, 1)}},
        {"beyond 350", {point(0, 0, 0, 0, 0), point(1000, 1, 1, 1, 1)}},
        {"negative x", {point(-50, 0, 0, 0, 0), point(350, 1, 1, 1, 1)}},
        {"nan colour", {point(0, 0, 0, 0, 0), point(200, nan, 0, 0, 1), point(350, 1, 1, 1, 1)}},
        {"colours outside 0 to 1", {point(0, -2.0f, 0.5f, 7.0f, 1.5f), point(350, 1.5f, -0.5f, 1, -1)}},
    };
    for (const Case& c : cases) {
        TransferFunction tf;
        tf.points = c.points;
        // Each case starts from a fresh function, so no entry can carry over from an earlier
        // rebuild.
        tf.rebuildColorTable();
        ASSERT_EQ(tf.colorTable.size(), 4096u);
        for (int i = 0; i < 4096; ++i) {
            // Each component of every entry must pass, and a NaN fails both comparisons, so a NaN
            // entry would also fail here.
            for (float v : {tf.colorTable[i].r, tf.colorTable[i].g, tf.colorTable[i].b, tf.colorTable[i].a})
                ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << c.name << ", entry " << i;
        }
    }
    // One point: constant; a last point left of 350: its colour is held to the end.
    TransferFunction tf;
    tf.points = {point(100, 0.5f, 0.25f, 0.75f, 0.5f)};
    tf.rebuildColorTable();
    // A single point fills the whole table with its colour, up to the last entry.
    EXPECT_EQ(tf.colorTable[4095].g, 0.25f);
    tf.points = {point(0, 0, 0, 0, 0), point(200, 1, 1, 1, 1)};
    tf.rebuildColorTable();
    EXPECT_EQ(tf.colorTable[tableIndex(200)].r, 1.0f);
    EXPECT_EQ(tf.colorTable[4095].r, 1.0f);
    tf.points.clear();
    tf.rebuildColorTable();
    // An empty list leaves every entry at opacity 0.
    EXPECT_EQ(tf.colorTable[0].a, 0.0f);
    EXPECT_EQ(tf.colorTable[4095].a, 0.0f);
}

// Unusual but valid lists: the table ends on the last point's clamped colour and passes
// through every point's clamped colour (within the walk's rounding), whatever lies between.
TEST_F(TransferFunctionTest, UnusualListsGiveTheTableTheirClampedPointsDefine)
{
    struct Case {
        const char* name;
        std::vector<TFPoint> points;
        // Entries and the colour they hold.
        std::vector<std::pair<int, TFColor>> expected;
    };
    // Close to float's maximum, so an unclamped interpolation between this and 1 would overflow
    // the walk's arithmetic.
    const float huge = 3.4e38f;
    const Case cases[] = {
        {"two points on one x, a step in colour",
         {point(0, 0, 0, 0, 0), point(175, 1, 0, 0, 0.5f), point(175, 0, 1, 0, 0.5f),
          point(350, 1, 1, 1, 1)},
         {{2047, {1, 0, 0, 0.5f}},
          {2048, {1.0f / 2048, 1, 1.0f / 2048, 0.5f + 0.5f / 2048}},
          {3071, {0.5f, 1, 0.5f, 0.75f}},
          {4095, {1, 1, 1, 1}}}},
        {"huge component", {point(0, huge, 0, 0, 0), point(350, 1, 1, 1, 1)},
         {{0, {1, 0, 0, 0}}, {2047, {1, 0.5f, 0.5f, 0.5f}}, {4095, {1, 1, 1, 1}}}},
        {"huge negative component", {point(0, 0, -huge, 0, 1), point(350, 1, 1, 1, 1)},
         {{0, {0, 0, 0, 1}}, {4095, {1, 1, 1, 1}}}},
        {"three points on the last x", {point(0, 0, 0, 0, 1), point(350, 1, 0, 0, 1),
                                        point(350, 0, 1, 0, 1), point(350, 0, 0, 1, 1)},
         {{4094, {4094.0f / 4095, 0, 0, 1}}, {4095, {0, 0, 1, 1}}}},
        {"last two points on one x left of the end",
         {point(0, 0, 0, 0, 1), point(200, 1, 0, 0, 1), point(200, 0, 0, 1, 1)},
         {{tableIndex(200), {1, 0, 0, 1}}, {tableIndex(200) + 1, {0, 0, 1, 1}}, {4095, {0, 0, 1, 1}}}},
        // The table is defined up to its end: it stops part way along the last segment.
        {"last point beyond 350", {point(0, 0, 0, 0, 0), point(700, 1, 1, 1, 1)},
         {{4095, {0.5f, 0.5f, 0.5f, 0.5f}}}},
    };
    for (const Case& c : cases) {
        TransferFunction tf;
        tf.points = c.points;
        tf.rebuildColorTable();
        for (const auto& [entry, colour] : c.expected) {
            const TFColor& got = tf.colorTable[static_cast<size_t>(entry)];
            // A tolerance of 2e-4 absorbs the float error that builds up over thousands of added
            // steps.
            EXPECT_NEAR(got.r, colour.r, 2e-4f) << c.name << ", entry " << entry;
            EXPECT_NEAR(got.g, colour.g, 2e-4f) << c.name << ", entry " << entry;
            EXPECT_NEAR(got.b, colour.b, 2e-4f) << c.name << ", entry " << entry;
            EXPECT_NEAR(got.a, colour.a, 2e-4f) << c.name << ", entry " << entry;
        }
    }
}

TEST_F(TransferFunctionTest, UploadFillsTheTextureWithTheTable)
{
    TransferFunction tf;
    tf.rebuildColorTable();
    tf.uploadTexture();
    EXPECT_EQ(tf.texture.width, 4096);
    // After uploading, no texture is left bound and 1D texturing is not left enabled.
    EXPECT_FALSE(tf.texture.bound);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_1D));
    std::vector<float> texels(4096 * 4);
    glBindTexture(GL_TEXTURE_1D, tf.texture.id);
    glGetTexImage(GL_TEXTURE_1D, 0, GL_RGBA, GL_FLOAT, texels.data());
    GLint internalFormat = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_1D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internalFormat);
    glBindTexture(GL_TEXTURE_1D, 0);
    // The texture holds half floats, which is why table comparisons use a 1e-3 tolerance.
    EXPECT_EQ(internalFormat, GL_RGBA16F_ARB);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(texels[c], 0.0f);
        EXPECT_EQ(texels[4095 * 4 + c], 1.0f);
        // In the default ramp r, g, b and a are equal, so all four texel components are compared
        // against r.
        EXPECT_NEAR(texels[2047 * 4 + c], tf.colorTable[2047].r, 1e-3f);
    }
}

TEST_F(TransferFunctionTest, ReportsAPendingGLErrorWithItsSituation)
{
    LogCapture log;
    {
        // The scope also covers destruction, so neither the upload nor the release of a texture
        // with no pending error may log anything.
        TransferFunction clean;
        clean.uploadTexture();
    }
    EXPECT_TRUE(log.errors().empty());
    TransferFunction tf;
    glEnable(0x1234);  // GL_INVALID_ENUM, pending when the texture is set up
    tf.uploadTexture();
    ASSERT_EQ(log.errors().size(), 1u);
    // One line reports the pending error, naming the upload step and the GL error's name.
    EXPECT_EQ(log.errors()[0],
              "OpenGL error: Error in TransferFunc Param - Create Texture1D: invalid enumerant");
    EXPECT_EQ(tf.texture.width, 4096);  // the texture was made all the same
}

}  // namespace
}  // namespace Orv::Testing
