// The loader reads its files in pieces and reports its progress: the pieces must give exactly
// what the whole file gives, and the progress must rise to 1 and be able to stop the load.
#include "FlowTestData.h"
#include "NetCDFTestFile.h"
#include "OutputCapture.h"
#include "TestFiles.h"

#include "flow/ChannelData.h"
#include "flow/FlowData.h"
#include "flow/FlowGrid.h"
#include "flow/ValueRange.h"
#include "flow/VelocityField.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace Orv::Testing {
namespace {

// Checks the loader's piecewise reading and its progress reports.
// ReadingInPiecesGivesWhatTheWholeFileGivesBitForBit rebuilds the grid, the velocity field and
// each channel directly from the written content with FlowGrid, VelocityField and ChannelData. It
// then compares them with the loaded dataset using sameBits, which tells -0 from 0 and matches
// NaNs by their bits. awkwardValue places NaN, infinities and signed zeros among smooth values.
// loadQuietly loads with a callback that gets a fraction for each report and returns whether to go
// on, capturing both streams. ProgressTest writes one larger dataset whose reports are counted,
// and the test then stops the load at chosen calls.
template <typename T>
bool sameBits(const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

// memcmp tells -0 from 0 and makes NaNs with the same bits equal, where == would do neither.
bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof(float)) == 0;
}

// Values with what the range and the no-data rules must get right: NaN and infinities, and
// zeros of both signs in an order that decides which one a range keeps.
float awkwardValue(int i, int j, int e)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN wherever i + 3j + e is a multiple of 97, in any component, velocity included, so some
    // points have no data.
    if ((i + 3 * j + e) % 97 == 0)
        return nan;
    // Infinities appear only in channel components (e ≥ 3), with the sign set by the parity of i +
    // j.
    if (e >= 3 && (i * 7 + j) % 89 == 0)
        return (i + j) % 2 == 0 ? -std::numeric_limits<float>::infinity()
                                : std::numeric_limits<float>::infinity();
    // Signed zeros where i + j is a multiple of 13: i = 13, j = 0 gives an even i·j and so -0.0.
    if (e >= 3 && (i + j) % 13 == 0)
        return (i * j) % 2 == 0 ? -0.0f : 0.0f;
    // All other values are smooth, and channel e is raised by 0.5·e: e = 4 adds 2.
    return std::sin(0.01f * static_cast<float>(i * (e + 1))) * std::cos(0.02f * static_cast<float>(j)) +
           (e >= 3 ? 0.5f * static_cast<float>(e) : 0.0f);
}

// The dataset, with what the load printed on standard error.
struct Loaded {
    std::unique_ptr<FlowData> data;
    std::string err;
};

Loaded loadQuietly(const std::string& path, const LoadProgress& progress)
{
    StreamCapture out(std::cout);
    StreamCapture err(std::cerr);
    Loaded result;
    result.data = std::make_unique<FlowData>(path, NetCDFSelection{}, progress);
    // The text is read while the capture is still active, before err leaves scope.
    result.err = err.text();
    return result;
}

TEST(FlowDataProgressTest, ReadingInPiecesGivesWhatTheWholeFileGivesBitForBit)
{
    // Every case spans several read pieces, with pieces ending inside grid lines.
    struct Case {
        const char* name;
        int nx;
        int ny;
        bool yFastest;
        int channels;
    };
    const Case cases[] = {
        {"x-fastest, 2 channels", 300, 200, false, 2},
        {"y-fastest, 1 channel", 170, 310, true, 1},
        {"no channel", 257, 129, false, 0},
        {"many channels", 40, 50, false, 40},
    };
    TempDir dir;
    for (const Case& c : cases) {
        std::vector<float> xs = evenly(c.nx, -2.0f, 0.0137f);
        std::vector<float> ys = evenly(c.ny, 1.0f, 0.0211f);
        // Uneven spacing, so the tables are not those of a regular grid.
        for (size_t k = 0; k < xs.size(); ++k)
            xs[k] += 0.004f * std::sin(static_cast<float>(k));
        const FlowDatasetContent content = datasetContent(xs, ys, c.yFastest, c.channels, awkwardValue);
        const std::string base = dir.file("pieces");
        writeDataset(base, content);

        const Loaded loaded = loadQuietly(base + ".gri", {});
        ASSERT_TRUE(loaded.data->loaded) << c.name << ": " << loaded.err;
        const FlowData& data = *loaded.data;

        StreamCapture quiet(std::cout);
        // The reference grid is built directly from the points with the same 512 raster size, and
        // standard output is captured while it and the other references are built.
        const FlowGrid grid(content.points, c.nx, c.ny, 512);
        EXPECT_TRUE(sameBits(data.grid->points, grid.points)) << c.name;
        EXPECT_EQ(data.grid->cellCorners, grid.cellCorners) << c.name;
        EXPECT_TRUE(sameBits(data.grid->cellWeights, grid.cellWeights)) << c.name;
        // A y-fastest point table loads as a flipped grid.
        EXPECT_EQ(data.grid->flipped, c.yFastest) << c.name;

        // Three velocity components per point, then the channels.
        const size_t stride = static_cast<size_t>(c.channels) + 3;
        // resample3 reads the first three components of each record from the interleaved values.
        std::array<std::vector<float>, 3> components = grid.resample3(content.values.data(), stride);
        const VelocityField velocity(grid, components[0], components[1], components[2]);
        EXPECT_TRUE(sameBits(data.velocity->vectors, velocity.vectors)) << c.name;
        EXPECT_TRUE(sameBits(data.velocity->minMagnitude, velocity.minMagnitude)) << c.name;
        EXPECT_TRUE(sameBits(data.velocity->maxMagnitude, velocity.maxMagnitude)) << c.name;
        uint64_t noData = 0;
        for (size_t p = 0; p < content.points.size(); ++p) {
            const float* record = content.values.data() + p * stride;
            // A point counts as having no data when any of its three velocity components is not
            // finite; channel values do not count.
            noData += std::isfinite(record[0]) && std::isfinite(record[1]) && std::isfinite(record[2]) ? 0 : 1;
        }
        // awkwardValue's NaNs make this count nonzero, so the comparison below is not trivially 0
        // = 0.
        EXPECT_GT(noData, 0u) << c.name;
        EXPECT_EQ(data.noDataPoints, noData) << c.name;

        ASSERT_EQ(data.channels.size(), static_cast<size_t>(c.channels)) << c.name;
        for (int k = 0; k < c.channels; ++k) {
            std::vector<float> values;
            for (size_t p = 0; p < content.points.size(); ++p)
                values.push_back(content.values[p * stride + 3 + static_cast<size_t>(k)]);
            // The reference for channel k is built from that channel's values gathered out of the
            // records.
            const ChannelData channel(grid, values);
            const ChannelData& loadedChannel = *data.channels[static_cast<size_t>(k)];
            EXPECT_TRUE(sameBits(loadedChannel.values, values)) << c.name << " channel " << k;
            EXPECT_TRUE(sameBits(loadedChannel.raster, channel.raster)) << c.name << " channel " << k;
            EXPECT_TRUE(sameBits(loadedChannel.minValue, channel.minValue)) << c.name << " channel " << k;
            EXPECT_TRUE(sameBits(loadedChannel.maxValue, channel.maxValue)) << c.name << " channel " << k;
        }
    }
}

TEST(FlowDataProgressTest, ARangeKeepsTheFirstOfTwoEqualZerosAndLeavesOutWhatIsNotFinite)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::vector<float> values;
        float min;
        float max;
    };
    const Case cases[] = {
        {{nan, -0.0f, 0.0f}, -0.0f, -0.0f},
        {{0.0f, -0.0f, inf}, 0.0f, 0.0f},
        {{-inf, 2.0f, nan, -1.0f}, -1.0f, 2.0f},
        {{nan, inf}, 0.0f, 0.0f},
        {{}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        ValueRange range;
        for (float v : c.values)
            range.add(v);
        EXPECT_TRUE(sameBits(range.min, c.min)) << range.min;
        EXPECT_TRUE(sameBits(range.max, c.max)) << range.max;
    }
}

class ProgressTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string path;

    void SetUp() override
    {
        // About 1.9 MB: several pieces of each file.
        const std::string base = dir.file("progress");
        // 320 × 300 points with 2 channels: 96000 records of 5 floats in the data file and 1.15 MB
        // of points in the grid file.
        writeDataset(base, datasetContent(evenly(320, 0.0f, 1.0f), evenly(300, 0.0f, 1.0f), false, 2,
                                          awkwardValue));
        path = base + ".gri";
    }
};

TEST_F(ProgressTest, RisesStepByStepToOne)
{
    std::vector<double> fractions;
    const Loaded loaded = loadQuietly(path, [&](double fraction) {
        fractions.push_back(fraction);
        return true;
    });
    ASSERT_TRUE(loaded.data->loaded) << loaded.err;
    // Reports come as the pieces are read, so a load of this size gives at least 8 of them.
    ASSERT_GE(fractions.size(), 8u);
    EXPECT_LT(fractions.front(), 0.2);
    EXPECT_EQ(fractions.back(), 1.0);
    for (size_t k = 1; k < fractions.size(); ++k) {
        EXPECT_GE(fractions[k], fractions[k - 1]) << k;
        EXPECT_GE(fractions[k], 0.0);
        EXPECT_LE(fractions[k], 1.0);
    }
}

TEST_F(ProgressTest, ReturningFalseStopsTheLoadThere)
{
    size_t calls = 0;
    // A full load first counts the reports, so that the stop points below fall within them.
    loadQuietly(path, [&](double) {
        ++calls;
        return true;
    });
    // While the points are read, while the data file is read, and at the very end.
    for (const size_t stopAt : {size_t{1}, calls / 2, calls - 1, calls}) {
        size_t seen = 0;
        // The callback returns false on call stopAt: with stopAt = 1, the first call has seen = 1,
        // and 1 < 1 is false.
        const Loaded loaded = loadQuietly(path, [&](double) { return ++seen < stopAt; });
        EXPECT_FALSE(loaded.data->loaded) << stopAt;
        EXPECT_EQ(seen, stopAt) << "no report after the stop";
        EXPECT_EQ(loaded.data->error, "The load was cancelled") << stopAt;
        // On standard error the message is printed with a leading "+ " and a newline.
        EXPECT_EQ(loaded.err, "+ The load was cancelled\n") << stopAt;
    }
}

TEST(FlowDataProgressNetCDFTest, ANetCDFLoadReportsItsProgressAndCanBeStopped)
{
    TempDir dir;
    NcFile file;
    file.dims = {{"y", 3}, {"x", 4}};
    file.add("x", {"x"}, {0.0, 1.0, 2.0, 3.0});
    file.add("y", {"y"}, {0.0, 1.0, 2.0});
    // A 3 by 4 grid with uniform u = 1 and v = 0.5.
    file.add("u", {"y", "x"}, std::vector<double>(12, 1.0));
    file.add("v", {"y", "x"}, std::vector<double>(12, 0.5));
    const std::string path = dir.file("small.nc");
    ASSERT_TRUE(writeNetCDF(path, file));
    std::vector<double> fractions;
    const Loaded loaded = loadQuietly(path, [&](double fraction) {
        fractions.push_back(fraction);
        return true;
    });
    ASSERT_TRUE(loaded.data->loaded) << loaded.err;
    ASSERT_GE(fractions.size(), 2u);
    EXPECT_EQ(fractions.back(), 1.0);
    // Refusing the very first report is enough to stop a NetCDF load.
    const Loaded stopped = loadQuietly(path, [](double) { return false; });
    EXPECT_FALSE(stopped.data->loaded);
    EXPECT_EQ(stopped.data->error, "The load was cancelled");
}

}  // namespace
}  // namespace Orv::Testing
