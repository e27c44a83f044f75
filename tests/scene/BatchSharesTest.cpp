// orvanel-batch render --part K/N: shares of the shipped storm drawn side by side by GNU
// parallel give the single run's frames byte for byte, and `movie` makes of them the single
// run's movie in every format; the refusals of --part.
#include "BatchRun.h"
#include "TestFiles.h"
#include "VideoProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

namespace Orv::Testing {
namespace {

namespace fs = std::filesystem;

// Both paths are built from compile-time definitions: the storm dataset shipped with the sources,
// and the batch program in the build tree.
const std::string storm = std::string(ORVANEL_SOURCE_DIR) + "/data/flowdata/storm_track.nc";
const std::string batch = std::string(ORVANEL_BINARY_DIR) + "/orvanel-batch";

// Runs a shell command line; its exit status (-1 when it did not exit) and standard error.
int runShell(const std::string& command, std::string& err)
{
    // The temporary folder lives only for this call, so the file holding standard error is removed
    // once its contents are copied into err.
    TempDir dir;
    // Only standard error is redirected to the file, and the status from std::system is decoded
    // with WIFEXITED and WEXITSTATUS; a command that did not exit normally gives -1.
    const int status = std::system((command + " 2>" + dir.file("stderr")).c_str());
    std::ifstream file(dir.file("stderr"));
    err.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Ten steps into four shares of 2, 3, 2 and 3 frames. The colour map spans the channel over the
// whole series (the channel's own range in a share would colour its frames otherwise), the
// legend prints that span.
const std::string seriesOptions =
    "--time 2:11 --size 200x120 --channel 1 --streamlines --legend";

TEST(BatchSharesTest, FourSharesRunByParallelAreTheSingleRunsFramesAndMakeItsMovies)
{
    std::string err;
    // The test needs GNU parallel, so it stops at once with a hint when the program cannot run.
    ASSERT_EQ(runShell("parallel --version >/dev/null", err), 0)
        << "GNU parallel is missing (scripts/install-deps.sh installs it)";
    TempDir dir;
    fs::create_directory(dir.file("single"));
    fs::create_directory(dir.file("shares"));
    // A single unshared run draws the reference frames that the shares must reproduce.
    const BatchRun single = runBatch("render " + storm + " " + seriesOptions + " --out " +
                                     dir.file("single/storm-%06d.png"));
    ASSERT_EQ(single.status, 0) << single.err;

    // parallel runs one process per value after ":::", putting 1 to 4 in place of {}; standard
    // error from all four is collected into err.
    ASSERT_EQ(runShell("parallel " + batch + " render " + storm + " " + seriesOptions +
                           " --part {}/4 --out " + dir.file("shares/storm-%06d.png") +
                           " ::: 1 2 3 4",
                       err),
              0)
        << err;
    // --time 2:11 gives ten frames, numbered 0 to 9 by position in the series, split into shares
    // of 2, 3, 2 and 3 frames.
    const char* const shareLines[] = {"frames 0 to 1 of 10, share 1/4\n",
                                      "frames 2 to 4 of 10, share 2/4\n",
                                      "frames 5 to 6 of 10, share 3/4\n",
                                      "frames 7 to 9 of 10, share 4/4\n"};
    for (const char* line : shareLines)
        EXPECT_NE(err.find(line), std::string::npos) << line << "\n" << err;

    const std::vector<std::string> names = folderEntries(dir.file("single"));
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(folderEntries(dir.file("shares")), names);
    for (const std::string& name : names)
        EXPECT_EQ(readBytes(dir.file("shares/" + name)), readBytes(dir.file("single/" + name)))
            << name;

    for (const char* format : {"mp4", "webm", "gif"}) {
        const std::string whole = dir.file(std::string("single.") + format);
        const std::string assembled = dir.file(std::string("assembled.") + format);
        const BatchRun drawn =
            runBatch("render " + storm + " " + seriesOptions + " --fps 12 --out " + whole);
        ASSERT_EQ(drawn.status, 0) << drawn.err;
        // The movie subcommand builds a movie from the share frames named by the pattern; it must
        // match the movie that one run drew directly.
        const BatchRun made = runBatch("movie '" + dir.file("shares/storm-%06d.png") +
                                       "' --fps 12 --out " + assembled);
        ASSERT_EQ(made.status, 0) << made.err;
        EXPECT_EQ(made.out, "");
        EXPECT_NE(made.err.find("frame 1/10\n"), std::string::npos) << made.err;
        EXPECT_NE(made.err.find("frame 10/10\n"), std::string::npos) << made.err;

        const VideoFacts facts = probeVideo(assembled);
        const VideoFacts wholeFacts = probeVideo(whole);
        EXPECT_EQ(facts.codec, wholeFacts.codec) << format;
        EXPECT_EQ(facts.frameRate, wholeFacts.frameRate) << format;
        EXPECT_EQ(facts.frames, 10) << format;
        EXPECT_EQ(facts.width, 200) << format;
        EXPECT_EQ(facts.height, 120) << format;
        const std::vector<uint8_t> frames = decodeAllFrames(assembled);
        const std::vector<uint8_t> wholeFrames = decodeAllFrames(whole);
        // Each decoded frame is 200 x 120 pixels of three bytes, 72000 bytes, so ten frames make
        // 720000 bytes.
        const std::size_t frameBytes = 200 * 120 * 3;
        ASSERT_EQ(frames.size(), 10 * frameBytes) << format;
        ASSERT_EQ(wholeFrames.size(), frames.size()) << format;
        // Each frame's slice is compared separately, so a failure names the format and the frame
        // that differs.
        for (std::size_t k = 0; k < 10; ++k)
            EXPECT_TRUE(std::equal(frames.begin() + k * frameBytes,
                                   frames.begin() + (k + 1) * frameBytes,
                                   wholeFrames.begin() + k * frameBytes))
                << format << " frame " << k;
    }
}

struct PartRefusal {
    const char* name;
    const char* arguments;  // after the dataset; <out> is the output folder
    const char* reason;     // the one line on standard error
};

// These cases use no fixture; each makes its own temporary folder and fills in only the <out>
// placeholder.
class BatchSharesRefusalTest : public ::testing::TestWithParam<PartRefusal> {};

TEST_P(BatchSharesRefusalTest, IsRefusedInOneLineNamingTheValueAndWritesNothing)
{
    TempDir dir;
    std::string arguments = GetParam().arguments;
    std::string reason = GetParam().reason;
    for (std::string* text : {&arguments, &reason})
        for (std::size_t at; (at = text->find("<out>")) != std::string::npos;)
            text->replace(at, 5, dir.path());
    // Every case renders the shipped storm file at 32x24, with the arguments following the size.
    const BatchRun run = runBatch("render " + storm + " --size 32x24 " + arguments);
    EXPECT_EQ(run.status, 1);
    expectOneRefusalLine(run.err, "render", reason);
    EXPECT_EQ(run.out, "");
    // A refused --part must leave the output folder empty.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// --time 0:9 makes a ten-frame series, which sets the upper limit of 10 shares quoted in the
// MoreSharesThanFrames case.
const PartRefusal partRefusals[] = {
    {"ShareZero", "--time 0:9 --part 0/4 --out '<out>/f-%d.png'",
     "--part 0/4: K, the share drawn, runs from 1 to 4, not 0"},
    {"ShareBeyondTheShares", "--time 0:9 --part 5/4 --out '<out>/f-%d.png'",
     "--part 5/4: K, the share drawn, runs from 1 to 4, not 5"},
    {"NoShares", "--time 0:9 --part 1/0 --out '<out>/f-%d.png'",
     "--part 1/0: N, the number of shares, is at least 1, not 0"},
    {"MoreSharesThanFrames", "--time 0:9 --part 1/11 --out '<out>/f-%d.png'",
     "--part 1/11: the series has 10 frames, so N, the number of shares, runs from 1 to 10, "
     "not 11"},
    {"MoreSharesThanTheOneFrame", "--time 3 --part 2/2 --out '<out>/f-%d.png'",
     "--part 2/2: the series has 1 frame, so N, the number of shares, runs from 1 to 1, not 2"},
    {"OneNumber", "--time 0:9 --part 2 --out '<out>/f-%d.png'",
     "--part wants K/N, share K of N shares, with whole numbers from 1, not '2'"},
    {"NotANumber", "--time 0:9 --part a/4 --out '<out>/f-%d.png'",
     "--part wants K/N, share K of N shares, with whole numbers from 1, not 'a/4'"},
    {"ThreeNumbers", "--time 0:9 --part 1/4/2 --out '<out>/f-%d.png'",
     "--part wants K/N, share K of N shares, with whole numbers from 1, not '1/4/2'"},
    {"Empty", "--time 0:9 --part '' --out '<out>/f-%d.png'",
     "--part wants K/N, share K of N shares, with whole numbers from 1, not ''"},
    {"IntoAMovie", "--time 0:9 --part 2/4 --out <out>/m.mp4",
     "--part 2/4: a share goes into numbered images (--out with %d, e.g. "
     "frames/name-%06d.png), not into a movie, which could not be merged; orvanel-batch movie "
     "makes the movie of the frames"},
    {"WithParticles", "--time 0:9 --part 2/4 --particles 500 --out '<out>/f-%d.png'",
     "<out>/f-%d.png: particles move on from frame to frame: a share of a series cannot start "
     "without the frames before it; draw a series with particles in one run"},
    {"OfAStill", "--time 3 --part 1/2 --out <out>/still.png",
     "--part 1/2: shares are of a series of time steps (--time A:B) written to numbered images "
     "(--out with %d), not of one picture"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BatchSharesRefusalTest, ::testing::ValuesIn(partRefusals),
                         [](const ::testing::TestParamInfo<PartRefusal>& info) {
                             // Each case's name field becomes its test name.
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace Orv::Testing
