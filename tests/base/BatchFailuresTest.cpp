// How orvanel-batch fails: always with status 1 and a short line naming the reason, never with
// an uncaught exception, an abort or one of CLI11's own exit codes.
#include "BatchRun.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Orv::Testing {
namespace {

namespace fs = std::filesystem;

struct FailureCase {
    const char* name;
    std::string arguments;  // "{dir}" stands for the scratch folder
    std::string message;    // a piece of what standard error says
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
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("terminate called"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("filesystem_error"), std::string::npos) << run.err;
    // Each line of the reason reads at a glance (no bound printed with 309 digits).
    size_t start = 0;
    for (size_t end = run.err.find('\n'); end != std::string::npos;
         start = end + 1, end = run.err.find('\n', start))
        EXPECT_LT(end - start, 200u) << run.err.substr(start, end - start);
}

const char* const loop = "Too many levels of symbolic links";

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchFailuresTest,
    ::testing::Values(
        FailureCase{"InfoOfALinkLoop", "info {dir}/loop.gri", loop},
        FailureCase{"InfoOfALinkLoopAsDat", "info {dir}/half.gri", loop},
        FailureCase{"StreamlinesOfALinkLoop", "streamlines {dir}/loop.gri", loop},
        FailureCase{"RenderOfALinkLoop", "render {dir}/loop.gri --out {dir}/x.png", loop},
        FailureCase{"TfOfALinkLoop", "tf {dir}/loop.tf", loop},
        FailureCase{"UnknownSubcommand", "drawit", "unknown subcommand 'drawit'"},
        FailureCase{"MissingRequiredOption", "render data/flowdata/doubleGyre.gri", "--out"},
        FailureCase{"UnknownOption", "info data/flowdata/doubleGyre.gri --bogus", "--bogus"},
        FailureCase{"DensityFarOutOfRange",
                    "render data/flowdata/doubleGyre.gri --out {dir}/x.png --density 1e30",
                    "'1e30' is not a number from 0 to 1"},
        FailureCase{"DensityNotANumber",
                    "render data/flowdata/doubleGyre.gri --out {dir}/x.png --density abc",
                    "'abc' is not a number"},
        FailureCase{"ChannelNotANumber",
                    "render data/flowdata/doubleGyre.gri --out {dir}/x.png --channel abc",
                    "'abc' is not a number"},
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
