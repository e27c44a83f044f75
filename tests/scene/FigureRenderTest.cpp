// Figures from orvanel-batch render: the legend follows the colour map (and --reverse turns
// both), a fixed range puts every picture on one scale, bad ranges are refused before anything
// is drawn, an SVG holds every streamline as its own path, and a PDF looks like the PNG.
#include "../figure/FigureFixture.h"
#include "BatchRun.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <wx/image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Orv::Testing {
namespace {

const std::string dataset = std::string(ORVANEL_SOURCE_DIR) + "/data/flowdata/doubleGyre.gri";

class FigureRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        wxInitAllImageHandlers();
        // Red at the minimum, blue at the maximum, opaque everywhere.
        std::ofstream(dir.file("redblue.tf")) << "0 0 1 0 0 1\n350 0 0 0 1 1\n";
    }

    wxImage render(const std::string& name, const std::string& options)
    {
        const BatchRun run = runBatch("render '" + dataset + "' --out '" + dir.file(name) +
                                      "' --size 800x400 --tf '" + dir.file("redblue.tf") + "' " +
                                      options);
        EXPECT_EQ(run.status, 0) << run.err;
        return wxImage(wxString::FromUTF8(dir.file(name)));
    }

    // The legend's bar, right of the domain: the first column from the right edge with red to
    // blue pixels down a good part of the image, as those pixels' blue share from the top down.
    static std::vector<double> legendColumn(const wxImage& image)
    {
        for (int x = image.GetWidth() - 1; x >= 0; --x) {
            std::vector<double> share;
            for (int y = 0; y < image.GetHeight(); ++y) {
                const int r = image.GetRed(x, y);
                const int g = image.GetGreen(x, y);
                const int b = image.GetBlue(x, y);
                if (g < 40 && r + b > 200)
                    share.push_back(b / static_cast<double>(r + b));
            }
            if (share.size() > static_cast<size_t>(image.GetHeight() / 4))
                return share;
        }
        return {};
    }

    TempDir dir;
};

TEST_F(FigureRenderTest, TheLegendFollowsTheColourMapAndReverseTurnsBoth)
{
    const wxImage plain = render("plain.png", "--legend");
    const wxImage reversed = render("reversed.png", "--legend --reverse");
    ASSERT_TRUE(plain.IsOk() && reversed.IsOk());
    const std::vector<double> bar = legendColumn(plain);
    const std::vector<double> turned = legendColumn(reversed);
    // A bar of some height: the maximum (blue) on top, the minimum (red) at the bottom.
    ASSERT_GT(bar.size(), 100u);
    ASSERT_GT(turned.size(), 100u);
    EXPECT_GT(bar.front(), 0.9);
    EXPECT_LT(bar.back(), 0.1);
    EXPECT_LT(turned.front(), 0.1);
    EXPECT_GT(turned.back(), 0.9);
    for (size_t k = 1; k < bar.size(); ++k)
        ASSERT_LE(bar[k], bar[k - 1] + 0.02) << "row " << k << " of the bar";
    // The picture turns with it: a pixel of the domain swaps its red and blue.
    const int x = 100;
    const int y = 200;
    EXPECT_NEAR(plain.GetRed(x, y), reversed.GetBlue(x, y), 3);
    EXPECT_NEAR(plain.GetBlue(x, y), reversed.GetRed(x, y), 3);
}

TEST_F(FigureRenderTest, AFixedRangeMapsTheColoursOverItsValues)
{
    auto bluish = [](const wxImage& image) {
        int count = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                count += image.GetBlue(x, y) > 128 ? 1 : 0;
        return count;
    };
    const wxImage own = render("own.png", "");
    // Far above every speed of the field: all of it takes colours near the red end.
    const wxImage wide = render("wide.png", "--range 0,1000");
    // Below every speed: all of it takes the blue end.
    const wxImage low = render("low.png", "--range -2,-1");
    ASSERT_TRUE(own.IsOk() && wide.IsOk() && low.IsOk());
    const int pixels = own.GetWidth() * own.GetHeight();
    EXPECT_GT(bluish(own), pixels / 20);
    EXPECT_EQ(bluish(wide), 0);
    EXPECT_GT(low.GetBlue(100, 200), 250);
    EXPECT_LT(low.GetRed(100, 200), 5);
}

TEST_F(FigureRenderTest, ABadRangeIsRefusedBeforeAnythingIsDrawn)
{
    for (const char* range : {"5,1", "2,2", "a,2", "1,inf", "nan,3", "1", "1,2,3", " 1,2"}) {
        const std::string out = dir.file("never.png");
        const BatchRun run = runBatch("render '" + dataset + "' --out '" + out + "' --range '" +
                                      range + "'");
        EXPECT_EQ(run.status, 1) << range;
        EXPECT_NE(run.err.find("--range wants MIN,MAX"), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(out)) << range;
    }
}

TEST_F(FigureRenderTest, AnSvgHoldsEachStreamlineAsAPathAndTheLabelsAsGlyphs)
{
    if (!haveTool("xmllint"))
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    const BatchRun lines = runBatch("streamlines '" + dataset + "' --json -");
    ASSERT_EQ(lines.status, 0) << lines.err;
    const size_t count = nlohmann::json::parse(lines.out).at("lines").size();
    ASSERT_GT(count, 10u);

    const std::string file = dir.file("figure.svg");
    const BatchRun run = runBatch("render '" + dataset + "' --out '" + file +
                                  "' --size 800x400 --streamlines --legend --axes --title Gyre");
    ASSERT_EQ(run.status, 0) << run.err;
    int status = 0;
    const std::string parsed = Testing::run("xmllint --noout '" + file + "'", status);
    ASSERT_EQ(status, 0) << parsed;
    const std::string white = Testing::run(
        "xmllint --xpath \"count(//*[local-name()='path' and "
        "contains(@style,'stroke:rgb(100%,100%,100%);')])\" '" + file + "'",
        status);
    EXPECT_EQ(static_cast<size_t>(std::atoi(white.c_str())), count);
    // The picture and the legend's bar are the two images; the title, tick labels and legend
    // are glyph outlines placed by <use> (cairo writes no <text>).
    const std::string images = Testing::run(
        "xmllint --xpath \"count(//*[local-name()='image'])\" '" + file + "'", status);
    EXPECT_EQ(std::atoi(images.c_str()), 2);
    const std::string glyphs = Testing::run(
        "xmllint --xpath \"count(//*[local-name()='use'])\" '" + file + "'", status);
    EXPECT_GT(std::atoi(glyphs.c_str()), 30);
}

TEST_F(FigureRenderTest, APdfLooksLikeThePngExport)
{
    if (!haveTool("pdftoppm"))
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    const std::string options = "--legend --axes --title Gyre";
    const wxImage png = render("figure.png", options);
    const BatchRun run = runBatch("render '" + dataset + "' --out '" + dir.file("figure.pdf") +
                                  "' --size 800x400 --tf '" + dir.file("redblue.tf") + "' " +
                                  options);
    ASSERT_EQ(run.status, 0) << run.err;
    int status = 0;
    const std::string converted = Testing::run("pdftoppm -r 72 -png '" + dir.file("figure.pdf") +
                                                   "' '" + dir.file("pdf") + "'",
                                               status);
    ASSERT_EQ(status, 0) << converted;
    const wxImage pdf(wxString::FromUTF8(dir.file("pdf-1.png")));
    ASSERT_TRUE(png.IsOk() && pdf.IsOk());
    ASSERT_EQ(pdf.GetWidth(), png.GetWidth());
    ASSERT_EQ(pdf.GetHeight(), png.GetHeight());
    double total = 0.0;
    int far = 0;
    const int pixels = png.GetWidth() * png.GetHeight();
    for (int k = 0; k < pixels * 3; ++k) {
        const int d = std::abs(png.GetData()[k] - pdf.GetData()[k]);
        total += d;
        far += d > 48 ? 1 : 0;
    }
    // The same picture; what differs is the antialiasing of the text and frames.
    EXPECT_LT(total / (pixels * 3), 2.0);
    EXPECT_LT(far, pixels * 3 / 50);
}

}  // namespace
}  // namespace Orv::Testing
