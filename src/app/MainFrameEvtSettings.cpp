// The settings handlers of the main window: the "Channel", "Arrows", "Streamlines" and
// "Custom Streamline" pages. Each one changes the scene's settings and hands them back to the
// scene, which changes what differs.
#include "render/OpenGL.h"

#include "app/MainFrameEvt.h"

#include "app/GLCanvas.h"
#include "app/StepReadProgress.h"
#include "app/TFPanel.h"
#include "features/StreamlineSet.h"
#include "flow/FlowData.h"
#include "scene/CustomStreamlines.h"

#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

namespace Orv {
namespace {

// Sliders run 0 .. 100; the settings take the scaled value in double (the scene stores it as
// a float, as the controls always have).
double sliderFraction(const wxSlider* slider)
{
    return static_cast<double>(slider->GetValue()) / 100.0;
}

// The step size and line width sliders: tenths.
double sliderTenths(const wxSlider* slider)
{
    return static_cast<double>(slider->GetValue()) / 10.0;
}

// One factor for the custom line width, whether the slider moved or a load applied it, so one
// slider position always gives one width.
float customWidth(const wxSlider* slider)
{
    return static_cast<float>(static_cast<double>(slider->GetValue()) / 100.0 * 6.0);
}

double separationValue(const wxSlider* slider)
{
    return static_cast<double>(slider->GetValue()) * 0.25;
}

bool placementDiffers(const ViewStreamlines& a, const ViewStreamlines& b)
{
    return a.step != b.step || a.method != b.method || a.dsep != b.dsep ||
           a.dtestFactor != b.dtestFactor;
}

}  // namespace

bool MainFrameEvt::chooseColourInto(ViewColour& rgb)
{
    wxColour colour = nearestColour(static_cast<float>(rgb[0]), static_cast<float>(rgb[1]),
                                    static_cast<float>(rgb[2]));
    if (!chooseColour(colour))
        return false;
    // As the controls always stored it: the float nearest to the byte / 255.
    rgb[0] = static_cast<float>(colour.Red() / 255.0);
    rgb[1] = static_cast<float>(colour.Green() / 255.0);
    rgb[2] = static_cast<float>(colour.Blue() / 255.0);
    return true;
}

ViewSettings MainFrameEvt::viewSettings() const
{
    return canvas->scene->view();
}

void MainFrameEvt::applyView(const ViewSettings& next)
{
    // The arrows' positions and the lines' display lists live in the canvas's context.
    canvas->makeCurrent();
    if (dataset == nullptr) {
        // Kept for the first dataset, which the scene builds with them.
        canvas->scene->apply(next);
        return;
    }
    std::optional<wxBusyCursor> busy;
    // Placement blocks the event loop; on a large dataset with a small dsep the user must see
    // that the program is at work. Lines being shown may be placed then: they are placed
    // only while shown.
    const ViewStreamlines lines = viewSettings().streamlines;
    if (placementDiffers(next.streamlines, lines) ||
        (next.streamlines.enabled && !lines.enabled))
        busy.emplace();
    const auto start = std::chrono::steady_clock::now();
    const auto rangeBefore = canvas->scene->colourRange();
    bool placed = false;
    {
        StepReadProgress progress(this, *canvas->scene, stepProgressDelay);
        placed = canvas->scene->apply(next);
    }
    reportRangeProblem();
    const auto stop = std::chrono::steady_clock::now();
    if (placed)
        showPlacement(std::chrono::duration<double, std::milli>(stop - start).count());
    canvas->Refresh();
    // The editor's axis reads the range in force.
    if (canvas->scene->colourRange() != rangeBefore)
        tfPanel->Refresh();
}

void MainFrameEvt::showPlacement(double milliseconds)
{
    const StreamlineSet& set = *canvas->scene->streamlines;
    // Hidden lines are not placed: then there is no placement to report.
    wxString lines;
    if (set.enabled) {
        size_t points = 0;
        for (const Streamline* line : set.lines)
            points += line->points.size();
        lines = wxString::Format("%zu streamlines, %zu points, %.0f ms", set.lines.size(), points,
                                 milliseconds);
        // Lines cut short by their step budget end where the field would take them further.
        const size_t cut = set.linesAtStepBudget();
        if (cut > 0) {
            const auto budget = static_cast<long long>(set.stepBudget());
            lines += wxString::Format("; %zu %s at the step budget (%lld steps)", cut,
                                      cut == 1 ? "line stopped" : "lines stopped", budget);
        }
    }
    placementStatus = lines;
    // The time shown, first: playback changes it several times a second.
    if (dataset != nullptr && dataset->time.present() && dataset->time.count() > 1) {
        const wxString time = wxString::FromUTF8(dataset->time.label());
        placementStatus = lines.empty() ? time : time + ": " + lines;
    }
    SetStatusText(placementStatus);
}

void MainFrameEvt::OnChannelSelected(wxCommandEvent& event)
{
    const int index = event.GetSelection();
    ViewSettings next = viewSettings();
    next.channel = index;
    // A fixed range belongs to the channel it was chosen for; the span over all steps is the
    // new channel's own.
    if (next.range.mode == RangeMode::fixed)
        next.range.mode = RangeMode::data;
    applyView(next);
    showRange(viewSettings());
    tfPanel->selectChannel(index);
}

void MainFrameEvt::OnNoDataColour(wxCommandEvent&)
{
    ViewSettings next = viewSettings();
    if (chooseColourInto(next.noDataColour))
        applyView(next);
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

void MainFrameEvt::changeView(const std::function<void(ViewSettings&)>& change)
{
    ViewSettings next = viewSettings();
    change(next);
    applyView(next);
}

void MainFrameEvt::OnArrowsEnable(wxCommandEvent&)
{
    changeView([this](ViewSettings& v) { v.arrows.enabled = arrowsEnableCheck->GetValue(); });
}

void MainFrameEvt::OnArrowOpacity(wxScrollEvent&)
{
    changeView([this](ViewSettings& v) { v.arrows.opacity = sliderFraction(arrowOpacitySlider); });
}

void MainFrameEvt::OnArrowDensity(wxScrollEvent&)
{
    changeView([this](ViewSettings& v) { v.arrows.density = sliderFraction(arrowDensitySlider); });
}

void MainFrameEvt::OnArrowSize(wxScrollEvent&)
{
    changeView([this](ViewSettings& v) {
        v.arrows.size = static_cast<double>(arrowSizeSlider->GetValue());
    });
}

void MainFrameEvt::OnArrowMagnitude(wxScrollEvent&)
{
    changeView([this](ViewSettings& v) {
        v.arrows.magnitudeFactor = sliderFraction(arrowMagnitudeSlider);
    });
}

void MainFrameEvt::OnArrowColour(wxCommandEvent&)
{
    ViewSettings next = viewSettings();
    if (chooseColourInto(next.arrows.colour))
        applyView(next);
}

void MainFrameEvt::OnStreamlinesEnable(wxCommandEvent&)
{
    changeView([this](ViewSettings& v) {
        v.streamlines.enabled = streamlinesEnableCheck->GetValue();
    });
}

void MainFrameEvt::OnInterpolation(wxCommandEvent&)
{
    changeView([this](ViewSettings& v) {
        v.streamlines.method = interpolationChoice->GetSelection() == 0 ? StreamlineMethod::euler
                                                                        : StreamlineMethod::rk2;
    });
}

void MainFrameEvt::OnStepSize(wxScrollEvent&)
{
    changeView([this](ViewSettings& v) { v.streamlines.step = sliderTenths(stepSizeSlider); });
    showStreamlineValues();
}

void MainFrameEvt::OnStreamlineOpacity(wxScrollEvent&)
{
    changeView([this](ViewSettings& v) {
        v.streamlines.opacity = sliderFraction(streamlineOpacitySlider);
    });
}

void MainFrameEvt::OnSeparation(wxScrollEvent&)
{
    changeView([this](ViewSettings& v) { v.streamlines.dsep = separationValue(separationSlider); });
    // dtest follows dsep: both labels change.
    showStreamlineValues();
}

void MainFrameEvt::OnDistance(wxScrollEvent&)
{
    changeView([this](ViewSettings& v) {
        v.streamlines.dtestFactor = sliderFraction(distanceSlider);
    });
    showStreamlineValues();
}

void MainFrameEvt::OnLineWidth(wxScrollEvent&)
{
    changeView([this](ViewSettings& v) { v.streamlines.width = sliderTenths(lineWidthSlider); });
}

void MainFrameEvt::OnTapering(wxCommandEvent&)
{
    changeView([this](ViewSettings& v) { v.streamlines.taper = taperingCheck->GetValue(); });
}

void MainFrameEvt::OnStreamlineColour(wxCommandEvent&)
{
    // The alpha is the opacity slider's and stays.
    ViewSettings next = viewSettings();
    if (chooseColourInto(next.streamlines.colour))
        applyView(next);
}

void MainFrameEvt::showStreamlineValues()
{
    float step = 0.0f;
    float dsep = 0.0f;
    float dtest = 0.0f;
    if (const StreamlineSet* set = canvas->scene->streamlines) {
        step = set->stepSize;
        dsep = set->dsep;
        dtest = set->placementDtest();
    } else {
        // No dataset yet: the values the first load will apply.
        step = static_cast<float>(sliderTenths(stepSizeSlider));
        dsep = StreamlineSet::separationFor(static_cast<float>(separationValue(separationSlider)));
        dtest = StreamlineSet::dtestInForce(static_cast<float>(sliderFraction(distanceSlider)) *
                                            dsep);
    }
    stepSizeLabel->SetLabel(wxString::Format(stepSizeFormat, step));
    separationLabel->SetLabel(wxString::Format(separationFormat, dsep));
    distanceLabel->SetLabel(wxString::Format(distanceFormat, dtest));
    // A label that was set sizes itself to its text; its room is reserved, so nothing moves.
    streamlinesPage->Layout();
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
        customColourButton->Enable(false);
        customOpacitySlider->Enable(false);
        customLineWidthSlider->Enable(false);
    }
    if (CustomStreamlines* custom = canvas->scene->customStreamlines)
        custom->active = customEnableCheck->GetValue();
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
    canvas->scene->customStreamlines->opacity =
        static_cast<float>(sliderFraction(customOpacitySlider));
    Refresh();
}

void MainFrameEvt::OnCustomLineWidth(wxScrollEvent&)
{
    canvas->scene->customStreamlines->width = customWidth(customLineWidthSlider);
    Refresh();
}

void MainFrameEvt::OnCustomColour(wxCommandEvent&)
{
    std::array<float, 3>& colour = canvas->scene->customStreamlines->color;
    ViewColour chosen = {colour[0], colour[1], colour[2]};
    if (chooseColourInto(chosen))
        colour = {static_cast<float>(chosen[0]), static_cast<float>(chosen[1]),
                  static_cast<float>(chosen[2])};
    canvas->Refresh();
}

void MainFrameEvt::OnCustomDelete(wxCommandEvent&)
{
    wxArrayInt selections;
    customList->GetSelections(selections);
    // Each line owns a display list: freed in the canvas's context.
    canvas->makeCurrent();
    canvas->scene->customStreamlines->remove(
        std::vector<int>(selections.begin(), selections.end()));
    showCustomLines();
    Refresh();
}

void MainFrameEvt::showCustomLines()
{
    const CustomStreamlines* custom = canvas->scene->customStreamlines;
    const unsigned count = custom != nullptr ? static_cast<unsigned>(custom->lines.size()) : 0u;
    // The list only shows the lines: one entry each, deselected after a change.
    if (customList->GetCount() > count)
        customList->Clear();
    while (customList->GetCount() < count)
        customList->Append("customLine");
    if (count > 0)
        customList->SetFirstItem(0);
}

void MainFrameEvt::applyCustomSettings()
{
    CustomStreamlines* custom = canvas->scene->customStreamlines;
    custom->opacity = static_cast<float>(sliderFraction(customOpacitySlider));
    custom->width = customWidth(customLineWidthSlider);
    showCustomLines();
    wxCommandEvent enable(wxEVT_CHECKBOX, 0);
    OnCustomEnable(enable);
    Refresh();
}

}  // namespace Orv
