// The settings handlers of the main window: the "Channel", "Arrows", "Streamlines" and
// "Custom Streamline" pages, and the copy of their controls into the feature objects that a
// dataset load creates.
#include "render/OpenGL.h"

#include "app/MainFrameEvt.h"

#include "features/ArrowPlot.h"
#include "features/CustomStreamlines.h"
#include "features/StreamlineSet.h"
#include "flow/FlowData.h"
#include "render/CameraViewport.h"
#include "render/GLCanvas.h"
#include "tf/TFPanel.h"

#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <functional>

namespace Orv {
namespace {

// Sliders run 0 .. 100; the scaled value is formed in double and stored as a float.
float sliderFraction(const wxSlider* slider)
{
    return static_cast<float>(static_cast<double>(slider->GetValue()) / 100.0);
}

float streamlineStep(const wxSlider* slider)
{
    return static_cast<float>(static_cast<double>(slider->GetValue()) / 10.0);
}

float streamlineWidth(const wxSlider* slider)
{
    const float width = static_cast<float>(static_cast<double>(slider->GetValue()) / 10.0);
    return width > 0.1f ? width : 0.1f;
}

// One factor for the custom line width, whether the slider moved or a load applied it, so one
// slider position always gives one width.
float customWidth(const wxSlider* slider)
{
    return static_cast<float>(static_cast<double>(slider->GetValue()) / 100.0 * 6.0);
}

float separationValue(const wxSlider* slider)
{
    return static_cast<float>(static_cast<double>(slider->GetValue()) * 0.25);
}

}  // namespace

bool MainFrameEvt::chooseColourInto(float* rgb)
{
    wxColour colour = nearestColour(rgb[0], rgb[1], rgb[2]);
    if (!chooseColour(colour))
        return false;
    rgb[0] = static_cast<float>(colour.Red() / 255.0);
    rgb[1] = static_cast<float>(colour.Green() / 255.0);
    rgb[2] = static_cast<float>(colour.Blue() / 255.0);
    return true;
}

double MainFrameEvt::placeStreamlines()
{
    // Placement blocks the event loop; on a large dataset with a small dsep the user must see
    // that the program is at work.
    wxBusyCursor busy;
    const auto start = std::chrono::steady_clock::now();
    canvas->streamlines->computeStreamlines();
    const auto stop = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(stop - start).count();
}

void MainFrameEvt::recomputeStreamlines()
{
    showPlacement(placeStreamlines());
}

void MainFrameEvt::showPlacement(double milliseconds)
{
    size_t points = 0;
    for (const Streamline* line : canvas->streamlines->lines)
        points += line->points.size();
    placementStatus = wxString::Format("%zu streamlines, %zu points, %.0f ms",
                                       canvas->streamlines->lines.size(), points, milliseconds);
    // Lines cut short by their step budget end where the field would take them further.
    const size_t cut = canvas->streamlines->linesAtStepBudget();
    if (cut > 0) {
        const auto budget = static_cast<long long>(canvas->streamlines->stepBudget());
        placementStatus += wxString::Format("; %zu %s at the step budget (%lld steps)", cut,
                                            cut == 1 ? "line stopped" : "lines stopped", budget);
    }
    SetStatusText(placementStatus);
}

void MainFrameEvt::OnChannelSelected(wxCommandEvent& event)
{
    const int index = event.GetSelection();
    canvas->selectedChannel = index;
    canvas->Refresh();
    tfPanel->selectChannel(index);
}

void MainFrameEvt::OnNoDataColour(wxCommandEvent&)
{
    if (chooseColourInto(canvas->noDataColour.data()))
        canvas->Refresh();
}

wxArrayString MainFrameEvt::channelChoiceEntries(const FlowData& data)
{
    wxArrayString entries;
    entries.Add("Velocity magnitude");
    for (size_t k = 0; k < data.channels.size(); ++k) {
        const ChannelData& channel = *data.channels[k];
        wxString entry = channel.name.empty() ? wxString::Format("Channel %zu", k + 1)
                                              : wxString::FromUTF8(channel.name);
        if (!channel.units.empty())
            entry += " (" + wxString::FromUTF8(channel.units) + ")";
        entries.Add(entry);
    }
    return entries;
}

void MainFrameEvt::OnArrowsEnable(wxCommandEvent&)
{
    ArrowPlot* plot = canvas->arrowPlot;
    plot->enabled = plot->initialized && arrowsEnableCheck->GetValue();
    canvas->Refresh();
}

void MainFrameEvt::OnArrowOpacity(wxScrollEvent&)
{
    canvas->arrowPlot->opacity = sliderFraction(arrowOpacitySlider);
    canvas->Refresh();
}

void MainFrameEvt::OnArrowDensity(wxScrollEvent&)
{
    canvas->makeCurrent();  // the sample positions live in a vertex buffer
    canvas->arrowPlot->setDensity(sliderFraction(arrowDensitySlider));
    canvas->Refresh();
}

void MainFrameEvt::OnArrowSize(wxScrollEvent&)
{
    canvas->arrowPlot->arrowSize = static_cast<float>(arrowSizeSlider->GetValue());
    canvas->Refresh();
}

void MainFrameEvt::OnArrowMagnitude(wxScrollEvent&)
{
    canvas->arrowPlot->magnitudeFactor = sliderFraction(arrowMagnitudeSlider);
    canvas->Refresh();
}

void MainFrameEvt::OnArrowColour(wxCommandEvent&)
{
    chooseColourInto(canvas->arrowPlot->color.data());
    canvas->Refresh();
}

void MainFrameEvt::OnStreamlinesEnable(wxCommandEvent&)
{
    canvas->streamlines->enabled = streamlinesEnableCheck->GetValue();
    canvas->Refresh();
}

void MainFrameEvt::OnInterpolation(wxCommandEvent&)
{
    StreamlineSet* set = canvas->streamlines;
    set->useEuler = interpolationChoice->GetSelection() == 0;
    set->rebuildSampleGrid();
    recomputeStreamlines();
    canvas->Refresh();
}

void MainFrameEvt::OnStepSize(wxScrollEvent&)
{
    StreamlineSet* set = canvas->streamlines;
    set->stepSize = streamlineStep(stepSizeSlider);
    set->rebuildSampleGrid();
    recomputeStreamlines();
    showStreamlineValues();
    canvas->Refresh();
}

void MainFrameEvt::OnStreamlineOpacity(wxScrollEvent&)
{
    canvas->streamlines->color[3] = sliderFraction(streamlineOpacitySlider);
    canvas->Refresh();
}

void MainFrameEvt::OnSeparation(wxScrollEvent&)
{
    StreamlineSet* set = canvas->streamlines;
    set->setSeparation(separationValue(separationSlider));
    recomputeStreamlines();
    // dtest follows dsep: both labels change.
    showStreamlineValues();
    canvas->Refresh();
}

void MainFrameEvt::OnDistance(wxScrollEvent&)
{
    StreamlineSet* set = canvas->streamlines;
    set->dtestFactor = sliderFraction(distanceSlider);
    set->dtest = set->dtestFactor * set->dsep;
    set->rebuildSampleGrid();
    recomputeStreamlines();
    showStreamlineValues();
    canvas->Refresh();
}

void MainFrameEvt::showStreamlineValues()
{
    float step = 0.0f;
    float dsep = 0.0f;
    float dtest = 0.0f;
    if (const StreamlineSet* set = canvas->streamlines) {
        step = set->stepSize;
        dsep = set->dsep;
        dtest = set->placementDtest();
    } else {
        // No dataset yet: the values the first load will apply.
        step = streamlineStep(stepSizeSlider);
        dsep = StreamlineSet::separationFor(separationValue(separationSlider));
        dtest = StreamlineSet::dtestInForce(sliderFraction(distanceSlider) * dsep);
    }
    stepSizeLabel->SetLabel(wxString::Format(stepSizeFormat, step));
    separationLabel->SetLabel(wxString::Format(separationFormat, dsep));
    distanceLabel->SetLabel(wxString::Format(distanceFormat, dtest));
    // A label that was set sizes itself to its text; its room is reserved, so nothing moves.
    streamlinesPage->Layout();
}

void MainFrameEvt::OnLineWidth(wxScrollEvent&)
{
    canvas->streamlines->lineWidth = streamlineWidth(lineWidthSlider);
    canvas->Refresh();
}

void MainFrameEvt::OnStreamlineColour(wxCommandEvent&)
{
    // The alpha is the opacity slider's and stays.
    chooseColourInto(canvas->streamlines->color.data());
    canvas->Refresh();
}

void MainFrameEvt::OnTapering(wxCommandEvent&)
{
    canvas->streamlines->tapering = taperingCheck->GetValue();
    canvas->Refresh();
}

void MainFrameEvt::OnCustomEnable(wxCommandEvent&)
{
    if (customEnableCheck->GetValue()) {
        // The button keeps its label and the three seeding controls their state.
        activateButton->Enable(true);
        customList->Enable(true);
    } else {
        activateButton->Enable(false);
        activateButton->SetLabel("activate");
        customList->Enable(false);
        canvas->navigationEnabled = true;
        canvas->Refresh();
        customColourButton->Enable(false);
        customOpacitySlider->Enable(false);
        customLineWidthSlider->Enable(false);
    }
    canvas->customStreamlines->active = customEnableCheck->GetValue();
    canvas->Refresh();
}

void MainFrameEvt::OnCustomActivate(wxCommandEvent&)
{
    const bool seeding = activateButton->GetLabel() == "activate";
    if (seeding) {
        // A click maps to the domain only at zoom 1 without pan: seeding shows the whole
        // dataset.
        CameraViewport* camera = canvas->camera;
        camera->panX = 0.0f;
        camera->panY = 0.0f;
        camera->dragX = 0.0f;
        camera->dragY = 0.0f;
        camera->zoom = 1.0f;
    }
    canvas->navigationEnabled = !seeding;
    canvas->Refresh();
    activateButton->SetLabel(seeding ? "deactivate" : "activate");
    customColourButton->Enable(seeding);
    customOpacitySlider->Enable(seeding);
    customLineWidthSlider->Enable(seeding);
    Refresh();
}

void MainFrameEvt::OnCustomOpacity(wxScrollEvent&)
{
    canvas->customStreamlines->opacity = sliderFraction(customOpacitySlider);
    Refresh();
}

void MainFrameEvt::OnCustomLineWidth(wxScrollEvent&)
{
    canvas->customStreamlines->width = customWidth(customLineWidthSlider);
    Refresh();
}

void MainFrameEvt::OnCustomColour(wxCommandEvent&)
{
    chooseColourInto(canvas->customStreamlines->color.data());
    canvas->Refresh();
}

void MainFrameEvt::OnCustomDelete(wxCommandEvent&)
{
    wxArrayInt selections;
    customList->GetSelections(selections);
    std::vector<int> indices(selections.begin(), selections.end());
    // From the highest index down, so the lower indices still name the same entries.
    std::sort(indices.begin(), indices.end(), std::greater<int>());
    // Each entry owns its line and display list: free them in the canvas's context.
    canvas->makeCurrent();
    for (int index : indices)
        if (index >= 0 && static_cast<unsigned>(index) < customList->GetCount())
            customList->Delete(static_cast<unsigned>(index));
    if (customList->GetCount() > 0)
        customList->SetFirstItem(0);
    Refresh();
}

void MainFrameEvt::applyArrowSettings()
{
    ArrowPlot* plot = canvas->arrowPlot;
    plot->enabled = plot->initialized && arrowsEnableCheck->GetValue();
    plot->opacity = sliderFraction(arrowOpacitySlider);
    // The arrow grid follows the new dataset's extent ratio.
    plot->setDensity(sliderFraction(arrowDensitySlider));
    plot->arrowSize = static_cast<float>(arrowSizeSlider->GetValue());
    plot->magnitudeFactor = sliderFraction(arrowMagnitudeSlider);
    Refresh();
}

void MainFrameEvt::applyStreamlineSettings()
{
    StreamlineSet* set = canvas->streamlines;
    set->stepSize = streamlineStep(stepSizeSlider);
    set->enabled = streamlinesEnableCheck->GetValue();
    set->useEuler = interpolationChoice->GetSelection() == 0;
    set->color[3] = sliderFraction(streamlineOpacitySlider);
    set->setSeparation(separationValue(separationSlider));
    set->dtestFactor = sliderFraction(distanceSlider);
    set->dtest = set->dtestFactor * set->dsep;
    set->rebuildSampleGrid();
    set->lineWidth = streamlineWidth(lineWidthSlider);
    set->tapering = taperingCheck->GetValue();
    showStreamlineValues();
    Refresh();
}

void MainFrameEvt::applyCustomSettings()
{
    CustomStreamlines* custom = canvas->customStreamlines;
    custom->color = {1.0f, 1.0f, 1.0f};
    custom->opacity = sliderFraction(customOpacitySlider);
    custom->width = customWidth(customLineWidthSlider);
    custom->listBox = customList;
    wxCommandEvent enable(wxEVT_CHECKBOX, 0);
    OnCustomEnable(enable);
    Refresh();
}

}  // namespace Orv
