// The main window's behaviour on top of its layout: owns the loaded dataset, switches the
// settings on once a dataset is loaded and implements the handlers. Modal dialogs are asked
// for through chooseFile() and chooseColour() only, so a test can answer them instead.
#pragma once

#include "app/MainFrame.h"

#include <wx/colour.h>
#include <wx/string.h>

#include <string>

namespace Orv {

class FlowData;

// What a file command asks its dialog: the dialog's message, wildcard, style and start folder.
// setStyle false leaves the style the dialog was created with (wxFD_OPEN), as the dataset
// dialog does.
struct FileDialogRequest {
    wxString message;
    wxString wildcard;
    long style = 0;
    wxString directory;
    bool setStyle = true;
};

class MainFrameEvt : public MainFrame {
public:
    MainFrameEvt(const wxString& title, const wxSize& size);
    ~MainFrameEvt() override;

    // Switches off tfPanel and the four settings pages (start-up, nothing to act on yet).
    void disableSettings();
    // Switches them on again, then every "Transfer function" item and "File" > "Export image".
    void enableSettings();

    // Shows a modal file dialog for the request; true and the full path on OK, false and the
    // path untouched otherwise.
    virtual bool chooseFile(const FileDialogRequest& request, std::string& path);
    // Shows a modal colour dialog (no initial colour); true and the colour on OK.
    virtual bool chooseColour(wxColour& colour);

    // Closing the window has exactly the effect of "File" > "Quit".
    void OnCloseFrame(wxCloseEvent& event) override;
    // Asks for a .gri file and replaces the dataset with the one it names. A load that fails
    // leaves the dataset shown before in place and tells the user why.
    void OnLoadDataset(wxCommandEvent& event) override;
    // Ends the event loop; wx then deletes the window, and with it the dataset.
    void OnQuit(wxCommandEvent& event) override;
    // Selecting custom streamlines changes nothing; only "delete" acts on the selection.
    void OnCustomListSelect(wxCommandEvent& event) override;

    // The dialog request of "File" > "Load".
    static FileDialogRequest datasetDialogRequest();

    FlowData* dataset = nullptr;  // owned; null until the first dataset is loaded
};

}  // namespace Orv
