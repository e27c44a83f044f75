// Loads a dataset on a worker thread while the main window stays live: the calling (main)
// thread goes on handling the window's own events (paints, size changes, drops, the close box)
// and holds back the user's input until the load has ended. From half a second on, the status
// bar shows how far the load is, as a gauge and a percentage. The worker makes no GL calls: the
// caller makes the dataset's textures on the main thread afterwards.
#pragma once

#include "flow/FlowData.h"

#include <wx/string.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

class wxFrame;
class wxGauge;

namespace Orv {

class DatasetLoad {
public:
    // The progress shows in field 0 of the frame's status bar.
    explicit DatasetLoad(wxFrame* frame);
    DatasetLoad(const DatasetLoad&) = delete;
    DatasetLoad& operator=(const DatasetLoad&) = delete;

    // Loads path (named `name` in the status bar) and returns the dataset, loaded or not, once
    // the load has ended; an exception the loader throws comes out here. Not re-entrant: see
    // running().
    std::unique_ptr<FlowData> run(const std::string& path, const NetCDFSelection& selection,
                                  const wxString& name);
    // Whether a load is in progress (a handler reached while it runs must not start another).
    bool running() const { return active; }
    // Asks the load in progress to stop: it ends soon after as a failed load.
    void cancel() { stop = true; }
    // Whether the last load was asked to stop.
    bool cancelled() const { return stop; }

    // How long a load runs before its progress shows.
    std::chrono::milliseconds showAfter{500};
    // Called on the worker thread with each fraction before the load goes on, for tests that
    // need a load to be in a known state; unset in the program.
    std::function<void(double)> onWorkerProgress;

private:
    void showProgress(double fraction, const wxString& name);
    void hideProgress();

    wxFrame* frame;
    wxGauge* gauge;
    bool active = false;
    std::atomic<bool> stop{false};
};

}  // namespace Orv
