// The main window's playback through the times of a NetCDF dataset: a one-shot timer per
// step, so that each step is read, placed and painted before the wait for the next begins.
#include "render/OpenGL.h"

#include "app/MainFrameEvt.h"

#include "app/GLCanvas.h"
#include "flow/FlowData.h"
#include "scene/Scene.h"
#include "view/PlaybackSteps.h"

#include <algorithm>
#include <chrono>

namespace Orv {

bool MainFrameEvt::canPlay() const
{
    return dataset != nullptr && dataset->time.present() && dataset->time.count() > 1;
}

void MainFrameEvt::OnPlayPause(wxCommandEvent&)
{
    if (playing())
        stopPlayback();
    else
        startPlayback();
}

void MainFrameEvt::startPlayback()
{
    if (!canPlay()) {
        SetStatusText(dataset != nullptr && dataset->time.present()
                          ? "There is only one time to show: nothing to play."
                          : "This dataset has no time dimension: nothing to play.");
        return;
    }
    const ViewTime& series = viewSettings().time;
    // Played to its end, a series starts over when play is pressed again.
    if (nextPlaybackStep(series, dataset->time.count(), dataset->time.index) < 0)
        showPlane(playbackSeries(series, dataset->time.count()).from, dataset->level.index);
    playbackStarted = true;
    playButton->SetLabel("Pause");
    playTimer.StartOnce(1000 / std::clamp(series.fps, 1, 60));
}

void MainFrameEvt::stopPlayback()
{
    playTimer.Stop();
    playbackStarted = false;
    playButton->SetLabel("Play");
}

bool MainFrameEvt::stepPlayback(bool forward)
{
    stopPlayback();
    if (!canPlay())
        return false;
    const ViewTime& series = viewSettings().time;
    const int count = dataset->time.count();
    const int index = dataset->time.index;
    const int step = forward ? nextPlaybackStep(series, count, index)
                             : previousPlaybackStep(series, count, index);
    if (step < 0)
        return false;
    showPlane(step, dataset->level.index);
    return true;
}

void MainFrameEvt::OnStepBack(wxCommandEvent&)
{
    stepPlayback(false);
}

void MainFrameEvt::OnStepForward(wxCommandEvent&)
{
    stepPlayback(true);
}

void MainFrameEvt::OnPlaybackFps(wxSpinEvent&)
{
    changeView([this](ViewSettings& view) { view.time.fps = fpsSpin->GetValue(); });
}

void MainFrameEvt::OnPlaybackLoop(wxCommandEvent&)
{
    changeView([this](ViewSettings& view) { view.time.loop = loopCheck->GetValue(); });
}

void MainFrameEvt::OnPlayTimer(wxTimerEvent&)
{
    if (!playbackStarted || !canPlay()) {
        stopPlayback();
        return;
    }
    const ViewTime& series = viewSettings().time;
    const int next = nextPlaybackStep(series, dataset->time.count(), dataset->time.index);
    if (next < 0) {
        stopPlayback();
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    showPlane(next, dataset->level.index);
    // Painted now, not when the event loop gets to it: the wait below starts after the step
    // is on screen.
    canvas->Update();
    if (next != dataset->time.index) {
        // The step could not be read (said in a message): playing on would say it again.
        stopPlayback();
        return;
    }
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - start)
                           .count();
    // After a step slower than a frame, a short breath all the same: the event loop handles
    // the user's input and its idle work before the next step begins.
    const long frame = 1000 / std::clamp(series.fps, 1, 60);
    playTimer.StartOnce(static_cast<int>(std::max<long>(10, frame - spent)));
}

void MainFrameEvt::OnCanvasKey(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const bool playbackKey = key == WXK_SPACE || key == WXK_LEFT || key == WXK_RIGHT;
    if (!playbackKey || !canPlay() || event.HasAnyModifiers()) {
        event.Skip();
        return;
    }
    if (key == WXK_SPACE)
        playing() ? stopPlayback() : startPlayback();
    else
        stepPlayback(key == WXK_RIGHT);
}

}  // namespace Orv
