// orvanel-batch render of a series of time steps: numbered frames and movies, colours that
// keep their meaning across the steps, progress on standard error, and the refusals made
// before anything is drawn.
#include "BatchRun.h"
#include "NetCDFTestFile.h"
#include "TestFiles.h"
#include "VideoProbe.h"

#include "base/FramePattern.h"
#include "base/ImageFile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Orv::Testing {
namespace {

namespace fs = std::filesystem;

// A steady eastward flow and a channel that rises along x and by 10 from one step to the next.
NcFile risingSeries()
{
    return sixHourlySeries([](int, int j, int) { return 1.0 + 0.1 * j; },
                           [](int t, int, int) { return 0.2 * t; });
}

// Averages the red, green and blue bytes of every pixel and skips each fourth (alpha) byte, giving
// a value from 0 to 255; for a 64x48 picture the 12288 bytes hold 3072 pixels, so the sum is
// divided by 9216.
double meanBrightness(const std::vector<uint8_t>& rgba)
{
    double sum = 0.0;
    for (size_t k = 0; k < rgba.size(); k += 4)
        sum += rgba[k] + rgba[k + 1] + rgba[k + 2];
    return sum / static_cast<double>(rgba.size() / 4 * 3);
}

class BatchAnimationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder is made fresh for each test, so folderEntries(out) lists only what the run
        // under test wrote, and the refusal tests can require it to stay empty.
        fs::create_directory(out);
        // An ASSERT in SetUp stops the test before its body when the dataset cannot be written, so
        // no render runs against a missing file.
        ASSERT_TRUE(writeNetCDF(path, risingSeries()));
    }

    // Members are initialised in declaration order, so dir must come before path and out, which
    // are both built from it; both name entries inside the same temporary folder.
    TempDir dir;
    std::string path = dir.file("series.nc");
    std::string out = dir.file("out");
};

TEST_F(BatchAnimationTest, FramesAreNumberedFromZeroOnePerStepAndFollowTheField)
{
    // The range 0:3 includes both ends, giving four frames, and %03d pads each frame number to
    // three digits, so the files run from level-000 to level-003.
    const BatchRun run = runBatch("render " + path + " --channel 1 --size 64x48 --time 0:3 --out " +
                                  out + "/level-%03d.png");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(folderEntries(out), (std::vector<std::string>{"level-000.png", "level-001.png",
                                                            "level-002.png", "level-003.png"}));
    EXPECT_EQ(run.out, "");
    // Progress lines count frames from 1, while the file names count them from 0.
    EXPECT_NE(run.err.find("frame 1/4\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("frame 4/4\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("rendered 4 frames of 64 x 48 to "), std::string::npos) << run.err;

    // The colour map spans the values of all four steps: the channel rises step by step, so
    // every frame is brighter than the one before (each step's own range would make them one
    // picture).
    double previous = -1.0;
    for (int k = 0; k < 4; ++k) {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;
        std::string reason;
        // The name is built as "level-00" plus one digit, which matches %03d only for frame
        // numbers below 10.
        ASSERT_TRUE(readPngFile(out + "/level-00" + std::to_string(k) + ".png", width, height, rgba,
                                reason))
            << reason;
        EXPECT_EQ(width, 64);
        EXPECT_EQ(height, 48);
        const double brightness = meanBrightness(rgba);
        // Each frame must be more than 10 brighter on average than the one before; previous starts
        // at -1, so frame 0 only has to exceed 9.
        EXPECT_GT(brightness, previous + 10.0) << "frame " << k;
        previous = brightness;
    }
}

// Standard error says what the README promises and nothing else: a line per frame and the
// summary, with no loader or placement lines from the steps (a 64-frame movie wrote 22 KB of
// them), whether the lines are drawn or not; a still says only where it went.
TEST_F(BatchAnimationTest, StandardErrorHoldsALinePerFrameAndNothingElse)
{
    // The empty string renders the plain field, and the second entry adds streamlines, so both
    // kinds of drawing must keep standard error to the same lines.
    for (const std::string lines : {"", " --streamlines --taper --seed 100,100"}) {
        const std::string movie = out + "/m.mp4";
        BatchRun run =
            runBatch("render " + path + lines + " --size 64x48 --time 0:3 --out " + movie);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
        // The whole of standard error is compared, so any extra line from loading or placing the
        // steps fails the test.
        EXPECT_EQ(run.err, "frame 1/4\nframe 2/4\nframe 3/4\nframe 4/4\nrendered 4 frames of 64 x "
                           "48 to " + movie + "\n")
            << lines;
        const std::string still = out + "/still.png";
        run = runBatch("render " + path + lines + " --size 64x48 --time 2 --out " + still);
        ASSERT_EQ(run.status, 0) << run.err;
        // A single time index writes a still: its only line is the summary, with no frame lines
        // and no frame count.
        EXPECT_EQ(run.err, "rendered 64 x 48 to " + still + "\n") << lines;
    }
}

TEST_F(BatchAnimationTest, AViewWithTheRangeOverAllStepsColoursAStillAsTheSeriesSpansIt)
{
    // The second step's "level" runs from 10 to 17; over the four steps it runs from 0 to 37.
    const std::string view = dir.file("all-steps.orv");
    // The view names the dataset beside it in the same folder, picks time step 1 and channel 1,
    // and asks for the colour range over all steps instead of the step's own.
    writeText(view, R"({"orvanelView": 1, "dataset": {"path": "series.nc", "time": 1},
        "channel": 1, "range": {"mode": "all steps"}})");
    const auto picture = [&](const std::string& arguments, const std::string& name) {
        const BatchRun run = runBatch("render " + arguments + " --size 64x48 --out " + out + "/" + name);
        EXPECT_EQ(run.status, 0) << run.err;
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;
        std::string reason;
        EXPECT_TRUE(readPngFile(out + "/" + name, width, height, rgba, reason)) << reason;
        return rgba;
    };
    const std::vector<uint8_t> spanned = picture("--view " + view, "view.png");
    ASSERT_FALSE(spanned.empty());
    // Giving the span of all steps as an explicit range must produce the same bytes as the view's
    // "all steps" mode.
    EXPECT_EQ(spanned, picture(path + " --time 1 --channel 1 --range 0,37", "fixed.png"));
    // Without a range, step 1 is coloured by its own values, so the picture must differ from the
    // one coloured over all steps.
    EXPECT_NE(spanned, picture(path + " --time 1 --channel 1", "own.png"));
}

TEST_F(BatchAnimationTest, StepTakesEveryNthStepAndOneIndexStaysAStill)
{
    // 0:3:2 takes time steps 0 and 2, and the frames are numbered by their position in the series
    // (f0, f1), not by their time step.
    BatchRun run = runBatch("render " + path + " --size 32x24 --time 0:3:2 --out " + out +
                            "/f%d.png");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(folderEntries(out), (std::vector<std::string>{"f0.png", "f1.png"}));

    run = runBatch("render " + path + " --size 32x24 --time 2 --out " + out + "/still.png");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(out + "/still.png"));
    // A still reports no progress lines at all.
    EXPECT_EQ(run.err.find("frame "), std::string::npos) << run.err;
}

TEST_F(BatchAnimationTest, MoviesHoldOneFramePerStepAtTheRateAsked)
{
    // For each case: the file name, the extra options, and the codec and frame rate that
    // probeVideo must report. The .gif case gives no --fps, so 10/1 is the rate used when none is
    // asked for.
    const struct {
        const char* name;
        const char* options;
        const char* codec;
        const char* rate;
    } movies[] = {{"series.mp4", "--fps 12", "h264", "12/1"},
                  {"series.gif", "", "gif", "10/1"}};
    for (const auto& movie : movies) {
        const std::string file = out + "/" + movie.name;
        // --time 1:3 includes both ends, so each movie must hold three frames at the full 128x64.
        const BatchRun run = runBatch("render " + path + " --channel 1 --legend --size 128x64 " +
                                      movie.options + " --time 1:3 --out " + file);
        ASSERT_EQ(run.status, 0) << run.err;
        const VideoFacts facts = probeVideo(file);
        EXPECT_EQ(facts.codec, movie.codec);
        EXPECT_EQ(facts.frames, 3) << movie.name;
        EXPECT_EQ(facts.frameRate, movie.rate) << movie.name;
        EXPECT_EQ(facts.width, 128);
        EXPECT_EQ(facts.height, 64);
    }
    // Without --time a movie holds the whole series; an odd side is rounded up for H.264.
    const BatchRun run =
        runBatch("render " + path + " --size 65x33 --out " + out + "/whole.mp4");
    ASSERT_EQ(run.status, 0) << run.err;
    const VideoFacts facts = probeVideo(out + "/whole.mp4");
    EXPECT_EQ(facts.frames, 4);
    EXPECT_EQ(facts.width, 66);
    EXPECT_EQ(facts.height, 34);
}

TEST_F(BatchAnimationTest, ParticlesMoveFromFrameToFrameTheSameForTheSameOptions)
{
    // One flow at every step: without particles every frame is the same picture.
    const std::string steady = dir.file("steady.nc");
    // Every step carries the same constant flow and channel, so any difference between frames can
    // come only from moving particles.
    ASSERT_TRUE(writeNetCDF(steady, sixHourlySeries([](int, int, int) { return 1.0; },
                                                    [](int, int, int) { return 0.5; })));
    // Renders steps 0 to 2 with the given options, then reads the bytes of the three files the
    // pattern names for frames 0, 1 and 2.
    const auto frames = [&](const std::string& options, const std::string& name) {
        const BatchRun run = runBatch("render " + steady + " --size 96x72 " + options +
                                      " --out " + out + "/" + name);
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<std::vector<uint8_t>> files;
        for (int k = 0; k < 3; ++k)
            files.push_back(readBytes(frameFileName(out + "/" + name, k)));
        return files;
    };
    const auto bare = frames("--time 0:2", "bare-%d.png");
    // With nothing that moves, each frame is byte for byte the first.
    EXPECT_EQ(bare[1], bare[0]);
    EXPECT_EQ(bare[2], bare[0]);

    const std::string particles = "--time 0:2 --particles 500 --particle-seed 3";
    const auto moving = frames(particles, "moving-%d.png");
    // Particles change even the first frame, and then each frame differs from the one before as
    // the particles move on.
    EXPECT_NE(moving[0], bare[0]);
    EXPECT_NE(moving[1], moving[0]);
    EXPECT_NE(moving[2], moving[1]);
    // A second run with the same particle count and seed must reproduce every frame exactly, so
    // particle placement depends only on the options.
    EXPECT_EQ(frames(particles, "again-%d.png"), moving);
    // The first frame is the picture of its step alone.
    const BatchRun single = runBatch("render " + steady + " --size 96x72 --time 0 --particles "
                                     "500 --particle-seed 3 --out " + out + "/single.png");
    ASSERT_EQ(single.status, 0) << single.err;
    // A still of step 0 with the same particles must equal frame 0 of the series, so the first
    // frame draws no motion from earlier frames.
    EXPECT_EQ(readBytes(out + "/single.png"), moving[0]);
}

struct SeriesRefusal {
    const char* name;
    const char* arguments;  // after the file; <out> is the output folder
    const char* reason;     // the one line on standard error
};

// Deriving from the fixture gives every case the four-step series and the empty output folder made
// in SetUp.
class BatchAnimationRefusalTest : public BatchAnimationTest,
                                  public ::testing::WithParamInterface<SeriesRefusal> {};

TEST_P(BatchAnimationRefusalTest, IsRefusedInOneLineBeforeAnythingIsWritten)
{
    std::string arguments = GetParam().arguments;
    std::string reason = GetParam().reason;
    for (std::string* text : {&arguments, &reason}) {
        for (std::size_t at; (at = text->find("<out>")) != std::string::npos;)
            text->replace(at, 5, out);
        for (std::size_t at; (at = text->find("<file>")) != std::string::npos;)
            text->replace(at, 6, path);
    }
    // The dataset always comes first, so the arguments in each case follow it directly.
    const BatchRun run = runBatch("render " + path + " " + arguments);
    EXPECT_EQ(run.status, 1);
    expectOneRefusalLine(run.err, "render", reason);
    EXPECT_EQ(run.out, "");
    // The refusal must come before any output, so the folder made in SetUp stays empty.
    EXPECT_TRUE(folderEntries(out).empty());
}

// The series written by SetUp has time steps 0 to 3, which is the range the first two refusals
// quote.
const SeriesRefusal refusals[] = {
    {"RangeBeyondTheFile", "--time 2:9 --out <out>/m.mp4",
     "--time 2:9: the file's time steps are 0 to 3"},
    {"StartBeyondTheFile", "--time 4:4 --out <out>/m.gif",
     "--time 4:4: the file's time steps are 0 to 3"},
    {"StepZero", "--time 0:3:0 --out <out>/m.mp4",
     "--time 0:3:0: the STEP of a series is at least 1, not 0"},
    {"Backwards", "--time 3:1 --out <out>/m.mp4",
     "--time 3:1: the series runs from A to B, A not after B"},
    {"NotANumber", "--time 0:x --out <out>/m.mp4",
     "--time wants a time index N or a series A:B[:STEP] of whole numbers from 0, not '0:x'"},
    {"FpsZero", "--time 0:3 --fps 0 --out <out>/m.mp4",
     "--fps: '0' is not a whole number from 1 to 60"},
    {"FpsAbove60", "--fps 61 --out <out>/m.webm", "--fps: '61' is not a whole number from 1 to 60"},
    {"PatternWithoutNumber", "--time 0:3 --out <out>/frame.png",
     "cannot write '<out>/frame.png': a frame series needs %d in the file name for the frame "
     "number (e.g. frames/name-%04d.png)"},
    {"UnknownVideoExtension", "--time 0:3 --out <out>/m.avi",
     "cannot write '<out>/m.avi': a series is written as a movie, .mp4 (H.264), .webm (VP9) and "
     ".gif, or as numbered images named with %d (e.g. frames/name-%04d.png)"},
    {"PatternOfAMovie", "--time 0:3 --out <out>/m-%d.mp4",
     "cannot write '<out>/m-%d.mp4': frames are written as raster images (.bmp, .jpg, .jpeg, "
     ".png, .tif, .tiff); '.mp4' names none of them"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BatchAnimationRefusalTest, ::testing::ValuesIn(refusals),
                         [](const ::testing::TestParamInfo<SeriesRefusal>& info) {
                             // Each case's name field becomes its test name, so names must be
                             // unique and hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

// A .gri dataset has no time dimension: refused before it is read.
TEST(BatchAnimationGriTest, AFileWithoutTimeSaysSo)
{
    TempDir dir;
    const std::string gri = std::string(ORVANEL_SOURCE_DIR) + "/data/flowdata/doubleGyre.gri";
    // Asking a time-less .gri file for a series is refused, naming the file.
    BatchRun run = runBatch("render " + gri + " --time 0:1 --out " + dir.file("f%d.png"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "orvanel-batch render: '" + gri +
                           "' has no time dimension: a series of steps needs one\n");
    // Without --time, a movie extension on a .gri file is refused as an image format this program
    // does not write, with a note that movies come from NetCDF time steps.
    run = runBatch("render " + gri + " --out " + dir.file("m.mp4"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "orvanel-batch render: cannot write '" + dir.file("m.mp4") +
                           "': '.mp4' names no image format this program writes (.bmp, .jpg, "
                           ".jpeg, .png, .tif, .tiff; .svg and .pdf as vector figures); a movie "
                           "is made of the time steps of a NetCDF file\n");
    // Neither refusal leaves anything in the folder.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
}  // namespace Orv::Testing
