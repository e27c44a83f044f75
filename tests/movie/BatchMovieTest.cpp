// orvanel-batch movie FRAMES --out MOVIE: numbered PNG frames, from the lowest number found,
// into each movie format, with render's progress lines; and the frame sets and options it
// refuses in one line without writing a movie.
#include "BatchRun.h"
#include "TestFiles.h"
#include "VideoProbe.h"

#include "render/ImageExport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace Orv::Testing {
namespace {

// Writes frame `index` of a pattern as a PNG of one grey, brighter for higher indices.
void writeFrame(const std::string& name, int width, int height, int index)
{
    // The grey is 20 + 30 · index: frame 3 gives 110 and frame 6 gives 200, the values checked
    // below. It stays below 256 for indices up to 7.
    std::vector<uint8_t> rgb(static_cast<std::size_t>(width) * height * 3,
                             static_cast<uint8_t>(20 + 30 * index));
    std::string reason;
    ASSERT_TRUE(saveImageFile(rgb, width, height, name, reason)) << reason;
}

TEST(BatchMovieTest, FramesFromTheLowestNumberFoundGoIntoEachFormat)
{
    TempDir dir;
    // Frames 3 to 6, and files the pattern does not name: another padding, another ending.
    for (int index = 3; index <= 6; ++index)
        writeFrame(dir.file("f-000" + std::to_string(index) + ".png"), 32, 24, index);
    // f-2.png has one digit where %04d needs four, and the .bak file does not end in .png. Neither
    // is named by the pattern, so the frames start at 3 and there are 4 of them.
    writeFrame(dir.file("f-2.png"), 32, 24, 2);
    writeText(dir.file("f-0007.png.bak"), "no frame");
    for (const char* format : {"mp4", "webm", "gif"}) {
        const std::string movie = dir.file(std::string("m.") + format);
        const BatchRun run =
            runBatch("movie '" + dir.file("f-%04d.png") + "' --fps 5 --out " + movie);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
        // Standard error gets one progress line per frame, then a summary naming the size and the
        // frame range found.
        EXPECT_EQ(run.err, "frame 1/4\nframe 2/4\nframe 3/4\nframe 4/4\nassembled 4 frames of "
                           "32 x 24 to " + movie + ": frames 3 to 6 of '" +
                               dir.file("f-%04d.png") + "'\n");
        const VideoFacts facts = probeVideo(movie);
        EXPECT_EQ(facts.frames, 4) << format;
        EXPECT_EQ(facts.frameRate, "5/1") << format;
        EXPECT_EQ(facts.width, 32) << format;
        EXPECT_EQ(facts.height, 24) << format;
        // Frame 3's grey first, frame 6's last.
        const std::vector<uint8_t> frames = decodeAllFrames(movie);
        ASSERT_EQ(frames.size(), 4u * 32 * 24 * 3) << format;
        // The first decoded byte comes from frame 3's grey (110) and the last from frame 6's
        // (200). A tolerance of 3 allows for lossy coding.
        EXPECT_NEAR(frames.front(), 110, 3) << format;
        EXPECT_NEAR(frames.back(), 200, 3) << format;
    }
}

// Describes one refusal case, and name becomes the test's name suffix.
struct MovieRefusal {
    const char* name;
    const char* frames;     // "INDEX:WxH ..." written as <dir>/f-INDEX (four digits).png
    const char* arguments;  // after "movie"; <dir> is the folder of frames and movie
    const char* reason;     // the one line on standard error
};

class BatchMovieRefusalTest : public ::testing::TestWithParam<MovieRefusal> {};

TEST_P(BatchMovieRefusalTest, IsRefusedInOneLineAndWritesNoMovie)
{
    TempDir dir;
    // Each token "INDEX:WxH" writes one PNG of that size. An empty list writes none, as in the
    // NoFolder case.
    std::istringstream frames(GetParam().frames);
    for (std::string frame; frames >> frame;) {
        int index = 0;
        int width = 0;
        int height = 0;
        ASSERT_EQ(std::sscanf(frame.c_str(), "%d:%dx%d", &index, &width, &height), 3) << frame;
        char name[32];
        std::snprintf(name, sizeof name, "f-%04d.png", index);
        writeFrame(dir.file(name), width, height, index);
    }
    // The folder is listed before the run and again after it. An equal list shows that no movie,
    // not even a partial file, was left behind.
    const std::vector<std::string> before = folderEntries(dir.path());
    std::string arguments = GetParam().arguments;
    std::string reason = GetParam().reason;
    // Every "<dir>" in both the arguments and the expected reason is replaced by the real path. 5
    // is the length of "<dir>".
    for (std::string* text : {&arguments, &reason})
        for (std::size_t at; (at = text->find("<dir>")) != std::string::npos;)
            text->replace(at, 5, dir.path());
    const BatchRun run = runBatch("movie " + arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "orvanel-batch movie: " + reason + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(folderEntries(dir.path()), before);
}

// For example, AGap writes frames 3, 4, 6 and 7, so frame 5 is reported missing in a range of 3 to
// 7. In AFrameOfAnotherSize, frame 3 also differs, but only the first mismatch, frame 2, is
// expected.
const MovieRefusal movieRefusals[] = {
    {"AGap", "3:16x12 4:16x12 6:16x12 7:16x12", "'<dir>/f-%04d.png' --out <dir>/m.mp4",
     "frame 5 is missing: '<dir>/f-0005.png' (the frames found run from 3 to 7)"},
    {"AFrameOfAnotherSize", "0:16x12 1:16x12 2:18x12 3:16x10",
     "'<dir>/f-%04d.png' --out <dir>/m.gif",
     "frame 2 '<dir>/f-0002.png' is 18 x 12, not 16 x 12 as frame 0: a movie's frames are of "
     "one size"},
    {"NoFrame", "0:16x12", "'<dir>/g-%04d.png' --out <dir>/m.mp4",
     "cannot read frames '<dir>/g-%04d.png': no file in '<dir>/' is named by it"},
    {"NoFolder", "", "'<dir>/gone/f-%04d.png' --out <dir>/m.mp4",
     "cannot read frames '<dir>/gone/f-%04d.png': the folder '<dir>/gone/' cannot be read: No "
     "such file or directory"},
    {"OddSidesIntoMp4", "0:15x11 1:15x11", "'<dir>/f-%04d.png' --out <dir>/m.mp4",
     "cannot write '<dir>/m.mp4': its format needs even sides and the frames are 15 x 11; draw "
     "them at an even --size (a .gif takes any size)"},
    {"FpsZero", "0:16x12", "'<dir>/f-%04d.png' --fps 0 --out <dir>/m.mp4",
     "--fps wants 1 to 60 frames per second, not 0"},
    {"FpsAbove60", "0:16x12", "'<dir>/f-%04d.png' --fps 61 --out <dir>/m.webm",
     "--fps wants 1 to 60 frames per second, not 61"},
    {"UnknownMovieFormat", "0:16x12", "'<dir>/f-%04d.png' --out <dir>/m.avi",
     "cannot write '<dir>/m.avi': movies are written as .mp4 (H.264), .webm (VP9) and .gif"},
    {"NoNumberInTheName", "0:16x12", "'<dir>/f-0000.png' --out <dir>/m.mp4",
     "cannot read frames '<dir>/f-0000.png': a frame series needs %d in the file name for the "
     "frame number (e.g. frames/name-%04d.png)"},
    {"FramesNotPng", "0:16x12", "'<dir>/f-%04d.jpg' --out <dir>/m.mp4",
     "cannot read frames '<dir>/f-%04d.jpg': frames are read from PNG files (.png)"},
    {"NumberInAFolder", "0:16x12", "'<dir>/run-%d/f.png' --out <dir>/m.mp4",
     "cannot read frames '<dir>/run-%d/f.png': the frame number belongs in the file name, not "
     "in a folder's"},
};

// Each case's name field becomes its test name, so names must be unique and made only of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Cases, BatchMovieRefusalTest, ::testing::ValuesIn(movieRefusals),
                         [](const ::testing::TestParamInfo<MovieRefusal>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace Orv::Testing
