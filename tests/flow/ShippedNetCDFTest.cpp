// The NetCDF files shipped in data/flowdata load, hold the values of their .gri/.dat pairs and
// are no data exactly where the pairs stored missing values as 0; the storm, which has no pair,
// is a series of 64 six-hourly times.
#include "HeadlessGLTest.h"
#include "OutputCapture.h"

#include "flow/FlowData.h"

#include <cmath>
#include <filesystem>

namespace Orv::Testing {
namespace {

// The fixture's out member captures std::cout for each test's whole lifetime, so the loader's
// messages from every FlowData built in a test body stay quiet. TearDown disables GL_TEXTURE_2D
// before the base class tears down.
class ShippedNetCDFTest : public HeadlessGLTest {
protected:
    std::string folder = std::string(ORVANEL_SOURCE_DIR) + "/data/flowdata/";
    StreamCapture out{std::cout};
    void TearDown() override
    {
        glDisable(GL_TEXTURE_2D);
        HeadlessGLTest::TearDown();
    }
};

// base names both the .nc file and its .gri pair. u is the expected name of the u variable.
// channel and units describe the single channel, and noDataPoints is how many of its points are
// NaN in the .nc file.
struct Shipped {
    const char* base;
    const char* u;
    const char* channel;
    const char* units;
    size_t noDataPoints;  // of the channel
};

TEST_F(ShippedNetCDFTest, EveryShippedFileHoldsItsPairsValues)
{
    const Shipped shipped[] = {{"gfs_wind_global_1deg", "u", "speed", "m s-1", 360},
                               {"pop_ocean_currents_south_atlantic", "urot", "t", "degC", 4646}};
    size_t files = 0;
    // Counts the .nc files that have a .gri beside them. replace_extension changes pair in place,
    // which is why it works on a copy of the entry's path. Each bool adds 0 or 1.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::filesystem::path pair = entry.path();
        files += entry.path().extension() == ".nc" &&
                 std::filesystem::exists(pair.replace_extension(".gri"));
    }
    // If another paired file is added to the folder, the count exceeds the table and this fails
    // until a row is added for it.
    EXPECT_EQ(files, std::size(shipped)) << "every shipped .nc file with a pair is checked here";
    for (const Shipped& file : shipped) {
        SCOPED_TRACE(file.base);
        const FlowData data(folder + file.base + ".nc");
        const FlowData pair(folder + file.base + ".gri");
        ASSERT_TRUE(data.loaded) << data.error;
        ASSERT_TRUE(pair.loaded) << pair.error;
        EXPECT_EQ(data.uName, file.u);
        EXPECT_EQ(data.dimX, pair.dimX);
        EXPECT_EQ(data.dimY, pair.dimY);
        EXPECT_EQ(data.grid->extentX, pair.grid->extentX);
        EXPECT_EQ(data.grid->extentY, pair.grid->extentY);
        EXPECT_EQ(data.grid->rasterWidth, pair.grid->rasterWidth);
        ASSERT_EQ(data.channels.size(), 1u);
        const ChannelData& channel = *data.channels[0];
        EXPECT_EQ(channel.name, file.channel);
        EXPECT_EQ(channel.units, file.units);
        size_t noData = 0;
        // Points are compared index by index in the same order in both loads. Where the .nc value
        // is NaN, the pair holds 0; elsewhere the two values must be exactly equal.
        for (size_t p = 0; p < channel.values.size(); ++p) {
            const float stored = pair.channels[0]->values[p];
            if (std::isnan(channel.values[p])) {
                ++noData;
                EXPECT_EQ(stored, 0.0f) << "point " << p;  // the pair's stand-in for no data
            } else {
                ASSERT_EQ(channel.values[p], stored) << "point " << p;
            }
        }
        // For example, the wind file must have exactly 360 NaN points in its channel.
        EXPECT_EQ(noData, file.noDataPoints);
    }
}

TEST_F(ShippedNetCDFTest, TimeAndLevelOfTheShippedFiles)
{
    const FlowData wind(folder + "gfs_wind_global_1deg.nc");
    ASSERT_TRUE(wind.loaded) << wind.error;
    EXPECT_EQ(wind.time.label(), "2017-10-20 20:00");
    // The wind file carries a time but no level, and the ocean file the reverse.
    EXPECT_FALSE(wind.level.present());
    const FlowData ocean(folder + "pop_ocean_currents_south_atlantic.nc");
    ASSERT_TRUE(ocean.loaded) << ocean.error;
    EXPECT_EQ(ocean.level.label(), "500.6 cm");
    EXPECT_FALSE(ocean.time.present());
    // storm is not const because selectPlane below changes which plane it holds.
    FlowData storm(folder + "storm_track.nc");
    ASSERT_TRUE(storm.loaded) << storm.error;
    EXPECT_EQ(storm.time.count(), 64);
    EXPECT_EQ(storm.time.label(), "2026-09-01 00:00");
    EXPECT_EQ(storm.uName, "u10");
    ASSERT_EQ(storm.channels.size(), 2u);
    EXPECT_EQ(storm.channels[1]->name, "msl");
    // The cyclone deepens towards mid life: stronger winds at step 32 than at the start.
    const float startWind = storm.velocity->maxMagnitude;
    // The arguments select time index 32 and level 0. On failure it returns false and sets error.
    // The label moves 32 steps of six hours, which is 192 hours or eight days, past the first
    // time.
    ASSERT_TRUE(storm.selectPlane(32, 0)) << storm.error;
    EXPECT_EQ(storm.time.label(), "2026-09-09 00:00");
    // maxMagnitude reflects the selected plane, so it must more than double from the first time.
    EXPECT_GT(storm.velocity->maxMagnitude, 2.0f * startWind);
}

}  // namespace
}  // namespace Orv::Testing
