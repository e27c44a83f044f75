// Every dataset that ships in data/flowdata loads completely, and orvanel-batch places its
// streamlines end to end exactly as the program's own placement does.
#include "BatchRun.h"
#include "HeadlessGLTest.h"
#include "OutputCapture.h"

#include "features/Streamline.h"
#include "features/StreamlineSet.h"
#include "flow/FlowData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace Orv::Testing {
namespace {

// Collects the .gri files that sit directly in the source tree's data/flowdata folder, without
// looking in subfolders. directory_iterator yields entries in no set order, so sorting keeps the
// order of the tests and their messages the same on each run.
std::vector<std::string> sampleGridFiles()
{
    std::vector<std::string> paths;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(ORVANEL_SOURCE_DIR) + "/data/flowdata"))
        if (entry.path().extension() == ".gri")
            paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The header's five integers, read as plain text.
std::vector<int> headerIntegers(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    std::vector<int> values(5);
    // The first whitespace-separated token, the magic word, is skipped. values starts as five
    // zeros, so a short or unreadable header leaves zeros, and these then fail the comparisons
    // below.
    file >> magic >> values[0] >> values[1] >> values[2] >> values[3] >> values[4];
    return values;
}

class SampleDatasetsTest : public HeadlessGLTest {};

TEST_F(SampleDatasetsTest, EverySampleLoadsWithFiniteRanges)
{
    const std::vector<std::string> paths = sampleGridFiles();
    // At least six samples are expected. With an empty list the loop below would pass without
    // checking anything.
    ASSERT_GE(paths.size(), 6u);
    for (const std::string& path : paths) {
        StreamCapture out(std::cout);
        // Any text the loader writes to standard error while loading a sample fails the test, not
        // only a failed load.
        StreamCapture err(std::cerr);
        FlowData data(path);
        ASSERT_TRUE(data.loaded) << path << ": " << data.error;
        EXPECT_TRUE(err.text().empty()) << path << ": " << err.text();
        // header[0] and header[1] are compared with dimX and dimY, and header[3] with the channel
        // count. header[2] and header[4] are not checked here.
        const std::vector<int> header = headerIntegers(path);
        EXPECT_EQ(data.dimX, header[0]) << path;
        EXPECT_EQ(data.dimY, header[1]) << path;
        EXPECT_EQ(data.numChannels, header[3]) << path;
        ASSERT_EQ(data.channels.size(), static_cast<size_t>(header[3])) << path;
        const FlowGrid& grid = *data.grid;
        // The longer raster side is 512 and the shorter follows the extent ratio. For example, an
        // extent of 4 by 2 gives 512 × 256, a ratio of 2, checked within 0.01.
        EXPECT_EQ(std::max(grid.rasterWidth, grid.rasterHeight), 512) << path;
        EXPECT_NEAR(static_cast<float>(grid.rasterWidth) / static_cast<float>(grid.rasterHeight),
                    grid.extentX / grid.extentY, 0.01f)
            << path;
        EXPECT_TRUE(std::isfinite(data.velocity->minMagnitude)) << path;
        // The minimum must be strictly below the maximum, so a sample whose speed is constant
        // everywhere fails.
        EXPECT_LT(data.velocity->minMagnitude, data.velocity->maxMagnitude) << path;
        for (const ChannelData* channel : data.channels) {
            EXPECT_TRUE(std::isfinite(channel->minValue)) << path;
            EXPECT_LT(channel->minValue, channel->maxValue) << path;
            EXPECT_EQ(channel->raster.size(),
                      static_cast<size_t>(grid.rasterWidth) * grid.rasterHeight)
                << path;
        }
    }
}

TEST_F(SampleDatasetsTest, BatchStreamlinesMatchThePlacementOfTheProgram)
{
    for (const std::string& path : sampleGridFiles()) {
        // "--json -" writes the JSON result to standard output, and it is parsed below.
        const BatchRun run = runBatch("streamlines " + path + " --json -");
        ASSERT_EQ(run.status, 0) << path << ": " << run.err;
        const nlohmann::json result = nlohmann::json::parse(run.out);

        std::unique_ptr<FlowData> data;
        {
            StreamCapture quiet(std::cout);
            data = std::make_unique<FlowData>(path);
        }
        ASSERT_TRUE(data->loaded) << path;
        // The same placement is run in-process on a freshly loaded copy of the dataset, to compare
        // with the batch tool's output.
        StreamlineSet set(data.get());
        {
            StreamCapture quiet(std::cout);
            set.computeStreamlines();
        }
        EXPECT_EQ(result.at("rasterWidth"), data->grid->rasterWidth) << path;
        EXPECT_EQ(result.at("rasterHeight"), data->grid->rasterHeight) << path;
        const nlohmann::json& lines = result.at("lines");
        // The counts must match, and below each coordinate must compare equal as a float. The
        // batch tool has to reproduce the in-process placement exactly, not just closely.
        ASSERT_EQ(lines.size(), set.lines.size()) << path;
        EXPECT_GT(lines.size(), 10u) << path;
        for (size_t k = 0; k < set.lines.size(); ++k) {
            const PointList& points = set.lines[k]->points;
            ASSERT_EQ(lines[k].size(), points.size()) << path << ", line " << k;
            for (size_t i = 0; i < points.size(); ++i) {
                const float x = lines[k][i][0].get<float>();
                const float y = lines[k][i][1].get<float>();
                ASSERT_EQ(x, points[i].x) << path << ", line " << k << ", point " << i;
                ASSERT_EQ(y, points[i].y) << path << ", line " << k << ", point " << i;
                // Every point lies inside the raster, with both edges inclusive.
                ASSERT_TRUE(x >= 0.0f && x <= static_cast<float>(data->grid->rasterWidth) &&
                            y >= 0.0f && y <= static_cast<float>(data->grid->rasterHeight))
                    << path << ", line " << k << ", point " << i << ": " << x << ", " << y;
            }
        }
    }
}

}  // namespace
}  // namespace Orv::Testing
