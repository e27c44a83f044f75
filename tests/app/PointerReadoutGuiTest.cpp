// The readout under the mouse in the real main window: moving the pointer over a chosen texel
// puts into the status bar what orvanel-batch info reports for that texel, zoomed and panned
// too; over the margin the status bar goes back to the last placement.
#include "render/OpenGL.h"

#include "AnsweringFrame.h"
#include "BatchRun.h"
#include "GuiTestHelpers.h"
#include "OutputCapture.h"
#include "TestFiles.h"
#include "../flow/FlowTestData.h"

#include "app/MainFrameEvt.h"
#include "flow/FlowData.h"
#include "render/CameraViewport.h"
#include "app/GLCanvas.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <string>

namespace Orv::Testing {
namespace {

// x 10..13 by 0.25 (13 points), y −2..−0.5 by 0.125 (13 points): extent ratio 2, file y
// negative, so a position off by a flipped axis or a lost offset shows. Two channels.
FlowDatasetContent offsetDataset()
{
    std::vector<float> xs = evenly(13, 10.0f, 0.25f);
    std::vector<float> ys = evenly(13, -2.0f, 0.125f);
    return datasetContent(xs, ys, false, 2, [&](int i, int j, int e) {
        const float x = xs[static_cast<size_t>(i)];
        const float y = ys[static_cast<size_t>(j)];
        switch (e) {
        case 0:
            return x - 11.0f;
        case 1:
            return 2.0f * y;
        case 2:
            return 0.0f;
        case 3:
            return x * y;
        default:
            return 100.0f + x - 3.0f * y;
        }
    });
}

class PointerReadoutGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeDataset(files.file("offset"), offsetDataset());
        frame = new AnsweringFrame();
        frame->disableSettings();
        frame->Show(true);
        canvas = frame->canvas;
        ASSERT_TRUE(pumpUntil([this] { return canvas->initialized; }));
        frame->answer = files.file("offset.gri");
        wxCommandEvent event(wxEVT_MENU, frame->fileMenu->FindItemByPosition(0)->GetId());
        StreamCapture out(std::cout);
        frame->ProcessWindowEvent(event);
        ASSERT_NE(frame->dataset, nullptr);
        paintNow(canvas);  // the camera's bounds are those of a drawn frame
    }
    void TearDown() override { destroyAndWait(frame); }

    void movePointer(int x, int y)
    {
        wxMouseEvent event(wxEVT_MOTION);
        event.SetEventObject(canvas);
        event.m_x = x;
        event.m_y = y;
        canvas->ProcessWindowEvent(event);
    }

    // The client pixel at the centre of raster texel (u, v), through the camera's zoom and pan.
    std::pair<int, int> texelPixel(int u, int v) const
    {
        int width = 0;
        int height = 0;
        canvas->GetClientSize(&width, &height);
        const FlowGrid& grid = *frame->dataset->grid;
        const CameraViewport& camera = *canvas->camera;
        const double a = canvas->camera->datasetAspect;
        const double worldX = -a + (u + 0.5) / grid.rasterWidth * 2.0 * a;
        const double worldY = 1.0 - (v + 0.5) / grid.rasterHeight * 2.0;
        const double eyeX = camera.zoom * (worldX + camera.panX + camera.dragX);
        const double eyeY = camera.zoom * (worldY + camera.panY + camera.dragY);
        return {static_cast<int>(std::lround((eyeX - camera.left) / (camera.right - camera.left) * width - 0.5)),
                static_cast<int>(std::lround((camera.top - eyeY) / (camera.top - camera.bottom) * height - 0.5))};
    }

    nlohmann::json batchTexel(int u, int v)
    {
        const BatchRun run = runBatch("info --json " + files.file("offset.gri") + " --texel " +
                                      std::to_string(u) + "," + std::to_string(v));
        EXPECT_EQ(run.status, 0) << run.err;
        return nlohmann::json::parse(run.out)["texel"];
    }

    TempDir files;
    AnsweringFrame* frame = nullptr;
    GLCanvas* canvas = nullptr;
};

// The status text's numbers are printed with six significant digits.
void expectFigure(double shown, const nlohmann::json& exact)
{
    const double value = exact.get<double>();
    EXPECT_NEAR(shown, value, 1e-5 * std::max(1.0, std::fabs(value)));
}

TEST_F(PointerReadoutGuiTest, ShowsTheBatchFiguresOfTheTexelUnderThePointer)
{
    struct Case {
        const char* name;
        int channel;
        float zoom;
        float panX;
        float panY;
        int u;
        int v;
    };
    for (const Case& c : {Case{"velocity channel, whole view", 0, 1.0f, 0.0f, 0.0f, 100, 40},
                          Case{"channel 2, zoomed and panned", 2, 6.0f, 0.4f, -0.3f, 130, 190},
                          Case{"channel 1, zoomed on the last texel", 1, 8.0f, -1.9f, 0.95f, 511, 255}}) {
        SCOPED_TRACE(c.name);
        frame->channelChoice->SetSelection(c.channel);
        wxCommandEvent select(wxEVT_CHOICE, frame->channelChoice->GetId());
        select.SetInt(c.channel);
        frame->channelChoice->ProcessWindowEvent(select);
        canvas->camera->zoom = c.zoom;
        canvas->camera->panX = c.panX;
        canvas->camera->panY = c.panY;
        paintNow(canvas);
        const auto [x, y] = texelPixel(c.u, c.v);
        movePointer(x, y);

        const nlohmann::json expected = batchTexel(c.u, c.v);
        const std::string status = frame->statusBar->GetStatusText().ToStdString();
        double shownX = 0;
        double shownY = 0;
        double shownSpeed = 0;
        int shownChannel = 0;
        double shownValue = 0;
        const int read = std::sscanf(status.c_str(), "x %lf, y %lf   |v| %lf   Channel %d: %lf",
                                     &shownX, &shownY, &shownSpeed, &shownChannel, &shownValue);
        ASSERT_EQ(read, c.channel == 0 ? 3 : 5) << status;
        expectFigure(shownX, expected["x"]);
        expectFigure(shownY, expected["y"]);
        expectFigure(shownSpeed, expected["speed"]);
        if (c.channel > 0) {
            EXPECT_EQ(shownChannel, c.channel);
            expectFigure(shownValue, expected["channels"][c.channel - 1]);
        }
    }
}

TEST_F(PointerReadoutGuiTest, TheMarginShowsNoReadout)
{
    // Lines shown, so the status bar has a placement to come back to.
    tick(frame->streamlinesEnableCheck, true);
    const wxString placement = frame->statusBar->GetStatusText();
    ASSERT_TRUE(placement.EndsWith(" ms")) << placement;
    // The canvas is wider than the domain's 2:1 at zoom 1? Zoomed out, margins lie all round.
    canvas->camera->zoom = 0.5f;
    paintNow(canvas);
    const auto [x, y] = texelPixel(200, 100);
    movePointer(x, y);
    EXPECT_TRUE(frame->statusBar->GetStatusText().StartsWith("x ")) << frame->statusBar->GetStatusText();
    movePointer(2, 2);
    EXPECT_EQ(frame->statusBar->GetStatusText(), placement);
    // Just outside the domain's right and bottom edges.
    const auto [rightX, rightY] = texelPixel(512, 100);
    movePointer(rightX + 1, rightY);
    EXPECT_EQ(frame->statusBar->GetStatusText(), placement);
    const auto [bottomX, bottomY] = texelPixel(200, 256);
    movePointer(bottomX, bottomY + 1);
    EXPECT_EQ(frame->statusBar->GetStatusText(), placement);
}

}  // namespace
}  // namespace Orv::Testing
