#include "render/OpenGL.h"

#include "app/MainFrameEvt.h"

#include "flow/FlowData.h"
#include "tf/TFPanel.h"

#include <wx/colordlg.h>
#include <wx/filedlg.h>

namespace Orv {

MainFrameEvt::MainFrameEvt(const wxString& title, const wxSize& size) : MainFrame(title, size)
{
    dataset = nullptr;
    tfPanel->canvas = canvas;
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

void MainFrameEvt::OnCustomListSelect(wxCommandEvent&) {}

}  // namespace Orv
