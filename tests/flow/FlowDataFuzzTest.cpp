// Truncated and mutated copies of a small dataset: every load either succeeds with a complete,
// consistent dataset or fails with a message and nothing half-built beyond the grid. Most
// useful in the sanitizer build, where any read past a buffer stops the run.
#include "FlowTestData.h"
#include "HeadlessGLTest.h"
#include "OutputCapture.h"
#include "TestFiles.h"

#include "flow/FlowData.h"

#include <cmath>
#include <cstring>
#include <random>

namespace Orv::Testing {
namespace {

// Drives FlowData loads over damaged copies of one small dataset. SetUp writes a 6 by 5 point,
// two-channel dataset and keeps the bytes of its .gri and .dat files in memory. Each test
// overwrites those files with cut or edited copies and calls loadAndCheck, which loads them with
// standard output and error captured and passes any dataset that loaded to check. A refused load
// must print on standard error and hold neither velocity nor channels. A successful one must print
// nothing there and pass every consistency check in check. After each load the GL error flag must
// be clear.
class FlowDataFuzzTest : public HeadlessGLTest {
protected:
    // Declared before base, so it exists when base is initialised from it; members are initialised
    // in declaration order.
    TempDir dir;
    std::string base = dir.file("fuzz");
    std::vector<uint8_t> goodGrid;
    std::vector<uint8_t> goodDat;

    void SetUp() override
    {
        HeadlessGLTest::SetUp();
        // Non-uniform, elongated (small raster keeps each load quick), two channels.
        writeDataset(base, datasetContent({0.0f, 0.5f, 2.0f, 2.25f, 4.0f, 7.0f}, {0.0f, 0.3f, 0.4f, 1.0f, 1.5f},
                                          false, 2, [](int i, int j, int e) {
                                              // Every component, velocity and channels alike, gets
                                              // a finite value in [-1, 1] from the point indices
                                              // i, j and the component e.
                                              return std::sin(static_cast<float>(i * 7 + j * 3 + e));
                                          }));
        // Kept in memory so each test can write cut or edited copies, and the truncation test can
        // put the intact grid file back.
        goodGrid = readBytes(base + ".gri");
        goodDat = readBytes(base + ".dat");
    }

    // Loads the current files and checks what the dataset holds; returns whether it loaded.
    bool loadAndCheck(const std::string& what)
    {
        bool loaded = false;
        {
            // The dataset lives in this inner scope, so it is destroyed before glGetError is read
            // below; that check therefore also covers what its destructor does.
            StreamCapture out(std::cout);
            StreamCapture err(std::cerr);
            FlowData data(base + ".gri");
            // Texturing is switched off after each load, so the GL state one load leaves does not
            // carry into the next.
            glDisable(GL_TEXTURE_2D);
            loaded = data.loaded;
            if (!data.loaded) {
                // A refusal must say something on standard error; the grid alone may stay built,
                // so it is not checked here.
                EXPECT_FALSE(err.text().empty()) << what;
                EXPECT_EQ(data.velocity, nullptr) << what;
                EXPECT_TRUE(data.channels.empty()) << what;
            } else {
                // A load that succeeds must print nothing on standard error.
                EXPECT_TRUE(err.text().empty()) << what;
                check(data, what);
            }
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << what;
        return loaded;
    }

    static void check(const FlowData& data, const std::string& what)
    {
        // An ASSERT here returns only from check, not from the test; the mutation test looks for
        // it with HasFatalFailure.
        ASSERT_NE(data.grid, nullptr) << what;
        ASSERT_NE(data.velocity, nullptr) << what;
        const FlowGrid& grid = *data.grid;
        EXPECT_GE(grid.rasterWidth, 2) << what;
        EXPECT_GE(grid.rasterHeight, 2) << what;
        // The longer raster side is 512 whatever the shape of the point grid.
        EXPECT_EQ(std::max(grid.rasterWidth, grid.rasterHeight), 512) << what;
        const size_t texels = static_cast<size_t>(grid.rasterWidth) * grid.rasterHeight;
        EXPECT_EQ(data.velocity->vectors.size(), texels) << what;
        EXPECT_TRUE(std::isfinite(data.velocity->minMagnitude)) << what;
        EXPECT_LE(data.velocity->minMagnitude, data.velocity->maxMagnitude) << what;
        EXPECT_EQ(data.channels.size(), static_cast<size_t>(data.numChannels)) << what;
        for (const ChannelData* channel : data.channels) {
            EXPECT_EQ(channel->raster.size(), texels) << what;
            EXPECT_TRUE(std::isfinite(channel->minValue) && std::isfinite(channel->maxValue)) << what;
            EXPECT_LE(channel->minValue, channel->maxValue) << what;
        }
        // Sampling anywhere in the box, corners included, stays inside the raster.
        const float w = static_cast<float>(grid.rasterWidth - 1);
        const float h = static_cast<float>(grid.rasterHeight - 1);
        // The results are discarded. The calls matter in the sanitizer build, where sampling at
        // the last texel indices w and h would stop the run on any read past the raster.
        for (Point3 p : {Point3{0, 0, 0}, Point3{w, h, 0}, Point3{w, 0.5f, 0}, Point3{0.5f, h, 0},
                         Point3{w * 0.37f, h * 0.81f, 0}})
            data.velocity->sampleDirection(p);
    }
};

TEST_F(FlowDataFuzzTest, TruncatedFilesAreRefusedOrLoadCompletely)
{
    ASSERT_TRUE(loadAndCheck("intact"));
    // Every prefix shorter than the file is tried byte by byte through the first 48 bytes, which
    // hold the 40-byte text header, and then every fifth size. None of them may load.
    for (size_t size = 0; size < goodGrid.size(); size += size < 48 ? 1 : 5) {
        writeBytes(base + ".gri", std::vector<uint8_t>(goodGrid.begin(), goodGrid.begin() + size));
        EXPECT_FALSE(loadAndCheck("grid file of " + std::to_string(size) + " bytes"));
    }
    writeBytes(base + ".gri", goodGrid);
    // Steps of 7, not a multiple of 4, put most cuts inside a float; size 0 gives an empty data
    // file.
    for (size_t size = 0; size < goodDat.size(); size += 7) {
        writeBytes(base + ".dat", std::vector<uint8_t>(goodDat.begin(), goodDat.begin() + size));
        EXPECT_FALSE(loadAndCheck("data file of " + std::to_string(size) + " bytes"));
    }
}

TEST_F(FlowDataFuzzTest, MutatedFilesNeverCrashOrHandOnAHalfBuiltDataset)
{
    // A fixed seed makes every round reproducible.
    std::mt19937 random(20261215);
    // sizeof counts the terminator the literal adds, and the - 1 leaves it out: 23 bytes give 22
    // choices, the embedded NUL among them.
    const char headerChars[] = "0123456789 -+.eE\0SNDBx";
    // NaN, both infinities, values near the float maximum, a subnormal, zero and -1.
    const float specials[] = {std::nanf(""), INFINITY, -INFINITY, 3e38f, -3e38f, 1e-40f, 0.0f, -1.0f};
    int loads = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> grid = goodGrid;
        std::vector<uint8_t> dat = goodDat;
        // Each round uses one kind of edit, applied 1 to 4 times.
        const int kind = static_cast<int>(random() % 4);
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            if (kind == 0) {  // header text
                grid[random() % 40] = static_cast<uint8_t>(headerChars[random() % (sizeof headerChars - 1)]);
            } else if (kind == 1) {  // point coordinates
                const float value = specials[random() % 8];
                // Offsets 40 + 4k land on float boundaries after the 40-byte header, with k below
                // the number of whole floats that follow it.
                std::memcpy(&grid[40 + 4 * (random() % ((grid.size() - 40) / 4))], &value, 4);
            } else if (kind == 2) {  // data values
                const float value = specials[random() % 8];
                std::memcpy(&dat[4 * (random() % (dat.size() / 4))], &value, 4);
            } else {  // any byte of either file
                std::vector<uint8_t>& file = random() % 2 ? grid : dat;
                // The random 32-bit value is cut to its low byte.
                file[random() % file.size()] = static_cast<uint8_t>(random());
            }
        }
        writeBytes(base + ".gri", grid);
        writeBytes(base + ".dat", dat);
        loads += loadAndCheck("round " + std::to_string(round)) ? 1 : 0;
        // The test stops at the first fatal failure, so the report shows that one failure and not
        // its repeats.
        if (HasFatalFailure())
            return;
    }
    // The mutations leave many datasets loadable: the checks above ran on real loads too.
    EXPECT_GT(loads, 50);
}

}  // namespace
}  // namespace Orv::Testing
