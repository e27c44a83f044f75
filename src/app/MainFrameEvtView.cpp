// The main window's view files: "File" > "Open view…" and "Save view…", and the controls
// brought in line with an opened view.
#include "render/OpenGL.h"

#include "app/MainFrameEvt.h"

#include "app/GLCanvas.h"
#include "app/TFPanel.h"
#include "base/Folders.h"
#include "flow/FlowData.h"
#include "view/ViewFile.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace Orv {

namespace {

// One filter string for both view dialogs: .orv files first, any file as the second choice.
const char* const viewWildcard = "view files (*.orv)|*.orv|All files|*.*";

// The slider position nearest to value × scale, within the slider's range.
void setSlider(wxSlider* slider, double value, double scale)
{
    // Rounded before it is clamped, so a value from the file outside the slider's range lands on
    // the nearer end; for example, opacity 0.456 × 100 = 45.6 gives position 46.
    const double position = std::round(value * scale);
    slider->SetValue(static_cast<int>(
        std::clamp(position, static_cast<double>(slider->GetMin()),
                   static_cast<double>(slider->GetMax()))));
}

bool sameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    // Equal strings match at once; otherwise the overload with an error code reports false instead
    // of throwing when either path does not exist.
    return a == b || std::filesystem::equivalent(a, b, error);
}

}  // namespace

FileDialogRequest MainFrameEvt::openViewDialogRequest()
{
    FileDialogRequest request;
    request.message = wxString::FromUTF8("Open view");
    request.wildcard = viewWildcard;
    request.style = wxFD_OPEN;
    // Both dialogs start in the views folder under the resource path.
    request.directory = wxString::FromUTF8(resourcePath(viewsFolder));
    return request;
}

FileDialogRequest MainFrameEvt::saveViewDialogRequest()
{
    FileDialogRequest request;
    request.message = wxString::FromUTF8("Save view");
    request.wildcard = viewWildcard;
    request.style = wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
    request.directory = wxString::FromUTF8(resourcePath(viewsFolder));
    return request;
}

void MainFrameEvt::OnOpenView(wxCommandEvent&)
{
    std::string path;
    // Nothing happens when chooseFile returns false.
    if (chooseFile(openViewDialogRequest(), path))
        openView(path);
}

void MainFrameEvt::OnSaveView(wxCommandEvent&)
{
    // Without a dataset there is no view to write, so the command does nothing.
    if (dataset == nullptr)
        return;
    std::string path;
    if (!chooseFile(saveViewDialogRequest(), path))
        return;
    // A name typed without the extension gets it, so the file shows up in "Open view…".
    if (!isViewFilePath(path))
        path += ".orv";
    saveView(path);
}

bool MainFrameEvt::saveView(const std::string& path)
{
    std::string reason;
    // Writes the current settings as viewSettings() builds them; a failure is logged with the
    // writer's reason and leaves the status bar alone.
    if (!writeViewFile(path, viewSettings(), reason)) {
        wxLogError("%s", wxString::FromUTF8("The view was not saved: " + path + ": " + reason));
        return false;
    }
    SetStatusText(wxString::FromUTF8("View saved to " + path));
    return true;
}

bool MainFrameEvt::openView(const std::string& path)
{
    ViewSettings view;
    std::string warning;
    std::string reason;
    // A file that cannot be read stops here, before any dataset or control changes.
    if (!readViewFile(path, view, warning, reason)) {
        wxLogError("%s", wxString::FromUTF8("The view was not opened: " + path + ": " + reason));
        return false;
    }
    // Warnings from reading are logged, but the view still opens.
    if (!warning.empty())
        wxLogWarning("%s", wxString::FromUTF8(path + ": " + warning));

    const ViewDataset& wanted = view.dataset;
    const ViewSettings shown = viewSettings();
    // The loaded dataset is kept when its file is the same and the view's u and v names are empty
    // or match; for example, a view with an empty u accepts whatever u is shown now.
    const bool sameDataset = dataset != nullptr && sameFile(shown.dataset.path, wanted.path) &&
                             (wanted.u.empty() || wanted.u == shown.dataset.u) &&
                             (wanted.v.empty() || wanted.v == shown.dataset.v);
    if (!sameDataset) {
        const NetCDFSelection selection{wanted.u, wanted.v, wanted.time, wanted.level};
        // Otherwise the view's file is loaded with its u, v, time and level; if loading fails, the
        // view is not applied.
        if (!loadDataset(wanted.path, &selection))
            return false;
    } else {
        // Same dataset: only the time step and level move, without a reload.
        showPlane(wanted.time, wanted.level);
    }
    // Channel 0 is the velocity and 1 … numChannels the scalar channels; for example, channel 3 on
    // a dataset with 2 falls back to 0.
    if (view.channel > dataset->numChannels) {
        wxLogWarning("%s", wxString::FromUTF8(path + ": channel " + std::to_string(view.channel) +
                                              ": the dataset has " +
                                              std::to_string(dataset->numChannels) +
                                              " scalar channels; the velocity is shown"));
        view.channel = 0;
    }
    // The loop advances only past kept entries, because erase already returns the next one.
    for (auto entry = view.transferFunctions.begin(); entry != view.transferFunctions.end();) {
        if (entry->first <= dataset->numChannels) {
            ++entry;
            continue;
        }
        wxLogWarning("%s", wxString::FromUTF8(path + ": transferFunctions." +
                                              std::to_string(entry->first) +
                                              ": the dataset has " +
                                              std::to_string(dataset->numChannels) +
                                              " scalar channels; left out"));
        // Transfer functions for channels the dataset lacks are dropped, not applied.
        entry = view.transferFunctions.erase(entry);
    }
    applyView(view);
    // The view keeps the canvas it was made on for exports without a window; here the
    // window's own canvas decides the pixel sizes.
    int width = 0;
    int height = 0;
    canvas->GetClientSize(&width, &height);
    // The canvas size is set after applyView, so the window's size replaces any size the view
    // brought.
    canvas->scene->setCanvasSize(width, height);
    showSettings(view);
    // The status bar shows only the file name, converted with the file-name conversion.
    const wxString name = wxFileName(wxString(path.c_str(), *wxConvFileName)).GetFullName();
    SetStatusText("Opened view " + name);
    return true;
}

void MainFrameEvt::showSettings(const ViewSettings& view)
{
    channelChoice->SetSelection(view.channel);
    tfPanel->selectChannel(view.channel);
    tfPanel->Refresh();
    showRange(view);
    reverseCheck->SetValue(view.reverse);
    // The spin box accepts 1 … 30 frames per second, so the file's value is clamped to that range.
    fpsSpin->SetValue(std::clamp(view.time.fps, 1, 30));
    loopCheck->SetValue(view.time.loop);
    legendItem->Check(view.legend);
    axesItem->Check(view.axes);
    titleItem->Check(view.title);
    arrowKeyItem->Check(view.arrowKey);

    arrowsEnableCheck->SetValue(view.arrows.enabled);
    // Sliders hold integers: opacity and density in hundredths, so 0.5 reads 50; size unscaled.
    setSlider(arrowOpacitySlider, view.arrows.opacity, 100.0);
    setSlider(arrowDensitySlider, view.arrows.density, 100.0);
    setSlider(arrowSizeSlider, view.arrows.size, 1.0);
    setSlider(arrowMagnitudeSlider, view.arrows.magnitudeFactor, 100.0);

    const ViewStreamlines& lines = view.streamlines;
    streamlinesEnableCheck->SetValue(lines.enabled);
    // Euler selects the first entry; any other method selects the second.
    interpolationChoice->SetSelection(lines.method == StreamlineMethod::euler ? 0 : 1);
    // Step in tenths, separation in quarters, width in tenths; for example, step 0.25 × 10 = 2.5
    // rounds to 3.
    setSlider(stepSizeSlider, lines.step, 10.0);
    setSlider(streamlineOpacitySlider, lines.opacity, 100.0);
    setSlider(separationSlider, lines.dsep, 4.0);
    setSlider(distanceSlider, lines.dtestFactor, 100.0);
    setSlider(lineWidthSlider, lines.width, 10.0);
    taperingCheck->SetValue(lines.taper);
    showStreamlineValues();
    showParticles(view.particles);

    // Custom lines in the view are shown: the page's Enable box goes on for them.
    if (!view.customLines.empty())
        customEnableCheck->SetValue(true);
    showCustomLines();
    // A made-up checkbox event runs the same handler a click would, so whatever depends on the
    // Enable box follows it.
    wxCommandEvent enable(wxEVT_CHECKBOX, 0);
    OnCustomEnable(enable);
}

}  // namespace Orv
