// orvanel-batch render --view, run as a separate program: the view file alone decides the
// picture (channel, transfer functions, line and arrow colours), options given as well win over
// it, and a refused view file exits 1 without an image.
#include "BatchRun.h"
#include "TestFiles.h"
#include "WaitingFifo.h"
#include "../flow/FlowTestData.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace Orv::Testing {
namespace {

// 64 × 32 points over x 0..2, y 0..1 with a flow to the right and one scalar channel rising
// from the left edge to the right edge.
FlowDatasetContent rampDataset(bool falling = false)
{
    std::vector<float> xs = evenly(64, 0.0f, 2.0f / 63.0f);
    std::vector<float> ys = evenly(32, 0.0f, 1.0f / 31.0f);
    return datasetContent(xs, ys, false, 1, [xs, falling](int i, int, int e) {
        const float x = xs[static_cast<size_t>(i)];
        return e == 0 ? 1.0f : e == 1 ? 0.2f : e == 3 ? (falling ? 2.0f - x : x) : 0.0f;
    });
}

const char* const greyChannel0 = R"("0": [[0, 0, 0.2, 0.2, 0.2, 1], [350, 0, 0.2, 0.2, 0.2, 1]])";
const char* const redBlueChannel1 = R"("1": [[0, 0, 1, 0, 0, 1], [350, 0, 0, 0, 1, 1]])";

class BatchViewRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (wxImage::FindHandler(wxBITMAP_TYPE_BMP) == nullptr)
            wxImage::AddHandler(new wxBMPHandler);
        wxInitAllImageHandlers();
        writeDataset(dir.file("ramp"), rampDataset());
    }

    // A view of the ramp at channel `channel` with the given further keys.
    std::string writeView(const std::string& name, int channel, const std::string& keys,
                          const std::string& functions = std::string(greyChannel0) + ", " +
                                                         redBlueChannel1)
    {
        const std::string path = dir.file(name);
        writeText(path, "{\"orvanelView\": 1, \"dataset\": {\"path\": \"ramp.gri\"}, "
                        "\"channel\": " +
                            std::to_string(channel) + ", \"transferFunctions\": {" + functions +
                            "}" + keys + "}");
        return path;
    }

    // Pixels where colour `channel` (0 red, 1 green, 2 blue) is bright and the other two dark.
    static int pixelsOf(const wxImage& image, int channel)
    {
        int count = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x) {
                const int rgb[3] = {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
                bool pure = rgb[channel] > 150;
                for (int k = 0; k < 3; ++k)
                    pure = pure && (k == channel || rgb[k] < 90);
                count += pure ? 1 : 0;
            }
        return count;
    }

    // Pixels of the grey (51, 51, 51) that the grey function gives.
    static int greyPixels(const wxImage& image)
    {
        int count = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                count += std::abs(image.GetRed(x, y) - 51) <= 3 &&
                                 std::abs(image.GetGreen(x, y) - 51) <= 3 &&
                                 std::abs(image.GetBlue(x, y) - 51) <= 3
                             ? 1
                             : 0;
        return count;
    }

    TempDir dir;
};

TEST_F(BatchViewRenderTest, TheViewFileAloneDecidesThePicture)
{
    const std::string view = writeView("lines.orv", 0, R"(,
        "streamlines": {"enabled": true, "dsep": 20, "width": 3, "colour": [0, 1, 0]},
        "customLines": [{"seed": [256, 128], "colour": [1, 0, 0], "width": 6}],
        "arrows": {"enabled": true, "density": 0.1, "size": 100, "colour": [0, 0, 1]},
        "camera": {"width": 256, "height": 128})");
    const std::string out = dir.file("lines.png");
    const BatchRun run = runBatch("render --view " + view + " --size 256x128 --out " + out);
    ASSERT_EQ(run.status, 0) << run.err;
    const wxImage image(out);
    ASSERT_TRUE(image.IsOk());
    // Channel 0 through the view's grey function, under green streamlines, a red custom line
    // and blue arrows; nothing in the colours the program draws them in by default.
    EXPECT_GT(greyPixels(image), 256 * 128 / 3);
    EXPECT_GT(pixelsOf(image, 1), 200) << "green streamlines";
    EXPECT_GT(pixelsOf(image, 0), 50) << "the red custom line";
    EXPECT_GT(pixelsOf(image, 2), 20) << "blue arrows";
}

TEST_F(BatchViewRenderTest, OptionsGivenAsWellOverrideTheFile)
{
    const std::string view = writeView("plain.orv", 1, "");
    const std::string out = dir.file("plain.png");

    // The file's channel 1 runs red to blue.
    BatchRun run = runBatch("render --view " + view + " --size 256x128 --out " + out);
    ASSERT_EQ(run.status, 0) << run.err;
    wxImage image(out);
    EXPECT_GT(image.GetRed(2, 64), 245);
    EXPECT_GT(image.GetBlue(253, 64), 245);

    // --channel 0 shows the velocity through the file's grey function for channel 0.
    run = runBatch("render --view " + view + " --channel 0 --size 256x128 --out " + out);
    ASSERT_EQ(run.status, 0) << run.err;
    image.LoadFile(out);
    EXPECT_NEAR(image.GetRed(2, 64), 51, 3);
    EXPECT_NEAR(image.GetBlue(253, 64), 51, 3);

    // FILE replaces the file's dataset: the falling ramp is blue on the left.
    writeDataset(dir.file("falling"), rampDataset(true));
    run = runBatch("render " + dir.file("falling.gri") + " --view " + view +
                   " --size 256x128 --out " + out);
    ASSERT_EQ(run.status, 0) << run.err;
    image.LoadFile(out);
    EXPECT_GT(image.GetBlue(2, 64), 245);
    EXPECT_GT(image.GetRed(253, 64), 245);

    // --tf replaces the file's function of the channel shown.
    writeText(dir.file("green.tf"), "0 0 0 1 0 1\n350 0 0 1 0 1\n");
    run = runBatch("render --view " + view + " --tf " + dir.file("green.tf") +
                   " --size 256x128 --out " + out);
    ASSERT_EQ(run.status, 0) << run.err;
    image.LoadFile(out);
    EXPECT_GT(image.GetGreen(128, 64), 245);
    EXPECT_LT(image.GetRed(128, 64), 10);
}

TEST_F(BatchViewRenderTest, UnknownKeysAreWarnedAboutAndTheViewStillRenders)
{
    const std::string view = writeView("later.orv", 1, R"(, "scaleBar": {"position": "top"})");
    const std::string out = dir.file("later.png");
    const BatchRun run = runBatch("render --view " + view + " --size 256x128 --out " + out);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("ignored unknown keys: scaleBar"), std::string::npos) << run.err;
    EXPECT_TRUE(std::filesystem::exists(out));
}

TEST_F(BatchViewRenderTest, RefusedViewFileExitsOneAndWritesNoImage)
{
    struct Case {
        std::string keys;
        std::string functions;
        std::string message;
    };
    const std::vector<Case> cases = {
        {R"(, "streamlines": {"step": 12})", greyChannel0, "streamlines.step: 12 lies outside"},
        {R"(, "arrows": {"colour": "blue"})", greyChannel0, "arrows.colour: wants [r, g, b]"},
        {"", R"("5": [[0, 0, 1, 1, 1, 1], [350, 0, 1, 1, 1, 1]])",
         "transferFunctions.5: the dataset has 1 scalar channels"},
    };
    for (const Case& c : cases) {
        const std::string view = writeView("bad.orv", 0, c.keys, c.functions);
        const std::string out = dir.file("bad.png");
        const BatchRun run = runBatch("render --view " + view + " --out " + out);
        EXPECT_EQ(run.status, 1) << c.keys;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.keys << ": " << run.err;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.keys;
    }

    writeText(dir.file("newer.orv"), R"({"orvanelView": 2, "dataset": {"path": "ramp.gri"}})");
    BatchRun run =
        runBatch("render --view " + dir.file("newer.orv") + " --out " + dir.file("n.png"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("orvanelView: version 2 is newer"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("n.png")));

    writeText(dir.file("gone.orv"), R"({"orvanelView": 1, "dataset": {"path": "gone.gri"}})");
    run = runBatch("render --view " + dir.file("gone.orv") + " --out " + dir.file("g.png"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("dataset.path:"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("g.png")));

    run = runBatch("render --out " + dir.file("none.png"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("give the dataset FILE or a view file (--view)"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.png")));
}

// The window's refusals, word for word, in one line on standard error: nothing crashes, waits
// or prints a whole value.
TEST_F(BatchViewRenderTest, HostileViewFileIsRefusedInOneShortLine)
{
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    writeText(dir.file("deep.orv"), "{\"orvanelView\": " + deep + "}");
    writeView("long.orv", 0, ", \"reverse\": \"" + std::string(3000000, 'y') + "\"");
    WaitingFifo fifo(dir.file("pipe.orv"));
    ASSERT_TRUE(fifo.created());
    struct Case {
        std::string view;
        std::string reason;
    };
    const Case cases[] = {
        {dir.file("deep.orv"), "orvanelView: nested more than 64 levels deep"},
        {dir.file("long.orv"), "reverse: wants true or false, not \"" + std::string(59, 'y') + "…"},
        {fifo.path(), "not a regular file (a device, a pipe or a socket)"},
    };
    for (const Case& c : cases) {
        const BatchRun run = runBatch("render --view " + c.view + " --out " + dir.file("h.png"));
        EXPECT_EQ(run.status, 1) << c.view;
        EXPECT_EQ(run.err, "orvanel-batch render: view file '" + c.view + "': " + c.reason + "\n")
            << run.err.substr(0, 300);
        EXPECT_FALSE(std::filesystem::exists(dir.file("h.png")));
    }
}

} // namespace
} // namespace Orv::Testing
