/*
 * Tests FlowGrid, which maps the grid points of a dataset onto a raster whose width and height
 * follow the aspect of the domain. For each texel the grid keeps four corner point indices
 * (cellCorners) and four weights (cellWeights), and resample() combines per-point values with them
 * into one raster value. The tests build grids with gridPoints() in x-fastest or y-fastest storage
 * order. They check the progress lines, the flipped flag, raster sizes, weights and resampled
 * values, and the messages returned by the static geometryError().
 */
#include "FlowTestData.h"
#include "OutputCapture.h"

#include "flow/FlowGrid.h"

#include <cmath>
#include <limits>
#include <map>
#include <utility>

namespace Orv::Testing {
namespace {

FlowGrid makeGrid(const std::vector<float>& xs, const std::vector<float>& ys, bool yFastest,
                  int resolution = 512)
{
    // The point counts along x and y come from the sizes of the coordinate lists.
    return FlowGrid(gridPoints(xs, ys, yFastest), static_cast<int>(xs.size()),
                    static_cast<int>(ys.size()), resolution);
}

TEST(FlowGridTest, ThreeByThreeGridInBothStorageOrdersHasTheSameWeights)
{
    const std::vector<float> coords{0.0f, 1.0f, 2.0f};
    std::vector<std::string> xFastLines;
    std::vector<std::string> yFastLines;
    FlowGrid* xFast;
    FlowGrid* yFast;
    {
        StreamCapture out(std::cout);
        xFast = new FlowGrid(gridPoints(coords, coords, false), 3, 3, 512);
        // Only the constructor's output is captured, so each order's lines can be compared on
        // their own.
        xFastLines = out.lines();
    }
    {
        StreamCapture out(std::cout);
        yFast = new FlowGrid(gridPoints(coords, coords, true), 3, 3, 512);
        yFastLines = out.lines();
    }
    EXPECT_EQ(xFastLines, (std::vector<std::string>{"find nearest x and y value complete",
                                                    "preprocess interpolation data complete"}));
    EXPECT_EQ(yFastLines, (std::vector<std::string>{"is flipped", "find nearest x and y value complete",
                                                    "preprocess interpolation data complete"}));
    EXPECT_FALSE(xFast->flipped);
    EXPECT_TRUE(yFast->flipped);
    for (const FlowGrid* grid : {xFast, yFast}) {
        EXPECT_EQ(grid->extentX, 2.0f);
        EXPECT_EQ(grid->extentY, 2.0f);
        EXPECT_EQ(grid->rasterWidth, 512);
        EXPECT_EQ(grid->rasterHeight, 512);
        ASSERT_EQ(grid->cellCorners.size(), 512u * 512u);
        // y is reversed: the first file point (y 0) lies at y' 2, the last at y' 0.
        EXPECT_EQ(grid->points.front().y, 2.0f);
        EXPECT_EQ(grid->points.back().y, 0.0f);
    }
    // Storage index → grid point (i, j) in each order.
    auto xPoint = [](uint32_t s) { return std::make_pair(s % 3, s / 3); };
    auto yPoint = [](uint32_t s) { return std::make_pair(s / 3, s % 3); };
    // The same weights and the same geometric corners at every texel mean the storage order cannot
    // change a resampled value.
    for (size_t k = 0; k < xFast->cellCorners.size(); ++k) {
        ASSERT_EQ(xFast->cellWeights[k], yFast->cellWeights[k]) << "texel " << k;
        for (int c = 0; c < 4; ++c)
            ASSERT_EQ(xPoint(xFast->cellCorners[k][c]), yPoint(yFast->cellCorners[k][c]));
    }
    delete xFast;
    delete yFast;
}

TEST(FlowGridTest, FirstTexelTakesTheTopLeftGridPointWithWeightOne)
{
    struct Case {
        int nx;
        int ny;
        float step;
    };
    // The cases vary the size, origin and spacing of the grid, so texel 0 must land on point (0,
    // ny − 1) regardless of the coordinates.
    for (const Case& c : {Case{3, 3, 1.0f}, Case{5, 4, 0.5f}, Case{7, 9, 0.25f}, Case{40, 20, 3.0f}}) {
        StreamCapture out(std::cout);
        const FlowGrid grid = makeGrid(evenly(c.nx, -1.0f, c.step), evenly(c.ny, 2.0f, c.step), false);
        const std::array<float, 4> expected{0.0f, 0.0f, 1.0f, 0.0f};
        EXPECT_EQ(grid.cellWeights[0], expected) << c.nx << " x " << c.ny;
        EXPECT_EQ(grid.cellCorners[0][2], grid.pointIndex(0, c.ny - 1));

        // Each value is distinct, so resample() must return exactly the value of that single
        // corner, with weight 1 and no blending.
        std::vector<float> values(static_cast<size_t>(c.nx) * c.ny);
        for (size_t k = 0; k < values.size(); ++k)
            values[k] = 0.1f * static_cast<float>(k) + 0.3f;
        EXPECT_EQ(grid.resample(values)[0], values[grid.pointIndex(0, c.ny - 1)]);
    }
}

TEST(FlowGridTest, RasterSizeFollowsTheAspect)
{
    struct Case {
        float extentX;
        float extentY;
        int width;
        int height;
    };
    // The longer extent gets 512 and the shorter side is truncated: 3 by 1 gives 512 / 3 ≈ 170.7,
    // so 170.
    for (const Case& c : {Case{1, 1, 512, 512}, Case{4, 2, 512, 256}, Case{1, 2, 256, 512},
                          Case{3, 1, 512, 170}, Case{1, 3, 170, 512}}) {
        StreamCapture out(std::cout);
        const FlowGrid grid = makeGrid({0.0f, c.extentX}, {0.0f, c.extentY}, false);
        EXPECT_EQ(grid.rasterWidth, c.width) << c.extentX << " by " << c.extentY;
        EXPECT_EQ(grid.rasterHeight, c.height) << c.extentX << " by " << c.extentY;
        EXPECT_EQ(grid.cellCorners.size(), static_cast<size_t>(c.width) * c.height);
        EXPECT_EQ(grid.cellWeights.size(), static_cast<size_t>(c.width) * c.height);
    }
}

// Non-uniform spacing in both directions, both storage orders. Stored y-fastest, point dimX − 1
// is (1, 1), which lies past the middle row, so the storage-order test recognises the layout.
class FlowGridResampleTest : public ::testing::TestWithParam<bool> {
protected:
    // The spacings differ from cell to cell along both axes, so a resampler that assumed even
    // spacing would fail the field test below.
    const std::vector<float> xs{-3.0f, -2.5f, -1.0f, 0.0f, 0.2f, 1.5f, 4.0f};
    const std::vector<float> ys{10.0f, 13.0f, 13.5f, 13.75f, 14.0f};
};

TEST_P(FlowGridResampleTest, WeightsSumToOneAndAConstantStaysConstant)
{
    StreamCapture out(std::cout);
    const FlowGrid grid = makeGrid(xs, ys, GetParam());
    EXPECT_EQ(grid.flipped, GetParam());
    // A constant field checks both that the weights are normalised and that resample() applies
    // them to the right corners.
    const std::vector<float> raster = grid.resample(std::vector<float>(xs.size() * ys.size(), 7.25f));
    ASSERT_EQ(raster.size(), static_cast<size_t>(grid.rasterWidth) * grid.rasterHeight);
    for (size_t k = 0; k < raster.size(); ++k) {
        const auto& w = grid.cellWeights[k];
        ASSERT_NEAR(w[0] + w[1] + w[2] + w[3], 1.0f, 1e-5f) << "texel " << k;
        for (float weight : w)
            ASSERT_TRUE(weight >= -1e-5f && weight <= 1.0f + 1e-5f) << "texel " << k;
        ASSERT_NEAR(raster[k], 7.25f, 7.25f * 1e-5f) << "texel " << k;
    }
}

TEST_P(FlowGridResampleTest, BilinearFieldIsReproducedAtEveryTexel)
{
    StreamCapture out(std::cout);
    const FlowGrid grid = makeGrid(xs, ys, GetParam());
    // f(x, y) = 2x − 3y + 1 in file coordinates; texel (u, v) lies at file y = lastY − wy.
    std::vector<float> values(xs.size() * ys.size());
    // Values are placed with pointIndex(), so the same field is correct whichever storage order
    // the parameter picks.
    for (int i = 0; i < static_cast<int>(xs.size()); ++i)
        for (int j = 0; j < static_cast<int>(ys.size()); ++j)
            values[grid.pointIndex(i, j)] = 2.0f * xs[i] - 3.0f * ys[j] + 1.0f;
    const std::vector<float> raster = grid.resample(values);
    // Every 7th row and every 5th column are sampled. A linear field is reproduced exactly by
    // bilinear weights, so only rounding limits the 1e-3 tolerance.
    for (int v = 0; v < grid.rasterHeight; v += 7) {
        for (int u = 0; u < grid.rasterWidth; u += 5) {
            // Texel u lies at file x = first x + u / width × extentX, and v counts down from the
            // top, so file y is the last y minus wy.
            const double wx = xs.front() + static_cast<double>(u) / grid.rasterWidth * grid.extentX;
            const double wy = static_cast<double>(v) / grid.rasterHeight * grid.extentY;
            const double expected = 2.0 * wx - 3.0 * (ys.back() - wy) + 1.0;
            ASSERT_NEAR(raster[static_cast<size_t>(v) * grid.rasterWidth + u], expected, 1e-3)
                << "texel " << u << ", " << v;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(StorageOrders, FlowGridResampleTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "yFastest" : "xFastest"; });

TEST(FlowGridTest, ResampleSumsInDoubleAndRoundsOnce)
{
    StreamCapture out(std::cout);
    // A resolution of 4 on a 1 × 1 domain gives a 4 × 4 raster, and texel (2, 2) sits at (0.5,
    // 0.5), the centre of the only cell.
    const FlowGrid grid = makeGrid({0.0f, 1.0f}, {0.0f, 1.0f}, false, 4);
    // Texel (2, 2) lies in the middle of the domain with weights 0.25 each: 1e8 + 1 + 1 − 1e8
    // gives 2 summed in double, 0 in float.
    const std::array<float, 4> quarter{0.25f, 0.25f, 0.25f, 0.25f};
    const size_t k = 2 * 4 + 2;
    ASSERT_EQ(grid.cellWeights[k], quarter);
    std::vector<float> values(4, 0.0f);
    const auto& c = grid.cellCorners[k];
    // Values are written through cellCorners, so the test does not depend on which storage index
    // lies at which corner; each value is four times its weighted share.
    values[c[1]] = 4e8f;
    values[c[0]] = 4.0f;
    values[c[2]] = 4.0f;
    values[c[3]] = -4e8f;
    EXPECT_EQ(grid.resample(values)[k], 2.0f);
}

TEST(FlowGridTest, GeometryErrorNamesUnusableGrids)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::vector<float> xs;
        std::vector<float> ys;
        const char* words;
    };
    // geometryError returns an empty string for a usable grid. Otherwise its message names the
    // problem: too few points, a zero, reversed, NaN or infinite extent, or an aspect too far from
    // square for the resolution.
    const Case cases[] = {
        {{0.0f}, {0.0f, 1.0f}, "at least 2 points"},
        {{0.0f, 1.0f}, {0.0f}, "at least 2 points"},
        {{1.0f, 1.0f}, {0.0f, 1.0f}, "extent"},
        {{0.0f, 1.0f}, {2.0f, 2.0f}, "extent"},
        {{1.0f, 0.0f}, {0.0f, 1.0f}, "extent"},
        {{0.0f, nan}, {0.0f, 1.0f}, "extent"},
        {{0.0f, inf}, {0.0f, 1.0f}, "extent"},
        {{0.0f, 1000.0f}, {0.0f, 1.0f}, "too elongated"},
        {{0.0f, 1.0f}, {0.0f, 300.0f}, "too elongated"},
        {{0.0f, 3e38f}, {0.0f, 1e-30f}, "too elongated"},
    };
    for (const Case& c : cases) {
        const std::string error = FlowGrid::geometryError(
            gridPoints(c.xs, c.ys, false), static_cast<int>(c.xs.size()), static_cast<int>(c.ys.size()), 512);
        EXPECT_NE(error.find(c.words), std::string::npos) << "'" << error << "'";
    }
    // An aspect of 255 to 1 is still accepted at 512, while 300 to 1 above is not.
    EXPECT_EQ(FlowGrid::geometryError(gridPoints({0.0f, 255.0f}, {0.0f, 1.0f}, false), 2, 2, 512), "");
    // Stating 3 points along x for a list built from 2 x values must give an error.
    EXPECT_NE(FlowGrid::geometryError(gridPoints({0.0f, 1.0f}, {0.0f, 1.0f}, false), 3, 2, 512), "");
}

TEST(FlowGridTest, CellsWithoutAreaGetAWholeCornerInsteadOfADivisionByZero)
{
    StreamCapture out(std::cout);
    // The repeated x = 1 makes the middle column of cells zero wide.
    const FlowGrid grid = makeGrid({0.0f, 1.0f, 1.0f, 2.0f}, {0.0f, 1.0f, 2.0f}, false);
    const std::vector<float> raster = grid.resample(std::vector<float>(12, 1.5f));
    for (size_t k = 0; k < raster.size(); ++k) {
        for (float w : grid.cellWeights[k])
            ASSERT_TRUE(std::isfinite(w)) << "texel " << k;
        ASSERT_NEAR(raster[k], 1.5f, 1e-5f) << "texel " << k;
    }
}

}  // namespace
}  // namespace Orv::Testing
