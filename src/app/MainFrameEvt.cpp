#include "render/OpenGL.h"

#include "app/MainFrameEvt.h"

#include "app/ColourDialog.h"
#include "app/DatasetDropTarget.h"
#include "app/DatasetLoad.h"
#include "app/PointerReadout.h"
#include "app/VelocityDialog.h"

#include "base/Folders.h"
#include "base/RegularFile.h"

#include "app/TFPanel.h"
#include "flow/FlowData.h"
#include "flow/NetCDFReader.h"
#include "view/ViewFile.h"

#include "app/GLCanvas.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <chrono>
#include <optional>

namespace Orv {

MainFrameEvt::MainFrameEvt(const wxString& title, const wxSize& size) : MainFrame(title, size)
{
    dataset = nullptr;
    datasetLoad = std::make_unique<DatasetLoad>(this);
    tfPanel->canvas = canvas;
    // The panel's colour dialog goes through this window's seam, like every other dialog.
    tfPanel->chooseColour = [this](wxColour& colour) { return chooseColour(colour); };
    tfPanel->valueRange = [this] { return canvas->scene->colourRange(); };
    activateButton->SetLabel("activate");
    activateButton->Enable(false);
    customList->Enable(false);
    customColourButton->Enable(false);
    customOpacitySlider->Enable(false);
    customLineWidthSlider->Enable(false);
    customLineWidthSlider->SetValue(40);
    showStreamlineValues();
    showParticles(viewSettings().particles);

    // Bound after the canvas's own motion handler and skipped, so panning goes on as before.
    canvas->Bind(wxEVT_MOTION, &MainFrameEvt::OnCanvasPointer, this);
    canvas->Bind(wxEVT_LEAVE_WINDOW, &MainFrameEvt::OnCanvasLeave, this);
    canvas->Bind(wxEVT_KEY_DOWN, &MainFrameEvt::OnCanvasKey, this);
    playTimer.SetOwner(this);
    Bind(wxEVT_TIMER, &MainFrameEvt::OnPlayTimer, this, playTimer.GetId());
    canvas->customLineAdded = [this] { showCustomLines(); };
    // A drop returns before the load starts, so the dragging program is not kept waiting.
    auto openDropped = [this](const std::string& path) {
        CallAfter([this, path] { openPath(path); });
    };
    canvas->SetDropTarget(new DatasetDropTarget(openDropped));
    SetDropTarget(new DatasetDropTarget(openDropped));
}

MainFrameEvt::~MainFrameEvt()
{
    playTimer.Stop();
    // The scene's objects point into the dataset and own GL objects: they go first, in the
    // canvas's context.
    canvas->makeCurrent();
    canvas->scene.reset();
    delete dataset;
}

void MainFrameEvt::disableSettings()
{
    tfPanel->Enable(false);
    channelPage->Enable(false);
    arrowsPage->Enable(false);
    streamlinesPage->Enable(false);
    customPage->Enable(false);
    particlesPage->Enable(false);
}

void MainFrameEvt::enableSettings()
{
    tfPanel->Enable(true);
    channelPage->Enable(true);
    arrowsPage->Enable(true);
    streamlinesPage->Enable(true);
    customPage->Enable(true);
    particlesPage->Enable(true);
    for (wxMenuItem* item : tfMenu->GetMenuItems())
        item->Enable(true);
    fileMenu->FindItemByPosition(1)->Enable(true);
    fileMenu->FindItemByPosition(4)->Enable(true);
    exportAnimationItem->Enable(dataset != nullptr && dataset->time.present());
    for (wxMenuItem* item : viewMenu->GetMenuItems())
        item->Enable(true);
}

bool MainFrameEvt::chooseFile(const FileDialogRequest& request, std::string& path)
{
    // The style must be given at creation: a GTK file dialog restyled afterwards stays an open
    // dialog (no file name field, only existing files).
    const long style = request.setStyle ? request.style : static_cast<long>(wxFD_OPEN);
    wxFileDialog dialog(this, request.message, request.directory, wxEmptyString, request.wildcard,
                        style, wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return false;
    // File-name encoding, so that a path with non-ASCII characters reaches the file stream.
    path = std::string(dialog.GetPath().fn_str());
    return true;
}

bool MainFrameEvt::chooseColour(wxColour& colour)
{
    return askColour(this, colour);
}

bool MainFrameEvt::chooseVelocity(const std::string& path, const VelocityChoice& choice,
                                  VelocityPair& pair)
{
    const wxString name = wxFileName(wxString(path.c_str(), *wxConvFileName)).GetFullName();
    VelocityDialog dialog(this, std::string(name.utf8_str()), choice, pair);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    pair = dialog.pair();
    return true;
}

FileDialogRequest MainFrameEvt::datasetDialogRequest()
{
    FileDialogRequest request;
    request.message = "Load flow dataset";
    request.wildcard = "flow datasets (*.gri, *.nc)|*.gri;*.nc;*.nc4;*.cdf|"
                       "flow dataset files (*.gri)|*.gri|"
                       "NetCDF files (*.nc, *.nc4, *.cdf)|*.nc;*.nc4;*.cdf|All files|*.*";
    request.setStyle = false;
    request.directory = wxString::FromUTF8(resourcePath(flowdataFolder));
    return request;
}

void MainFrameEvt::OnLoadDataset(wxCommandEvent&)
{
    std::string path;
    if (!chooseFile(datasetDialogRequest(), path))
        return;
    loadDataset(path);
}

void MainFrameEvt::openAtStart(const std::string& path)
{
    pathAtStart = path;
    Bind(wxEVT_IDLE, &MainFrameEvt::OnIdleOpen, this);
}

void MainFrameEvt::OnIdleOpen(wxIdleEvent& event)
{
    event.Skip();
    if (!canvas->initialized)
        return;
    Unbind(wxEVT_IDLE, &MainFrameEvt::OnIdleOpen, this);
    // Not opened here: wx shows logged messages at the start of an idle round, before the
    // windows' idle handlers run, and without input no further round comes, so a refusal
    // logged in this handler would wait for the next mouse move or key. A queued call runs
    // before the next round, which then shows what the opening logged.
    CallAfter([this] { openPath(pathAtStart); });
}

void MainFrameEvt::openPath(const std::string& path)
{
    if (isViewFilePath(path))
        openView(path);
    else
        loadDataset(path);
}

bool MainFrameEvt::loadDataset(const std::string& path, const NetCDFSelection* given)
{
    // Reached from the window's events while a load runs (they are handled meanwhile): one
    // load at a time.
    if (datasetLoad->running()) {
        wxLogError("%s", wxString::FromUTF8("The dataset was not loaded: " + path +
                                            " arrived while another dataset was loading."));
        return false;
    }
    // Looked at before anything opens it: the question for the velocity below reads the file
    // here on the event loop, and a FIFO would block it until a writer comes.
    const std::string notRegular = notRegularFileReason(path, "a dataset");
    if (!notRegular.empty()) {
        wxLogError("%s",
                   wxString::FromUTF8("The dataset was not loaded: " + path + ": " + notRegular));
        return false;
    }
    // Reading and resampling run on a worker thread while the window repaints; making the
    // textures and the first placement block the event loop.
    wxBusyCursor busy;
    // The new dataset's textures (and the old one's, released below) belong to the canvas's
    // context; without it current they would land in no context or another one.
    if (!canvas->makeCurrent()) {
        wxLogError("The dataset was not loaded: the view is not ready yet.");
        return false;
    }
    NetCDFSelection selection = given != nullptr ? *given : NetCDFSelection{};
    if (FlowData::isNetCDFPath(path) && selection.u.empty()) {
        // A file the reader cannot open goes on to the load, which says why.
        VelocityChoice choice;
        std::string reason;
        if (NetCDFReader::velocityChoice(path, choice, reason) && choice.pairs.size() > 1) {
            VelocityPair pair = choice.pairs.front();
            if (!chooseVelocity(path, choice, pair))
                return false;
            selection.u = pair.u;
            selection.v = pair.v;
        }
    }
    const wxString name = wxFileName(wxString(path.c_str(), *wxConvFileName)).GetFullName();
    FlowData* loaded = nullptr;
    std::string failure;
    try {
        loaded = datasetLoad->run(path, selection, name).release();
        if (!loaded->loaded)
            failure = loaded->error;
    } catch (const std::bad_alloc&) {
        failure = "there is not enough memory for it";
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (datasetLoad->cancelled()) {
        // Stopped because the window closes: nothing to tell.
        delete loaded;
        SetStatusText(placementStatus);
        return false;
    }
    if (loaded == nullptr || !failure.empty()) {
        // The dataset shown before stays on screen and usable.
        wxLogError("%s", wxString::FromUTF8("The dataset was not loaded: " + failure));
        delete loaded;
        SetStatusText(placementStatus);
        return false;
    }
    // Paints during the load may have used another context.
    canvas->makeCurrent();
    // Everything that points into a dataset is pointed at the new one before the old one
    // goes, so no repaint in between can reach released memory. Timed for the status bar:
    // essentially the placement with the settings in force, which stay.
    const auto start = std::chrono::steady_clock::now();
    canvas->setDataset(loaded);
    const auto stop = std::chrono::steady_clock::now();
    tfPanel->flowData = loaded;
    tfPanel->selectChannel(0);
    FlowData* const previous = dataset;
    // Playback belongs to the dataset it played.
    stopPlayback();
    dataset = loaded;
    delete previous;
    const double placementMs = std::chrono::duration<double, std::milli>(stop - start).count();
    applyCustomSettings();
    showStreamlineValues();
    canvas->Refresh();

    channelChoice->Clear();
    channelChoice->Append(channelChoiceEntries(*dataset));
    channelChoice->SetSelection(0);
    // Another dataset starts at its velocity, whose values a fixed range chosen for the
    // previous channel need not fit: the colours span its own again.
    changeView([](ViewSettings& view) {
        view.channel = 0;
        view.range.mode = RangeMode::data;
    });
    showRange(viewSettings());

    enableSettings();
    updatePlaneControls();
    SetTitle(wxString(L"Orvanel \u2014 ") + name);
    // Last: the status bar repaints the window, the transfer-function panel included.
    showPlacement(placementMs);
    return true;
}

void MainFrameEvt::OnCanvasPointer(wxMouseEvent& event)
{
    event.Skip();
    if (dataset == nullptr)
        return;
    int width = 0;
    int height = 0;
    canvas->GetClientSize(&width, &height);
    // With annotations on, the domain has only part of the canvas.
    PixelRect domain;
    const CameraViewport view = canvas->scene->domainCamera(width, height, domain);
    const std::optional<PointerReadout> readout =
        PointerReadout::at(*dataset, view, domain.width, domain.height, event.GetX() - domain.x,
                           event.GetY() - domain.y, viewSettings().channel);
    SetStatusText(readout ? readout->text() : placementStatus);
}

void MainFrameEvt::OnCanvasLeave(wxMouseEvent& event)
{
    event.Skip();
    SetStatusText(placementStatus);
}

void MainFrameEvt::OnQuit(wxCommandEvent&)
{
    // A load in progress stops; the event loop ends once it has.
    if (datasetLoad->running())
        datasetLoad->cancel();
    wxTheApp->Exit();
}

void MainFrameEvt::OnCloseFrame(wxCloseEvent&)
{
    // Neither skipped nor vetoed: the window is deleted by wx once the event loop has ended.
    wxCommandEvent quit(wxEVT_MENU, 0);
    OnQuit(quit);
}

void MainFrameEvt::OnCustomListSelect(wxCommandEvent&) {}

}  // namespace Orv
