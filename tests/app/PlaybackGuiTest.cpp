// Playback on the Channel page of the real main window, through the storm's 64 times: play
// runs through the steps and pause stops them, a series without loop stops at its end and a
// loop starts over, Space, Left and Right on the canvas play and step, and a dataset without
// times plays nothing and says so.
#include "render/OpenGL.h"

#include "AnsweringFrame.h"
#include "GuiTestHelpers.h"
#include "OutputCapture.h"

#include "app/GLCanvas.h"
#include "app/StepReadProgress.h"
#include "app/TFPanel.h"
#include "flow/FlowData.h"

#include <gtest/gtest.h>

#include <wx/progdlg.h>

#include <string>
#include <utility>

namespace Orv::Testing {
namespace {

const std::string storm = std::string(ORVANEL_SOURCE_DIR) + "/data/flowdata/storm_track.nc";

class PlaybackGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new AnsweringFrame();
        frame->disableSettings();
        frame->Show(true);
        ASSERT_TRUE(pumpUntil([this] { return frame->canvas->initialized; }));
    }
    void TearDown() override { destroyAndWait(frame); }

    void load(const std::string& path)
    {
        StreamCapture out(std::cout);
        ASSERT_TRUE(frame->loadDataset(path));
    }
    void click(wxWindow* control)
    {
        wxCommandEvent event(wxEVT_BUTTON, control->GetId());
        event.SetEventObject(control);
        control->ProcessWindowEvent(event);
    }
    // A key pressed while the canvas has the focus; true when a handler took it.
    bool press(int keyCode)
    {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = keyCode;
        key.SetEventObject(frame->canvas);
        StreamCapture out(std::cout);
        frame->canvas->ProcessWindowEvent(key);
        return !key.GetSkipped();
    }
    void setFps(int fps)
    {
        frame->fpsSpin->SetValue(fps);
        wxSpinEvent event(wxEVT_SPINCTRL, frame->fpsSpin->GetId());
        event.SetEventObject(frame->fpsSpin);
        frame->fpsSpin->ProcessWindowEvent(event);
    }
    int shown() const { return frame->dataset->time.index; }

    AnsweringFrame* frame = nullptr;
    LogCapture log;
};

TEST_F(PlaybackGuiTest, PlayRunsThroughTheStepsShowingEachTimeAndPauseStopsThem)
{
    load(storm);
    for (wxWindow* control : std::initializer_list<wxWindow*>{
             frame->playButton, frame->stepBackButton, frame->stepForwardButton, frame->fpsSpin,
             frame->loopCheck})
        EXPECT_TRUE(control->IsEnabled());
    setFps(30);
    EXPECT_EQ(frame->viewSettings().time.fps, 30);
    StreamCapture out(std::cout);
    click(frame->playButton);
    EXPECT_EQ(frame->playButton->GetLabel(), "Pause");
    ASSERT_TRUE(pumpUntil([this] { return shown() >= 3; }, 20000));
    // The slider, its label and the status bar follow the step shown.
    EXPECT_EQ(frame->timeSlider->GetValue(), shown());
    const wxString label = wxString::FromUTF8(frame->dataset->time.label(shown()));
    EXPECT_EQ(frame->timeLabel->GetLabel(), "Time: " + label);
    // The streamlines are off: nothing is placed, and the status bar shows the time alone.
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), label);

    click(frame->playButton);
    EXPECT_EQ(frame->playButton->GetLabel(), "Play");
    const int paused = shown();
    pumpUntil([] { return false; }, 300);
    EXPECT_EQ(shown(), paused);
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

TEST_F(PlaybackGuiTest, ASeriesStopsAtItsEndUnlessItLoops)
{
    load(storm);
    setFps(30);
    frame->changeView([](ViewSettings& view) {
        view.time.from = 60;
        view.time.to = 62;
    });
    StreamCapture out(std::cout);
    // Outside the series, play starts it from its first step.
    click(frame->playButton);
    ASSERT_TRUE(pumpUntil([this] { return !frame->playing(); }, 20000));
    EXPECT_EQ(shown(), 62);
    EXPECT_EQ(frame->playButton->GetLabel(), "Play");

    frame->loopCheck->SetValue(true);
    wxCommandEvent loop(wxEVT_CHECKBOX, frame->loopCheck->GetId());
    loop.SetInt(1);
    loop.SetEventObject(frame->loopCheck);
    frame->loopCheck->ProcessWindowEvent(loop);
    EXPECT_TRUE(frame->viewSettings().time.loop);
    frame->changeView([](ViewSettings& view) { view.time.from = 50; });
    click(frame->playButton);
    // Playing on past the end: the step shown falls back twice (one pump of the event loop
    // may show a few steps, never a whole turn of 13).
    int wraps = 0;
    int last = shown();
    ASSERT_TRUE(pumpUntil(
        [&] {
            wraps += shown() < last;
            last = shown();
            EXPECT_GE(last, 50);
            EXPECT_LE(last, 62);
            return wraps == 2;
        },
        30000));
    EXPECT_TRUE(frame->playing());
    click(frame->playButton);
}

TEST_F(PlaybackGuiTest, SpaceLeftAndRightOnTheCanvasPlayAndStep)
{
    load(storm);
    EXPECT_TRUE(press(WXK_RIGHT));
    EXPECT_EQ(shown(), 1);
    EXPECT_TRUE(press(WXK_RIGHT));
    EXPECT_TRUE(press(WXK_LEFT));
    EXPECT_EQ(shown(), 1);
    EXPECT_TRUE(press(WXK_LEFT));
    EXPECT_TRUE(press(WXK_LEFT)) << "at the first step, no loop: nothing shown anew";
    EXPECT_EQ(shown(), 0);
    EXPECT_TRUE(press(WXK_SPACE));
    EXPECT_TRUE(frame->playing());
    // A step pauses playback.
    EXPECT_TRUE(press(WXK_RIGHT));
    EXPECT_FALSE(frame->playing());
    EXPECT_FALSE(press('A')) << "other keys go on to the menus";
}

TEST_F(PlaybackGuiTest, RangeOverAllStepsKeepsTheColoursWhileTheStepsPlay)
{
    load(storm);
    const auto own = frame->canvas->scene->colourRange().value();
    // The progress dialog at once, as on a long series: its updates let the window repaint
    // while the steps are read.
    frame->stepProgressDelay = std::chrono::milliseconds(0);
    frame->canvas->Refresh();
    frame->tfPanel->Refresh();
    choose(frame->rangeChoice, 2);
    EXPECT_EQ(frame->viewSettings().range.mode, RangeMode::allSteps);
    const auto span = frame->canvas->scene->colourRange().value();
    // The storm deepens and moves: the span reaches beyond the first step's own range, and the
    // disabled fields show it.
    EXPECT_LT(span.first, span.second);
    EXPECT_TRUE(span.first < own.first || span.second > own.second);
    EXPECT_FALSE(frame->rangeMinText->IsEnabled());
    // The colour-map editor works on the dataset's own objects and paints with them.
    EXPECT_EQ(frame->tfPanel->transferFunction, &frame->dataset->shownTransferFunction(0));
    paintNow(frame->tfPanel);
    // The span's single-precision maximum in its shortest text.
    double shownMax = 0.0;
    EXPECT_TRUE(frame->rangeMaxText->GetValue().ToCDouble(&shownMax));
    EXPECT_EQ(static_cast<float>(shownMax), static_cast<float>(span.second));
    EXPECT_LE(frame->rangeMaxText->GetValue().length(), 13u) << frame->rangeMaxText->GetValue();
    for (int step = 1; step <= 4; ++step) {
        press(WXK_RIGHT);
        ASSERT_EQ(shown(), step);
        EXPECT_EQ(frame->canvas->scene->colourRange(), span) << step;
        EXPECT_GE(frame->dataset->velocity->minMagnitude, span.first) << step;
        EXPECT_LE(frame->dataset->velocity->maxMagnitude, span.second) << step;
    }
    // Another channel spans its own steps; "data" goes back to the step's own range.
    const int last = static_cast<int>(frame->channelChoice->GetCount()) - 1;
    choose(frame->channelChoice, last);
    ASSERT_EQ(frame->dataset->channels.back()->name, "msl");
    EXPECT_EQ(frame->rangeChoice->GetSelection(), 2);
    EXPECT_EQ(frame->tfPanel->transferFunction, &frame->dataset->shownTransferFunction(last));
    const auto pressure = frame->canvas->scene->colourRange().value();
    const ChannelData& msl = *frame->dataset->channels.back();
    EXPECT_LE(pressure.first, msl.minValue);
    EXPECT_GE(pressure.second, msl.maxValue);
    EXPECT_GT(pressure.first, span.second) << "pressures in hPa, far above the wind speeds";
    choose(frame->rangeChoice, 0);
    EXPECT_EQ(frame->canvas->scene->colourRange(),
              (std::pair<double, double>{msl.minValue, msl.maxValue}));
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

TEST_F(PlaybackGuiTest, AReadingOfEveryStepThatTakesLongShowsItsProgress)
{
    load(storm);
    Scene& scene = *frame->canvas->scene;
    {
        StepReadProgress progress(frame, scene, std::chrono::milliseconds(0));
        ASSERT_TRUE(scene.stepProgress);
        for (int done = 0; done < 4; ++done)
            EXPECT_TRUE(scene.stepProgress(done, 4)) << done;
        const auto* dialog = dynamic_cast<wxProgressDialog*>(
            wxWindow::FindWindowByLabel("Range over all steps"));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetValue(), 3);
        EXPECT_EQ(dialog->GetMessage(), wxString::FromUTF8("Reading time step 4 of 4\u2026"));
    }
    EXPECT_FALSE(scene.stepProgress) << "the scene reports to nobody once the reading is over";
    EXPECT_EQ(wxWindow::FindWindowByLabel("Range over all steps"), nullptr);
}

TEST_F(PlaybackGuiTest, ADatasetWithoutTimesPlaysNothingAndSaysSo)
{
    load(std::string(ORVANEL_SOURCE_DIR) + "/data/flowdata/doubleGyre.gri");
    EXPECT_FALSE(frame->playButton->IsEnabled());
    EXPECT_FALSE(frame->fpsSpin->IsEnabled());
    EXPECT_FALSE(press(WXK_SPACE)) << "Space goes on as any key";
    frame->startPlayback();
    EXPECT_FALSE(frame->playing());
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(),
              "This dataset has no time dimension: nothing to play.");
}

}  // namespace
}  // namespace Orv::Testing
