// Taper profiles: the width factor near other lines' samples and the profile of whole lines.
#include "AnalyticField.h"
#include "HeadlessGLTest.h"
#include "OutputCapture.h"

#include "features/StreamlineSet.h"
#include "features/StreamlineTapering.h"

#include <gtest/gtest.h>

#include <vector>

namespace Orv {
namespace {

using Testing::makeAnalyticDataset;

TEST(TaperWidthFactorTest, FollowsTheNearestForeignSampleBetweenDtestAndDsep)
{
    SampleGrid grid;
    grid.rebuild(512, 256, 12.5f);
    PointList own;
    own.pushBack({100.0f, 100.0f, 0.0f});
    own.pushBack({101.0f, 100.0f, 0.0f});
    grid.add(101.0f, 100.0f);  // the line's own sample: never counts
    const Point3 p{100.0f, 100.0f, 0.0f};
    EXPECT_EQ(taperWidthFactor(grid, p, 10.0f, own), 1.0f);

    struct Case {
        float distance;  // of a foreign sample above p
        float factor;
    };
    for (const Case& c : {Case{12.5f, 1.0f}, Case{20.0f, 1.0f}, Case{11.25f, 0.5f},
                          Case{12.0f, 0.8f}, Case{10.5f, 0.2f}, Case{10.0f, 0.2f},
                          Case{4.0f, 0.2f}}) {
        SampleGrid single;
        single.rebuild(512, 256, 12.5f);
        single.add(101.0f, 100.0f);
        single.add(100.0f, 100.0f + c.distance);
        const float expected = c.factor == 1.0f || c.factor == 0.2f
                                   ? c.factor
                                   : (c.distance - 10.0f) / (12.5f - 10.0f);
        EXPECT_EQ(taperWidthFactor(single, p, 10.0f, own), expected) << c.distance;
    }
    // dtest equal to dsep: every factor is 1.
    grid.add(100.0f, 103.0f);
    EXPECT_EQ(taperWidthFactor(grid, p, 12.5f, own), 1.0f);
    // The nearest of several foreign samples decides.
    grid.add(100.0f, 111.875f);
    EXPECT_EQ(taperWidthFactor(grid, {100.0f, 100.0f, 0.0f}, 10.0f, own), 0.2f);
}

class StreamlineTaperingTest : public Testing::HeadlessGLTest {
protected:
    void makeField(const Testing::VelocityFunction& velocity)
    {
        data = makeAnalyticDataset(4.0f, 2.0f, velocity);
        set = std::make_unique<StreamlineSet>(data.get());
    }

    std::unique_ptr<FlowData> data;
    std::unique_ptr<StreamlineSet> set;
};

TEST_F(StreamlineTaperingTest, LoneLineIsFullWidthWithAOnePointStripAtItsEnd)
{
    makeField(Testing::uniformFlow(1.0f, 0.0f));
    set->setSeparation(200.0f);  // no candidate fits inside the raster
    Testing::StreamCapture quiet(std::cout);
    set->computeStreamlines();
    ASSERT_EQ(set->lines.size(), 1u);
    const Streamline& line = *set->lines[0];
    const int32_t last = static_cast<int32_t>(line.points.size()) - 1;
    EXPECT_EQ(line.taperIndices, (std::vector<int32_t>{0, last}));
    EXPECT_EQ(line.taperWidths, (std::vector<float>{1.0f, 1.0f}));
}

TEST_F(StreamlineTaperingTest, ShortAndEmptyLinesGetFullWidth)
{
    // Flow only from x = 509.5 on: the line is 508.5, 509.5 (seed), 510.5 and the exit 511.
    makeField([](float x, float) { return Point3{x >= 510.0f ? 1.0f : 0.0f, 0.0f, 0.0f}; });
    set->rebuildSampleGrid();
    Streamline four({509.5f, 100.0f, 0.0f}, *set);
    ASSERT_EQ(four.points.size(), 4u);
    computeTapering(four);  // m = 0: the ramp step 1 / 0.4 = 2.5 reaches 1.0 at once
    EXPECT_EQ(four.taperIndices, (std::vector<int32_t>{0, 3}));
    EXPECT_EQ(four.taperWidths, (std::vector<float>{1.0f, 1.0f}));

    Streamline empty({509.5f, 100.5f, 0.0f}, *set);  // its first steps meet the other line
    ASSERT_TRUE(empty.points.empty());
    computeTapering(empty);
    EXPECT_EQ(empty.taperIndices, (std::vector<int32_t>{0}));
    EXPECT_EQ(empty.taperWidths, (std::vector<float>{1.0f}));
}

TEST_F(StreamlineTaperingTest, EndThatRunsAlongAnotherLineNarrowsAndRampsBack)
{
    // Rightward flow up to x = 410, upward flow from x = 411. A vertical line at x = 420, then
    // a line from (300, 50) that turns up at x = 411 and runs 9 cells beside the first one to
    // the top: with dtest 5 its forward end narrows to (9 − 5) / (12.5 − 5).
    makeField([](float x, float) {
        return x <= 410.0f ? Point3{1.0f, 0.0f, 0.0f} : Point3{0.0f, 1.0f, 0.0f};
    });
    set->dtest = 5.0f;
    set->rebuildSampleGrid();
    Streamline barrier({420.0f, 128.0f, 0.0f}, *set);
    Streamline line({300.0f, 50.0f, 0.0f}, *set);
    ASSERT_EQ(line.points.back().x, 411.0f);
    ASSERT_EQ(line.points.back().y, 255.0f);
    computeTapering(line);

    const std::vector<int32_t>& indices = line.taperIndices;
    const std::vector<float>& widths = line.taperWidths;
    ASSERT_GE(widths.size(), 3u);
    ASSERT_EQ(indices.size(), widths.size());
    // The start, far from any line, is full width at once; the end entries fall from 1.0 to
    // the factor beside the barrier, their indices rising to the last point.
    EXPECT_EQ(indices[0], 0);
    EXPECT_EQ(widths[0], 1.0f);
    EXPECT_EQ(widths[1], 1.0f);
    for (std::size_t k = 2; k < widths.size(); ++k) {
        EXPECT_LT(widths[k], widths[k - 1]) << k;
        EXPECT_GT(indices[k], indices[k - 1]) << k;
    }
    EXPECT_EQ(widths.back(), (9.0f - 5.0f) / (12.5f - 5.0f));
    const std::size_t n = line.points.size();
    const std::size_t m = static_cast<std::size_t>(static_cast<double>(n) * 0.2);
    EXPECT_EQ(indices.back(), static_cast<int32_t>(n - 1));
    // The factor holds over the taper zone (indices n − m + 1 … n − 1) only; the ramp back to
    // 1.0 then takes about a tenth of the points.
    EXPECT_EQ(indices[indices.size() - 2], static_cast<int32_t>(n - m));
    EXPECT_NEAR(static_cast<double>(n - m) - indices[1], 0.1 * static_cast<double>(n), 2.0);
}

}  // namespace
}  // namespace Orv
