// orvanel-batch info, run as a separate program on a dataset written by the test.
#include "BatchRun.h"
#include "FlowTestData.h"
#include "HeadlessGLTest.h"
#include "OutputCapture.h"
#include "TestFiles.h"

#include "app/PointerReadout.h"
#include "flow/FlowData.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>

namespace Orv::Testing {
namespace {

// Each test gets its own temporary folder with a dataset written in SetUp, plus the GL context
// that the in-process FlowData loads and glDisable calls below rely on.
class BatchInfoTest : public HeadlessGLTest {
protected:
    TempDir dir;
    // Declared after dir, so the folder exists when the base path is built from it; swapping the
    // two would use dir before it is constructed.
    std::string base = dir.file("info");

    void SetUp() override
    {
        HeadlessGLTest::SetUp();
        // Stored y-fastest, with values whose decimal forms are long.
        writeDataset(base, datasetContent(evenly(9, -1.0f, 0.3f), {0.0f, 0.1f, 0.7f}, true, 2,
                                          [](int i, int j, int e) {
                                              // Every (i, j, channel) gets a distinct reciprocal,
                                              // so swapped indices or channels would show up as
                                              // wrong values. For example, i = 1, j = 2, e = 1
                                              // gives 1/29.
                                              return 1.0f / static_cast<float>(3 + i + 7 * j + 11 * e);
                                          }));
    }
};

TEST_F(BatchInfoTest, JsonSummaryReadsBackToTheLoadedFloats)
{
    // The tool runs as its own process and reads the .gri, while the checks below load the same
    // dataset with FlowData in this process.
    const BatchRun run = runBatch("info --json " + base + ".gri");
    ASSERT_EQ(run.status, 0);
    const nlohmann::json summary = nlohmann::json::parse(run.out);

    // Holds the loader's console lines while FlowData loads, so they are kept out of the test
    // output.
    StreamCapture out(std::cout);
    const FlowData data(base + ".dat");
    glDisable(GL_TEXTURE_2D);
    ASSERT_TRUE(data.loaded);
    EXPECT_EQ(summary["dimX"], 9);
    EXPECT_EQ(summary["dimY"], 3);
    EXPECT_EQ(summary["dimZ"], 1);
    EXPECT_EQ(summary["numChannels"], 2);
    EXPECT_EQ(summary["headerValue5"], 0);
    // Floats are compared exactly: the JSON must carry enough digits to read back to the very
    // float the loader holds, and the long decimal forms put that to the test.
    EXPECT_EQ(summary["headerValue6"].get<float>(), 0.0f);
    EXPECT_EQ(summary["rasterWidth"], data.grid->rasterWidth);
    EXPECT_EQ(summary["rasterHeight"], data.grid->rasterHeight);
    EXPECT_EQ(summary["flipped"], true);
    EXPECT_EQ(summary["extentX"].get<float>(), data.grid->extentX);
    EXPECT_EQ(summary["extentY"].get<float>(), data.grid->extentY);
    EXPECT_EQ(summary["velocity"]["minMagnitude"].get<float>(), data.velocity->minMagnitude);
    EXPECT_EQ(summary["velocity"]["maxMagnitude"].get<float>(), data.velocity->maxMagnitude);
    ASSERT_EQ(summary["channels"].size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(summary["channels"][k]["minValue"].get<float>(), data.channels[k]->minValue);
        EXPECT_EQ(summary["channels"][k]["maxValue"].get<float>(), data.channels[k]->maxValue);
    }
}

TEST_F(BatchInfoTest, TextSummaryFollowsTheLoaderLines)
{
    const BatchRun run = runBatch("info " + base + ".gri");
    ASSERT_EQ(run.status, 0);
    // rfind from position 0 matches only at the start, so the output must begin with the loader's
    // first two lines.
    EXPECT_EQ(run.out.rfind("- Loading grid file '" + base + ".gri' ... \nis flipped\n", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("Preprocess channel: 4 complete\nheader: dimX 9, dimY 3, dimZ 1, numChannels 2"),
              std::string::npos)
        << run.out;
    // Checked as a whole line, so both the raster size and the storage order must read exactly so.
    EXPECT_NE(run.out.find("raster: 512 x 149, points stored y-fastest (flipped)\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("channel 2: "), std::string::npos) << run.out;
}

TEST_F(BatchInfoTest, FailedLoadExitsNonZero)
{
    // Without its .dat the .gri cannot load. The JSON run must then fail and print nothing on
    // standard output rather than partial JSON.
    std::remove((base + ".dat").c_str());
    const BatchRun run = runBatch("info --json " + base + ".gri");
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.out, "");
    // A .gri that does not exist at all fails as well, and its message on standard error is
    // checked whole.
    const BatchRun missing = runBatch("info " + dir.file("missing.gri"));
    EXPECT_NE(missing.status, 0);
    // The reason comes with the failure, not only the path, in one line that names the file
    // once (the loader's own error line gives way to it).
    EXPECT_EQ(missing.err, "orvanel-batch info: Error loading grid file:" + dir.file("missing.gri") +
                               " (No such file or directory)\n");
}

TEST_F(BatchInfoTest, TexelFiguresAreTheResampledValuesInFileCoordinates)
{
    StreamCapture out(std::cout);
    const FlowData data(base + ".gri");
    glDisable(GL_TEXTURE_2D);
    ASSERT_TRUE(data.loaded);
    const int width = data.grid->rasterWidth;
    const int height = data.grid->rasterHeight;
    struct Case {
        int u;
        int v;
        float x;  // file coordinates: x grows with u, y falls with v from the largest file y
        float y;
    };
    // The first case is the top-left texel, at the smallest file x and the largest file y. The
    // second sits in the last row, and each row below the top moves y down by extentY / height.
    for (const Case& c : {Case{0, 0, -1.0f, 0.7f}, Case{width / 2, height - 1, data.grid->texelX(width / 2),
                                                       0.7f - data.grid->extentY * static_cast<float>(height - 1) /
                                                                  static_cast<float>(height)}}) {
        SCOPED_TRACE(c.u);
        const BatchRun run = runBatch("info --json " + base + ".gri --texel " + std::to_string(c.u) + "," +
                                      std::to_string(c.v));
        ASSERT_EQ(run.status, 0) << run.err;
        const nlohmann::json texel = nlohmann::json::parse(run.out)["texel"];
        // Row-major from the top-left: v rows of width texels, plus u.
        const size_t at = static_cast<size_t>(c.v) * static_cast<size_t>(width) + static_cast<size_t>(c.u);
        EXPECT_EQ(texel["u"], c.u);
        EXPECT_EQ(texel["v"], c.v);
        // Coordinates are compared with near-equality, since the tool derives them by its own
        // arithmetic; channel values below are compared exactly, since they are read straight from
        // the raster.
        EXPECT_FLOAT_EQ(texel["x"].get<float>(), c.x);
        EXPECT_FLOAT_EQ(texel["y"].get<float>(), c.y);
        const Point3& vector = data.velocity->vectors[at];
        EXPECT_FLOAT_EQ(texel["speed"].get<float>(),
                        std::sqrt(vector.x * vector.x + vector.y * vector.y + vector.z * vector.z));
        ASSERT_EQ(texel["channels"].size(), 2u);
        for (size_t k = 0; k < 2; ++k)
            EXPECT_EQ(texel["channels"][k].get<float>(), data.channels[k]->raster[at]);
    }
    // One column to the left, one row above, and column 512, one past the last column of the
    // 512-wide raster. Each must exit with status 1 and name the raster size.
    for (const char* outside : {"-1,0", "0,-1", "512,0"}) {
        const BatchRun run = runBatch("info " + base + ".gri --texel " + outside);
        EXPECT_EQ(run.status, 1) << outside;
        EXPECT_NE(run.err.find("lies outside the 512 x " + std::to_string(height) + " raster"),
                  std::string::npos)
            << run.err;
    }
}

TEST_F(BatchInfoTest, TheWindowsReadoutPrintsTheDigitsOfInfoTexel)
{
    StreamCapture out(std::cout);
    const FlowData data(base + ".gri");
    glDisable(GL_TEXTURE_2D);
    ASSERT_TRUE(data.loaded);
    const BatchRun run = runBatch("info " + base + ".gri --texel 37,11");
    ASSERT_EQ(run.status, 0) << run.err;
    // "texel 37, 11: x X, y Y, |v| S, channel 1 A, channel 2 B"
    const size_t line = run.out.find("texel 37, 11: ");
    ASSERT_NE(line, std::string::npos) << run.out;
    // Cuts the texel line out of the output, up to its newline.
    std::string info = run.out.substr(line, run.out.find('\n', line) - line);
    // Channel 2 is requested, so the readout's last figure must be the same as info's channel 2
    // value.
    const PointerReadout readout = PointerReadout::ofTexel(data, 37, 11, 2);
    const std::string shown = readout.text().ToStdString();
    // The readout says "x X, y Y   |v| S   Channel 2: B".
    const std::string figures = info.substr(info.find(": ") + 2);
    // Starts after "x " and runs up to the first comma, giving the x figure alone.
    const std::string x = figures.substr(2, figures.find(',') - 2);
    const std::string speed = figures.substr(figures.find("|v| ") + 4,
                                             figures.find(", channel 1") - figures.find("|v| ") - 4);
    const std::string second = figures.substr(figures.find("channel 2 ") + 10);
    // The digits must match exactly, so the window and the batch tool format numbers the same way.
    EXPECT_EQ(shown.substr(0, 2 + x.size() + 1), "x " + x + ",") << shown << " / " << info;
    EXPECT_NE(shown.find("|v| " + speed + "   "), std::string::npos) << shown << " / " << info;
    EXPECT_EQ(shown.substr(shown.size() - second.size()), second) << shown << " / " << info;
}

}  // namespace
}  // namespace Orv::Testing
