// A load in the real main window: it runs while the window repaints, shows its progress in the
// status bar, refuses a second load reached meanwhile, and stops when the window closes.
#include "render/OpenGL.h"

#include "../flow/FlowTestData.h"
#include "AnsweringFrame.h"
#include "GuiTestHelpers.h"
#include "OutputCapture.h"
#include "TestFiles.h"

#include "app/DatasetLoad.h"
#include "app/GLCanvas.h"
#include "app/MainFrameEvt.h"
#include "flow/FlowData.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/gauge.h>
#include <wx/statusbr.h>
#include <wx/timer.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace Orv::Testing {
namespace {

FlowDatasetContent smallDataset(float scale)
{
    return datasetContent(evenly(40, 0.0f, 0.05f), evenly(30, 0.0f, 0.05f), false, 1,
                          [scale](int i, int j, int e) { return scale * static_cast<float>(i + 2 * j + e); });
}

class DatasetLoadGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeDataset(files.file("first"), smallDataset(1.0f));
        writeDataset(files.file("second"), smallDataset(2.0f));
        frame = new AnsweringFrame();
        frame->disableSettings();
        frame->Show(true);
        ASSERT_TRUE(pumpUntil([this] { return frame->canvas->initialized; }));
        StreamCapture out(std::cout);
        ASSERT_TRUE(frame->loadDataset(files.file("first.gri")));
        first = frame->dataset;
        // The worker waits at its first report until the test lets it go on (at most 10 s,
        // so a broken test cannot hang the run).
        frame->datasetLoad->onWorkerProgress = [this](double) {
            if (held.exchange(true))
                return;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!release && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        };
    }
    void TearDown() override { destroyAndWait(frame); }

    // Runs step() on the main thread every 20 ms while the worker is held, until it returns
    // true; then lets the worker go on.
    void whileHeld(std::function<bool()> step)
    {
        timer.Bind(wxEVT_TIMER, [this, step](wxTimerEvent&) {
            if (!held || release)
                return;
            if (step() || ++ticks > 250)
                release = true;
        });
        timer.Start(20);
    }

    wxString statusText() const { return frame->GetStatusBar()->GetStatusText(0); }
    wxGauge* gauge() const
    {
        return dynamic_cast<wxGauge*>(wxWindow::FindWindowByName("load_gauge", frame->GetStatusBar()));
    }

    TempDir files;
    AnsweringFrame* frame = nullptr;
    FlowData* first = nullptr;
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    int ticks = 0;
    wxTimer timer;
    LogCapture log;
};

TEST_F(DatasetLoadGuiTest, ProgressShowsInTheStatusBarWhileTheWindowRepaints)
{
    frame->datasetLoad->showAfter = std::chrono::milliseconds(0);
    int paints = 0;
    frame->canvas->Bind(wxEVT_PAINT, [&paints](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });
    wxString shown;
    bool gaugeShown = false;
    int paintsWhenAsked = -1;
    bool secondLoad = true;
    whileHeld([&] {
        if (paintsWhenAsked < 0) {
            shown = statusText();
            gaugeShown = gauge() != nullptr && gauge()->IsShown();
            paintsWhenAsked = paints;
            frame->canvas->Refresh();
            return false;
        }
        if (paints == paintsWhenAsked)
            return false;
        // A load reached from the window's events meanwhile is refused, not started.
        secondLoad = frame->loadDataset(files.file("first.gri"));
        return true;
    });
    StreamCapture out(std::cout);
    EXPECT_TRUE(frame->loadDataset(files.file("second.gri")));
    timer.Stop();
    EXPECT_TRUE(held);
    EXPECT_TRUE(shown.StartsWith(wxString::FromUTF8("Loading second.gri \u2026 "))) << shown;
    EXPECT_TRUE(shown.EndsWith(" %")) << shown;
    EXPECT_TRUE(gaugeShown);
    EXPECT_GT(paints, paintsWhenAsked) << "the canvas repainted while the file was read";
    EXPECT_FALSE(secondLoad);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("arrived while another dataset was loading"), std::string::npos)
        << log.errors()[0];
    // The load went on and replaced the dataset; the progress is gone again.
    ASSERT_NE(frame->dataset, first);
    EXPECT_EQ(frame->dataset->path, files.file("second.gri"));
    EXPECT_FALSE(gauge()->IsShown());
    EXPECT_FALSE(statusText().StartsWith("Loading")) << statusText();
    EXPECT_FALSE(frame->datasetLoad->running());
}

TEST_F(DatasetLoadGuiTest, AShortLoadShowsNoProgress)
{
    frame->datasetLoad->showAfter = std::chrono::hours(1);
    wxString shown;
    whileHeld([&] {
        shown = statusText();
        return true;
    });
    StreamCapture out(std::cout);
    EXPECT_TRUE(frame->loadDataset(files.file("second.gri")));
    timer.Stop();
    EXPECT_TRUE(held);
    EXPECT_FALSE(shown.StartsWith("Loading")) << shown;
    EXPECT_FALSE(gauge()->IsShown());
}

// Closing the window ends the event loop: a load in progress stops, and the window keeps the
// dataset it showed until wx's clean-up. A real main loop runs (without one, wxApp::Exit would
// end the process).
TEST_F(DatasetLoadGuiTest, ClosingTheWindowWhileLoadingStopsTheLoad)
{
    bool loadedSecond = true;
    whileHeld([&] {
        frame->Close();
        return true;
    });
    bool timedOut = false;
    wxTimer safety;
    safety.Bind(wxEVT_TIMER, [&timedOut](wxTimerEvent&) {
        timedOut = true;
        wxTheApp->ExitMainLoop();
    });
    safety.StartOnce(10000);
    wxTheApp->CallAfter([&] {
        StreamCapture out(std::cout);
        StreamCapture err(std::cerr);
        loadedSecond = frame->loadDataset(files.file("second.gri"));
    });
    wxTheApp->MainLoop();
    safety.Stop();
    timer.Stop();
    EXPECT_FALSE(timedOut);
    EXPECT_TRUE(held);
    EXPECT_FALSE(loadedSecond);
    EXPECT_TRUE(frame->datasetLoad->cancelled());
    EXPECT_EQ(frame->dataset, first);
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
    EXPECT_FALSE(frame->IsBeingDeleted());
}

}  // namespace
}  // namespace Orv::Testing
