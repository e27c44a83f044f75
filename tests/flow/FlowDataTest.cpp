/*
 * Tests that FlowData loads a 2D flow dataset from a .gri grid file and a .dat data file, both
 * written by the FlowTestData helpers. They check the parsed header fields, the per-channel
 * values, ranges and rasters, the velocity field, and the exact stdout progress lines and stderr
 * messages. Each test writes files into its own TempDir and may damage them: it rewrites the
 * 40-byte header, truncates or removes a file, or swaps one for a folder or FIFO. It then calls
 * load(), which captures both streams around the FlowData constructor. A refused load must leave
 * loaded false, no velocity and no channels, with a grid only if the failure came after the grid
 * file was read.
 */
#include "FlowTestData.h"
#include "HeadlessGLTest.h"
#include "OutputCapture.h"
#include "TestFiles.h"

#include "flow/FlowData.h"

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>

namespace Orv::Testing {
namespace {

// Group element e of point (i, j): distinct, easy to check values.
float elementValue(int i, int j, int e)
{
    // Example: element 3 of point (4, 2) is 300 + 20 + 4 = 324, so the hundreds digit names the
    // group element and the lower digits give the point.
    return static_cast<float>(100 * e + 10 * j + i);
}

// Each test gets a fresh TempDir, so base names such as "x" and "y" can be reused across tests
// without clashing.
class FlowDataTest : public HeadlessGLTest {
protected:
    TempDir dir;

    struct Load {
        std::unique_ptr<FlowData> data;
        std::vector<std::string> out;
        std::string err;
    };
    // cout is split into lines so tests can compare the whole progress sequence, while cerr is
    // kept as raw text so the exact trailing newlines of error messages can be checked; the
    // captures end when the function returns, after both have been read.
    Load load(const std::string& path)
    {
        Load result;
        StreamCapture out(std::cout);
        StreamCapture err(std::cerr);
        result.data = std::make_unique<FlowData>(path);
        glDisable(GL_TEXTURE_2D);
        result.out = out.lines();
        result.err = err.text();
        return result;
    }
    // A dataset of nx × ny points with spacing 1 and elementValue() at every point.
    std::string writeSmall(const std::string& name, int nx, int ny, int numChannels, bool yFastest = false)
    {
        // The returned base has no extension; callers append ".gri" or ".dat" to choose which file
        // to hand to FlowData.
        const std::string base = dir.file(name);
        writeDataset(base, datasetContent(evenly(nx, 0.0f, 1.0f), evenly(ny, 0.0f, 1.0f), yFastest,
                                          numChannels, elementValue));
        return base;
    }
    // Replaces the grid file's header with the given text, padded with spaces to 40 bytes.
    void setHeader(const std::string& base, std::string text)
    {
        // Only the first 40 bytes change: a longer text is cut at 40 and every record after the
        // header stays as written. A leading space or an embedded NUL in the text therefore
        // reaches the parser byte for byte.
        std::vector<uint8_t> bytes = readBytes(base + ".gri");
        text.resize(40, ' ');
        std::memcpy(bytes.data(), text.data(), 40);
        writeBytes(base + ".gri", bytes);
    }
    void truncate(const std::string& path, size_t bytesLess)
    {
        // Dropping a single byte from the grid file or four bytes from the data file removes part
        // of the last record or the last float.
        std::vector<uint8_t> bytes = readBytes(path);
        bytes.resize(bytes.size() - bytesLess);
        writeBytes(path, bytes);
    }
};

TEST_F(FlowDataTest, LoadsTwoChannelDatasetWithTheProgressLines)
{
    const std::string base = writeSmall("flow", 100, 50, 2);
    // The header gives dimX 100, dimY 50, dimZ 1 and numChannels 2, then header values 5 and 6 as
    // 1 and 0.5.
    setHeader(base, "SN4DB 100 50 1 2 1 0.5");
    const Load result = load(base + ".gri");
    const FlowData& data = *result.data;
    ASSERT_TRUE(data.loaded) << result.err;
    EXPECT_EQ(result.err, "");
    // Velocity takes group elements 0 to 2 and prints one line per component; the two data
    // channels follow as elements 3 and 4, which is why the channel lines are numbered 3 and 4.
    EXPECT_EQ(result.out, (std::vector<std::string>{
                              "- Loading grid file '" + base + ".gri' ... ",
                              "find nearest x and y value complete",
                              "preprocess interpolation data complete",
                              "- Loading grid file '" + base + ".dat' ... ",
                              "Preprocess velocity channel: 0 complete",
                              "Preprocess velocity channel: 1 complete",
                              "Preprocess velocity channel: 2 complete",
                              "Preprocess velocity complete",
                              "Preprocess channel: 3 complete",
                              "Preprocess channel: 4 complete",
                          }));
    EXPECT_EQ(data.dimX, 100);
    EXPECT_EQ(data.dimY, 50);
    EXPECT_EQ(data.dimZ, 1);
    EXPECT_EQ(data.numChannels, 2);
    EXPECT_EQ(data.headerValue5, 1);
    EXPECT_EQ(data.headerValue6, 0.5f);
    EXPECT_EQ(data.rasterResolution, 512);
    ASSERT_NE(data.grid, nullptr);
    ASSERT_NE(data.velocity, nullptr);
    ASSERT_EQ(data.channels.size(), 2u);
    // The longer extent (99 along x) gets the full resolution of 512, and the other side is scaled
    // and truncated: 512 × 49 / 99 ≈ 253.4 gives 253.
    EXPECT_EQ(data.grid->rasterWidth, 512);
    EXPECT_EQ(data.grid->rasterHeight, 253);  // aspect 99 / 49

    // Channel 1 is group element 3, in storage order; its range over the points.
    EXPECT_EQ(data.channels[0]->values[0], 300.0f);
    // values stays in point storage order, x-fastest with 100 points a row, so index 101 is point
    // (1, 1): 300 + 10 + 1 = 311.
    EXPECT_EQ(data.channels[0]->values[101], 311.0f);
    EXPECT_EQ(data.channels[0]->minValue, 300.0f);
    // The maximum is at point (99, 49): 300 + 490 + 99 = 889; the minimum 300 is point (0, 0).
    EXPECT_EQ(data.channels[0]->maxValue, 300.0f + 490.0f + 99.0f);
    EXPECT_EQ(data.channels[1]->minValue, 400.0f);
    EXPECT_EQ(data.channels[0]->grid, data.grid);
    // Velocity: texel (0, 0) is grid point (0, 49), vy negated.
    const Point3 v = data.velocity->vectors[0];
    EXPECT_EQ(v.x, 490.0f);
    EXPECT_EQ(v.y, -(100.0f + 490.0f));
    EXPECT_EQ(v.z, 200.0f + 490.0f);
}

TEST_F(FlowDataTest, YFastestFilePrintsIsFlippedAndSamplesTheSamePoints)
{
    // Both datasets hold the same points and values and differ only in storage order; they are
    // loaded through the .dat path, which must still find the grid file.
    const std::string xBase = writeSmall("x", 12, 4, 1, false);
    const std::string yBase = writeSmall("y", 12, 4, 1, true);
    const Load x = load(xBase + ".dat");
    const Load y = load(yBase + ".dat");
    ASSERT_TRUE(x.data->loaded);
    ASSERT_TRUE(y.data->loaded);
    EXPECT_TRUE(y.data->grid->flipped);
    ASSERT_GE(y.out.size(), 2u);
    EXPECT_EQ(y.out[1], "is flipped");
    // The only extra output for the y-fastest file is the "is flipped" line right after the grid
    // loading line.
    EXPECT_EQ(x.out.size() + 1, y.out.size());
    EXPECT_EQ(x.data->channels[0]->raster, y.data->channels[0]->raster);
    EXPECT_EQ(x.data->channels[0]->minValue, y.data->channels[0]->minValue);
    EXPECT_EQ(x.data->channels[0]->maxValue, y.data->channels[0]->maxValue);
}

TEST_F(FlowDataTest, VelocityOnlyDatasetPrintsNoChannelLine)
{
    // With zero channels there are eight lines: grid loading, two grid lines, data loading, three
    // velocity component lines and "Preprocess velocity complete". No channel line follows.
    const std::string base = writeSmall("velocity", 3, 3, 0);
    const Load result = load(base + ".gri");
    ASSERT_TRUE(result.data->loaded);
    EXPECT_TRUE(result.data->channels.empty());
    EXPECT_EQ(result.out.size(), 8u);
    EXPECT_EQ(result.out.back(), "Preprocess velocity complete");
}

TEST_F(FlowDataTest, BasePathIsCutAtTheLastDot)
{
    // The base itself contains a dot, so only the text after the last dot may be taken as the
    // extension; any extension, known or not, leads to the same .gri and .dat pair.
    const std::string base = writeSmall("flow.2d", 3, 3, 3);
    for (const std::string& picked : {base + ".gri", base + ".dat", base + ".anything"}) {
        const Load result = load(picked);
        EXPECT_TRUE(result.data->loaded) << picked;
        EXPECT_EQ(result.out[0], "- Loading grid file '" + base + ".gri' ... ");
        EXPECT_EQ(result.data->channels.size(), 3u);
    }
    // A path with no dot is used as the base unchanged.
    const Load noDot = load(writeSmall("plain", 3, 3, 0));
    EXPECT_TRUE(noDot.data->loaded);
}

TEST_F(FlowDataTest, HeaderParseIsLenient)
{
    const std::string base = writeSmall("lenient", 3, 4, 1);
    struct Case {
        std::string header;
        int headerValue5;
        float headerValue6;
    };
    // Missing trailing values read as 0. Any whitespace, including newline and tab, separates
    // fields, and 1e3 parses as 1000. Parsing stops at the NUL, so the later "9 9 9" is ignored,
    // and the text "x" leaves header value 6 at 0 while value 5 keeps its 5.
    const Case cases[] = {
        {"SN4DB 3 4 1 1", 0, 0.0f},
        {"SN4DB 3 4 1 1 7 2.5", 7, 2.5f},
        {"SN4DB\n3\t4  1 1 -2 1e3", -2, 1000.0f},
        {std::string("SN4DB 3 4 1 1 5 0.5\0 9 9 9", 26), 5, 0.5f},
        {"SN4DB 3 4 1 1 5 x", 5, 0.0f},
    };
    for (const Case& c : cases) {
        setHeader(base, c.header);
        const Load result = load(base + ".gri");
        EXPECT_TRUE(result.data->loaded) << c.header;
        EXPECT_EQ(result.data->headerValue5, c.headerValue5) << c.header;
        EXPECT_EQ(result.data->headerValue6, c.headerValue6) << c.header;
    }
}

TEST_F(FlowDataTest, RefusesBadFilesWithTheirMessages)
{
    const std::string base = writeSmall("bad", 5, 4, 2);
    const std::string gri = base + ".gri";
    const std::string dat = base + ".dat";
    // The intact files are kept so that every case starts from the same good dataset and damages
    // do not pile up from one case to the next.
    const std::vector<uint8_t> goodGrid = readBytes(gri);
    const std::vector<uint8_t> goodDat = readBytes(dat);
    const std::string gridError = "+ Error reading grid file: ";
    struct Case {
        const char* name;
        std::function<void()> damage;
        std::string err;
        bool hasGrid;
    };
    // A wrong dimZ, a wrong first word, a leading space and an empty file all get this single
    // message.
    const std::string only2D = "Error reading grid file. Only 2D flow datasets are allowed\n";
    // Cases whose damage hits the grid file expect no grid. In the "dat" cases and in "channels
    // beyond the data", the grid is already built when the data file fails. "huge promise" and
    // "channels beyond the data" make the header ask for more records than the files hold.
    const Case cases[] = {
        {"dimZ 2", [&] { setHeader(base, "SN4DB 5 4 2 2 0 0.0"); }, only2D, false},
        {"no magic word", [&] { setHeader(base, "XN4DB 5 4 1 2 0 0.0"); }, only2D, false},
        {"leading space", [&] { setHeader(base, " SN4DB 5 4 1 2 0 0.0"); }, only2D, false},
        {"empty grid file", [&] { writeBytes(gri, {}); }, only2D, false},
        {"record missing", [&] { truncate(gri, 1); }, "+ Error reading grid file.\n\n", false},
        {"huge promise", [&] { setHeader(base, "SN4DB 40000 40000 1 2 0 0.0"); },
         "+ Error reading grid file.\n\n", false},
        {"dat float missing", [&] { truncate(dat, 4); }, "+ Error reading dat file:" + dat + "\n\n",
         true},
        {"dat missing", [&] { std::remove(dat.c_str()); },
         "+ Error loading dat file:" + dat + "\n\n", true},
        {"grid missing", [&] { std::remove(gri.c_str()); },
         "+ Error loading grid file:" + gri + "\n\n", false},
        {"dimX 1", [&] { setHeader(base, "SN4DB 1 4 1 2 0 0.0"); },
         gridError +
             "a grid needs at least 2 points along x and along y, the header gives 1 x 4\n\n",
         false},
        {"dimY 0", [&] { setHeader(base, "SN4DB 5 0 1 2 0 0.0"); },
         gridError +
             "a grid needs at least 2 points along x and along y, the header gives 5 x 0\n\n",
         false},
        {"negative dims", [&] { setHeader(base, "SN4DB -5 -4 1 2 0 0.0"); },
         gridError +
             "a grid needs at least 2 points along x and along y, the header gives -5 x -4\n\n",
         false},
        {"negative channels", [&] { setHeader(base, "SN4DB 5 4 1 -3 0 0.0"); },
         gridError + "the header gives -3 channels\n\n", false},
        {"too many channels", [&] { setHeader(base, "SN4DB 5 4 1 2147483647 0 0.0"); },
         gridError + "the header gives 2147483647 channels\n\n", false},
        {"unaddressable", [&] { setHeader(base, "SN4DB 100000 100000 1 2 0 0.0"); },
         gridError +
             "the header gives more grid points than can be addressed (100000 x 100000)\n\n",
         false},
        {"channels beyond the data", [&] { setHeader(base, "SN4DB 5 4 1 1000 0 0.0"); },
         "+ Error reading dat file:" + dat + "\n\n", true},
    };
    for (const Case& c : cases) {
        writeBytes(gri, goodGrid);
        writeBytes(dat, goodDat);
        c.damage();
        const Load result = load(base + ".gri");
        EXPECT_FALSE(result.data->loaded) << c.name;
        EXPECT_EQ(result.err, c.err) << c.name;
        EXPECT_EQ(result.data->grid != nullptr, c.hasGrid) << c.name;
        EXPECT_EQ(result.data->velocity, nullptr) << c.name;
        EXPECT_TRUE(result.data->channels.empty()) << c.name;
        // The grid loading line is always printed first. The data loading line is printed last
        // only when the grid was accepted; otherwise nothing follows the first line.
        EXPECT_EQ(result.out[0], "- Loading grid file '" + gri + "' ... ") << c.name;
        if (c.hasGrid)
            EXPECT_EQ(result.out.back(), "- Loading grid file '" + dat + "' ... ") << c.name;
        else
            EXPECT_EQ(result.out.size(), 1u) << c.name;
    }
}

TEST_F(FlowDataTest, RefusesGridsWithoutUsableGeometry)
{
    struct Case {
        const char* name;
        std::vector<float> xs;
        std::vector<float> ys;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Equal coordinates give a zero extent, a NaN coordinate makes the extent unusable, and an x
    // extent of 600 against a y extent of 1 is refused as too elongated for the 512 raster.
    const Case cases[] = {
        {"zero x extent", {1.0f, 1.0f, 1.0f}, {0.0f, 1.0f}},
        {"zero y extent", {0.0f, 1.0f, 2.0f}, {3.0f, 3.0f}},
        {"nan extent", {0.0f, 1.0f, nan}, {0.0f, 1.0f}},
        {"too elongated", {0.0f, 1.0f, 600.0f}, {0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        // Every case writes to the same base and overwrites the previous dataset.
        const std::string base = dir.file("geometry");
        writeDataset(base, datasetContent(c.xs, c.ys, false, 0, elementValue));
        const Load result = load(base + ".gri");
        EXPECT_FALSE(result.data->loaded) << c.name;
        EXPECT_EQ(result.data->grid, nullptr) << c.name;
        EXPECT_EQ(result.err.rfind("+ Error reading grid file: ", 0), 0u) << c.name << ": " << result.err;
        EXPECT_EQ(result.out.size(), 1u) << c.name;
    }
}

TEST_F(FlowDataTest, NonFiniteDataValuesKeepTheRangesFinite)
{
    const std::string base = dir.file("nan");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Point (0, 0) is NaN in every element, and point (1, 0) is +inf in the velocity elements and
    // -inf in channel element 3. Every other point holds i + j.
    writeDataset(base, datasetContent(evenly(4, 0.0f, 1.0f), evenly(4, 0.0f, 1.0f), false, 1,
                                      [&](int i, int j, int e) {
                                          if (i == 0 && j == 0)
                                              return nan;
                                          if (i == 1 && j == 0)
                                              return e == 3 ? -inf : inf;
                                          return static_cast<float>(i + j);
                                      }));
    const Load result = load(base + ".gri");
    ASSERT_TRUE(result.data->loaded);
    // Both non-finite points are left out of the range, so the minimum is 1 at point (0, 1) rather
    // than 0, and the maximum is 3 + 3 = 6.
    EXPECT_EQ(result.data->channels[0]->minValue, 1.0f);
    EXPECT_EQ(result.data->channels[0]->maxValue, 6.0f);
    EXPECT_TRUE(std::isfinite(result.data->velocity->minMagnitude));
    EXPECT_TRUE(std::isfinite(result.data->velocity->maxMagnitude));
}

TEST_F(FlowDataTest, RefusesFilesThatAreNotRegularFiles)
{
    // A folder reports a size of 2^63 - 1 and a FIFO blocks the open until a writer comes.
    struct Case {
        const char* name;
        const char* replaced;  // extension of the file that is replaced
        bool fifo;
        bool hasGrid;
    };
    // Replacing the .dat file leaves the grid built, so its error names the dat file; replacing
    // the .gri file stops the load before any grid exists.
    const Case cases[] = {
        {"folder named .dat", ".dat", false, true},
        {"FIFO named .dat", ".dat", true, true},
        {"folder named .gri", ".gri", false, false},
        {"FIFO named .gri", ".gri", true, false},
    };
    for (const Case& c : cases) {
        const std::string base = writeSmall(c.name, 3, 3, 1);
        const std::string replaced = base + c.replaced;
        // The good file is removed first so that the folder or FIFO can take its exact name.
        std::filesystem::remove(replaced);
        if (c.fifo)
            ASSERT_EQ(mkfifo(replaced.c_str(), 0600), 0) << c.name;
        else
            std::filesystem::create_directory(replaced);
        const Load result = load(base + ".gri");
        EXPECT_FALSE(result.data->loaded) << c.name;
        EXPECT_EQ(result.data->grid != nullptr, c.hasGrid) << c.name;
        const std::string which = c.hasGrid ? "dat" : "grid";
        EXPECT_EQ(result.err,
                  "+ Error loading " + which + " file:" + replaced + " (not a regular file)\n\n")
            << c.name;
        // The error member keeps the same message without the "+ " prefix and the blank-line
        // ending that go to cerr.
        EXPECT_EQ(result.data->error,
                  "Error loading " + which + " file:" + replaced + " (not a regular file)")
            << c.name;
    }
}

TEST_F(FlowDataTest, RefusesAHeaderWhoseLoadWouldNotFitInMemory)
{
    // 2 x 2 points with 100 000 channels: a 1.6 MB data file, but every channel has its own
    // 512 x 512 raster, texture and transfer function.
    const std::string base = writeSmall("channels", 2, 2, 100000);
    const Load result = load(base + ".gri");
    EXPECT_FALSE(result.data->loaded);
    EXPECT_EQ(result.data->grid, nullptr);
    EXPECT_EQ(result.err.rfind("+ Error reading grid file: loading 100000 channels of 2 x 2 "
                               "points would need about ",
                               0),
              0u)
        << result.err;
    EXPECT_NE(result.err.find(" MB of memory, the machine has "), std::string::npos) << result.err;
    // About 3.2 MB a channel at 512 x 512, as measured for 400 channels (1.36 GB).
    const uint64_t estimate = FlowData::estimatedLoadBytes(4, 400, 512);
    EXPECT_GT(estimate, 1'250'000'000u);
    EXPECT_LT(estimate, 1'500'000'000u);
}

TEST_F(FlowDataTest, StorageOrderComesFromTheFirstTwoPoints)
{
    // Grids whose point dimX - 1 lies above the middle row even when stored y-fastest
    // (dimX - 1 <= (dimY - 1) / 2) used to be read as x-fastest.
    struct Case {
        const char* name;
        std::vector<float> xs;
        std::vector<float> ys;
    };
    // The cases range from a tall 10 × 40 grid and a 2 × 10000 strip to square and wide grids, so
    // the layout cannot be inferred from the aspect of the grid.
    const Case cases[] = {
        {"10 x 40", evenly(10, 0.0f, 1.0f), evenly(40, 0.0f, 0.25f)},
        {"2 x 10000", {0.0f, 1.0f}, evenly(10000, 0.0f, 0.0001f)},
        {"3 x 5", evenly(3, 0.0f, 1.0f), evenly(5, 0.0f, 1.0f)},
        {"12 x 4", evenly(12, 0.0f, 1.0f), evenly(4, 0.0f, 1.0f)},
    };
    for (const Case& c : cases) {
        const std::string xBase = dir.file("x");
        const std::string yBase = dir.file("y");
        writeDataset(xBase, datasetContent(c.xs, c.ys, false, 1, elementValue));
        writeDataset(yBase, datasetContent(c.xs, c.ys, true, 1, elementValue));
        const Load x = load(xBase + ".gri");
        const Load y = load(yBase + ".gri");
        ASSERT_TRUE(x.data->loaded) << c.name << x.err;
        ASSERT_TRUE(y.data->loaded) << c.name << y.err;
        EXPECT_FALSE(x.data->grid->flipped) << c.name;
        EXPECT_TRUE(y.data->grid->flipped) << c.name;
        EXPECT_EQ(x.data->channels[0]->raster, y.data->channels[0]->raster) << c.name;
        EXPECT_EQ(x.data->velocity->vectors.size(), y.data->velocity->vectors.size()) << c.name;
        // The velocity vectors must match byte for byte, not just within a tolerance: both storage
        // orders have to reach the same points in the same order.
        EXPECT_EQ(std::memcmp(x.data->velocity->vectors.data(), y.data->velocity->vectors.data(),
                              x.data->velocity->vectors.size() * sizeof(Point3)),
                  0)
            << c.name;
    }
}

TEST_F(FlowDataTest, RefusesPointsStoredNeitherXNorYFastest)
{
    const std::string base = dir.file("neither");
    FlowDatasetContent content =
        datasetContent(evenly(3, 0.0f, 1.0f), evenly(3, 0.0f, 1.0f), false, 0, elementValue);
    // Point 1 now differs from point 0 in both x and y, so it matches neither a step along x nor a
    // step along y.
    content.points[1] = {1.0f, 0.5f, 0.0f};  // neither the first point's x nor its y
    writeDataset(base, content);
    const Load result = load(base + ".gri");
    EXPECT_FALSE(result.data->loaded);
    EXPECT_EQ(result.data->grid, nullptr);
    EXPECT_NE(result.err.find("stored neither x-fastest nor y-fastest"), std::string::npos)
        << result.err;
}

TEST_F(FlowDataTest, RefusesHeaderIntegersBeyondTheInt32Range)
{
    // 16 x 8 points: "4294967312" used to wrap to 16 and load.
    const std::string base = writeSmall("wrap", 16, 8, 1);
    struct Case {
        std::string header;
        std::string error;
    };
    // Each integer field, including header value 5, must be checked against the 32-bit range
    // before conversion, and the message names the field and repeats the text as written.
    const Case cases[] = {
        {"SN4DB 4294967312 8 1 1 0 0", "dimX 4294967312"},
        {"SN4DB 16 -4294967288 1 1 0 0", "dimY -4294967288"},
        {"SN4DB 16 8 4294967297 1 0 0", "dimZ 4294967297"},
        {"SN4DB 16 8 1 4294967297 0 0", "numChannels 4294967297"},
        {"SN4DB 16 8 1 1 99999999999999999999", "header value 5 99999999999999999999"},
    };
    for (const Case& c : cases) {
        setHeader(base, c.header);
        const Load result = load(base + ".gri");
        EXPECT_FALSE(result.data->loaded) << c.header;
        EXPECT_EQ(result.err, "+ Error reading grid file: " + c.error +
                                  " is beyond the range of a 32-bit integer\n\n")
            << c.header;
    }
    // The lowest 32-bit value itself is accepted, so the limit is inclusive.
    setHeader(base, "SN4DB 16 8 1 1 -2147483648 0");
    const Load limit = load(base + ".gri");
    EXPECT_TRUE(limit.data->loaded) << limit.err;
    EXPECT_EQ(limit.data->headerValue5, -2147483648);
}

TEST_F(FlowDataTest, ExtensionIsCutOnlyInTheFileName)
{
    // "v1.2/ds" used to open "v1.gri" beside the folder.
    writeSmall("v1", 3, 3, 1);
    std::filesystem::create_directory(dir.file("v1.2"));
    const std::string base = writeSmall("v1.2/ds", 4, 4, 2);
    const Load result = load(base);
    ASSERT_TRUE(result.data->loaded) << result.err;
    EXPECT_EQ(result.out[0], "- Loading grid file '" + base + ".gri' ... ");
    EXPECT_EQ(result.data->dimX, 4);
    EXPECT_EQ(result.data->numChannels, 2);
}

}  // namespace
}  // namespace Orv::Testing
