// The example views shipped in data/views/: each opens without a warning and renders with
// orvanel-batch render --view into a picture that shows what the view asks for.
#include "BatchRun.h"
#include "TestFiles.h"

#include "view/ViewFile.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace Orv::Testing {
namespace {

struct Example {
    const char* name;
    const char* file;
    // A colour the picture must show in many pixels: the lines or arrows, or the land.
    int r;
    int g;
    int b;
    int tolerance;  // per component
    int atLeast;
};

class ViewExamplesTest : public ::testing::TestWithParam<Example> {};

int pixelsNear(const wxImage& image, int r, int g, int b, int tolerance)
{
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            count += std::abs(image.GetRed(x, y) - r) <= tolerance &&
                             std::abs(image.GetGreen(x, y) - g) <= tolerance &&
                             std::abs(image.GetBlue(x, y) - b) <= tolerance
                         ? 1
                         : 0;
    return count;
}

TEST_P(ViewExamplesTest, OpensAndRendersWithTheBatchTool)
{
    const std::string path = std::string(ORVANEL_SOURCE_DIR) + "/data/views/" + GetParam().file;
    ViewSettings view;
    std::string warning;
    std::string reason;
    ASSERT_TRUE(readViewFile(path, view, warning, reason)) << reason;
    EXPECT_EQ(warning, "");
    EXPECT_TRUE(std::filesystem::exists(view.dataset.path)) << view.dataset.path;

    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxInitAllImageHandlers();
    TempDir dir;
    const std::string out = dir.file("example.png");
    const BatchRun run = runBatch("render --view " + path + " --size 600x400 --out " + out);
    ASSERT_EQ(run.status, 0) << run.err;
    const wxImage image(out);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetWidth(), 600);
    EXPECT_EQ(image.GetHeight(), 400);
    EXPECT_GE(pixelsNear(image, GetParam().r, GetParam().g, GetParam().b, GetParam().tolerance), GetParam().atLeast);
}

const Example examples[] = {
    // White tapered streamlines at opacity 0.9 over the wind speed: light grey where they
    // cover the dark end of viridis, which has no colour with all three components that light.
    {"WindViridisStreamlines", "wind-viridis-streamlines.orv", 240, 240, 240, 25, 500},
    // The land (no data) in the view's brown, around the currents' arrows.
    {"OceanCurrentsArrows", "ocean-currents-arrows.orv", 140, 120, 92, 6, 5000},
};

INSTANTIATE_TEST_SUITE_P(Shipped, ViewExamplesTest, ::testing::ValuesIn(examples),
                         [](const ::testing::TestParamInfo<Example>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace Orv::Testing
