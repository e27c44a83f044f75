#include "render/OpenGL.h"

#include "app/MainFrameEvt.h"

#include "features/ArrowPlot.h"
#include "features/CustomStreamlines.h"
#include "flow/FlowData.h"
#include "tf/TFPanel.h"

#include "render/GLCanvas.h"

#include <wx/app.h>
#include <wx/colordlg.h>
#include <wx/filedlg.h>

namespace Orv {

MainFrameEvt::MainFrameEvt(const wxString& title, const wxSize& size) : MainFrame(title, size)
{
    dataset = nullptr;
    tfPanel->canvas = canvas;
    // The panel's colour dialog goes through this window's seam, like every other dialog.
    tfPanel->chooseColour = [this](wxColour& colour) { return chooseColour(colour); };
    activateButton->SetLabel("activate");
    activateButton->Enable(false);
    customList->Enable(false);
    customColourButton->Enable(false);
    customOpacitySlider->Enable(false);
    customLineWidthSlider->Enable(false);
    customLineWidthSlider->SetValue(40);
}

MainFrameEvt::~MainFrameEvt()
{
    // The custom lines hang on the list box and own display lists: free them while the canvas
    // and its context still exist, and leave the canvas no link to a list box about to go.
    canvas->makeCurrent();
    if (canvas->customStreamlines != nullptr)
        canvas->customStreamlines->listBox = nullptr;
    customList->Clear();
    delete dataset;
}

void MainFrameEvt::disableSettings()
{
    tfPanel->Enable(false);
    channelPage->Enable(false);
    arrowsPage->Enable(false);
    streamlinesPage->Enable(false);
    customPage->Enable(false);
}

void MainFrameEvt::enableSettings()
{
    tfPanel->Enable(true);
    channelPage->Enable(true);
    arrowsPage->Enable(true);
    streamlinesPage->Enable(true);
    customPage->Enable(true);
    for (wxMenuItem* item : tfMenu->GetMenuItems())
        item->Enable(true);
    fileMenu->FindItemByPosition(1)->Enable(true);
}

bool MainFrameEvt::chooseFile(const FileDialogRequest& request, std::string& path)
{
    wxFileDialog dialog(this, request.message, wxEmptyString, wxEmptyString, "*.*", wxFD_OPEN,
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    dialog.SetWildcard(request.wildcard);
    if (request.setStyle)
        dialog.SetWindowStyle(request.style);
    dialog.SetDirectory(request.directory);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    // File-name encoding, so that a path with non-ASCII characters reaches the file stream.
    path = std::string(dialog.GetPath().fn_str());
    return true;
}

bool MainFrameEvt::chooseColour(wxColour& colour)
{
    wxColourDialog dialog(this);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    colour = dialog.GetColourData().GetColour();
    return true;
}

FileDialogRequest MainFrameEvt::datasetDialogRequest()
{
    FileDialogRequest request;
    request.message = "Load flow dataset";
    request.wildcard = "flow dataset files (*.gri)|*.gri|All files|*.*";
    request.setStyle = false;
    request.directory = "data/flowdata";
    return request;
}

void MainFrameEvt::OnLoadDataset(wxCommandEvent&)
{
    std::string path;
    if (!chooseFile(datasetDialogRequest(), path))
        return;
    // Releasing the old dataset and loading the new one delete and create textures: both
    // belong to the canvas's context.
    canvas->makeCurrent();
    delete dataset;
    dataset = new FlowData(path);
    if (!dataset->loaded) {
        // A partly built dataset may only be destroyed; the loader has printed why.
        delete dataset;
        dataset = nullptr;
        showNoDataset();
        return;
    }
    canvas->setDataset(dataset);
    // The new custom streamlines list their lines on the custom page; the arrow grid follows
    // the new aspect ratio.
    canvas->customStreamlines->listBox = customList;
    canvas->arrowPlot->setDensity(static_cast<float>(arrowDensitySlider->GetValue()) / 100.0f);
    canvas->Refresh();

    channelChoice->Clear();
    channelChoice->Insert("Velocity channel", 0);
    channelChoice->SetSelection(0);
    for (int k = 1; k <= dataset->numChannels; ++k)
        channelChoice->Insert(wxString::Format("Channel %d", k), static_cast<unsigned>(k));
    canvas->selectedChannel = 0;

    tfPanel->flowData = dataset;
    tfPanel->selectChannel(0);
    enableSettings();
}

void MainFrameEvt::showNoDataset()
{
    canvas->clearDataset();
    canvas->selectedChannel = 0;
    canvas->Refresh();
    channelChoice->Clear();
    tfPanel->flowData = nullptr;
    tfPanel->transferFunction = nullptr;
    tfPanel->channelIndex = 0;
    tfPanel->Refresh();
    disableSettings();
    // Export and the transfer-function commands would act on the dataset that is gone.
    for (wxMenuItem* item : tfMenu->GetMenuItems())
        item->Enable(false);
    fileMenu->FindItemByPosition(1)->Enable(false);
}

void MainFrameEvt::OnQuit(wxCommandEvent&)
{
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
