// The ready colour maps in data/tf/: each loads with the editor's own reader, has the shape the
// editor expects, and is exactly what the generator tool writes from the published definitions.
#include "TestFiles.h"

#include "tf/TFFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace Orv::Testing {
namespace {

const char* const shippedMaps[] = {"viridis", "magma", "cividis", "coolWarm"};

std::string shippedPath(const std::string& name)
{
    return std::string(ORVANEL_SOURCE_DIR) + "/data/tf/" + name + ".tf";
}

std::string readText(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(ColourMapsTest, EveryShippedMapLoadsOpaqueAcrossTheWholeRange)
{
    for (const char* name : shippedMaps) {
        std::vector<TFPoint> points;
        std::string reason;
        ASSERT_TRUE(readTransferFunctionFile(shippedPath(name), points, reason))
            << name << ": " << reason;
        EXPECT_GE(points.size(), 8u) << name;
        EXPECT_LE(points.size(), 16u) << name;
        EXPECT_EQ(points.front().x, 0) << name;
        EXPECT_EQ(points.back().x, 350) << name;
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(points[i].y, 0) << name;
            EXPECT_EQ(points[i].a, 1.0f) << name;
            if (i > 0) {
                EXPECT_GT(points[i].x, points[i - 1].x) << name;
            }
        }
    }
}

TEST(ColourMapsTest, MapsHoldThePublishedColours)
{
    std::vector<TFPoint> viridis;
    std::vector<TFPoint> coolWarm;
    std::string reason;
    ASSERT_TRUE(readTransferFunctionFile(shippedPath("viridis"), viridis, reason));
    ASSERT_TRUE(readTransferFunctionFile(shippedPath("coolWarm"), coolWarm, reason));
    // viridis starts dark violet and ends yellow (entries 0 and 255 of the published table).
    EXPECT_EQ(viridis.front().r, 0.267004f);
    EXPECT_EQ(viridis.front().b, 0.329415f);
    EXPECT_EQ(viridis.back().r, 0.993248f);
    EXPECT_EQ(viridis.back().g, 0.906157f);
    // The diverging map runs from (59, 76, 192) through a grey of 0.865 to (180, 4, 38), within a
    // tenth of an 8-bit step (the colour space conversions go there and back).
    EXPECT_NEAR(coolWarm.front().r * 255.0f, 59.0f, 0.1f);
    EXPECT_NEAR(coolWarm.front().b * 255.0f, 192.0f, 0.1f);
    EXPECT_NEAR(coolWarm.back().g * 255.0f, 4.0f, 0.1f);
    const TFPoint& middle = coolWarm[coolWarm.size() / 2];
    EXPECT_EQ(middle.x, 175);
    for (float c : {middle.r, middle.g, middle.b})
        EXPECT_NEAR(c, 0.865f, 0.001f);
}

TEST(ColourMapsTest, GeneratorReproducesTheShippedFiles)
{
    TempDir dir;
    const std::string command = std::string(ORVANEL_BINARY_DIR) + "/orvanel-make-colour-maps " +
                                dir.path() + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* name : shippedMaps)
        EXPECT_EQ(readText(dir.file(std::string(name) + ".tf")), readText(shippedPath(name)))
            << name;
}

} // namespace
} // namespace Orv::Testing
