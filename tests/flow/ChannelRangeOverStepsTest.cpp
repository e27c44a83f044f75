// The range of a channel over several time steps: the span of each step's own range, no data
// left out, and the dataset back at the plane it showed.
#include "NetCDFTestFile.h"
#include "OutputCapture.h"
#include "TestFiles.h"

#include "flow/ChannelRangeOverSteps.h"
#include "flow/FlowData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Orv::Testing {
namespace {

// time(4) × lat(3) × lon(5): u = 1 + t everywhere, "level" = i + 10·t, except step 3 where
// "level" has no data at all.
NcFile steps()
{
    NcFile file;
    file.dims = {{"time", 4}, {"lat", 3}, {"lon", 5}};
    file.add("time", {"time"}, {0, 1, 2, 3}, {text("units", "days since 2000-01-01")}, NC_DOUBLE);
    file.add("lat", {"lat"}, {0, 1, 2});
    file.add("lon", {"lon"}, {0, 1, 2, 3, 4});
    std::vector<double> u;
    std::vector<double> level;
    for (int t = 0; t < 4; ++t)
        for (int p = 0; p < 15; ++p) {
            u.push_back(1.0 + t);
            level.push_back(t == 3 ? std::numeric_limits<double>::quiet_NaN() : p % 5 + 10.0 * t);
        }
    file.add("u", {"time", "lat", "lon"}, u);
    file.add("v", {"time", "lat", "lon"}, std::vector<double>(u.size(), 0.0));
    file.add("level", {"time", "lat", "lon"}, level);
    return file;
}

class ChannelRangeOverStepsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(writeNetCDF(path, steps()));
        StreamCapture out(std::cout);
        NetCDFSelection selection;
        selection.time = 1;
        data = std::make_unique<FlowData>(path, selection);
        ASSERT_TRUE(data->loaded) << data->error;
    }

    bool range(int channel, const std::vector<int>& which)
    {
        StreamCapture out(std::cout);
        return channelRangeOverSteps(*data, channel, which, low, high, reason);
    }

    TempDir dir;
    std::string path = dir.file("steps.nc");
    std::unique_ptr<FlowData> data;
    float low = -1.0f;
    float high = -1.0f;
    std::string reason;
};

TEST_F(ChannelRangeOverStepsTest, SpansEveryStepsOwnRange)
{
    ASSERT_TRUE(range(1, {0, 1, 2})) << reason;
    EXPECT_EQ(low, 0.0f);
    EXPECT_EQ(high, 24.0f);
    ASSERT_TRUE(range(1, {2})) << reason;
    EXPECT_EQ(low, 20.0f);
    EXPECT_EQ(high, 24.0f);
    ASSERT_TRUE(range(0, {0, 3})) << reason;  // the velocity's magnitude
    EXPECT_FLOAT_EQ(low, 1.0f);
    EXPECT_FLOAT_EQ(high, 4.0f);
    // The dataset shows the step it showed before, with its own range.
    EXPECT_EQ(data->time.index, 1);
    EXPECT_EQ(data->channels[0]->minValue, 10.0f);
    EXPECT_FLOAT_EQ(data->velocity->maxMagnitude, 2.0f);
}

TEST_F(ChannelRangeOverStepsTest, StepsWithoutDataAddNothing)
{
    ASSERT_TRUE(range(1, {1, 3})) << reason;
    EXPECT_EQ(low, 10.0f);
    EXPECT_EQ(high, 14.0f);
    EXPECT_FALSE(range(1, {3}));
    EXPECT_EQ(reason, "the channel has no data at any of the steps");
    EXPECT_EQ(low, 10.0f);  // untouched
}

TEST_F(ChannelRangeOverStepsTest, AStepOutsideTheFileIsRefused)
{
    EXPECT_FALSE(range(1, {0, 7}));
    EXPECT_NE(reason.find("time step 7: "), std::string::npos) << reason;
    EXPECT_EQ(data->time.index, 1);
}

}  // namespace
}  // namespace Orv::Testing
