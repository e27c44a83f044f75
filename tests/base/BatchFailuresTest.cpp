// How orvanel-batch fails: always with status 1 and one short line that names the tool and the
// subcommand, the value at fault and what is accepted, never with an uncaught exception, an
// abort or one of CLI11's own exit codes or messages.
#include "BatchRun.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace Orv::Testing {
namespace {

namespace fs = std::filesystem;

struct FailureCase {
    const char* name;
    std::string arguments;  // "{dir}" stands for the scratch folder
    std::string message;    // a piece of what standard error says ("{dir}" as above)
};

void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << c.name;
}

class BatchFailuresTest : public ::testing::TestWithParam<FailureCase> {};

std::string withFolder(std::string text, const std::string& folder)
{
    for (size_t at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}"))
        text.replace(at, 5, folder);
    return text;
}

TEST_P(BatchFailuresTest, ExitsWithStatusOneAndAShortReason)
{
    const FailureCase& c = GetParam();
    TempDir dir;
    // A dataset (and a colour map) that names itself: every look at it loops.
    fs::create_symlink("loop.gri", dir.file("loop.gri"));
    fs::create_symlink("loop.tf", dir.file("loop.tf"));
    fs::copy_file(std::string(ORVANEL_SOURCE_DIR) + "/data/flowdata/doubleGyre.gri",
                  dir.file("half.gri"));
    fs::create_symlink("half.dat", dir.file("half.dat"));
    const BatchRun run = runBatch(withFolder(c.arguments, dir.path()));
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find(withFolder(c.message, dir.path())), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("terminate called"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("filesystem_error"), std::string::npos) << run.err;
    // One line that reads at a glance (no bound printed with 309 digits), naming the tool.
    EXPECT_EQ(run.err.rfind("orvanel-batch", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_LT(run.err.size(), 200u) << run.err;
}

const char* const loop = "Too many levels of symbolic links";
const std::string storm = "data/flowdata/storm_track.nc";

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchFailuresTest,
    ::testing::Values(
        FailureCase{"InfoOfALinkLoop", "info {dir}/loop.gri", loop},
        FailureCase{"InfoOfALinkLoopAsDat", "info {dir}/half.gri", loop},
        FailureCase{"StreamlinesOfALinkLoop", "streamlines {dir}/loop.gri", loop},
        FailureCase{"RenderOfALinkLoop", "render {dir}/loop.gri --out {dir}/x.png", loop},
        FailureCase{"TfOfALinkLoop", "tf {dir}/loop.tf", loop},
        FailureCase{"UnknownSubcommand", "drawit", "orvanel-batch: unknown subcommand 'drawit'"},
        FailureCase{"MissingRequiredOption", "render data/flowdata/doubleGyre.gri",
                    "orvanel-batch render: --out is required"},
        FailureCase{"UnknownOption", "info data/flowdata/doubleGyre.gri --bogus",
                    "orvanel-batch info: The following argument was not expected: --bogus"},
        // A failed load names the file once, in the subcommand's line, not in the loader's too.
        FailureCase{"InfoOfAMissingFile", "info {dir}/missing.gri",
                    "orvanel-batch info: Error loading grid file:{dir}/missing.gri (No such file "
                    "or directory)"},
        FailureCase{"RenderOfAMissingFile", "render {dir}/missing.nc --out {dir}/x.png",
                    "orvanel-batch render: Error loading NetCDF file {dir}/missing.nc"},
        FailureCase{"StreamlinesOfAHalfDataset", "streamlines {dir}/half.gri",
                    "orvanel-batch streamlines: could not load '{dir}/half.gri': Error loading "
                    "dat file:{dir}/half.dat"},
        // Whole numbers: the value and the range in plain numbers, never CLI11's "Could not
        // convert" or "Value abc not in range 0.000000 to 1797693…".
        FailureCase{"TimeIndexNegative", "info " + storm + " --time -1",
                    "orvanel-batch info: --time: '-1' is not a whole number from 0 to "
                    "2147483647"},
        FailureCase{"LevelNotANumber", "streamlines " + storm + " --level abc",
                    "orvanel-batch streamlines: --level: 'abc' is not a whole number from 0 to "
                    "2147483647"},
        FailureCase{"FpsFarOutOfRange",
                    "render " + storm + " --time 0:3 --fps 1e9 --out {dir}/m.mp4",
                    "orvanel-batch render: --fps: '1e9' is not a whole number from 1 to 60"},
        FailureCase{"ParticleSeedNotANumber",
                    "render " + storm + " --particle-seed abc --out {dir}/x.png",
                    "orvanel-batch render: --particle-seed: 'abc' is not a whole number from 0 "
                    "to 2147483647"},
        FailureCase{"TooFewParticles", "render " + storm + " --particles 5 --out {dir}/x.png",
                    "orvanel-batch render: --particles: '5' is not a whole number from 100 to "
                    "20000"},
        FailureCase{"ChannelFarOutOfRange", "render " + storm + " --channel 1e30 --out {dir}/x.png",
                    "orvanel-batch render: --channel: '1e30' is not a whole number from 0 to "
                    "2147483647"},
        FailureCase{"RepeatFarOutOfRange", "streamlines " + storm + " --repeat 1e9",
                    "orvanel-batch streamlines: --repeat: '1e9' is not a whole number from 1 to "
                    "2147483647"},
        FailureCase{"TexelNotANumber", "info " + storm + " --texel 1,b",
                    "orvanel-batch info: --texel: 'b' is not a whole number"},
        // Movies larger than their encoder takes are refused before anything is read, with
        // the largest frames it takes ((width + 128) x (height + 128) below 2^28).
        FailureCase{"Mp4BeyondItsEncoder",
                    "render " + storm + " --time 0:1 --size 16384x16384 --out {dir}/m.mp4",
                    "--size 16384x16384: frames of 16384 x 16384 are beyond the .mp4 encoder"},
        FailureCase{"WebmBeyondItsEncoder",
                    "render " + storm + " --time 0:1 --size 16384x16200 --out {dir}/m.webm",
                    "at 16384 wide it takes at most 16128 high, square frames up to 16254 x "
                    "16254"},
        FailureCase{"GifBeyondItsEncoder",
                    "render " + storm + " --time 0:1 --size 16256x16256 --out {dir}/m.gif",
                    "at 16256 wide it takes at most 16255 high, square frames up to 16255 x "
                    "16255"},
        // A series is drawn into raster images; vector figures are single pictures.
        FailureCase{"SvgFrameSeries", "render " + storm + " --time 0:1 --out {dir}/s-%04d.svg",
                    "orvanel-batch render: cannot write '{dir}/s-%04d.svg': frames are written "
                    "as raster images (.bmp, .jpg, .jpeg, .png, .tif, .tiff); '.svg' figures are "
                    "made one picture at a time"},
        FailureCase{"PdfFrameSeries", "render " + storm + " --time 0:1 --out {dir}/s-%d.pdf",
                    "'.pdf' figures are made one picture at a time"},
        FailureCase{"DensityFarOutOfRange",
                    "render data/flowdata/doubleGyre.gri --out {dir}/x.png --density 1e30",
                    "'1e30' is not a number from 0 to 1"},
        FailureCase{"DensityNotANumber",
                    "render data/flowdata/doubleGyre.gri --out {dir}/x.png --density abc",
                    "'abc' is not a number"},
        FailureCase{"ChannelNotANumber",
                    "render data/flowdata/doubleGyre.gri --out {dir}/x.png --channel abc",
                    "--channel: 'abc' is not a whole number from 0 to 2147483647"},
        FailureCase{"StepNotANumber", "streamlines data/flowdata/doubleGyre.gri --step abc",
                    "'abc' is neither 0 nor a number"},
        FailureCase{"SeedWithLeadingSpace", "streamlines data/flowdata/doubleGyre.gri --seed ' 10,10'",
                    "--seed wants X,Y in raster units, not ' 10,10'"},
        FailureCase{"SeedInHexadecimal", "streamlines data/flowdata/doubleGyre.gri --seed 0x10,0x10",
                    "--seed wants X,Y in raster units, not '0x10,0x10'"},
        FailureCase{"SeedWithTrailingSpace", "streamlines data/flowdata/doubleGyre.gri --seed '10,10 '",
                    "--seed wants X,Y"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(BatchFailuresHelpTest, HelpExitsZeroAndStatesTheLimits)
{
    const BatchRun run = runBatch("streamlines --help");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("4000000 points in all"), std::string::npos) << run.out;
}

// Seeds whose lines would take more than the stated number of points fail the command with
// the limit instead of taking gigabytes.
TEST(BatchSeedBudgetTest, TooManyPointsInAllAreRefused)
{
    std::string seeds;
    for (int k = 0; k < 150; ++k)
        seeds += " --seed " + std::to_string(100 + (k % 15) * 4) + "," + std::to_string(60 + (k / 15) * 4);
    const BatchRun run = runBatch("streamlines data/flowdata/doubleGyre.gri --rk2 --step 0.1" + seeds);
    EXPECT_EQ(run.status, 1) << run.err.substr(0, 2000);
    EXPECT_NE(run.err.find("the custom lines hold more than 4000000 points in all"),
              std::string::npos)
        << run.err.substr(run.err.size() > 2000 ? run.err.size() - 2000 : 0);
}

}  // namespace
}  // namespace Orv::Testing
