// orvanel-batch on NetCDF files: the options that choose velocity, time and level, the JSON
// keys that name them, and the refusals with exit status 1.
#include "BatchRun.h"
#include "NetCDFTestFile.h"
#include "TestFiles.h"

#include <nlohmann/json.hpp>

namespace Orv::Testing {
namespace {

// time(2) × depth(2) × lat(3, descending) × lon(4); u10/v10 and u/v, a temperature channel.
NcFile twoPairs()
{
    // NetCDF-4 format. The coordinate variables carry units that the tool turns into time and
    // level labels.
    NcFile file;
    file.format = NC_NETCDF4;
    file.dims = {{"time", 2}, {"depth", 2}, {"lat", 3}, {"lon", 4}};
    // Stored as doubles. Index 1 lies 6 hours after the units' origin, and that becomes the time
    // label checked below.
    file.add("time", {"time"}, {0, 6}, {text("units", "hours since 1996-01-08 00:00")}, NC_DOUBLE);
    file.add("depth", {"depth"}, {5, 50}, {text("units", "m")});
    file.add("lat", {"lat"}, {10, 5, 0}, {text("units", "degrees_north")});
    file.add("lon", {"lon"}, {0, 5, 10, 15}, {text("units", "degrees_east")});
    // 48 = 2 × 2 × 3 × 4 values, one for each grid point over every time and depth.
    std::vector<double> ones(48, 1.0);
    std::vector<double> rising;
    for (int k = 0; k < 48; ++k)
        rising.push_back(k / 12);  // 0 .. 3 by (time, depth) plane
    file.add("u10", {"time", "depth", "lat", "lon"}, ones);
    file.add("v10", {"time", "depth", "lat", "lon"}, ones);
    // u rises per plane while v is zero, so the speed in a plane equals its plane number. u10/v10
    // give a constant speed.
    file.add("u", {"time", "depth", "lat", "lon"}, rising);
    file.add("v", {"time", "depth", "lat", "lon"}, std::vector<double>(48, 0.0));
    file.add("temp", {"time", "depth", "lat", "lon"}, rising,
             {text("units", "K"), text("long_name", "temperature")});
    return file;
}

class BatchNetCDFTest : public ::testing::Test {
protected:
    TempDir dir;
    // Declared after dir, which must already exist when the path is built from it.
    std::string path = dir.file("field.nc");
    void SetUp() override { ASSERT_TRUE(writeNetCDF(path, twoPairs())); }
};

TEST_F(BatchNetCDFTest, InfoJsonNamesVariablesTimeAndLevel)
{
    // Time 1 and level 1 select the fourth (time, depth) plane, where k / 12 is 3 for every point.
    // That gives a maximum speed of 3 and a temperature minimum of 3.
    const BatchRun run = runBatch("info --json " + path + " --u u --v v --time 1 --level 1");
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json info = nlohmann::json::parse(run.out);
    EXPECT_EQ(info["dimX"], 4);
    EXPECT_EQ(info["dimY"], 3);
    // The unchosen pair u10/v10 and temp become the three channels in file order, so temp is
    // channel index 2.
    EXPECT_EQ(info["numChannels"], 3);  // u10, v10, temp
    EXPECT_EQ(info["velocity"]["u"], "u");
    EXPECT_EQ(info["velocity"]["v"], "v");
    EXPECT_NEAR(info["velocity"]["maxMagnitude"].get<float>(), 3.0f, 1e-5f);
    EXPECT_EQ(info["channels"][2]["name"], "temp");
    EXPECT_EQ(info["channels"][2]["units"], "K");
    EXPECT_EQ(info["channels"][2]["minValue"].get<float>(), 3.0f);
    // Time index 1 of 2 is labelled with the units' origin plus 6 hours, and level 1 is the 50 m
    // depth.
    EXPECT_EQ(info["time"], (nlohmann::json{{"index", 1}, {"count", 2}, {"label", "1996-01-08 06:00"}}));
    EXPECT_EQ(info["level"], (nlohmann::json{{"index", 1}, {"count", 2}, {"label", "50 m"}}));
}

TEST_F(BatchNetCDFTest, WithoutChoiceTheFirstPairAndPlaneAreShown)
{
    const BatchRun run = runBatch("info --json " + path);
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json info = nlohmann::json::parse(run.out);
    EXPECT_EQ(info["velocity"]["u"], "u");  // the common name u/v comes before u10/v10
    EXPECT_EQ(info["time"]["index"], 0);
    // With no choice made, the first level is the 5 m depth.
    EXPECT_EQ(info["level"]["label"], "5 m");
    EXPECT_EQ(info["channels"].size(), 3u);  // the other pair's variables are channels
}

TEST_F(BatchNetCDFTest, GriDatasetsHaveChannelNamesAndNoVariables)
{
    const BatchRun run =
        runBatch("info --json " + std::string(ORVANEL_SOURCE_DIR) + "/data/flowdata/cylinderFlow.gri");
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json info = nlohmann::json::parse(run.out);
    EXPECT_TRUE(info["velocity"]["u"].is_null());
    EXPECT_TRUE(info["velocity"]["v"].is_null());
    // A channel without a name gets "Channel" and a one-based number, and no units.
    EXPECT_EQ(info["channels"][1]["name"], "Channel 2");
    EXPECT_EQ(info["channels"][1]["units"], "");
    // The time and level keys appear only for NetCDF input.
    EXPECT_FALSE(info.contains("time"));
    EXPECT_FALSE(info.contains("level"));
}

TEST_F(BatchNetCDFTest, StreamlinesAndRenderTakeTheChoice)
{
    // The other pair is chosen explicitly, at time 1, and --json - sends the lines to standard
    // output.
    const BatchRun lines = runBatch("streamlines " + path + " --u u10 --v v10 --time 1 --json -");
    ASSERT_EQ(lines.status, 0) << lines.err;
    EXPECT_FALSE(nlohmann::json::parse(lines.out)["lines"].empty());
    const std::string image = dir.file("plane.png");
    const BatchRun render = runBatch("render " + path + " --level 1 --channel 1 --out " + image);
    ASSERT_EQ(render.status, 0) << render.err;
    // Checks only that a non-empty file was written; its pixels are not checked.
    EXPECT_FALSE(readBytes(image).empty());
}

// One refusal case: a test-name suffix, the options that should be refused, and text the error
// must contain.
struct BatchRefusal {
    const char* name;
    const char* arguments;  // after the subcommand and the file
    const char* reason;
};

class BatchNetCDFRefusalTest : public BatchNetCDFTest,
                               public ::testing::WithParamInterface<BatchRefusal> {};

TEST_P(BatchNetCDFRefusalTest, ExitsWithOneNamingFileAndReason)
{
    // Each refusal is tried with both subcommands, which must agree on status 1 and on the
    // message.
    for (const char* command : {"info", "streamlines"}) {
        const BatchRun run = runBatch(std::string(command) + " " + path + " " + GetParam().arguments);
        EXPECT_EQ(run.status, 1) << command;
        EXPECT_NE(run.err.find(path), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(GetParam().reason), std::string::npos) << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Options, BatchNetCDFRefusalTest,
    ::testing::Values(BatchRefusal{"TimeOutOfRange", "--time 2", "time index 2 is out of range"},
                      BatchRefusal{"LevelOutOfRange", "--level 7", "level index 7 is out of range"},
                      BatchRefusal{"UnknownVariable", "--u speed --v v", "no variable named speed"},
                      BatchRefusal{"OneComponent", "--u u", "--u and --v"}),
    [](const ::testing::TestParamInfo<BatchRefusal>& info) { return info.param.name; });

TEST(BatchNetCDFGriTest, ChoosingInAGriDatasetIsRefused)
{
    // Time can be chosen only in NetCDF files, so asking for it on a .gri is refused with status
    // 1.
    const BatchRun run = runBatch("info " + std::string(ORVANEL_SOURCE_DIR) +
                                  "/data/flowdata/doubleGyre.gri --time 1");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("only be chosen in NetCDF files"), std::string::npos) << run.err;
}

// A time axis whose coordinate values would not fit in memory is refused before anything is
// read, naming the axis and the steps that would fit, not the grid's points.
TEST(BatchNetCDFMemoryTest, ATimeAxisBeyondTheMemoryIsNamed)
{
    if (underAddressSanitizer)
        GTEST_SKIP() << "the sanitized tool cannot start under ulimit -v";
    TempDir dir;
    NcFile file;
    file.format = NC_NETCDF4;
    // A billion time steps on a 2 × 2 grid. The variables are declared but given no values, so the
    // file stays small on disk.
    file.dims = {{"time", 1000000000}, {"y", 2}, {"x", 2}};
    file.add("time", {"time"}, {}, {text("units", "hours since 2000-01-01")}, NC_DOUBLE);
    file.add("u", {"time", "y", "x"}, {});
    file.add("v", {"time", "y", "x"}, {});
    const std::string path = dir.file("steps.nc");
    ASSERT_TRUE(writeNetCDF(path, file));
    // The prefix caps the tool's virtual memory at 2 500 000 KiB, about 2.4 GiB. The time axis of
    // doubles needs 8 × 10⁹ bytes, about 7630 MiB, as the message reports.
    const BatchRun run = runBatch("info " + path, "ulimit -v 2500000; ");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("the time axis of 1000000000 steps would need about 7630 MB of memory, "
                           "the machine has "),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(" MB, room for at most "), std::string::npos) << run.err;
}

// With --size the pictures' memory is set aside before the dataset is read: a dataset that
// would leave too little room for them is refused before the load, naming both, instead of
// after it. Each alone fits: 1527 MB of frames, about 1390 MB of load (6000 × 6000 points,
// declared and never written).
TEST(BatchNetCDFMemoryTest, PicturesAndDatasetBeyondTheMemoryAreRefusedBeforeTheLoad)
{
    if (underAddressSanitizer)
        GTEST_SKIP() << "the sanitized tool cannot start under ulimit -v";
    TempDir dir;
    NcFile file;
    file.format = NC_NETCDF4;
    // 6000 × 6000 = 36 000 000 points per plane, the figure the message reports. u and v are taken
    // as the velocity, so no channels are loaded.
    file.dims = {{"time", 3}, {"y", 6000}, {"x", 6000}};
    file.add("u", {"time", "y", "x"}, {});
    file.add("v", {"time", "y", "x"}, {});
    const std::string path = dir.file("large.nc");
    ASSERT_TRUE(writeNetCDF(path, file));
    // Both an animation of three frames (times 0 to 2) and a single still are checked, each with
    // the wording that names its pictures.
    for (const auto& [out, pictures] :
         {std::make_pair("--time 0:2 --out " + dir.file("f-%04d.png"), "frames of 12000 x 12000"),
          std::make_pair("--out " + dir.file("still.png"), "an image of 12000 x 12000")}) {
        const BatchRun run =
            runBatch("render " + path + " --size 12000x12000 " + out, "ulimit -v 2800000; ");
        EXPECT_EQ(run.status, 1) << out;
        EXPECT_NE(run.err.find("loading 0 channels of 36000000 points would need about "),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find(std::string(" MB set aside for ") + pictures), std::string::npos)
            << run.err;
        // No "Preprocess" line shows that the refusal came before loading started.
        EXPECT_EQ(run.err.find("Preprocess"), std::string::npos) << "nothing was read: " << run.err;
    }
}

}  // namespace
}  // namespace Orv::Testing
