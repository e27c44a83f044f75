// No data and channel names in the real main window: a dataset with a hole loaded through
// "File" > "Load" shows the hole in the no-data colour on the canvas (read back), the Channel
// page's colour button changes that colour, a pressure channel around 101 000 Pa shows its
// gradient, the readout says "no data" over the hole and shows units, and the Channel choice
// names the channels.
#include "render/OpenGL.h"

#include "../flow/NoDataFixture.h"
#include "AnsweringFrame.h"
#include "GuiTestHelpers.h"
#include "NetCDFTestFile.h"
#include "OutputCapture.h"
#include "TestFiles.h"

#include "app/MainFrameEvt.h"
#include "flow/FlowData.h"
#include "render/CameraViewport.h"
#include "app/GLCanvas.h"
#include "app/TFPanel.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace Orv::Testing {
namespace {

class NoDataGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeDataset(files.file("hole"), NoDataFixture::content(true));
        frame = new AnsweringFrame();
        frame->disableSettings();
        frame->Show(true);
        canvas = frame->canvas;
        ASSERT_TRUE(pumpUntil([this] { return canvas->initialized; }));
        frame->answer = files.file("hole.gri");
        wxCommandEvent event(wxEVT_MENU, frame->fileMenu->FindItemByPosition(0)->GetId());
        StreamCapture out(std::cout);
        frame->ProcessWindowEvent(event);
        ASSERT_NE(frame->dataset, nullptr);
        paintNow(canvas);
    }
    void TearDown() override { destroyAndWait(frame); }

    void selectChannel(int channel)
    {
        frame->channelChoice->SetSelection(channel);
        wxCommandEvent select(wxEVT_CHOICE, frame->channelChoice->GetId());
        select.SetInt(channel);
        frame->channelChoice->ProcessWindowEvent(select);
    }

    void pressNoDataColourButton()
    {
        wxCommandEvent press(wxEVT_BUTTON, frame->noDataColourButton->GetId());
        press.SetEventObject(frame->noDataColourButton);
        frame->noDataColourButton->ProcessWindowEvent(press);
    }

    // The canvas as the window shows it, read back (row 0 at the bottom).
    void readCanvas()
    {
        canvas->GetClientSize(&width, &height);
        canvas->makeCurrent();
        canvas->render();
        glFinish();
        pixels.assign(static_cast<size_t>(width) * height * 4, 0.0f);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_FLOAT, pixels.data());
    }

    // The pixel that shows world position (wx, wy): x from the left, y from the bottom.
    std::pair<int, int> pixelOf(float wx, float wy) const
    {
        const CameraViewport& camera = *canvas->camera;
        return {static_cast<int>((wx - camera.left) / (camera.right - camera.left) * width),
                static_cast<int>((wy - camera.bottom) / (camera.top - camera.bottom) * height)};
    }

    std::array<float, 3> colourAt(float wx, float wy) const
    {
        const auto [x, y] = pixelOf(wx, wy);
        const size_t at = (static_cast<size_t>(y) * width + x) * 4;
        return {pixels[at], pixels[at + 1], pixels[at + 2]};
    }

    // World x of raster column u (the domain is x in [−2, 2]).
    static float worldX(float u) { return -2.0f + u / 128.0f; }

    TempDir files;
    AnsweringFrame* frame = nullptr;
    GLCanvas* canvas = nullptr;
    std::vector<float> pixels;
    int width = 0;
    int height = 0;
};

TEST_F(NoDataGuiTest, HoleShowsInTheNoDataColourAndTheButtonChangesIt)
{
    const float grey = 64.0f / 255.0f;
    // Points of the hole (world x −1.12 … −0.38, y −0.62 … 0.62) and beside it.
    const std::pair<float, float> inside[] = {{-0.75f, 0.0f}, {-1.0f, 0.5f}, {-0.5f, -0.5f}};
    for (int channel : {0, 1}) {
        SCOPED_TRACE(channel);
        selectChannel(channel);
        readCanvas();
        for (auto [wx, wy] : inside) {
            const std::array<float, 3> c = colourAt(wx, wy);
            EXPECT_NEAR(c[0], grey, 0.003f) << wx << ", " << wy;
            EXPECT_NEAR(c[1], grey, 0.003f) << wx << ", " << wy;
            EXPECT_NEAR(c[2], grey, 0.003f) << wx << ", " << wy;
        }
    }
    // The default colour map is a grey ramp: beside the hole, at the right edge, near white.
    EXPECT_GT(colourAt(1.9f, 0.0f)[0], 0.9f);

    frame->colourAnswers.push_back(wxColour(255, 0, 0));
    pressNoDataColourButton();
    EXPECT_EQ(frame->colourRequests, 1);
    readCanvas();
    for (auto [wx, wy] : inside) {
        const std::array<float, 3> c = colourAt(wx, wy);
        EXPECT_EQ(c[0], 1.0f) << wx << ", " << wy;
        EXPECT_EQ(c[1], 0.0f) << wx << ", " << wy;
        EXPECT_EQ(c[2], 0.0f) << wx << ", " << wy;
    }
    EXPECT_GT(colourAt(1.9f, 0.0f)[1], 0.9f) << "the channel's own colours stay";

    // A cancelled dialog keeps the colour.
    pressNoDataColourButton();
    EXPECT_EQ(frame->colourRequests, 2);
    readCanvas();
    EXPECT_EQ(colourAt(-0.75f, 0.0f)[0], 1.0f);
    EXPECT_EQ(canvas->scene->view().noDataColour, (Orv::ViewColour{1.0, 0.0, 0.0}));
}

TEST_F(NoDataGuiTest, NetCDFFillValuesShowInTheNoDataColourThroughFileLoad)
{
    // The same field as a NetCDF file: the hole's points hold the variables' _FillValue.
    const double fill = -9999.0;
    NcFile file;
    file.dims = {{"lat", NoDataFixture::dimY}, {"lon", NoDataFixture::dimX}};
    std::vector<double> lat;
    std::vector<double> lon;
    for (int j = 0; j < NoDataFixture::dimY; ++j)
        lat.push_back(0.125 * j);
    for (int i = 0; i < NoDataFixture::dimX; ++i)
        lon.push_back(0.125 * i);
    file.add("lat", {"lat"}, lat, {text("units", "degrees_north")}, NC_DOUBLE);
    file.add("lon", {"lon"}, lon, {text("units", "degrees_east")}, NC_DOUBLE);
    std::vector<double> u;
    std::vector<double> v;
    for (int j = 0; j < NoDataFixture::dimY; ++j)
        for (int i = 0; i < NoDataFixture::dimX; ++i) {
            const bool hole = NoDataFixture::inHole(i, j);
            u.push_back(hole ? fill : 1.0 + 0.125 * i);  // the speed grows to the right
            v.push_back(hole ? fill : 0.25);
        }
    file.add("u", {"lat", "lon"}, u, {number("_FillValue", {fill})});
    file.add("v", {"lat", "lon"}, v, {number("_FillValue", {fill})});
    const std::string path = files.file("hole.nc");
    ASSERT_TRUE(writeNetCDF(path, file));

    frame->answer = path;
    wxCommandEvent event(wxEVT_MENU, frame->fileMenu->FindItemByPosition(0)->GetId());
    StreamCapture out(std::cout);
    frame->ProcessWindowEvent(event);
    ASSERT_NE(frame->dataset, nullptr);
    ASSERT_EQ(frame->dataset->uName, "u");
    EXPECT_EQ(frame->dataset->noDataPoints, static_cast<uint64_t>(NoDataFixture::holePoints));
    paintNow(canvas);
    readCanvas();
    const float grey = 64.0f / 255.0f;
    for (auto [wx, wy] : {std::pair{-0.75f, 0.0f}, std::pair{-1.0f, 0.5f}, std::pair{-0.5f, -0.5f}}) {
        const std::array<float, 3> c = colourAt(wx, wy);
        for (float component : c)
            EXPECT_NEAR(component, grey, 0.003f) << wx << ", " << wy;
    }
    // The default grey ramp over the speed: near white at the right edge.
    EXPECT_GT(colourAt(1.9f, 0.0f)[0], 0.9f);
}

TEST_F(NoDataGuiTest, PressureAroundOneHundredThousandShowsItsGradient)
{
    // Channel 1 rises linearly from 100 000 Pa at the left edge to 102 000 at the right; the
    // default colour map is the grey ramp, so every colour component is the position in the
    // range. Half floats would hold 100 000 as infinity: one flat colour.
    selectChannel(1);
    readCanvas();
    for (float u = 10.0f; u < 512.0f; u += 50.0f) {
        const float wy = 0.8f;  // above the hole
        const auto [x, y] = pixelOf(worldX(u), wy);
        const CameraViewport& camera = *canvas->camera;
        const float shownX = camera.left + (x + 0.5f) / width * (camera.right - camera.left);
        const float t = (shownX + 2.0f) / 4.0f;
        EXPECT_NEAR(colourAt(worldX(u), wy)[0], t, 0.01f) << "column " << u;
    }
}

TEST_F(NoDataGuiTest, ReadoutSaysNoDataOverTheHoleAndShowsUnits)
{
    frame->dataset->channels[0]->units = "Pa";
    selectChannel(1);
    paintNow(canvas);
    auto statusAt = [this](float wx, float wy) {
        canvas->GetClientSize(&width, &height);
        const auto [x, y] = pixelOf(wx, wy);
        wxMouseEvent motion(wxEVT_MOTION);
        motion.SetEventObject(canvas);
        motion.m_x = x;
        motion.m_y = height - 1 - y;
        canvas->ProcessWindowEvent(motion);
        return frame->statusBar->GetStatusText().ToStdString();
    };
    const std::string overHole = statusAt(-0.75f, 0.0f);
    EXPECT_NE(overHole.find("|v| no data   Channel 1: no data"), std::string::npos) << overHole;
    EXPECT_EQ(overHole.find("Pa"), std::string::npos) << overHole;
    const std::string beside = statusAt(1.0f, 0.0f);
    EXPECT_NE(beside.find("|v| 1.03077638   Channel 1: 101"), std::string::npos) << beside;
    EXPECT_EQ(beside.substr(beside.size() - 3), " Pa") << beside;
}

// A step where the channel shown has no data at all has no range: the colour-map editor's axis
// says so, and "fixed" starts from empty fields instead of 0 and 0.
TEST_F(NoDataGuiTest, AChannelWithoutDataAtTheStepShownHasNoRange)
{
    const std::string path = files.file("empty-step.nc");
    ASSERT_TRUE(writeNetCDF(path, NoDataFixture::emptyStepSeries()));
    {
        StreamCapture out(std::cout);
        ASSERT_TRUE(frame->loadDataset(path));
        wxCommandEvent forward(wxEVT_BUTTON, frame->stepForwardButton->GetId());
        forward.SetEventObject(frame->stepForwardButton);
        frame->stepForwardButton->ProcessWindowEvent(forward);
    }
    ASSERT_EQ(frame->dataset->time.index, NoDataFixture::emptyLevelStep);
    selectChannel(1);
    EXPECT_FALSE(canvas->scene->colourRange().has_value());
    EXPECT_EQ(frame->tfPanel->axisLabels(), (std::array<wxString, 3>{"", "no data", ""}));
    paintNow(frame->tfPanel);
    choose(frame->rangeChoice, 1);
    EXPECT_TRUE(frame->rangeMinText->IsEmpty());
    EXPECT_TRUE(frame->rangeMaxText->IsEmpty());
    EXPECT_EQ(frame->viewSettings().range.mode, RangeMode::data);
    // The velocity has data there: its own range.
    selectChannel(0);
    EXPECT_TRUE(canvas->scene->colourRange().has_value());
}

TEST_F(NoDataGuiTest, ChannelChoiceNamesEachChannelWithItsUnits)
{
    ASSERT_EQ(frame->channelChoice->GetCount(), 3u);
    EXPECT_EQ(frame->channelChoice->GetString(0), "Velocity magnitude");
    EXPECT_EQ(frame->channelChoice->GetString(1), "Channel 1");
    EXPECT_EQ(frame->channelChoice->GetString(2), "Channel 2");
    frame->dataset->channels[0]->name = "msl";
    frame->dataset->channels[0]->units = "Pa";
    frame->dataset->channels[1]->name = "t2m";
    const wxArrayString entries = MainFrameEvt::channelChoiceEntries(*frame->dataset);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], "Velocity magnitude");
    EXPECT_EQ(entries[1], "msl (Pa)");
    EXPECT_EQ(entries[2], "t2m");
}

}  // namespace
}  // namespace Orv::Testing
