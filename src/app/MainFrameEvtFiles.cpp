// The main window's file commands: image export and the transfer-function menu.
#include "render/OpenGL.h"

#include "app/MainFrameEvt.h"

#include "base/Folders.h"
#include "app/GLCanvas.h"
#include "app/TFPanel.h"
#include "tf/TransferFunction.h"

#include <wx/filedlg.h>

namespace Orv {

namespace {

const char* const transferFunctionWildcard = "transfer function files|*.tf|All files|*.*";

}  // namespace

FileDialogRequest MainFrameEvt::exportDialogRequest()
{
    FileDialogRequest request;
    request.message = "Export as image";
    request.wildcard =
        "image files (*.bmp, *.jpg, *.png, *.tif)|*.tif;*.bmp;*.jpg;*.png|All files|*.*";
    request.style = wxFD_SAVE;
    request.directory = wxString::FromUTF8(resourcePath(exportFolder));
    return request;
}

FileDialogRequest MainFrameEvt::loadTransferFunctionDialogRequest()
{
    FileDialogRequest request;
    request.message = "Load transfer function";
    request.wildcard = transferFunctionWildcard;
    request.style = wxFD_OPEN;
    // Where the ready colour maps are, and where "Save" starts.
    request.directory = wxString::FromUTF8(resourcePath(tfFolder));
    return request;
}

FileDialogRequest MainFrameEvt::saveTransferFunctionDialogRequest()
{
    FileDialogRequest request;
    request.message = "Save transfer function";
    request.wildcard = transferFunctionWildcard;
    request.style = wxFD_SAVE;
    request.directory = wxString::FromUTF8(resourcePath(tfFolder));
    return request;
}

void MainFrameEvt::OnExportImage(wxCommandEvent&)
{
    if (dataset == nullptr)
        return;
    std::string path;
    if (!chooseFile(exportDialogRequest(), path))
        return;
    // Failures are logged by the export itself, in one line.
    canvas->saveImage(path);
}

void MainFrameEvt::OnNewTransferFunction(wxCommandEvent&)
{
    if (tfPanel->transferFunction == nullptr)
        return;
    tfPanel->transferFunction->reset();
    // A drag or a point menu in progress would name a point that is gone.
    tfPanel->dragIndex = -1;
    tfPanel->menuIndex = -1;
    // The panel's paint rebuilds the table, uploads it and repaints the canvas.
    tfPanel->Refresh();
}

void MainFrameEvt::OnLoadTransferFunction(wxCommandEvent&)
{
    std::string path;
    if (!chooseFile(loadTransferFunctionDialogRequest(), path))
        return;
    // A refused file is reported by the panel and leaves the function as it was.
    tfPanel->loadTransferFunction(path);
    tfPanel->Refresh();
}

void MainFrameEvt::OnSaveTransferFunction(wxCommandEvent&)
{
    std::string path;
    if (!chooseFile(saveTransferFunctionDialogRequest(), path))
        return;
    tfPanel->saveTransferFunction(path);
}

}  // namespace Orv
