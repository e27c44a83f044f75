// Movies through FFmpeg's libraries, checked with FFmpeg's own tools: ffprobe counts the frames
// and reads the rate, codec and size; ffmpeg decodes frames that must look like what went in.
// A cancelled or failed movie leaves no file and the old one as it was.
#include "TestFiles.h"
#include "VideoProbe.h"

#include "movie/MovieWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace Orv::Testing {
namespace {

namespace fs = std::filesystem;

// A smooth colour ramp that moves 8 pixels right each frame, with a white bar on top: the
// kind of picture (gradients, thin lines) the scene draws.
std::vector<uint8_t> movingRamp(int width, int height, int index)
{
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            // The pixel at x takes the ramp value of column (x + 8 × index) modulo the width. For
            // example, with width 128 at index 5, x 100 reads column (100 + 40) % 128 = 12, so the
            // ramp wraps around the right edge.
            const int shifted = (x + 8 * index) % width;
            // Dividing by width - 1 and height - 1 makes the last column and row reach exactly
            // 255, so both sides must be at least 2.
            p[0] = static_cast<uint8_t>(255 * shifted / (width - 1));
            p[1] = static_cast<uint8_t>(255 * y / (height - 1));
            // The sine keeps blue within 28 … 228, so the cast to a byte never wraps.
            p[2] = static_cast<uint8_t>(128 + 100 * std::sin(shifted * 0.05));
            // Rows 4 to 7 overwrite whatever the ramps gave with white, making a 4-pixel bar
            // across the top.
            if (y >= 4 && y < 8)
                p[0] = p[1] = p[2] = 255;
        }
    }
    return rgb;
}

// Returns the average absolute difference per byte. For example, {0, 10} against {4, 0} gives (4 +
// 10) / 2 = 7. A size mismatch or an empty decode returns 1e9, so any tolerance check fails
// instead of passing on nothing.
double meanDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    if (a.size() != b.size() || a.empty())
        return 1e9;
    double sum = 0.0;
    for (size_t k = 0; k < a.size(); ++k)
        sum += std::abs(static_cast<int>(a[k]) - static_cast<int>(b[k]));
    return sum / static_cast<double>(a.size());
}

MovieFrameSource rampSource(int width, int height)
{
    // The source never fails and leaves the error text untouched; each call fills the buffer with
    // the ramp for the index asked.
    return [width, height](int index, std::vector<uint8_t>& rgb, std::string&) {
        rgb = movingRamp(width, height, index);
        return true;
    };
}

// name becomes the suffix of the test's name, file is created inside the temporary folder, and
// codec is the name ffprobe is expected to report.
struct MovieCase {
    const char* name;
    const char* file;
    int fps;
    const char* codec;
    // Mean difference per byte (0 … 255) allowed between a frame and its decoded picture.
    double tolerance;
};

class MovieFormatTest : public ::testing::TestWithParam<MovieCase> {};

TEST_P(MovieFormatTest, FfprobeCountsEveryFrameAtTheRateAndTheFramesLookAsDrawn)
{
    const MovieCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.file(c.file);
    const int width = 128;
    const int height = 64;
    std::string reason;
    // The format comes from the file's extension, and 6 frames are requested.
    ASSERT_TRUE(writeMovieFile(path, {movieFormatOf(path), width, height, c.fps}, 6,
                               rampSource(width, height), reason))
        << reason;
    const VideoFacts facts = probeVideo(path);
    ASSERT_TRUE(facts.read) << "ffprobe could not read " << path;
    EXPECT_EQ(facts.codec, c.codec);
    EXPECT_EQ(facts.width, width);
    EXPECT_EQ(facts.height, height);
    EXPECT_EQ(facts.frames, 6);
    // ffprobe reports the rate as a fraction, so 12 frames per second must read "12/1".
    EXPECT_EQ(facts.frameRate, std::to_string(c.fps) + "/1");
    // The first and last frames are decoded and compared against the pictures that were passed in.
    for (int index : {0, 5}) {
        const std::vector<uint8_t> decoded = decodeFrame(path, index);
        EXPECT_LT(meanDifference(decoded, movingRamp(width, height, index)), c.tolerance)
            << "frame " << index;
    }
    // The frames are not one picture repeated.
    EXPECT_GT(meanDifference(decodeFrame(path, 0), decodeFrame(path, 5)), 20.0);
    // The folder holds only the movie, so nothing temporary is left beside it.
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{c.file});
}

// GIF runs at 10 frames per second and gets the loosest tolerance. The name lambda makes each
// instance end in Mp4, WebM or Gif.
INSTANTIATE_TEST_SUITE_P(Formats, MovieFormatTest,
                         ::testing::Values(MovieCase{"Mp4", "storm.mp4", 12, "h264", 4.0},
                                           MovieCase{"WebM", "storm.webm", 12, "vp9", 5.0},
                                           MovieCase{"Gif", "storm.gif", 10, "gif", 6.0}),
                         [](const ::testing::TestParamInfo<MovieCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(MovieWriterTest, FormatFollowsTheExtensionInAnyCase)
{
    EXPECT_EQ(movieFormatOf("a/storm.mp4"), MovieFormat::mp4);
    EXPECT_EQ(movieFormatOf("STORM.MP4"), MovieFormat::mp4);
    EXPECT_EQ(movieFormatOf("x.WebM"), MovieFormat::webm);
    EXPECT_EQ(movieFormatOf("x.gif"), MovieFormat::gif);
    // Only the extension of the last path component counts: "dir.mp4/x" and the empty string are
    // unknown.
    for (const char* other : {"x.avi", "x.mov", "x.png", "x", "dir.mp4/x", ""})
        EXPECT_EQ(movieFormatOf(other), MovieFormat::unknown) << other;
}

TEST(MovieWriterTest, YuvFormatsRoundOddSidesUpAndGifKeepsThem)
{
    // MP4 and WebM round each odd side up to the next even number, for example 129 × 65 becomes
    // 130 × 66 and a height of 1 becomes 2; GIF keeps its sides.
    EXPECT_EQ(movieFrameSize(MovieFormat::mp4, 129, 65), std::make_pair(130, 66));
    EXPECT_EQ(movieFrameSize(MovieFormat::webm, 128, 1), std::make_pair(128, 2));
    EXPECT_EQ(movieFrameSize(MovieFormat::gif, 129, 65), std::make_pair(129, 65));

    TempDir dir;
    std::string reason;
    const std::string mp4 = dir.file("odd.mp4");
    // writeMovieFile does not round itself: odd sides for MP4 are refused with "even sides" and no
    // file is created.
    EXPECT_FALSE(writeMovieFile(mp4, {MovieFormat::mp4, 129, 65, 10}, 2, rampSource(129, 65),
                                reason));
    EXPECT_NE(reason.find("even sides"), std::string::npos) << reason;
    EXPECT_FALSE(fs::exists(mp4));

    const std::string gif = dir.file("odd.gif");
    ASSERT_TRUE(writeMovieFile(gif, {MovieFormat::gif, 65, 33, 10}, 2, rampSource(65, 33), reason))
        << reason;
    const VideoFacts facts = probeVideo(gif);
    EXPECT_EQ(facts.width, 65);
    EXPECT_EQ(facts.height, 33);
    EXPECT_EQ(facts.frames, 2);
}

TEST(MovieWriterTest, CancelledMovieLeavesTheOldFileAndNoTemporary)
{
    for (const char* name : {"kept.mp4", "kept.gif"}) {
        TempDir dir;
        const std::string path = dir.file(name);
        // A file already stands at the path, so the test can check that a cancelled write leaves
        // its contents as they were.
        writeText(path, "the old movie\n");
        std::string reason;
        // Frames 0 to 2 are supplied; at index 3 the source returns false with its own message.
        const MovieFrameSource cancelAtThree = [](int index, std::vector<uint8_t>& rgb,
                                                  std::string& why) {
            if (index == 3) {
                why = "cancelled";
                return false;
            }
            rgb = movingRamp(64, 32, index);
            return true;
        };
        EXPECT_FALSE(
            writeMovieFile(path, {movieFormatOf(path), 64, 32, 10}, 6, cancelAtThree, reason));
        // The caller's reason is exactly the message the source gave.
        EXPECT_EQ(reason, "cancelled");
        const std::vector<uint8_t> kept = readBytes(path);
        EXPECT_EQ(std::string(kept.begin(), kept.end()), "the old movie\n");
        EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{name});
    }
}

TEST(MovieWriterTest, FailuresAreOneLineAndLeaveNothing)
{
    TempDir dir;
    std::string reason;
    // The parent folder does not exist, so the reason carries the system's error text.
    const std::string missingFolder = dir.file("gone/storm.mp4");
    EXPECT_FALSE(writeMovieFile(missingFolder, {MovieFormat::mp4, 64, 32, 10}, 2,
                                rampSource(64, 32), reason));
    EXPECT_NE(reason.find("No such file or directory"), std::string::npos) << reason;

    const std::string path = dir.file("storm.webm");
    // Ten bytes where 64 × 32 × 3 = 6144 are needed.
    const MovieFrameSource wrongSize = [](int, std::vector<uint8_t>& rgb, std::string&) {
        rgb.assign(10, 0);
        return true;
    };
    EXPECT_FALSE(writeMovieFile(path, {MovieFormat::webm, 64, 32, 10}, 2, wrongSize, reason));
    EXPECT_EQ(reason, "frame 0 is not of the movie's size 64 x 32");

    // 0 and 61 lie just outside the accepted range of 1 to 60.
    for (int fps : {0, 61}) {
        EXPECT_FALSE(
            writeMovieFile(path, {MovieFormat::mp4, 64, 32, fps}, 2, rampSource(64, 32), reason));
        EXPECT_EQ(reason, "the frame rate must lie from 1 to 60 frames per second, not " +
                              std::to_string(fps));
    }
    // Only the last reason, for 61 frames per second, is checked for a line break.
    EXPECT_EQ(reason.find('\n'), std::string::npos);
    // None of the failed calls left a file, including storm.webm.
    EXPECT_TRUE(folderEntries(dir.path()).empty());
}

}  // namespace
}  // namespace Orv::Testing
