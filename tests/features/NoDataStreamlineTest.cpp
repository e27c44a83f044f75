// Streamlines and no data: no line starts where the velocity is no data and none runs into it,
// evenly spaced or seeded (in-process and through orvanel-batch streamlines --seed), while the
// placement still reaches the regions around a hole and starts when the raster centre has no
// data.
#include "../flow/NoDataFixture.h"
#include "AnalyticField.h"
#include "BatchRun.h"
#include "HeadlessGLTest.h"
#include "OutputCapture.h"
#include "TestFiles.h"

#include "features/StreamlineSet.h"
#include "flow/FlowData.h"
#include "scene/CustomStreamline.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>

namespace Orv::Testing {
namespace {

class NoDataStreamlineTest : public HeadlessGLTest {
protected:
    void SetUp() override
    {
        HeadlessGLTest::SetUp();
        writeDataset(dir.file("hole"), NoDataFixture::content(true));
        StreamCapture out(std::cout);
        data = std::make_unique<FlowData>(dir.file("hole.gri"));
        glDisable(GL_TEXTURE_2D);
        ASSERT_TRUE(data->loaded) << data->error;
    }
    void TearDown() override
    {
        data.reset();
        HeadlessGLTest::TearDown();
    }

    // Every point has a known velocity, so it lies in no texel without data either.
    void expectNoPointInNoData(const PointList& points, const std::string& what) const
    {
        for (size_t i = 0; i < points.size(); ++i) {
            const Point3& p = points[i];
            ASSERT_TRUE(data->velocity->hasData(p)) << what << ", point " << i;
            ASSERT_FALSE(NoDataFixture::texelInHole(static_cast<int>(p.x), static_cast<int>(p.y)))
                << what << ", point " << i << " at " << p.x << ", " << p.y;
        }
    }

    TempDir dir;
    std::unique_ptr<FlowData> data;
};

TEST_F(NoDataStreamlineTest, EvenlySpacedLinesStayOutOfNoDataAndSurroundTheHole)
{
    for (bool euler : {true, false}) {
        SCOPED_TRACE(euler ? "Euler" : "Runge Kutta");
        StreamlineSet set(data.get());
        set.useEuler = euler;
        {
            StreamCapture quiet(std::cout);
            set.computeStreamlines();
        }
        ASSERT_GT(set.lines.size(), 10u);
        bool leftOfHole = false;  // upstream, where no line through the hole could come from
        bool rightOfHole = false;
        for (size_t k = 0; k < set.lines.size(); ++k) {
            const PointList& points = set.lines[k]->points;
            expectNoPointInNoData(points, "line " + std::to_string(k));
            for (size_t i = 0; i < points.size(); ++i) {
                const bool holeRows = points[i].y > 60.0f && points[i].y < 190.0f;
                leftOfHole = leftOfHole || (holeRows && points[i].x < 100.0f);
                rightOfHole = rightOfHole || (holeRows && points[i].x > 220.0f);
            }
        }
        EXPECT_TRUE(leftOfHole);
        EXPECT_TRUE(rightOfHole);
    }
}

TEST_F(NoDataStreamlineTest, LinesEndBeforeTheHoleAndNoneStartsInIt)
{
    StreamlineSet set(data.get());
    StreamCapture quiet(std::cout);
    // Upstream of the hole in its rows: the line runs from the left edge up to the hole.
    const CustomStreamline upstream(set, {40.0f, 128.0f, 0.0f});
    ASSERT_GT(upstream.points.size(), 50u);
    expectNoPointInNoData(upstream.points, "upstream");
    float furthest = 0.0f;
    for (size_t i = 0; i < upstream.points.size(); ++i)
        furthest = std::max(furthest, upstream.points[i].x);
    EXPECT_LE(furthest, 112.0f);
    EXPECT_GT(furthest, 110.0f) << "the line goes on up to the last step before the hole";
    EXPECT_EQ(upstream.points[0].x, 0.0f) << "and back to the left edge";

    // Seeds in the hole, on its first column and on its last row give no line at all.
    for (const Point3& seed : {Point3{150.0f, 128.0f, 0.0f}, Point3{112.5f, 100.0f, 0.0f},
                               Point3{200.0f, 207.5f, 0.0f}}) {
        const CustomStreamline inHole(set, seed);
        EXPECT_EQ(inHole.points.size(), 0u) << seed.x << ", " << seed.y;
    }
}

TEST_F(NoDataStreamlineTest, PlacementStartsNearestTheCentreWhenTheCentreHasNoData)
{
    // A flow to the right with no data in a disc of radius 40 about the raster centre.
    const auto field = makeAnalyticDataset(4.0f, 2.0f, [](float x, float y) {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float dx = x - 256.0f;
        const float dy = y - 128.0f;
        return dx * dx + dy * dy < 1600.0f ? Point3{nan, nan, nan} : Point3{1.0f, 0.1f, 0.0f};
    });
    StreamlineSet set(field.get());
    {
        StreamCapture quiet(std::cout);
        set.computeStreamlines();
    }
    ASSERT_GT(set.lines.size(), 10u);
    ASSERT_GT(set.lines[0]->points.size(), 2u);
    size_t points = 0;
    for (const Streamline* line : set.lines) {
        for (size_t i = 0; i < line->points.size(); ++i) {
            const Point3& p = line->points[i];
            ASSERT_TRUE(field->velocity->hasData(p)) << p.x << ", " << p.y;
            ++points;
        }
    }
    EXPECT_GT(points, 5000u);
}

TEST_F(NoDataStreamlineTest, BatchSeedsInTheHoleGiveEmptyLinesAndNoPointEntersIt)
{
    const std::string json = dir.file("lines.json");
    const BatchRun run = runBatch("streamlines " + dir.file("hole.gri") +
                                  " --seed 150,128 --seed 40,128 --rk2 --json " + json);
    ASSERT_EQ(run.status, 0) << run.err;
    std::ifstream in(json);
    const nlohmann::json result = nlohmann::json::parse(in);
    const nlohmann::json& custom = result.at("customLines");
    ASSERT_EQ(custom.size(), 2u);
    EXPECT_TRUE(custom[0].empty());
    EXPECT_GT(custom[1].size(), 50u);
    size_t points = 0;
    for (const nlohmann::json* lines : {&result.at("lines"), &custom}) {
        for (const nlohmann::json& line : *lines) {
            for (const nlohmann::json& point : line) {
                const float x = point[0].get<float>();
                const float y = point[1].get<float>();
                ASSERT_TRUE(data->velocity->hasData({x, y, 0.0f})) << x << ", " << y;
                ++points;
            }
        }
    }
    EXPECT_GT(points, 1000u);
}

}  // namespace
}  // namespace Orv::Testing
