/*
 * Shows a progress dialog while the scene reads every time step. The constructor installs report
 * as the scene's stepProgress callback, and the destructor removes it again. The dialog is created
 * only on the first report after delay has passed since reading began. Its Update result goes back
 * to the scene, which uses it to decide whether to keep reading.
 */
#include "app/StepReadProgress.h"

#include "scene/Scene.h"

#include <wx/progdlg.h>

namespace Orv {

StepReadProgress::StepReadProgress(wxWindow* parent, Scene& scene,
                                   std::chrono::milliseconds delay)
    : parent(parent), scene(scene), delay(delay), start(std::chrono::steady_clock::now())
{
    // The callback captures this, so the destructor must clear it before the object goes.
    scene.stepProgress = [this](int done, int total) { return report(done, total); };
}

StepReadProgress::~StepReadProgress()
{
    scene.stepProgress = {};
}

bool StepReadProgress::report(int done, int total)
{
    if (dialog == nullptr) {
        // The clock restarts when the first step is reported, so time spent before reading does
        // not count toward the delay.
        if (done == 0)
            start = std::chrono::steady_clock::now();
        if (std::chrono::steady_clock::now() - start < delay)
            return true;
        dialog = std::make_unique<wxProgressDialog>(
            "Range over all steps", wxString::FromUTF8("Reading every time step\u2026"), total,
            parent, wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME | wxPD_REMAINING_TIME);
    }
    // Shows step done + 1 as the one being read.
    return dialog->Update(
        done, wxString::Format(wxString::FromUTF8("Reading time step %d of %d\u2026"), done + 1,
                               total));
}

}  // namespace Orv
