// "File" > "Export animation…": a series of time steps of the dataset shown, drawn through the
// canvas's scene into a movie, with a progress dialog that can cancel.
#include "render/OpenGL.h"

#include "app/MainFrameEvt.h"

#include "app/AnimationDialog.h"
#include "app/GLCanvas.h"
#include "app/TFPanel.h"
#include "base/Folders.h"
#include "flow/FlowData.h"
#include "scene/Scene.h"
#include "scene/SceneAnimation.h"

#include <wx/filedlg.h>
#include <wx/log.h>
#include <wx/progdlg.h>

namespace Orv {

FileDialogRequest MainFrameEvt::exportAnimationDialogRequest()
{
    FileDialogRequest request;
    request.message = wxString::FromUTF8("Export animation");
    request.wildcard = "MP4 video (*.mp4)|*.mp4|WebM video (*.webm)|*.webm|GIF animation "
                       "(*.gif)|*.gif|All files|*.*";
    request.style = wxFD_SAVE;
    request.directory = wxString::FromUTF8(resourcePath(exportFolder));
    return request;
}

bool MainFrameEvt::chooseAnimation(ViewTime& time)
{
    AnimationDialog dialog(this, dataset->time, time);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    time = dialog.time();
    return true;
}

void MainFrameEvt::OnExportAnimation(wxCommandEvent&)
{
    if (dataset == nullptr)
        return;
    if (!dataset->time.present()) {
        wxLogError("%s", "Export animation: the dataset has no time dimension, so there is "
                         "nothing to animate");
        return;
    }
    ViewTime time = viewSettings().time;
    if (!chooseAnimation(time))
        return;
    std::string path;
    if (!chooseFile(exportAnimationDialogRequest(), path))
        return;
    exportAnimation(path, time);
}

bool MainFrameEvt::exportAnimation(const std::string& path, const ViewTime& time)
{
    const std::string situation = "Export animation: " + path + ": ";
    // The series chosen is kept with the view (a saved view file holds it).
    changeView([&time](ViewSettings& view) { view.time = time; });
    const int last = dataset->time.count() - 1;
    const int to = time.to < 0 ? last : time.to;
    if (time.from > last || to > last || time.step < 1) {
        wxLogError("%s", wxString::FromUTF8(situation + "the steps " + std::to_string(time.from) +
                                           " to " + std::to_string(to) + " are not all in the "
                                           "file (0 to " + std::to_string(last) + ")"));
        return false;
    }
    if (!canvas->makeCurrent())
        return false;
    AnimationRequest request;
    request.steps = timeSteps(time.from, to, time.step);
    request.out = path;
    request.fps = time.fps;
    // The canvas's picture at its own size (a movie rounds odd sides up by one).
    canvas->GetClientSize(&request.width, &request.height);

    const int total = static_cast<int>(request.steps.size());
    wxProgressDialog progress(
        "Export animation", wxString::Format("Frame 0 of %d", total), total, this,
        wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME);
    // Each step replaces the channels whose colour map the editor points at: it lets go of it
    // while the export runs (it may repaint meanwhile) and takes the new one afterwards.
    tfPanel->transferFunction = nullptr;
    // The export moves the particles from frame to frame itself: the display's ticks, which the
    // progress dialog lets through, would move them by the wall time between frames.
    const bool particlesWerePaused = canvas->particlesPaused();
    canvas->setParticlesPaused(true);
    std::string reason;
    const bool written = exportSceneAnimation(
        *canvas->scene, request,
        [&progress](int done, int count) {
            return progress.Update(done, wxString::Format("Frame %d of %d", done, count));
        },
        reason);
    canvas->setParticlesPaused(particlesWerePaused);
    canvas->makeCurrent();
    tfPanel->selectChannel(viewSettings().channel);
    canvas->Refresh();
    if (!written) {
        wxLogError("%s", wxString::FromUTF8(situation + reason));
        return false;
    }
    statusBar->SetStatusText(wxString::FromUTF8(
        "Wrote " + std::to_string(total) + " frames to " + path));
    return true;
}

}  // namespace Orv
