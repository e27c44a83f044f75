// The window's report while the scene reads every time step of a dataset (for the colour range
// over all steps): a progress dialog with a button that stops the reading, shown only once
// the reading has taken half a second, so that a short series reads without a flash.
#pragma once

#include <chrono>
#include <memory>

class wxProgressDialog;
class wxWindow;

namespace Orv {

class Scene;

class StepReadProgress {
public:
    // The scene reports to this object until it goes; the dialog shows once the reading has
    // taken longer than delay.
    StepReadProgress(wxWindow* parent, Scene& scene,
                     std::chrono::milliseconds delay = std::chrono::milliseconds(500));
    ~StepReadProgress();
    StepReadProgress(const StepReadProgress&) = delete;
    StepReadProgress& operator=(const StepReadProgress&) = delete;

private:
    // False once the user has pressed the dialog's button.
    bool report(int done, int total);

    wxWindow* parent;
    Scene& scene;
    std::chrono::milliseconds delay;
    std::chrono::steady_clock::time_point start;
    std::unique_ptr<wxProgressDialog> dialog;
};

}  // namespace Orv
