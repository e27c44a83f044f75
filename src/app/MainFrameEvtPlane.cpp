// The main window's Time slider and Level choice: another plane of a NetCDF dataset, shown
// with every setting, colour map and custom seed kept.
#include "render/OpenGL.h"

#include "app/MainFrameEvt.h"

#include "app/GLCanvas.h"
#include "app/StepReadProgress.h"
#include "app/TFPanel.h"
#include "features/StreamlineSet.h"
#include "flow/FlowData.h"
#include "scene/ArrowPlot.h"
#include "scene/CustomStreamlines.h"

#include <wx/log.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>

namespace Orv {

namespace {

wxString timeText(const PlaneAxis& time, int index)
{
    if (!time.present() || index < 0 || index >= time.count())
        return "Time";
    return "Time: " + wxString::FromUTF8(time.label(index));
}

}  // namespace

void MainFrameEvt::updatePlaneControls()
{
    const bool hasTime = dataset != nullptr && dataset->time.present();
    const bool hasLevel = dataset != nullptr && dataset->level.present();
    if (hasTime) {
        // A slider needs two ends: one time shows a slider that cannot move.
        timeSlider->SetRange(0, std::max(1, dataset->time.count() - 1));
        timeSlider->SetValue(dataset->time.index);
    } else {
        timeSlider->SetValue(0);
    }
    timeSlider->Enable(hasTime && dataset->time.count() > 1);
    timeLabel->SetLabel(hasTime ? timeText(dataset->time, dataset->time.index) : wxString("Time"));
    levelChoice->Clear();
    if (hasLevel) {
        for (int level = 0; level < dataset->level.count(); ++level)
            levelChoice->Append(wxString::FromUTF8(dataset->level.label(level)));
        levelChoice->SetSelection(dataset->level.index);
    }
    levelChoice->Enable(hasLevel && dataset->level.count() > 1);
    const bool canPlay = hasTime && dataset->time.count() > 1;
    for (wxWindow* control : std::initializer_list<wxWindow*>{
             stepBackButton, playButton, stepForwardButton, fpsSpin, loopCheck})
        control->Enable(canPlay);
    if (!canPlay && playing())
        stopPlayback();
    const ViewTime& series = viewSettings().time;
    fpsSpin->SetValue(std::clamp(series.fps, 1, 30));
    loopCheck->SetValue(series.loop);
    channelPage->Layout();
}

void MainFrameEvt::OnTimeSlider(wxScrollEvent& event)
{
    if (dataset == nullptr || !dataset->time.present())
        return;
    const int index = timeSlider->GetValue();
    timeLabel->SetLabel(timeText(dataset->time, index));
    // Reading a plane and placing the streamlines once the slider comes to rest, not for every
    // step of a drag.
    if (event.GetEventType() == wxEVT_SCROLL_CHANGED)
        showPlane(index, dataset->level.index);
}

void MainFrameEvt::OnLevelSelected(wxCommandEvent&)
{
    if (dataset == nullptr || !dataset->level.present() || levelChoice->GetSelection() < 0)
        return;
    showPlane(dataset->time.index, levelChoice->GetSelection());
}

void MainFrameEvt::showPlane(int time, int level)
{
    if (dataset == nullptr || (time == dataset->time.index && level == dataset->level.index))
        return;
    wxBusyCursor busy;
    if (!canvas->makeCurrent())
        return;
    const auto start = std::chrono::steady_clock::now();
    if (!dataset->selectPlane(time, level)) {
        wxLogError("%s", wxString::FromUTF8("The time or level was not changed: " + dataset->error));
        updatePlaneControls();
        return;
    }
    // The velocity and the channels are new objects: everything that pointed at them follows.
    {
        StepReadProgress progress(this, *canvas->scene, stepProgressDelay);
        canvas->scene->velocityReplaced();
    }
    tfPanel->selectChannel(viewSettings().channel);
    const auto stop = std::chrono::steady_clock::now();
    updatePlaneControls();
    canvas->Refresh();
    tfPanel->Refresh();
    showPlacement(std::chrono::duration<double, std::milli>(stop - start).count());
    reportRangeProblem();
}

}  // namespace Orv
