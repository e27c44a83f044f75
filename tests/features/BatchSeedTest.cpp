// orvanel-batch streamlines --seed: every seed's line, traced as a click traces it, in the
// JSON's "customLines" in seed order, each float reading back to the float traced in-process.
#include "BatchRun.h"
#include "HeadlessGLTest.h"
#include "OutputCapture.h"
#include "TestFiles.h"

#include "features/StreamlineSet.h"
#include "flow/FlowData.h"
#include "scene/CustomStreamline.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace Orv::Testing {
namespace {

class BatchSeedTest : public HeadlessGLTest {
protected:
    const std::string dataset = "data/flowdata/doubleGyre.gri";
    TempDir dir;
};

TEST_F(BatchSeedTest, CustomLinesMatchTheInProcessTraceInSeedOrder)
{
    const std::string json = dir.file("lines.json");
    // The seeds have fractional coordinates, so a seed parsed into a different float would trace a
    // different line.
    const BatchRun run = runBatch("streamlines " + dataset +
                                  " --rk2 --step 0.5 --seed 300.5,100 --seed 40,200.25 "
                                  "--seed 128,128 --json " +
                                  json);
    ASSERT_EQ(run.status, 0) << run.err;
    std::ifstream in(json);
    const nlohmann::json result = nlohmann::json::parse(in);
    const nlohmann::json& customLines = result.at("customLines");
    // There is one entry per seed, even for a seed that gives no line.
    ASSERT_EQ(customLines.size(), 3u);

    std::unique_ptr<FlowData> data;
    {
        StreamCapture quiet(std::cout);
        data = std::make_unique<FlowData>(dataset);
    }
    ASSERT_TRUE(data->loaded);
    StreamlineSet set(data.get());
    // stepSize and useEuler mirror --step 0.5 and --rk2, so the in-process trace uses the batch
    // run's settings.
    set.stepSize = 0.5f;
    set.useEuler = false;
    const Point3 seeds[] = {{300.5f, 100.0f, 0.0f}, {40.0f, 200.25f, 0.0f}, {128.0f, 128.0f, 0.0f}};
    for (std::size_t k = 0; k < 3; ++k) {
        StreamCapture quiet(std::cout);
        // Each line is built on the same set as a click builds it, so its points are the reference
        // for customLines[k].
        const CustomStreamline line(set, seeds[k]);
        const nlohmann::json& written = customLines[k];
        ASSERT_EQ(written.size(), line.points.size()) << "seed " << k;
        for (std::size_t i = 0; i < line.points.size(); ++i) {
            // The comparison is exact: each written number must read back to the very float
            // traced, with x and y checked.
            ASSERT_EQ(written[i][0].get<float>(), line.points[i].x) << k << ", " << i;
            ASSERT_EQ(written[i][1].get<float>(), line.points[i].y) << k << ", " << i;
        }
    }
    EXPECT_GT(customLines[0].size(), 100u);
    // The centre of the left gyre does not move: an empty line, still listed in its place.
    EXPECT_TRUE(customLines[2].empty());
}

TEST_F(BatchSeedTest, WithoutSeedsTheListIsEmpty)
{
    const std::string json = dir.file("lines.json");
    ASSERT_EQ(runBatch("streamlines " + dataset + " --json " + json).status, 0);
    std::ifstream in(json);
    // With no --seed, "customLines" is present as an empty array rather than left out.
    EXPECT_EQ(nlohmann::json::parse(in).at("customLines"), nlohmann::json::array());
}

TEST_F(BatchSeedTest, MalformedSeedsFailWithAMessage)
{
    // A single number, three numbers, a non-number, a missing second value, NaN and a value beyond
    // float range must each fail with a message naming --seed.
    for (const char* seed : {"12", "1,2,3", "x,2", "1,", "nan,4", "1e99,3"}) {
        const BatchRun run = runBatch("streamlines " + dataset + " --seed " + seed);
        EXPECT_NE(run.status, 0) << seed;
        EXPECT_NE(run.err.find("--seed"), std::string::npos) << seed << ": " << run.err;
    }
}

}  // namespace
}  // namespace Orv::Testing
