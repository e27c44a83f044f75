// Free tracing of single streamlines on small analytic fields: steps, the domain box, the step
// budget and the order in which the two halves are stored.
#include "AnalyticField.h"
#include "HeadlessGLTest.h"
#include "OutputCapture.h"

#include "features/StreamlineIntegration.h"
#include "features/StreamlineSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orv {
namespace {

using Testing::makeAnalyticDataset;

class StreamlineIntegrationTest : public Testing::HeadlessGLTest {
protected:
    // A 512 × 256 raster (extents 4 × 2) with the given velocity.
    void makeField(const Testing::VelocityFunction& velocity)
    {
        data = makeAnalyticDataset(4.0f, 2.0f, velocity);
        set = std::make_unique<StreamlineSet>(data.get());
    }

    TracedLine newLine() const
    {
        TracedLine line;
        line.set = set.get();
        line.velocity = data->velocity;
        line.maxX = data->grid->rasterWidth - 1;
        line.maxY = data->grid->rasterHeight - 1;
        line.seedPending = true;
        return line;
    }

    // Traces forward then backward and returns what the tracer printed.
    std::vector<std::string> traceBoth(TracedLine& line, const Point3& seed)
    {
        Testing::StreamCapture output(std::cout);
        traceFree(line, seed, 1.0f);
        traceFree(line, seed, -1.0f);
        return output.lines();
    }

    std::unique_ptr<FlowData> data;
    std::unique_ptr<StreamlineSet> set;
};

TEST_F(StreamlineIntegrationTest, EulerAndMidpointStepsAreTheStatedFloatArithmetic)
{
    makeField(Testing::vortex(256.0f, 128.0f));
    set->stepSize = 1.5f;
    const TracedLine line = newLine();
    const Point3 p{300.25f, 140.5f, 0.0f};
    for (float dir : {1.0f, -1.0f}) {
        set->useEuler = true;
        const Point3 k = data->velocity->sampleDirection(p);
        const Point3 euler = stepPoint(line, p, dir);
        EXPECT_EQ(euler.x, ((dir * k.x) * 1.5f) + p.x);
        EXPECT_EQ(euler.y, ((dir * k.y) * 1.5f) + p.y);
        EXPECT_EQ(euler.z, 0.0f);

        set->useEuler = false;
        const Point3 mid{((dir * k.x) * 1.5f) / 2.0f + p.x, ((dir * k.y) * 1.5f) / 2.0f + p.y, 0.0f};
        const Point3 k2 = data->velocity->sampleDirection(mid);
        const Point3 midpoint = stepPoint(line, p, dir);
        EXPECT_EQ(midpoint.x, ((dir * k2.x) * 1.5f) + p.x);
        EXPECT_EQ(midpoint.y, ((dir * k2.y) * 1.5f) + p.y);
        EXPECT_NE(midpoint.x, euler.x);  // the vortex bends: the two methods differ
    }
}

TEST_F(StreamlineIntegrationTest, MidpointIsClampedIntoTheBoxBeforeTheSecondSample)
{
    // Flow to the right; only the last column turns it upward, so the second sample shows
    // where the half step was taken.
    makeField([](float x, float) { return Point3{1.0f, x >= 511.0f ? 1.0f : 0.0f, 0.0f}; });
    set->useEuler = false;
    set->stepSize = 3.0f;
    TracedLine line = newLine();
    const Point3 seed{510.0f, 100.0f, 0.0f};
    // Half step to x = 511.5, clamped to 511: k = (√½, √½).
    const Point3 k = data->velocity->sampleDirection({511.0f, 100.0f, 0.0f});
    const Point3 q = stepPoint(line, seed, 1.0f);
    EXPECT_EQ(q.x, (k.x * 3.0f) + 510.0f);
    EXPECT_EQ(q.y, (k.y * 3.0f) + 100.0f);

    traceFree(line, seed, 1.0f);
    ASSERT_EQ(line.points.size(), 2u);  // the seed and the exit point, clamped onto the edge
    EXPECT_EQ(line.points[1].x, 511.0f);
    EXPECT_EQ(line.points[1].y, q.y);
}

TEST_F(StreamlineIntegrationTest, SeedAtACriticalPointGivesAnEmptyLine)
{
    makeField(Testing::vortex(256.0f, 128.0f));
    TracedLine line = newLine();
    EXPECT_TRUE(traceBoth(line, {256.0f, 128.0f, 0.0f}).empty());
    EXPECT_TRUE(line.points.empty());
    EXPECT_TRUE(line.seedPending);
}

TEST_F(StreamlineIntegrationTest, BackwardHalfComesFirstAndBothEndsAreClampedOntoTheBox)
{
    makeField(Testing::uniformFlow(1.0f, 0.0f));
    TracedLine line = newLine();
    // Forward: the first step leaves the box, so the seed and the clamped point are all.
    // Backward: 510 whole steps to x = 0.5, then the exit clamped onto x = 0.
    EXPECT_TRUE(traceBoth(line, {510.5f, 100.0f, 0.0f}).empty());
    ASSERT_EQ(line.points.size(), 2u + 511u);
    EXPECT_EQ(line.points.front().x, 0.0f);
    EXPECT_EQ(line.points[1].x, 0.5f);
    EXPECT_EQ(line.points.back().x, 511.0f);
    const std::size_t backwardCount = 511;
    EXPECT_EQ(line.points[backwardCount].x, 510.5f);  // the seed sits after the backward half
    for (std::size_t i = 1; i < line.points.size(); ++i) {
        EXPECT_LT(line.points[i - 1].x, line.points[i].x);
        EXPECT_EQ(line.points[i].y, 100.0f);
    }
}

TEST_F(StreamlineIntegrationTest, SeedsBeyondTheBoxAreClampedBeforeTracing)
{
    // A click can land up to one cell past the last column and row.
    makeField(Testing::uniformFlow(0.0f, 1.0f));
    TracedLine line = newLine();
    traceBoth(line, {511.8f, 255.6f, 0.0f});
    ASSERT_FALSE(line.points.empty());
    EXPECT_EQ(line.points.back().x, 511.0f);
    EXPECT_EQ(line.points.back().y, 255.0f);
    EXPECT_EQ(line.points.front().y, 0.0f);
    for (const Point3& p : line.points)
        EXPECT_EQ(p.x, 511.0f);
}

TEST_F(StreamlineIntegrationTest, StepBudgetIsFourTimesTheLongerSidePerStep)
{
    // Step 0.5 on 512 × 256: maxcnt = 511 / 0.5 × 4 = 4088. Euler on a vortex spirals slowly
    // outward without ever landing exactly on an earlier point or leaving the box.
    makeField(Testing::vortex(256.0f, 128.0f));
    set->stepSize = 0.5f;
    TracedLine line = newLine();
    Testing::StreamCapture output(std::cout);
    traceFree(line, {306.0f, 128.0f, 0.0f}, 1.0f);
    EXPECT_EQ(output.lines(), std::vector<std::string>{"maxcnt reached"});
    EXPECT_EQ(line.points.size(), 1u + 4089u);
}

TEST_F(StreamlineIntegrationTest, ZeroStepBudgetKeepsTheSeedAndOneStep)
{
    // Step 3000 > 4 × 511 gives maxcnt 0. The flow is nearly along z, so the huge step moves
    // the point by only 0.3 cells in x and stays inside the box.
    makeField(Testing::uniformFlow(0.0001f, 0.0f, 1.0f));
    set->stepSize = 3000.0f;
    TracedLine line = newLine();
    Testing::StreamCapture output(std::cout);
    traceFree(line, {100.0f, 100.0f, 0.0f}, 1.0f);
    EXPECT_EQ(output.lines(), std::vector<std::string>{"maxcnt reached"});
    ASSERT_EQ(line.points.size(), 2u);
    EXPECT_EQ(line.points[0].x, 100.0f);
    EXPECT_GT(line.points[1].x, 100.0f);
}

TEST_F(StreamlineIntegrationTest, LineThatReturnsOntoItsOwnPointStops)
{
    // Right of x = 105.5 the flow turns back: 100 … 106, then the step lands on 105 again.
    makeField([](float x, float) { return Point3{x <= 105.0f ? 1.0f : -1.0f, 0.0f, 0.0f}; });
    TracedLine line = newLine();
    Testing::StreamCapture output(std::cout);
    traceFree(line, {100.0f, 50.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(output.lines().empty());
    ASSERT_EQ(line.points.size(), 7u);
    EXPECT_EQ(line.points.back().x, 106.0f);
}

TEST_F(StreamlineIntegrationTest, ZeroStepSizeTracesNothing)
{
    makeField(Testing::uniformFlow(1.0f, 0.0f));
    set->stepSize = 0.0f;
    TracedLine line = newLine();
    EXPECT_TRUE(traceBoth(line, {200.0f, 100.0f, 0.0f}).empty());
    EXPECT_TRUE(line.points.empty());
}

TEST(StepCountTest, TruncatesAndStaysDefinedForAnyQuotient)
{
    EXPECT_EQ(truncatedCount(511.0 / 0.5 * 4.0), 4088);
    EXPECT_EQ(truncatedCount(0.68), 0);
    EXPECT_EQ(truncatedCount(-3.0), 0);
    EXPECT_EQ(truncatedCount(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_GT(truncatedCount(std::numeric_limits<double>::infinity()), int64_t{1} << 60);
}

}  // namespace
}  // namespace Orv
