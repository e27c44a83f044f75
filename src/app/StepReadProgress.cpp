#include "app/StepReadProgress.h"

#include "scene/Scene.h"

#include <wx/progdlg.h>

namespace Orv {

StepReadProgress::StepReadProgress(wxWindow* parent, Scene& scene)
    : parent(parent), scene(scene), start(std::chrono::steady_clock::now())
{
    scene.stepProgress = [this](int done, int total) { return report(done, total); };
}

StepReadProgress::~StepReadProgress()
{
    scene.stepProgress = {};
}

bool StepReadProgress::report(int done, int total)
{
    if (dialog == nullptr) {
        if (done == 0)
            start = std::chrono::steady_clock::now();
        if (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(500))
            return true;
        dialog = std::make_unique<wxProgressDialog>(
            "Range over all steps", "Reading every time step…", total, parent,
            wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME | wxPD_REMAINING_TIME);
    }
    return dialog->Update(done, wxString::Format("Reading time step %d of %d…", done + 1, total));
}

}  // namespace Orv
