// orvanel-batch render, run as a separate program: the image has exactly the size asked for
// with the domain in its proportions, the channel in the colours its transfer function gives,
// and streamlines only when asked for; failures exit non-zero and write nothing.
#include "BatchRun.h"
#include "TestFiles.h"
#include "../flow/FlowTestData.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <filesystem>
#include <sys/stat.h>
#include <string>
#include <vector>

namespace Orv::Testing {
namespace {

// 64 × 32 points over x 0..2, y 0..1 (aspect 2) with a slightly rising flow to the right and
// one scalar channel that grows linearly from the left edge (0) to the right edge (2).
FlowDatasetContent rampDataset()
{
    std::vector<float> xs = evenly(64, 0.0f, 2.0f / 63.0f);
    std::vector<float> ys = evenly(32, 0.0f, 1.0f / 31.0f);
    return datasetContent(xs, ys, false, 1, [xs](int i, int, int e) {
        return e == 0 ? 1.0f : e == 1 ? 0.2f : e == 3 ? xs[static_cast<size_t>(i)] : 0.0f;
    });
}

class BatchRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // BMP is built in and registered by the toolkit's start-up, which this process skips.
        if (wxImage::FindHandler(wxBITMAP_TYPE_BMP) == nullptr)
            wxImage::AddHandler(new wxBMPHandler);
        wxInitAllImageHandlers();
        writeDataset(dir.file("ramp"), rampDataset());
        writeText(dir.file("redBlue.tf"), "0 0 1 0 0 1\n350 0 0 0 1 1\n");
        writeText(dir.file("grey.tf"), "0 0 0.2 0.2 0.2 1\n350 0 0.2 0.2 0.2 1\n");
    }

    BatchRun render(const std::string& options, const std::string& shellPrefix = "")
    {
        return runBatch("render " + dir.file("ramp.gri") + " " + options, shellPrefix);
    }

    // Pixels brighter than the grey channel inside the domain of a 256 × 128 picture.
    static int brightPixels(const wxImage& image)
    {
        int count = 0;
        for (int y = 2; y < 126; ++y)
            for (int x = 2; x < 254; ++x)
                count += image.GetRed(x, y) > 150 && image.GetGreen(x, y) > 150 ? 1 : 0;
        return count;
    }

    TempDir dir;
};

TEST_F(BatchRenderTest, ExactSizeWithTheDomainInItsProportions)
{
    const std::string out = dir.file("square.png");
    BatchRun run = render("--channel 1 --tf " + dir.file("redBlue.tf") +
                          " --size 300x300 --out " + out);
    ASSERT_EQ(run.status, 0) << run.err;
    wxImage image(out);
    ASSERT_TRUE(image.IsOk());
    ASSERT_EQ(image.GetWidth(), 300);
    ASSERT_EQ(image.GetHeight(), 300);
    // The 2:1 domain fills the width and rows 75 to 224; black above and below.
    for (int x = 0; x < 300; x += 10) {
        for (int y : {0, 73, 226, 299})
            ASSERT_EQ(image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y), 0)
                << x << ", " << y;
        for (int y : {77, 150, 222})
            ASSERT_GT(image.GetRed(x, y) + image.GetBlue(x, y), 200) << x << ", " << y;
    }

    // Without --size: 1024 wide, the height of the domain's shape.
    run = render("--out " + dir.file("default.png"));
    ASSERT_EQ(run.status, 0) << run.err;
    image = wxImage(dir.file("default.png"));
    EXPECT_EQ(image.GetWidth(), 1024);
    EXPECT_EQ(image.GetHeight(), 512);
}

TEST_F(BatchRenderTest, TheChannelTakesItsTransferFunctionsColours)
{
    const std::string out = dir.file("ramp.bmp");
    const BatchRun run =
        render("--channel 1 --tf " + dir.file("redBlue.tf") + " --size 256x128 --out " + out);
    ASSERT_EQ(run.status, 0) << run.err;
    const wxImage image(out);
    ASSERT_TRUE(image.IsOk());
    // The channel runs from 0 on the left to 2 on the right, red to blue: at the left edge
    // red, in the middle half of each, at the right edge blue.
    EXPECT_GT(image.GetRed(1, 64), 245);
    EXPECT_LT(image.GetBlue(1, 64), 10);
    EXPECT_NEAR(image.GetRed(128, 64), 128, 6);
    EXPECT_NEAR(image.GetBlue(128, 64), 128, 6);
    EXPECT_EQ(image.GetGreen(128, 64), 0);
    EXPECT_LT(image.GetRed(254, 64), 10);
    EXPECT_GT(image.GetBlue(254, 64), 245);
}

TEST_F(BatchRenderTest, LinesOnlyWhereAskedFor)
{
    const std::string grey = " --channel 1 --tf " + dir.file("grey.tf") + " --size 256x128 ";
    struct Case {
        const char* options;
        bool lines;
    };
    for (const Case& c : {Case{"", false}, Case{"--streamlines", true},
                          Case{"--streamlines --taper --rk2 --dsep 20", true},
                          Case{"--seed 100,128 --seed 400,60", true}}) {
        const std::string out = dir.file("lines.png");
        const BatchRun run = render(grey + c.options + " --out " + out);
        ASSERT_EQ(run.status, 0) << c.options << ": " << run.err;
        const wxImage image(out);
        ASSERT_TRUE(image.IsOk()) << c.options;
        if (c.lines)
            EXPECT_GT(brightPixels(image), 200) << c.options;
        else
            EXPECT_EQ(brightPixels(image), 0) << c.options;
    }
}

// Custom lines are traced with --step and --rk2 whether or not the evenly spaced lines are
// drawn (unplaced hidden lines once left the custom ones at the default step): the same seed
// gives the same picture beside invisible evenly spaced lines, and another one at step 1.
TEST_F(BatchRenderTest, CustomLinesTakeTheStepWhetherOrNotTheStreamlinesAreDrawn)
{
    const std::string gyre = std::string(ORVANEL_SOURCE_DIR) + "/data/flowdata/doubleGyre.gri";
    writeText(dir.file("invisible.orv"),
              R"({"orvanelView": 1, "dataset": {"path": ")" + gyre +
                  R"("}, "streamlines": {"enabled": true, "opacity": 0}})");
    const auto picture = [&](const std::string& options) {
        const std::string out = dir.file("custom.png");
        const BatchRun run =
            runBatch("render " + options + " --seed 300,100 --size 256x128 --out " + out);
        EXPECT_EQ(run.status, 0) << options << ": " << run.err;
        const wxImage image(out);
        EXPECT_TRUE(image.IsOk()) << options;
        const unsigned char* rgb = image.GetData();
        return std::vector<unsigned char>(rgb, rgb + image.GetWidth() * image.GetHeight() * 3);
    };
    const std::vector<unsigned char> alone = picture(gyre + " --step 0.5 --rk2");
    ASSERT_FALSE(alone.empty());
    EXPECT_EQ(alone, picture("--view " + dir.file("invisible.orv") + " --step 0.5 --rk2"));
    EXPECT_NE(alone, picture(gyre));
}

TEST_F(BatchRenderTest, FailuresExitNonZeroAndWriteNothing)
{
    struct Case {
        std::string options;
        std::string file;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"--out " + dir.file("shot.xyz"), dir.file("shot.xyz"), "names no image format"},
        {"--out " + dir.file("missing/shot.png"), dir.file("missing/shot.png"),
         "No such file or directory"},
        {"--size 300 --out " + dir.file("a.png"), dir.file("a.png"), "--size wants WxH"},
        {"--size 0x10 --out " + dir.file("b.png"), dir.file("b.png"), "--size wants WxH"},
        {"--size 100000x10 --out " + dir.file("c.png"), dir.file("c.png"), "OpenGL limit"},
        {"--channel 2 --out " + dir.file("d.png"), dir.file("d.png"), "1 scalar channels"},
        {"--tf " + dir.file("none.tf") + " --out " + dir.file("e.png"), dir.file("e.png"),
         "load transfer function"},
        {"--seed 1 --out " + dir.file("f.png"), dir.file("f.png"), "--seed"},
    };
    for (const Case& c : cases) {
        const BatchRun run = render(c.options);
        EXPECT_NE(run.status, 0) << c.options;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.options << ": " << run.err;
        EXPECT_FALSE(std::filesystem::exists(c.file)) << c.options;
    }
}

// What --out names decides how it is written: a link is written through, a pipe is never
// replaced by a plain file, and a name outside ASCII works in any locale.
TEST_F(BatchRenderTest, OutputNamesAreWrittenAsTheyAreMeant)
{
    std::filesystem::create_directory(dir.file("Donn\u00e9es"));
    writeText(dir.file("real.png"), "old");
    std::filesystem::create_symlink("real.png", dir.file("link.png"));
    ASSERT_EQ(mkfifo(dir.file("pipe.png").c_str(), 0666), 0);
    struct Case {
        const char* name;
        std::string locale;
        std::string out;
        std::string written;  // the file that holds the picture afterwards; empty: none
        const char* message;
    };
    const std::vector<Case> cases = {
        {"non-ASCII in a UTF-8 locale", "LC_ALL=C.UTF-8 ",
         dir.file("Donn\u00e9es/gui_\u00e9 \u6d41.png"), dir.file("Donn\u00e9es/gui_\u00e9 \u6d41.png"), ""},
        {"non-ASCII in the C locale", "LC_ALL=C ", dir.file("Donn\u00e9es/\u00e9.PNG"),
         dir.file("Donn\u00e9es/\u00e9.PNG"), ""},
        {"link written through", "", dir.file("link.png"), dir.file("real.png"), ""},
        {"pipe refused", "", dir.file("pipe.png"), "", "no regular file"},
    };
    for (const Case& c : cases) {
        const BatchRun run = runBatch("render " + dir.file("ramp.gri") + " --size 64x32 --out '" +
                                          c.out + "'",
                                      c.locale);
        if (c.written.empty()) {
            EXPECT_EQ(run.status, 1) << c.name;
            EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
            continue;
        }
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
        const wxImage image(wxString::FromUTF8(c.written), wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(image.IsOk()) << c.name;
        EXPECT_EQ(image.GetWidth(), 64) << c.name;
    }
    struct stat info {};
    ASSERT_EQ(lstat(dir.file("link.png").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(lstat(dir.file("pipe.png").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// Only the formats the README lists are written; anything else is refused before the dataset
// is even read, naming the formats there are.
TEST_F(BatchRenderTest, FormatsNotListedAreRefusedBeforeAnythingIsDrawn)
{
    for (const char* name : {"shot.gif", "shot.xpm", "shot.pcx", "shot", "shot.xyz"}) {
        const BatchRun run = render("--out " + dir.file(name));
        EXPECT_EQ(run.status, 1) << name;
        EXPECT_NE(run.err.find("names no image format this program writes (.bmp, .jpg, .jpeg, "
                               ".png, .tif, .tiff; .svg and .pdf as vector figures)"),
                  std::string::npos)
            << name << ": " << run.err;
        EXPECT_EQ(run.err.find("Loading grid file"), std::string::npos) << name;
        EXPECT_FALSE(std::filesystem::exists(dir.file(name))) << name;
    }
    for (const char* name : {"shot.jpeg", "shot.TIFF"}) {
        const BatchRun run = render("--size 32x16 --out " + dir.file(name));
        EXPECT_EQ(run.status, 0) << name << ": " << run.err;
        EXPECT_TRUE(wxImage(dir.file(name)).IsOk()) << name;
    }
}

// An image that would take more memory than there is is refused with the figure before it is
// drawn, instead of ending in an abort.
TEST_F(BatchRenderTest, AnImageBeyondTheMemoryIsRefusedWithTheFigure)
{
    if (underAddressSanitizer)
        GTEST_SKIP() << "the sanitized tool cannot start under ulimit -v; ImageExportGuiTest "
                        "checks the same refusal in-process";
    const BatchRun run = runBatch("render " + dir.file("ramp.gri") + " --size 16384x16384 --out " +
                                      dir.file("huge.bmp"),
                                  "ulimit -v 2500000; ");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("an image of 16384 x 16384 would need about 2832 MB of memory"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("huge.bmp")));
}

// A vector figure whose picture and lines would take more memory than there is is refused
// with the estimate before anything is drawn (a 16384 x 16384 PDF with dense lines ran 100 s
// into "out of memory"); one that fits is written under the same limit.
TEST_F(BatchRenderTest, AVectorFigureBeyondTheMemoryIsRefusedBeforeItIsDrawn)
{
    if (underAddressSanitizer)
        GTEST_SKIP() << "the sanitized tool cannot start under ulimit -v";
    struct Case {
        const char* size;
        const char* name;
        const char* refusal;  // empty: written
    };
    for (const Case& c : {Case{"16384x16384", "huge.pdf", "a PDF figure of 16384 x 16384"},
                          Case{"16384x8192", "huge.svg", "an SVG figure of 16384 x 8192"},
                          Case{"512x256", "fits.pdf", ""}}) {
        SCOPED_TRACE(c.name);
        const BatchRun run = render(std::string("--streamlines --dsep 1 --size ") + c.size +
                                        " --out " + dir.file(c.name),
                                    "ulimit -v 2500000; ");
        if (*c.refusal == '\0') {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_TRUE(std::filesystem::exists(dir.file(c.name)));
            continue;
        }
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(run.err.rfind(std::string("orvanel-batch render: ") + c.refusal +
                                    " would need about ",
                                0),
                  0u)
            << run.err;
        EXPECT_NE(run.err.find(" MB are available\n"), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir.file(c.name)));
    }
}

// A movie whose frames and encoder would take more memory than there is is refused with the
// estimate before its first frame is drawn (a WebM of 16384 x 16128 took the machine's 24 GB
// and more).
TEST_F(BatchRenderTest, AMovieBeyondTheMemoryIsRefusedBeforeItsFirstFrame)
{
    if (underAddressSanitizer)
        GTEST_SKIP() << "the sanitized tool cannot start under ulimit -v";
    const std::string storm = std::string(ORVANEL_SOURCE_DIR) + "/data/flowdata/storm_track.nc";
    const BatchRun run = runBatch("render " + storm + " --time 0:63 --size 4096x4096 --out " +
                                      dir.file("big.webm"),
                                  "ulimit -v 2500000; ");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err.rfind("orvanel-batch render: " + dir.file("big.webm") +
                                ": a movie of 64 frames of 4096 x 4096 would need about ",
                            0),
              0u)
        << run.err;
    EXPECT_EQ(run.err.find("frame 1/64"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("big.webm")));
}

// Without --size a very tall domain gets the tallest image the OpenGL limit allows in its
// shape; nothing blames a --size that was never given.
TEST_F(BatchRenderTest, ATallDomainGetsAValidDefaultSize)
{
    writeDataset(dir.file("tall"),
                 datasetContent(evenly(4, 0.0f, 0.01f / 3.0f), evenly(64, 0.0f, 1.0f / 63.0f),
                                false, 0, [](int, int, int e) { return e == 1 ? 1.0f : 0.0f; }));
    const BatchRun run = runBatch("render " + dir.file("tall.gri") + " --out " + dir.file("tall.png"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("--size"), std::string::npos) << run.err;
    const wxImage image(dir.file("tall.png"));
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetHeight(), 16384);
    EXPECT_EQ(image.GetWidth(), 164);
}

// The arrow and strip textures are found beside the program: an installed copy whose data
// folder lacks them fails a render that needs them, and only such a render.
TEST_F(BatchRenderTest, AMissingTextureFailsTheRenderThatNeedsIt)
{
    namespace fs = std::filesystem;
    const fs::path prefix = dir.file("prefix");
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share/orvanel/src");
    fs::create_directories(prefix / "share/orvanel/data/tf");
    fs::copy(std::string(ORVANEL_BINARY_DIR) + "/orvanel-batch", prefix / "bin/orvanel-batch");
    fs::copy(std::string(ORVANEL_SOURCE_DIR) + "/src/shader", prefix / "share/orvanel/src/shader");
    const std::string program = (prefix / "bin/orvanel-batch").string();
    struct Case {
        const char* options;
        const char* message;  // empty: the render succeeds
    };
    for (const Case& c : {Case{"", ""},
                          Case{"--arrows", "the arrows' texture"},
                          Case{"--seed 100,60", "the custom streamlines' texture"}}) {
        const std::string out = dir.file("textured.png");
        const BatchRun run = runBatch("render " + dir.file("ramp.gri") + " --size 64x32 " +
                                          c.options + " --out " + out,
                                      "", program);
        if (*c.message == '\0') {
            EXPECT_EQ(run.status, 0) << c.options << ": " << run.err;
            fs::remove(out);
            continue;
        }
        EXPECT_EQ(run.status, 1) << c.options;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.options << ": " << run.err;
        EXPECT_NE(run.err.find("could not be read"), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(out)) << c.options;
    }
}

}  // namespace
}  // namespace Orv::Testing
