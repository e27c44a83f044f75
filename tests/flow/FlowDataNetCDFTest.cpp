// Datasets loaded from NetCDF files through FlowData: the same values as a .gri dataset give
// the same rasters, no data stays NaN, another time or level replaces the values and keeps the
// colour maps, and a refused file says why.
#include "FlowTestData.h"
#include "HeadlessGLTest.h"
#include "NetCDFTestFile.h"
#include "OutputCapture.h"
#include "TestFiles.h"

#include "flow/FlowData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace Orv::Testing {
namespace {

// Loads NetCDF files through FlowData and compares the results with a .gri reference or with
// values fixed in the test. Each test describes a file as an NcFile, built by asNetCDF, by
// timeSeries or inline. It writes the file with writeNetCDF and builds FlowData from the path,
// optionally with a NetCDFSelection that chooses the time step. selectPlane then moves an open
// dataset to another step in place. The fixture captures standard output and error for the whole
// test, and switches texturing off before the GL base class tears down.
class FlowDataNetCDFTest : public HeadlessGLTest {
protected:
    TempDir dir;
    // These captures live as long as the fixture, so the library's and the loader's printing stays
    // out of the test log in every test.
    StreamCapture out{std::cout};
    StreamCapture err{std::cerr};

    void TearDown() override
    {
        // Done before the base class's TearDown runs, while its GL context is still in place.
        glDisable(GL_TEXTURE_2D);
        HeadlessGLTest::TearDown();
    }
};

// A .gri dataset's coordinates and values written as a NetCDF file (y descending when asked,
// as latitude usually is), with its channels as "c1", "c2", ...
NcFile asNetCDF(const std::string& base, bool yDescending, int format)
{
    std::ifstream gri(base + ".gri", std::ios::binary);
    // 41 zeroed bytes hold the 40-byte text header followed by a terminator, so sscanf reads a
    // terminated string.
    char header[41] = {};
    gri.read(header, 40);
    int nx = 0;
    int ny = 0;
    int nz = 0;
    int channels = 0;
    // If the header does not parse, the counts stay 0 and every vector below is empty.
    std::sscanf(header, "SN4DB %d %d %d %d", &nx, &ny, &nz, &channels);
    std::vector<Point3> points(static_cast<size_t>(nx) * ny);
    // Each point is three floats, 12 bytes, stored row by row with x varying fastest.
    gri.read(reinterpret_cast<char*>(points.data()), static_cast<std::streamsize>(points.size() * 12));
    // Each record holds three velocity components, then the channels. Only components 0 and 1
    // become u and v, and channel k is read from index 3 + k.
    const int per = channels + 3;
    std::vector<float> data(points.size() * per);
    std::ifstream dat(base + ".dat", std::ios::binary);
    dat.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size() * 4));

    NcFile file;
    file.format = format;
    // y comes before x, so x varies fastest in each variable, as in the point table.
    file.dims = {{"y", static_cast<size_t>(ny)}, {"x", static_cast<size_t>(nx)}};
    std::vector<double> xs;
    std::vector<double> ys;
    for (int i = 0; i < nx; ++i)
        xs.push_back(points[static_cast<size_t>(i)].x);
    for (int j = 0; j < ny; ++j)
        ys.push_back(points[static_cast<size_t>(j) * nx].y);
    if (yDescending)
        std::reverse(ys.begin(), ys.end());
    file.add("x", {"x"}, xs);
    file.add("y", {"y"}, ys);
    std::vector<std::vector<double>> fields(static_cast<size_t>(per));
    for (int row = 0; row < ny; ++row) {
        // When descending, file row 0 holds grid row ny - 1, matching the reversed ys. With ny =
        // 3, rows 0, 1 and 2 take j = 2, 1 and 0.
        const int j = yDescending ? ny - 1 - row : row;
        for (int i = 0; i < nx; ++i)
            for (int e = 0; e < per; ++e)
                fields[static_cast<size_t>(e)].push_back(data[(static_cast<size_t>(j) * nx + i) * per + e]);
    }
    file.add("u", {"y", "x"}, fields[0]);
    file.add("v", {"y", "x"}, fields[1]);
    for (int k = 0; k < channels; ++k)
        file.add("c" + std::to_string(k + 1), {"y", "x"}, fields[static_cast<size_t>(k) + 3],
                 {text("units", "unit" + std::to_string(k + 1))});
    return file;
}

TEST_F(FlowDataNetCDFTest, SameValuesAsAGriDatasetGiveTheSameRastersBitForBit)
{
    const std::string base = std::string(ORVANEL_SOURCE_DIR) + "/data/flowdata/vorticesSaddleDrift";
    const FlowData reference(base + ".gri");
    ASSERT_TRUE(reference.loaded) << reference.error;
    // Ascending y in a classic-model file and descending y in a NetCDF-4 file, so both the storage
    // format and the row order are compared against one reference.
    for (const auto& [descending, format] :
         {std::make_pair(false, NC_CLASSIC_MODEL), std::make_pair(true, NC_NETCDF4)}) {
        const std::string path = dir.file(descending ? "down.nc" : "up.nc");
        ASSERT_TRUE(writeNetCDF(path, asNetCDF(base, descending, format)));
        const FlowData data(path);
        ASSERT_TRUE(data.loaded) << data.error;
        EXPECT_EQ(data.dimX, reference.dimX);
        EXPECT_EQ(data.dimY, reference.dimY);
        // A file of only y and x loads as one plane.
        EXPECT_EQ(data.dimZ, 1);
        EXPECT_EQ(data.numChannels, reference.numChannels);
        EXPECT_EQ(data.uName, "u");
        EXPECT_EQ(data.vName, "v");
        EXPECT_EQ(data.grid->rasterWidth, reference.grid->rasterWidth);
        EXPECT_EQ(data.grid->rasterHeight, reference.grid->rasterHeight);
        EXPECT_EQ(data.grid->extentX, reference.grid->extentX);
        EXPECT_EQ(data.grid->extentY, reference.grid->extentY);
        ASSERT_EQ(data.velocity->vectors.size(), reference.velocity->vectors.size());
        // memcmp compares the bits, so a NaN in the reference counts as equal to the same NaN
        // here, which a float comparison with == would reject.
        EXPECT_EQ(std::memcmp(data.velocity->vectors.data(), reference.velocity->vectors.data(),
                              data.velocity->vectors.size() * sizeof(Point3)),
                  0);
        EXPECT_EQ(data.velocity->minMagnitude, reference.velocity->minMagnitude);
        EXPECT_EQ(data.velocity->maxMagnitude, reference.velocity->maxMagnitude);
        for (size_t k = 0; k < data.channels.size(); ++k) {
            EXPECT_EQ(data.channels[k]->raster, reference.channels[k]->raster) << "channel " << k;
            EXPECT_EQ(data.channels[k]->minValue, reference.channels[k]->minValue);
            EXPECT_EQ(data.channels[k]->name, "c" + std::to_string(k + 1));
            EXPECT_EQ(data.channels[k]->units, "unit" + std::to_string(k + 1));
        }
    }
}

TEST_F(FlowDataNetCDFTest, FillValuesAreNaNAndLeftOutOfTheRange)
{
    NcFile file;
    file.dims = {{"lat", 3}, {"lon", 3}};
    file.add("lat", {"lat"}, {0, 1, 2});
    file.add("lon", {"lon"}, {0, 1, 2});
    file.add("u", {"lat", "lon"}, {1, 1, 1, 1, 1, 1, 1, 1, 1});
    file.add("v", {"lat", "lon"}, {0, 0, 0, 0, 0, 0, 0, 0, 0});
    // Value 0 equals _FillValue and value 8 exceeds valid_max, so both become NaN and the range is
    // taken over 250 to 310 only.
    file.add("t", {"lat", "lon"}, {-1e30, 250, 260, 270, 280, 290, 300, 310, 1000},
             {number("_FillValue", {-1e30}), number("valid_max", {400})});
    const std::string path = dir.file("fill.nc");
    ASSERT_TRUE(writeNetCDF(path, file));
    const FlowData data(path);
    ASSERT_TRUE(data.loaded) << data.error;
    const ChannelData& t = *data.channels[0];
    EXPECT_TRUE(std::isnan(t.values[0]));
    EXPECT_TRUE(std::isnan(t.values[8]));
    EXPECT_EQ(t.values[1], 250.0f);
    EXPECT_EQ(t.minValue, 250.0f);
    EXPECT_EQ(t.maxValue, 310.0f);
}

NcFile timeSeries()
{
    NcFile file;
    file.format = NC_NETCDF4;
    // A size of 0 makes time the unlimited dimension in the netCDF library; the two steps come
    // from the data written.
    file.dims = {{"time", 0}, {"lat", 3}, {"lon", 4}};
    file.add("time", {"time"}, {0, 24}, {text("units", "hours since 2000-01-01")}, NC_DOUBLE);
    // Latitude runs downwards, as it often does in such files.
    file.add("lat", {"lat"}, {20, 10, 0});
    file.add("lon", {"lon"}, {0, 1, 2, 3});
    std::vector<double> u;
    std::vector<double> t;
    for (int step = 0; step < 2; ++step) {
        for (int p = 0; p < 12; ++p) {
            u.push_back(step == 0 ? 1.0 : 3.0);
            // Step 0 gives t values 0 to 11 and step 1 gives 100 to 111, so the ranges tell the
            // steps apart.
            t.push_back(step * 100 + p);
        }
    }
    file.add("u", {"time", "lat", "lon"}, u);
    file.add("v", {"time", "lat", "lon"}, std::vector<double>(24, 0.0));
    file.add("t", {"time", "lat", "lon"}, t);
    return file;
}

TEST_F(FlowDataNetCDFTest, AnotherTimeReplacesTheValuesAndKeepsTheColourMaps)
{
    const std::string path = dir.file("series.nc");
    ASSERT_TRUE(writeNetCDF(path, timeSeries()));
    FlowData data(path);
    ASSERT_TRUE(data.loaded) << data.error;
    ASSERT_TRUE(data.time.present());
    EXPECT_EQ(data.time.count(), 2);
    EXPECT_EQ(data.time.label(), "2000-01-01 00:00");
    EXPECT_FALSE(data.level.present());
    EXPECT_NEAR(data.velocity->maxMagnitude, 1.0f, 1e-5f);
    EXPECT_EQ(data.channels[0]->maxValue, 11.0f);

    // Both transfer functions are changed so that the checks after selectPlane can tell they were
    // kept and not rebuilt.
    data.velocity->transferFunction.points.resize(1);
    data.channels[0]->transferFunction.points.back().r = 0.25f;
    const std::vector<TFPoint> velocityPoints = data.velocity->transferFunction.points;
    const std::vector<TFPoint> channelPoints = data.channels[0]->transferFunction.points;
    // The grid pointer is kept to check that a new time step reuses the same grid object.
    const FlowGrid* grid = data.grid;

    ASSERT_TRUE(data.selectPlane(1, 0)) << data.error;
    EXPECT_EQ(data.time.index, 1);
    EXPECT_EQ(data.time.label(), "2000-01-02 00:00");
    EXPECT_EQ(data.grid, grid);
    EXPECT_NEAR(data.velocity->maxMagnitude, 3.0f, 1e-5f);
    EXPECT_EQ(data.channels[0]->minValue, 100.0f);
    EXPECT_EQ(data.channels[0]->maxValue, 111.0f);
    EXPECT_EQ(data.velocity->transferFunction.points.size(), velocityPoints.size());
    EXPECT_EQ(data.channels[0]->transferFunction.points.back().r, channelPoints.back().r);

    // With two steps, index 2 is refused, and the values of step 1 stay loaded.
    EXPECT_FALSE(data.selectPlane(2, 0));
    EXPECT_NE(data.error.find("time index 2 is out of range"), std::string::npos) << data.error;
    EXPECT_NEAR(data.velocity->maxMagnitude, 3.0f, 1e-5f);
}

// A thread-safe HDF5 keeps its diagnostics setting per thread, and netCDF turns the printing
// off only on the thread it starts on: a NetCDF-4 file opened and read on another thread (the
// window's load) printed some 150 lines of them on standard error.
TEST_F(FlowDataNetCDFTest, NetCDF4FilesReadOnAnyThreadPrintNoLibraryDiagnostics)
{
    const std::string path = dir.file("series4.nc");
    NcFile file = timeSeries();
    file.format = NC_NETCDF4;
    ASSERT_TRUE(writeNetCDF(path, file));
    // The library starts on this thread, as the window asks here which variables to show.
    ASSERT_TRUE(FlowData(path).loaded);
    bool loaded = false;
    bool stepped = false;
    ::testing::internal::CaptureStderr();
    // Both the open and the later step change run on the worker thread, so both reading paths are
    // covered.
    std::thread worker([&] {
        FlowData data(path);
        loaded = data.loaded;
        stepped = data.selectPlane(1, 0);
    });
    worker.join();
    // On failure the message shows the size and the first 400 characters of what was printed.
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(stepped);
    EXPECT_TRUE(printed.empty()) << printed.size() << " bytes: " << printed.substr(0, 400);
}

TEST_F(FlowDataNetCDFTest, RefusalsNameTheFile)
{
    const std::string missing = dir.file("missing.nc");
    const FlowData absent(missing);
    EXPECT_FALSE(absent.loaded);
    EXPECT_NE(absent.error.find(missing), std::string::npos) << absent.error;

    const std::string path = dir.file("series.nc");
    ASSERT_TRUE(writeNetCDF(path, timeSeries()));
    // The third field is the time index, as the expected message shows: 5 is past the file's two
    // steps.
    const FlowData late(path, NetCDFSelection{"", "", 5, 0});
    EXPECT_FALSE(late.loaded);
    EXPECT_NE(late.error.find(path), std::string::npos);
    EXPECT_NE(late.error.find("time index 5 is out of range"), std::string::npos) << late.error;

    // 40000 x 50000 points declared in a file of a few kilobytes: refused before reading.
    NcFile huge;
    huge.format = NC_NETCDF4;
    huge.dims = {{"lat", 40000}, {"lon", 50000}};
    // u and v are declared without values; 40000 × 50000 is 2 billion points per variable.
    huge.add("u", {"lat", "lon"}, {});
    huge.add("v", {"lat", "lon"}, {});
    const std::string hugePath = dir.file("huge.nc");
    ASSERT_TRUE(writeNetCDF(hugePath, huge));
    const FlowData tooLarge(hugePath);
    EXPECT_FALSE(tooLarge.loaded);
    EXPECT_NE(tooLarge.error.find("MB of memory"), std::string::npos) << tooLarge.error;

    const std::string gri = std::string(ORVANEL_SOURCE_DIR) + "/data/flowdata/doubleGyre.gri";
    // A time step chosen for a .gri dataset is refused with its own message.
    const FlowData chosen(gri, NetCDFSelection{"", "", 1, 0});
    EXPECT_FALSE(chosen.loaded);
    EXPECT_NE(chosen.error.find("only be chosen in NetCDF files"), std::string::npos);
}

// A refusal names the value at fault, with the accepted range or the system's own reason.
TEST_F(FlowDataNetCDFTest, RefusalsNameTheValueAtFault)
{
    struct Case {
        const char* name;
        // Each case builds its file only when the loop calls it, right before its load.
        std::function<std::string()> makeFile;  // the path to load
        const char* reason;
    };
    const Case cases[] = {
        {"a loop of symbolic links",
         [this] {
             // a.nc points to b.nc and b.nc points back to a.nc; the expected text is the system's
             // message for such a loop.
             std::filesystem::create_symlink(dir.file("b.nc"), dir.file("a.nc"));
             std::filesystem::create_symlink(dir.file("a.nc"), dir.file("b.nc"));
             return dir.file("a.nc");
         },
         "a.nc: too many levels of symbolic links"},
        {"more time steps than can be counted",
         [this] {
             NcFile file;
             file.format = NC_NETCDF4;
             // 3000000000 steps is more than 2147483647, the largest int, which the expected
             // message names.
             file.dims = {{"time", 3000000000}, {"y", 2}, {"x", 2}};
             file.add("u", {"time", "y", "x"}, {});
             file.add("v", {"time", "y", "x"}, {});
             const std::string path = dir.file("steps.nc");
             EXPECT_TRUE(writeNetCDF(path, file));
             return path;
         },
         "the time axis time has 3000000000 steps, more than the 2147483647 that can be shown"},
    };
    for (const Case& c : cases) {
        // The path returned by the case's makeFile is loaded at once.
        const FlowData data(c.makeFile());
        EXPECT_FALSE(data.loaded) << c.name;
        EXPECT_NE(data.error.find(c.reason), std::string::npos) << c.name << ": " << data.error;
    }
}

}  // namespace
}  // namespace Orv::Testing
