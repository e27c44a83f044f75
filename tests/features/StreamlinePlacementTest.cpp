// Evenly spaced placement on analytic fields: the set's parameters and grid, the spacing tests
// with their margins, the order of lines and candidates, and properties of whole placements.
#include "AnalyticField.h"
#include "HeadlessGLTest.h"
#include "OutputCapture.h"

#include "features/StreamlineSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace Orv {
namespace {

using Testing::makeAnalyticDataset;

const std::vector<std::string> placementWords = {"process streamlines completed",
                                                 "process tapering completed"};

class StreamlinePlacementTest : public Testing::HeadlessGLTest {
protected:
    void makeField(float extentX, float extentY, const Testing::VelocityFunction& velocity)
    {
        data = makeAnalyticDataset(extentX, extentY, velocity);
        set = std::make_unique<StreamlineSet>(data.get());
    }

    std::vector<std::string> place()
    {
        Testing::StreamCapture output(std::cout);
        set->rebuildSampleGrid();
        set->computeStreamlines();
        return output.lines();
    }

    std::unique_ptr<FlowData> data;
    std::unique_ptr<StreamlineSet> set;
};

TEST_F(StreamlinePlacementTest, DefaultsAndGridOnA512By256Raster)
{
    makeField(4.0f, 2.0f, Testing::uniformFlow(1.0f, 0.0f));
    EXPECT_FALSE(set->enabled);
    EXPECT_TRUE(set->useEuler);
    EXPECT_EQ(set->stepSize, 1.0f);
    EXPECT_EQ(set->dsep, 12.5f);
    EXPECT_EQ(set->dtest, 10.0f);
    EXPECT_EQ(set->dtestFactor, 0.8f);
    EXPECT_EQ(set->lineWidth, 2.0f);
    EXPECT_FALSE(set->tapering);
    EXPECT_EQ(set->color, (std::array<float, 4>{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_TRUE(set->lines.empty());  // the creator places them

    const SampleGrid& grid = *set->sampleGrid;
    EXPECT_TRUE(grid.allocated);
    EXPECT_EQ(grid.width, 512);
    EXPECT_EQ(grid.height, 256);
    EXPECT_EQ(grid.cellSize, 12.5f);
    EXPECT_EQ(grid.columns, 41);
    EXPECT_EQ(grid.rows, 21);
    EXPECT_EQ(recentWindowCapacity(set->dtest, set->stepSize), 10);
    EXPECT_EQ(spacedStepBudget(511, 255, set->stepSize), 511);
    // dtest below the step size: no limit, the backward half starts with the whole forward one.
    EXPECT_EQ(recentWindowCapacity(0.4f, 1.0f), 0);
}

TEST_F(StreamlinePlacementTest, SeparationAndPlacementDtestHaveAFloor)
{
    makeField(4.0f, 2.0f, Testing::uniformFlow(1.0f, 0.0f));
    struct Case {
        float d;
        float dsep;
        float dtest;
        float placementDtest;
        int columns;
    };
    const float nan = std::nanf("");
    for (const Case& c :
         {Case{25.0f, 25.0f, 25.0f * 0.8f, 25.0f * 0.8f, 21},
          Case{3.0f, 3.0f, 3.0f * 0.8f, 3.0f * 0.8f, 171}, Case{1.25f, 1.25f, 1.0f, 1.0f, 410},
          Case{0.75f, 1.0f, 0.75f * 0.8f, 1.0f, 513}, Case{0.0f, 1.0f, 0.0f, 1.0f, 513},
          Case{nan, 1.0f, nan, 1.0f, 513}}) {
        set->setSeparation(c.d);
        EXPECT_EQ(set->dsep, c.dsep) << c.d;
        if (std::isnan(c.dtest))
            EXPECT_TRUE(std::isnan(set->dtest));
        else
            EXPECT_EQ(set->dtest, c.dtest) << c.d;
        EXPECT_EQ(set->placementDtest(), c.placementDtest) << c.d;
        EXPECT_EQ(set->sampleGrid->cellSize, c.dsep) << c.d;
        EXPECT_EQ(set->sampleGrid->columns, c.columns) << c.d;
    }
}

TEST_F(StreamlinePlacementTest, DtestBelowOneIsPlacedAsDtestOne)
{
    // The Separation or Distance slider at 0 gives dtest 0: lines never stopped near each other
    // and the placement ran for minutes. Now it is the placement of dtest 1.
    makeField(4.0f, 2.0f, Testing::vortex(200.0f, 110.0f));
    set->stepSize = 0.5f;
    set->setSeparation(0.0f);
    place();
    const std::vector<Streamline*> zero = std::move(set->lines);
    set->lines.clear();
    set->dtest = 1.0f;
    place();
    ASSERT_EQ(set->lines.size(), zero.size());
    std::size_t points = 0;
    for (std::size_t i = 0; i < zero.size(); ++i) {
        ASSERT_EQ(set->lines[i]->points.size(), zero[i]->points.size());
        for (std::size_t k = 0; k < zero[i]->points.size(); ++k) {
            ASSERT_EQ(set->lines[i]->points[k].x, zero[i]->points[k].x);
            ASSERT_EQ(set->lines[i]->points[k].y, zero[i]->points[k].y);
        }
        EXPECT_EQ(set->lines[i]->taperWidths, zero[i]->taperWidths);
        points += zero[i]->points.size();
        delete zero[i];
    }
    // Lines stop near each other: about one point per raster cell (and step), not a whole
    // budget of 1024 steps per direction for every line.
    EXPECT_LT(points, 4u * 512u * 256u);
}

TEST_F(StreamlinePlacementTest, InfiniteVelocityStopsLinesWithoutNaNPoints)
{
    const float inf = std::numeric_limits<float>::infinity();
    const Testing::VelocityFunction swirl = Testing::vortex(200.0f, 110.0f);
    makeField(4.0f, 2.0f, [&](float x, float y) {
        return x == 230.0f && y == 110.0f ? Point3{inf, inf, 0.0f} : swirl(x, y);
    });
    place();
    std::size_t points = 0;
    for (const Streamline* line : set->lines) {
        for (const Point3& p : line->points) {
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << p.x << ", " << p.y;
            ++points;
        }
    }
    EXPECT_GT(set->lines.size(), 10u);
    EXPECT_GT(points, 1000u);
}

TEST_F(StreamlinePlacementTest, SpacingTestsKeepTheirMarginsAndTheWindow)
{
    makeField(4.0f, 2.0f, Testing::uniformFlow(1.0f, 0.0f));
    SampleGrid& grid = *set->sampleGrid;
    grid.add(100.0f, 100.0f);
    RecentWindow noWindow;
    struct Case {
        float dy;         // the tested point lies this far above the sample
        bool seedValid;   // against dsep 12.5: invalid below 12.499
        bool distanceOk;  // against dtest 10: fails below 9.999
    };
    for (const Case& c : {Case{0.0f, false, false}, Case{9.9985f, false, false},
                          Case{9.9995f, false, true}, Case{12.4985f, false, true},
                          Case{12.4995f, true, true}, Case{12.5f, true, true},
                          Case{30.0f, true, true}}) {
        const Point2 p{100.0f, 100.0f + c.dy};
        EXPECT_EQ(isValidSeed(grid, p, 12.5f), c.seedValid) << c.dy;
        EXPECT_EQ(passesDistanceTest(grid, p, 10.0f, noWindow), c.distanceOk) << c.dy;
    }
    // A sample equal to a window entry is no obstacle; any other still is.
    RecentWindow window;
    window.pushBack({100.0f, 100.0f});
    EXPECT_TRUE(passesDistanceTest(grid, {100.0f, 101.0f}, 10.0f, window));
    grid.add(100.5f, 100.0f);
    EXPECT_FALSE(passesDistanceTest(grid, {100.0f, 101.0f}, 10.0f, window));
    // dtest 0 (the distance slider at 0): the test never fails.
    EXPECT_TRUE(passesDistanceTest(grid, {100.0f, 100.0f}, 0.0f, noWindow));
}

TEST(DistanceBoundTest, DecidesExactlyLikeTheSquareRoot)
{
    // Distances right at the bound, where dropping the root could change the answer.
    for (float bound : {9.999f, 12.499f, 0.399f, 1.0f, 12.5f, 20.0f}) {
        const DistanceBound test(static_cast<double>(bound));
        for (int k = -3000; k <= 3000; ++k) {
            const float dx = bound * 0.6f + static_cast<float>(k) * 1e-6f;
            const float dy = bound * 0.8f;
            const bool byRoot = std::sqrt(dx * dx + dy * dy) < bound;
            ASSERT_EQ(test.isBelow(dx, dy), byRoot) << bound << " " << dx;
        }
    }
}

TEST_F(StreamlinePlacementTest, CriticalPointAtTheCentreGivesOneLineOfThreeSeedPoints)
{
    makeField(4.0f, 2.0f, Testing::vortex(256.0f, 128.0f));
    EXPECT_EQ(place(), placementWords);
    ASSERT_EQ(set->lines.size(), 1u);
    const Streamline& line = *set->lines[0];
    ASSERT_EQ(line.points.size(), 3u);
    for (const Point3& p : line.points) {
        EXPECT_EQ(p.x, 256.0f);
        EXPECT_EQ(p.y, 128.0f);
    }
    EXPECT_TRUE(line.seedCandidates.empty());  // four candidates, all rejected
}

TEST_F(StreamlinePlacementTest, FirstSeedIsTheTruncatedRasterCentre)
{
    // Extents 3 × 2: a 512 × 341 raster, first seed (256, 170).
    makeField(3.0f, 2.0f, Testing::uniformFlow(1.0f, 0.0f));
    ASSERT_EQ(data->grid->rasterHeight, 341);
    place();
    ASSERT_FALSE(set->lines.empty());
    const Streamline& first = *set->lines[0];
    EXPECT_TRUE(first.points.contains(256.0f, 170.0f));
    for (const Point3& p : first.points)
        EXPECT_EQ(p.y, 170.0f);
}

TEST_F(StreamlinePlacementTest, UniformFlowGivesParallelLinesDsepApartInQueueOrder)
{
    makeField(4.0f, 2.0f, Testing::uniformFlow(1.0f, 0.0f));
    place();
    // Candidates run from the backward end, so each line's first accepted candidate lies at
    // its left end, above it (C2) before below it (C1); lines then alternate up and down.
    const std::vector<float> firstRows = {128.0f, 140.5f, 115.5f, 153.0f, 103.0f};
    ASSERT_EQ(set->lines.size(), 21u);  // 128 ± 12.5 k inside (0, 255)
    for (std::size_t i = 0; i < firstRows.size(); ++i)
        EXPECT_EQ(set->lines[i]->points.front().y, firstRows[i]) << i;
    for (const Streamline* line : set->lines) {
        const float y = line->points.front().y;
        EXPECT_EQ(std::fmod(y - 3.0f, 12.5f), 0.0f) << y;
        EXPECT_EQ(line->points.front().x, 0.0f);  // every line crosses the whole domain
        EXPECT_EQ(line->points.back().x, 511.0f);
        for (const Point3& p : line->points)
            ASSERT_EQ(p.y, y);
    }
    // The first line: seed 256, both clamped exits, 255 forward and 256 backward steps.
    EXPECT_EQ(set->lines[0]->points.size(), 514u);
}

TEST_F(StreamlinePlacementTest, CandidatesAreStrictlyInsideWhileTracedPointsMayTouchTheEdge)
{
    // Upward flow: a line at x = 12.5 has its left candidates on x = 0, which are dropped; it
    // reaches y = 0 exactly, an inside point that becomes a sample.
    makeField(4.0f, 2.0f, Testing::uniformFlow(0.0f, 1.0f));
    set->rebuildSampleGrid();
    Streamline line({12.5f, 100.0f, 0.0f}, *set);
    ASSERT_FALSE(line.seedCandidates.empty());
    for (const Point3& candidate : line.seedCandidates)
        EXPECT_EQ(candidate.x, 25.0f);
    ASSERT_GE(line.points.size(), 2u);
    EXPECT_EQ(line.points[0].y, 0.0f);  // the clamped exit point
    EXPECT_EQ(line.points[1].y, 0.0f);  // the last step, exactly on the edge
    bool edgeSampled = false;
    for (const Point2& s : set->sampleGrid->cell(1, 0))
        edgeSampled = edgeSampled || (s.x == 12.5f && s.y == 0.0f);
    EXPECT_TRUE(edgeSampled);
    // Candidates follow the line from its backward end to its forward end.
    for (std::size_t i = 1; i < line.seedCandidates.size(); ++i)
        EXPECT_LE(line.seedCandidates[i - 1].y, line.seedCandidates[i].y);
}

TEST_F(StreamlinePlacementTest, LineWhoseFirstStepsFailStaysEmptyAndIsKept)
{
    makeField(4.0f, 2.0f, Testing::uniformFlow(1.0f, 0.0f));
    set->rebuildSampleGrid();
    Streamline first({256.0f, 128.0f, 0.0f}, *set);
    Streamline crowded({256.5f, 129.0f, 0.0f}, *set);
    EXPECT_TRUE(crowded.points.empty());
    EXPECT_TRUE(crowded.seedPending);
    EXPECT_TRUE(crowded.seedCandidates.empty());
}

TEST_F(StreamlinePlacementTest, LineThatReturnsOntoItsOwnPointOrSeedStops)
{
    // Right of x = 105.5 the flow turns back, so a forward half that reaches 106 steps back onto
    // 105: a grid sample of its own (seed 100) or its seed, which is no sample (seed 105).
    // Without the closure test it would swing between the two until its step budget ran out.
    makeField(4.0f, 2.0f,
              [](float x, float) { return Point3{x <= 105.0f ? 1.0f : -1.0f, 0.0f, 0.0f}; });
    set->rebuildSampleGrid();
    Testing::StreamCapture output(std::cout);
    Streamline fromSample({100.0f, 50.0f, 0.0f}, *set);
    Streamline fromSeed({105.0f, 150.0f, 0.0f}, *set);
    EXPECT_TRUE(output.lines().empty());
    // Backward: 99 … 0 and the clamped exit; forward: the seed, then up to 106.
    EXPECT_EQ(fromSample.points.size(), 101u + 7u);
    EXPECT_EQ(fromSample.points.back().x, 106.0f);
    EXPECT_EQ(fromSeed.points.size(), 106u + 2u);
    EXPECT_EQ(fromSeed.points.back().x, 106.0f);
}

TEST_F(StreamlinePlacementTest, ZeroStepSizeEndsAtOnceWithNoLines)
{
    makeField(4.0f, 2.0f, Testing::vortex(200.0f, 100.0f));
    place();
    ASSERT_FALSE(set->lines.empty());
    set->stepSize = 0.0f;
    EXPECT_EQ(place(), placementWords);
    EXPECT_TRUE(set->lines.empty());
}

// Replays the placement with the set's own operations and checks every accepted seed against
// all samples present at that moment, then compares with computeStreamlines.
void expectSeedsKeepDsepFromEarlierSamples(StreamlineSet& set)
{
    set.rebuildSampleGrid();
    std::vector<Streamline*> replay;
    Testing::StreamCapture quiet(std::cout);
    const FlowGrid& raster = *set.flowData->grid;
    replay.push_back(new Streamline({static_cast<float>(raster.rasterWidth / 2),
                                     static_cast<float>(raster.rasterHeight / 2), 0.0f},
                                    set));
    std::deque<Streamline*> waiting;
    Streamline* current = replay.front();
    for (;;) {
        Point3 seed;
        while (takeNextSeed(*current, seed)) {
            const SampleGrid& grid = *set.sampleGrid;
            float nearest = INFINITY;
            for (int c = 0; c < grid.columns; ++c) {
                for (int r = 0; r < grid.rows; ++r) {
                    for (const Point2& s : grid.cell(c, r))
                        nearest = std::min(nearest, std::hypot(s.x - seed.x, s.y - seed.y));
                }
            }
            EXPECT_GE(nearest, set.dsep - 0.0011f);
            replay.push_back(new Streamline(seed, set));
            waiting.push_back(replay.back());
        }
        if (waiting.empty())
            break;
        current = waiting.front();
        waiting.pop_front();
    }

    set.rebuildSampleGrid();
    set.computeStreamlines();
    ASSERT_EQ(set.lines.size(), replay.size());
    for (std::size_t i = 0; i < replay.size(); ++i) {
        ASSERT_EQ(set.lines[i]->points.size(), replay[i]->points.size());
        for (std::size_t k = 0; k < replay[i]->points.size(); ++k) {
            ASSERT_EQ(set.lines[i]->points[k].x, replay[i]->points[k].x);
            ASSERT_EQ(set.lines[i]->points[k].y, replay[i]->points[k].y);
        }
        delete replay[i];
    }
}

// Every grid sample is a point of some line; samples of different lines keep dtest apart
// (each passed the distance test against every sample placed before it). Checked by brute
// force over all pairs (a sweep along x), not with the sample grid the placement itself uses.
void expectSamplesBelongToLinesAndKeepDtest(const StreamlineSet& set)
{
    std::map<std::pair<float, float>, std::size_t> owner;
    for (std::size_t i = 0; i < set.lines.size(); ++i) {
        for (const Point3& p : set.lines[i]->points)
            owner.emplace(std::make_pair(p.x, p.y), i);
    }
    struct Sample {
        float x;
        float y;
        std::size_t line;
    };
    std::vector<Sample> samples;
    const SampleGrid& grid = *set.sampleGrid;
    for (int c = 0; c < grid.columns; ++c) {
        for (int r = 0; r < grid.rows; ++r) {
            for (const Point2& s : grid.cell(c, r)) {
                const auto found = owner.find({s.x, s.y});
                ASSERT_NE(found, owner.end()) << s.x << ", " << s.y;
                samples.push_back({s.x, s.y, found->second});
            }
        }
    }
    EXPECT_GT(samples.size(), 1000u);
    std::sort(samples.begin(), samples.end(),
              [](const Sample& a, const Sample& b) { return a.x < b.x; });
    const double bound = static_cast<double>(set.dtest) - 0.001;
    int closePairs = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        for (std::size_t j = i + 1; j < samples.size(); ++j) {
            const double dx = static_cast<double>(samples[j].x) - static_cast<double>(samples[i].x);
            if (dx >= bound)
                break;
            const double dy = static_cast<double>(samples[j].y) - static_cast<double>(samples[i].y);
            if (std::sqrt(dx * dx + dy * dy) >= bound)
                continue;
            ++closePairs;
            ASSERT_EQ(samples[i].line, samples[j].line)
                << "(" << samples[i].x << ", " << samples[i].y << ") and (" << samples[j].x
                << ", " << samples[j].y << ")";
        }
    }
    // Points of one line lie closer than dtest along it: the sweep did meet close pairs.
    EXPECT_GT(closePairs, 0);
}

struct FieldCase {
    const char* name;
    Testing::VelocityFunction velocity;
    bool euler;
};

// Failure messages name the case instead of dumping its bytes.
void PrintTo(const FieldCase& c, std::ostream* out)
{
    *out << c.name;
}

class WholePlacementTest : public StreamlinePlacementTest,
                           public ::testing::WithParamInterface<FieldCase> {};

TEST_P(WholePlacementTest, SeedsAndSamplesKeepTheirDistances)
{
    makeField(4.0f, 2.0f, GetParam().velocity);
    set->useEuler = GetParam().euler;
    expectSeedsKeepDsepFromEarlierSamples(*set);
    EXPECT_GT(set->lines.size(), 10u);
    expectSamplesBelongToLinesAndKeepDtest(*set);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, WholePlacementTest,
    ::testing::Values(FieldCase{"VortexEuler", Testing::vortex(200.0f, 110.0f), true},
                      FieldCase{"VortexRungeKutta", Testing::vortex(200.0f, 110.0f), false},
                      FieldCase{"SaddleEuler", Testing::saddle(300.0f, 140.0f), true},
                      FieldCase{"SourceRungeKutta", Testing::source(250.5f, 120.25f), false}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Orv
