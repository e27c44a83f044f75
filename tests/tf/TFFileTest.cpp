// The .tf text format: parsing (with the whole-file check), formatting and the atomic save.
#include "AsOrdinaryUser.h"
#include "TestFiles.h"

#include "tf/TFFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Orv::Testing {
namespace {

std::string readText(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Feeds the text to parseTransferFunction through a stream, so cases need no file on disk.
bool parse(const std::string& text, std::vector<TFPoint>& points, std::string& reason)
{
    std::istringstream in(text);
    return parseTransferFunction(in, points, reason);
}

// Exact equality: each expected value is the float the parser should produce from the same text.
void expectPoint(const TFPoint& p, int x, int y, float r, float g, float b, float a)
{
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
    EXPECT_EQ(p.r, r);
    EXPECT_EQ(p.g, g);
    EXPECT_EQ(p.b, b);
    EXPECT_EQ(p.a, a);
}

TEST(TFFileTest, DefaultFunctionIsWrittenInItsShortestForm)
{
    std::ostringstream out;
    formatTransferFunction(out, {TFPoint{0, 150, 0, 0, 0, 0}, TFPoint{350, 0, 1, 1, 1, 1}});
    // Whole values print without a decimal point, so the default function is two short lines.
    EXPECT_EQ(out.str(), "0 150 0 0 0 0\n350 0 1 1 1 1\n");
    std::ostringstream third;
    formatTransferFunction(third, {TFPoint{175, 40, 1.0f / 3.0f, 0, 0, 0.733333f}});
    // 1/3 comes out with six significant digits, 0.333333.
    EXPECT_EQ(third.str(), "175 40 0.333333 0 0 0.733333\n");
}

TEST(TFFileTest, ThreeLineExampleLoadsThreePointsInOrder)
{
    std::vector<TFPoint> points;
    std::string reason;
    ASSERT_TRUE(parse("0 150 0 0 0 0\n175 40 1 0 0 0.733333\n350 0 1 1 1 1\n", points, reason))
        << reason;
    ASSERT_EQ(points.size(), 3u);
    expectPoint(points[0], 0, 150, 0, 0, 0, 0);
    expectPoint(points[1], 175, 40, 1, 0, 0, 0.733333f);
    expectPoint(points[2], 350, 0, 1, 1, 1, 1);
}

TEST(TFFileTest, AcceptedVariations)
{
    // Each case gives the text and the x of every point read, in the order they come back.
    struct Case {
        const char* name;
        const char* text;
        std::vector<int> xs;
    };
    // Traced: 12.7 becomes x 12; the reversed file comes back as 0, 100, 350; both points on x 175
    // are kept; the seventh field, the \r and the empty lines change nothing.
    const Case cases[] = {
        {"seventh field ignored", "0 150 0 0 0 0 junk\n350 0 1 1 1 1 7\n", {0, 350}},
        {"no line end at the end", "0 150 0 0 0 0\n350 0 1 1 1 1", {0, 350}},
        {"trailing space", "0 150 0 0 0 0 \n350 0 1 1 1 1 \n", {0, 350}},
        {"windows line ends", "0 150 0 0 0 0\r\n350 0 1 1 1 1\r\n", {0, 350}},
        {"empty lines skipped", "\n0 150 0 0 0 0\n\n350 0 1 1 1 1\n\n", {0, 350}},
        {"fractional x truncated", "0 150 0 0 0 0\n12.7 20 1 0 0 1\n350 0 1 1 1 1\n", {0, 12, 350}},
        {"out of order sorted", "350 0 1 1 1 1\n100 50 1 0 0 1\n0 150 0 0 0 0\n", {0, 100, 350}},
        // The table is defined for a last point beyond 350, and files written elsewhere hold
        // such points: they are read as they are.
        {"last point beyond 350", "0 150 0 0 0 0\n380 0 1 1 1 1\n", {0, 380}},
        {"points on both sides of 350", "0 150 0 0 0 0\n350 0 1 0 0 1\n400 0 1 1 1 1\n",
         {0, 350, 400}},
        {"two points on one x", "0 150 0 0 0 0\n175 75 1 0 0 .5\n175 75 0 1 0 .5\n350 0 1 1 1 1\n",
         {0, 175, 175, 350}},
    };
    for (const Case& c : cases) {
        std::vector<TFPoint> points;
        std::string reason;
        // ASSERT stops at the first refused case, so later cases do not run after a failure.
        ASSERT_TRUE(parse(c.text, points, reason)) << c.name << ": " << reason;
        std::vector<int> xs;
        for (const TFPoint& p : points)
            xs.push_back(p.x);
        // Only the x's are compared; they show order, truncation and that no point was dropped or
        // merged.
        EXPECT_EQ(xs, c.xs) << c.name;
    }
}

TEST(TFFileTest, OutOfRangeHeightsAndColoursAreKeptUsable)
{
    // A click below the function area used to store y 160 with a negative opacity: the point
    // comes back on the area's bottom edge, its values as written (the table clamps them).
    std::vector<TFPoint> points;
    std::string reason;
    ASSERT_TRUE(parse("0 160 -0.5 2 0 -0.0666667\n350 -4 1 1 1 1\n", points, reason)) << reason;
    // Traced: y 160 becomes 150 while r -0.5, g 2 and a -0.0666667 are kept; the second point's y
    // -4 becomes 0.
    expectPoint(points[0], 0, 150, -0.5f, 2.0f, 0, -0.0666667f);
    EXPECT_EQ(points[1].y, 0);
}

TEST(TFFileTest, RefusedFilesNameTheLineAndLeaveThePointsAlone)
{
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"short line", "0 150 0 0 0 0\n175 40 1 0\n350 0 1 1 1 1\n",
         "line 2: 4 fields, a point needs 6 (x y r g b a)"},
        {"garbage field", "0 150 0 0 0 0\n350 0 1 abc 1 1\n", "line 2: g 'abc' is not a number"},
        {"number with trailing text", "0 150 0 0 0 0.5x\n350 0 1 1 1 1\n",
         "line 1: a '0.5x' is not a number"},
        {"two adjacent spaces", "0  150 0 0 0 0\n350 0 1 1 1 1\n", "line 1: y '' is not a number"},
        {"comma decimal", "0 150 0 0 0 0\n350 0 1 0,5 1 1\n", "line 2: g '0,5' is not a number"},
        {"x left of the area", "0 150 0 0 0 0\n-5 0 1 1 1 1\n350 0 1 1 1 1\n",
         "line 2: x -5 lies left of 0"},
        {"line beyond the line limit",
         ("0 150 0 0 0 0\n350 0 1 1 1 1 " + std::string(5000, '7') + "\n").c_str(),
         "line 2: longer than 4096 characters: this is no transfer-function file"},
        {"one point", "0 150 0 0 0 0\n",
         "a transfer function needs at least two points, the file holds 1"},
        {"empty file", "", "a transfer function needs at least two points, the file holds 0"},
        {"not reaching 350", "0 150 0 0 0 0\n300 0 1 1 1 1\n",
         "the points must run from x 0 to x 350, they run from 0 to 300"},
        {"not starting at 0", "10 150 0 0 0 0\n350 0 1 1 1 1\n",
         "the points must run from x 0 to x 350, they run from 10 to 350"},
        {"binary", "\x89PNG\r\n\x1a\n", "line 1: 1 fields, a point needs 6 (x y r g b a)"},
    };
    for (const Case& c : cases) {
        // A sentinel point with y 1: a refused file must leave the caller's vector as it was,
        // neither cleared nor half filled.
        std::vector<TFPoint> points = {TFPoint{0, 1, 2, 3, 4, 5}};
        std::string reason;
        EXPECT_FALSE(parse(c.text, points, reason)) << c.name;
        EXPECT_EQ(reason, c.reason) << c.name;
        // ASSERT, so points[0] below is read only when the vector still has one element.
        ASSERT_EQ(points.size(), 1u) << c.name;
        EXPECT_EQ(points[0].y, 1) << c.name;
    }
}

// A FIFO, a device, a folder or a huge file is refused at once, without waiting for a writer or
// reading gigabytes; a list of more points than the table has entries is refused by count.
TEST(TFFileTest, OnlySmallRegularFilesAreRead)
{
    TempDir dir;
    // A FIFO with no writer: a plain open for reading would wait for one.
    ASSERT_EQ(mkfifo(dir.file("pipe.tf").c_str(), 0600), 0);
    std::string points = "0 150 0 0 0 0\n";
    // 1 + 4095 + 1 = 4097 points, one more than the table's 4096 entries.
    for (int k = 0; k < 4095; ++k)
        points += "175 75 1 0 0 1\n";
    points += "350 0 1 1 1 1\n";
    writeText(dir.file("many.tf"), points);
    // 1048577 newlines: one byte over the 1 MiB limit and no point at all, so the expected reason
    // shows the size is checked before parsing.
    writeText(dir.file("huge.tf"), std::string(1024 * 1024 + 1, '\n'));
    struct Case {
        const char* name;
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {"fifo", dir.file("pipe.tf"), "not a regular file (a device, a pipe or a socket)"},
        {"endless device", "/dev/zero", "not a regular file (a device, a pipe or a socket)"},
        {"folder", dir.path(), "a folder, not a transfer-function file"},
        {"beyond the size limit", dir.file("huge.tf"),
         "the file has 1048577 bytes, a transfer-function file has at most 1048576"},
        {"more points than table entries", dir.file("many.tf"),
         "more than 4096 points: the colour table has 4096 entries and cannot show more"},
    };
    // Each refusal also keeps the sentinel, the vector's size staying 1.
    for (const Case& c : cases) {
        std::vector<TFPoint> read = {TFPoint{0, 1, 2, 3, 4, 5}};
        std::string reason;
        EXPECT_FALSE(readTransferFunctionFile(c.path, read, reason)) << c.name;
        EXPECT_EQ(reason, c.reason) << c.name;
        EXPECT_EQ(read.size(), 1u) << c.name;
    }
    // Exactly 4096 points are still read.
    points.erase(0, points.find('\n') + 1);
    // Traced: the erase drops the first line, substr drops one 175 point, and the first line is
    // put back: 1 + 4094 + 1 = 4096 points, the most allowed.
    writeText(dir.file("full.tf"), "0 150 0 0 0 0\n" + points.substr(points.find('\n') + 1));
    std::vector<TFPoint> read;
    std::string reason;
    EXPECT_TRUE(readTransferFunctionFile(dir.file("full.tf"), read, reason)) << reason;
    EXPECT_EQ(read.size(), 4096u);
}

TEST(TFFileTest, SaveReplacesTheFileWholeAndLoadsBack)
{
    TempDir dir;
    const std::string path = dir.file("ramp.tf");
    // Longer than the new text, so a save that only overwrote in place would leave its tail
    // behind.
    writeText(path, "old contents that are much longer than the new ones\n");
    const std::vector<TFPoint> points = {TFPoint{0, 150, 0, 0, 0, 0},
                                         TFPoint{120, 30, 128 / 255.0f, 0.25f, 1, 0.8f},
                                         TFPoint{350, 0, 1, 1, 1, 1}};
    std::string reason;
    ASSERT_TRUE(writeTransferFunctionFile(path, points, reason)) << reason;
    // 128/255 prints as 0.501961, six significant digits.
    EXPECT_EQ(readText(path), "0 150 0 0 0 0\n120 30 0.501961 0.25 1 0.8\n350 0 1 1 1 1\n");
    std::vector<TFPoint> back;
    ASSERT_TRUE(readTransferFunctionFile(path, back, reason)) << reason;
    ASSERT_EQ(back.size(), 3u);
    // Six digits lose a little of 128/255, hence NEAR; 0.8 prints and reads back as the same
    // float.
    EXPECT_NEAR(back[1].r, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(back[1].a, 0.8f);
    // No temporary file is left beside it; the file gets the usual permissions.
    EXPECT_EQ(std::system(("test $(ls -A " + dir.path() + " | wc -l) = 1").c_str()), 0);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The group read bit shows that the file's mode is not limited to its owner.
    EXPECT_NE(info.st_mode & S_IRGRP, 0u);
}

TEST(TFFileTest, SaveIntoAReadOnlyFolderReportsAndLeavesTheOldFile)
{
    TempDir dir;
    const std::string path = dir.file("kept.tf");
    writeText(path, "0 150 0 0 0 0\n350 0 1 1 1 1\n");
    // Folder mode 0555: no entry can be created in it, so the temporary file beside the target
    // cannot be made.
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    std::string reason;
    EXPECT_FALSE(asOrdinaryUser(
        [&](std::string& why) {
            return writeTransferFunctionFile(path, {TFPoint{0, 0, 1, 0, 0, 1}}, why);
        },
        reason));
    // Write permission goes back before the checks, else TempDir could not delete the file inside
    // the folder on removal.
    chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(reason, "cannot create a temporary file beside it: Permission denied");
    // The old text is untouched: a failed save leaves the target as it was.
    EXPECT_EQ(readText(path), "0 150 0 0 0 0\n350 0 1 1 1 1\n");
}

TEST(TFFileTest, FailedReplaceRemovesTheTemporaryFile)
{
    // The target is a folder with contents: the rename over it fails.
    TempDir dir;
    const std::string path = dir.file("folder.tf");
    // A folder at the target path, with a file inside so that it is not empty.
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    writeText(path + "/inside", "x");
    std::string reason;
    EXPECT_FALSE(writeTransferFunctionFile(path, {TFPoint{0, 0, 1, 0, 0, 1}}, reason));
    EXPECT_EQ(reason, "cannot replace the file: Is a directory");
    EXPECT_EQ(readText(path + "/inside"), "x");
    // Only folder.tf remains in the temporary folder: the temporary file written for the save was
    // removed after the rename failed.
    EXPECT_EQ(std::system(("test $(ls -A " + dir.path() + " | wc -l) = 1").c_str()), 0);
}

TEST(TFFileTest, MissingFileAndMissingFolderAreReported)
{
    TempDir dir;
    std::vector<TFPoint> points;
    std::string reason;
    // Reasons carry the system's error text after a short prefix naming the step that failed.
    EXPECT_FALSE(readTransferFunctionFile(dir.file("absent.tf"), points, reason));
    EXPECT_EQ(reason, "cannot open: No such file or directory");
    // An empty point list still gets as far as creating the temporary file, whose missing folder
    // is the reported reason.
    EXPECT_FALSE(writeTransferFunctionFile(dir.file("no/such/folder.tf"), {}, reason));
    EXPECT_EQ(reason, "cannot create a temporary file beside it: No such file or directory");
}

} // namespace
} // namespace Orv::Testing
