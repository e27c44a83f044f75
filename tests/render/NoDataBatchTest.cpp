// orvanel-batch on a dataset with a hole of no data, run as a separate program: render draws
// the hole in the --nodata-colour and channels of any size through their whole colour map;
// info reports null for the figures of a texel without data and counts the no-data points.
// A step where a variable has no data at all has no range: info and the figure say "no data".
#include "../figure/FigureFixture.h"
#include "../flow/NoDataFixture.h"
#include "BatchRun.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <wx/image.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <string>

namespace Orv::Testing {
namespace {

// Runs the batch program as a separate process against datasets that the fixture writes into a
// scratch folder, then checks its exit status, error text, rendered PNG, JSON or text summary, and
// PDF text. NoDataBatchTest writes three gridded datasets and a red-to-blue transfer function; its
// render helper runs one render command with fixed size and map and loads the picture. Each test
// reads pixels at chosen texels because the picture and raster are both 512 × 256.
// NoDataStepBatchTest writes a NetCDF series per case and checks every step against flags saying
// which variable is empty there.
class NoDataBatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Loading the rendered picture needs the PNG handler; it is added only when absent, since
        // this process skips the toolkit's usual start-up.
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
            wxImage::AddHandler(new wxPNGHandler);
        // The two datasets differ only in the flag passed to content, so a colour or count seen in
        // "hole" but not in "whole" comes from the hole.
        writeDataset(dir.file("hole"), NoDataFixture::content(true));
        writeDataset(dir.file("whole"), NoDataFixture::content(false));
        // Values up to 1e30: 1e30 · (1 + x), x from 0 to 4.
        const std::vector<float> xs = evenly(NoDataFixture::dimX, 0.0f, 0.125f);
        // The lambda ignores the row index, so each column holds one value; element 3 grows
        // linearly with the column, which the gradient test needs.
        writeDataset(dir.file("huge"),
                     datasetContent(xs, evenly(NoDataFixture::dimY, 0.0f, 0.125f), false, 1,
                                    [xs](int i, int, int e) {
                                        return e == 0 ? 1.0f
                                               : e == 3 ? 1e30f * (1.0f + xs[static_cast<size_t>(i)])
                                                        : 0.0f;
                                    }));
        // The gradient test expects red falling and blue rising linearly across the table with no
        // green, so it depends on this two-point map.
        writeText(dir.file("redBlue.tf"), "0 0 1 0 0 1\n350 0 0 0 1 1\n");
    }

    // A 512 × 256 picture of the 512 × 256 raster: pixel (x, y) shows texel (x, y).
    wxImage render(const std::string& dataset, const std::string& options, BatchRun& run)
    {
        const std::string out = dir.file("picture.png");
        // Removing the old picture first keeps one case's output from passing as the next one's,
        // and lets the malformed-colour test check that nothing was written.
        std::filesystem::remove(out);
        run = runBatch("render " + dir.file(dataset) + " --size 512x256 --tf " +
                       dir.file("redBlue.tf") + " --out " + out + " " + options);
        // A failed run gives an empty image, so the callers' IsOk assertion fails rather than
        // reading a missing file.
        return run.status == 0 ? wxImage(out) : wxImage();
    }

    TempDir dir;
};

TEST_F(NoDataBatchTest, RenderDrawsTheHoleInTheNoDataColour)
{
    struct Case {
        const char* options;
        int red;
        int green;
        int blue;
    };
    // Without --nodata-colour the hole is expected in grey 64,64,64; both channels are tried with
    // and without an explicit colour.
    const Case cases[] = {
        {"--channel 1", 64, 64, 64},
        {"--channel 0", 64, 64, 64},
        {"--channel 1 --nodata-colour 255,0,255", 255, 0, 255},
        {"--channel 0 --nodata-colour 0,128,7", 0, 128, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        BatchRun run;
        const wxImage image = render("hole.gri", c.options, run);
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_TRUE(image.IsOk());
        // Three texels inside the hole, each allowed one step of rounding per component.
        for (auto [x, y] : {std::pair{160, 128}, std::pair{120, 60}, std::pair{200, 200}}) {
            EXPECT_NEAR(image.GetRed(x, y), c.red, 1) << x << ", " << y;
            EXPECT_NEAR(image.GetGreen(x, y), c.green, 1) << x << ", " << y;
            EXPECT_NEAR(image.GetBlue(x, y), c.blue, 1) << x << ", " << y;
        }
        // Beside the hole the channel's own colours (no green in the red-to-blue map).
        for (auto [x, y] : {std::pair{100, 128}, std::pair{300, 128}, std::pair{160, 30}})
            EXPECT_EQ(image.GetGreen(x, y), 0) << x << ", " << y;
    }
}

TEST_F(NoDataBatchTest, RenderShowsTheGradientOfLargeAndSmallChannels)
{
    struct Case {
        const char* name;
        const char* dataset;
        const char* options;
    };
    const Case cases[] = {
        {"pressure around 101 000 Pa", "whole.gri", "--channel 1"},
        {"values of 1e-6", "whole.gri", "--channel 2"},
        {"values up to 5e30", "huge.gri", "--channel 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BatchRun run;
        const wxImage image = render(c.dataset, c.options, run);
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_TRUE(image.IsOk());
        // The value grows linearly with x: column x is at t = x / 512 of the colour table.
        for (int x = 8; x < 512; x += 40) {
            // Sampling at the pixel centre: for x = 8, t = 8.5 / 512 ≈ 0.0166, so red ≈ 250.8 and
            // blue ≈ 4.2, within the tolerance of 4.
            const double t = (x + 0.5) / 512.0;
            EXPECT_NEAR(image.GetRed(x, 128), 255.0 * (1.0 - t), 4.0) << "column " << x;
            EXPECT_NEAR(image.GetBlue(x, 128), 255.0 * t, 4.0) << "column " << x;
        }
    }
}

TEST_F(NoDataBatchTest, MalformedNoDataColourFailsAndWritesNothing)
{
    // Each string breaks one rule: a component above 255 or below 0, too few or too many
    // components, letters, an empty component or a fraction.
    for (const char* colour : {"256,0,0", "1,2", "a,b,c", "-1,0,0", "1,2,3,4", "1,,3", "1.5,0,0"}) {
        BatchRun run;
        const wxImage image = render("hole.gri", std::string("--nodata-colour=") + colour, run);
        EXPECT_EQ(run.status, 1) << colour;
        // The error must name the option so the user can tell which argument was refused.
        EXPECT_NE(run.err.find("--nodata-colour"), std::string::npos) << colour << ": " << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir.file("picture.png"))) << colour;
    }
}

TEST_F(NoDataBatchTest, InfoGivesNullForFiguresWithoutDataAndCountsTheNoDataPoints)
{
    // Texel 160,128 lies in the hole, where velocity and the first channel have no data but the
    // second channel still has a value.
    const BatchRun inHole = runBatch("info --json " + dir.file("hole.gri") + " --texel 160,128");
    ASSERT_EQ(inHole.status, 0) << inHole.err;
    const nlohmann::json summary = nlohmann::json::parse(inHole.out);
    EXPECT_EQ(summary["noDataPoints"], NoDataFixture::holePoints);
    const nlohmann::json& texel = summary["texel"];
    EXPECT_TRUE(texel["speed"].is_null());
    ASSERT_EQ(texel["channels"].size(), 2u);
    EXPECT_TRUE(texel["channels"][0].is_null());
    // Traced: 1e-6 · (1 + 160 / 128) = 2.25e-6, so the second channel is read at this texel even
    // inside the hole.
    EXPECT_NEAR(texel["channels"][1].get<double>(), 1e-6 * (1.0 + 160.0 / 128.0), 1e-12);
    // Ranges over the points with data only.
    EXPECT_EQ(summary["channels"][0]["minValue"].get<float>(), NoDataFixture::pressure(0.0f));
    EXPECT_EQ(summary["channels"][0]["maxValue"].get<float>(), NoDataFixture::pressure(4.0f));

    const BatchRun beside = runBatch("info --json " + dir.file("hole.gri") + " --texel 112,128");
    ASSERT_EQ(beside.status, 0) << beside.err;
    const nlohmann::json besideTexel = nlohmann::json::parse(beside.out)["texel"];
    // Texel 112,128 is just beside the hole, so every figure there is a number; the texel's column
    // maps to the pressure argument as 112 / 128 = 0.875.
    EXPECT_FLOAT_EQ(besideTexel["speed"].get<float>(), std::sqrt(1.0625f));
    EXPECT_FLOAT_EQ(besideTexel["channels"][0].get<float>(), NoDataFixture::pressure(112.0f / 128.0f));

    const BatchRun whole = runBatch("info --json " + dir.file("whole.gri"));
    ASSERT_EQ(whole.status, 0) << whole.err;
    EXPECT_EQ(nlohmann::json::parse(whole.out)["noDataPoints"], 0);

    const BatchRun text = runBatch("info " + dir.file("hole.gri") + " --texel 160,128");
    ASSERT_EQ(text.status, 0) << text.err;
    // The text output numbers channels from 1, so "channel 1" is index 0 of the JSON channels
    // array.
    EXPECT_NE(text.out.find("|v| no data, channel 1 no data, channel 2 "), std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("no data: velocity at 45 grid points\n"), std::string::npos) << text.out;
}

// A step of emptyStepSeries, the variable shown and what has no data there.
struct EmptyStep {
    const char* name;
    int time;
    int channel;
    bool velocityEmpty;
    bool levelEmpty;
};

class NoDataStepBatchTest : public ::testing::TestWithParam<EmptyStep> {
protected:
    // An assertion failure in SetUp stops the test before any run uses a missing series.
    void SetUp() override { ASSERT_TRUE(writeNetCDF(path, NoDataFixture::emptyStepSeries())); }

    TempDir dir;
    // Initialised from dir, so dir must stay declared above path for the member order to give it a
    // folder.
    std::string path = dir.file("series.nc");
};

TEST_P(NoDataStepBatchTest, InfoSaysNoDataForARangeWithoutValue)
{
    const EmptyStep& step = GetParam();
    const std::string time = " --time " + std::to_string(step.time);
    const BatchRun text = runBatch("info " + path + time);
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out.find("velocity magnitude: no data\n") != std::string::npos,
              step.velocityEmpty)
        << text.out;
    EXPECT_EQ(text.out.find("channel 1: no data (level)\n") != std::string::npos, step.levelEmpty)
        << text.out;
    // An empty variable must not print as a range of zero to zero.
    EXPECT_EQ(text.out.find(" 0 ... 0"), std::string::npos) << text.out;

    const BatchRun json = runBatch("info --json " + path + time);
    ASSERT_EQ(json.status, 0) << json.err;
    const nlohmann::json summary = nlohmann::json::parse(json.out);
    // Both ends of the range must be null exactly when the variable is empty and numbers
    // otherwise, never a mix.
    for (const char* end : {"minMagnitude", "maxMagnitude"}) {
        const nlohmann::json& value = summary["velocity"][end];
        EXPECT_EQ(value.is_null(), step.velocityEmpty) << end << ": " << value;
        EXPECT_EQ(value.is_number(), !step.velocityEmpty) << end << ": " << value;
    }
    for (const char* end : {"minValue", "maxValue"}) {
        const nlohmann::json& value = summary["channels"][0][end];
        EXPECT_EQ(value.is_null(), step.levelEmpty) << end << ": " << value;
        EXPECT_EQ(value.is_number(), !step.levelEmpty) << end << ": " << value;
    }
}

// The figure as text (a PDF keeps its labels as text): a legend whose range has no value says
// "no data" beside its bar and beside its swatch, both whole; a velocity without data has no
// reference arrow to show.
TEST_P(NoDataStepBatchTest, TheFigureSaysNoDataAndDrawsNoKeyWithoutMagnitudes)
{
    // The figure is read as text through pdftotext, so without it the test is skipped rather than
    // failed.
    if (!haveTool("pdftotext"))
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const EmptyStep& step = GetParam();
    const std::string pdf = dir.file("figure.pdf");
    const BatchRun render = runBatch("render " + path + " --time " + std::to_string(step.time) +
                                     " --channel " + std::to_string(step.channel) +
                                     " --legend --arrows --arrow-key --size 400x300 --out " + pdf);
    ASSERT_EQ(render.status, 0) << render.err;
    int status = 0;
    // The "-" sends the text to standard output; the path is quoted for the shell.
    const std::string text = run("pdftotext '" + pdf + "' -", status);
    ASSERT_EQ(status, 0) << text;
    // Channel 0 shows velocity magnitude, so its legend is empty when velocity is; any other
    // channel follows the level flag.
    const bool legendEmpty = step.channel == 0 ? step.velocityEmpty : step.levelEmpty;
    std::size_t noData = 0;
    for (std::size_t at = text.find("no data"); at != std::string::npos;
         at = text.find("no data", at + 1))
        ++noData;
    // Exactly two mentions, one beside the bar and one beside the swatch, and none when the shown
    // variable has data.
    EXPECT_EQ(noData, legendEmpty ? 2u : 0u) << text;
    // An ellipsis would mean a label was shortened to fit.
    EXPECT_EQ(text.find("\u2026"), std::string::npos) << "nothing is cut:\n" << text;
    // A range without a value has no tick labels ("0" before).
    if (legendEmpty) {
        // A line holding only a number would be a tick label.
        EXPECT_FALSE(std::regex_search(text, std::regex("(^|\n)[-0-9.]+\n"))) << text;
    }
    // A number followed by the velocity unit is the reference arrow's label, present only when
    // velocity has magnitudes.
    EXPECT_EQ(std::regex_search(text, std::regex("[0-9] m s-1")), !step.velocityEmpty) << text;
}

// The last case shows the level beside an empty velocity, so its legend has data while the arrow
// key has none.
const EmptyStep emptySteps[] = {
    {"EveryVariableHasData", 0, 1, false, false},
    {"LevelWithoutData", NoDataFixture::emptyLevelStep, 1, false, true},
    {"VelocityWithoutData", NoDataFixture::emptyVelocityStep, 0, true, false},
    {"LevelBesideVelocityWithoutData", NoDataFixture::emptyVelocityStep, 1, true, false},
};

INSTANTIATE_TEST_SUITE_P(Steps, NoDataStepBatchTest, ::testing::ValuesIn(emptySteps),
                         [](const ::testing::TestParamInfo<EmptyStep>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace Orv::Testing
