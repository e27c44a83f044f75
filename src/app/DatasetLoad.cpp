#include "app/DatasetLoad.h"

#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/statusbr.h>

#include <cmath>
#include <future>

namespace Orv {

namespace {

// Width of the gauge at the right end of the status bar, and the room left for the size grip.
constexpr int gaugeWidth = 160;
constexpr int gripRoom = 24;

}  // namespace

DatasetLoad::DatasetLoad(wxFrame* frame)
    : frame(frame),
      gauge(new wxGauge(frame->GetStatusBar(), wxID_ANY, 100, wxDefaultPosition,
                        wxSize(gaugeWidth, -1), wxGA_HORIZONTAL | wxGA_SMOOTH, wxDefaultValidator,
                        "load_gauge"))
{
    gauge->Hide();
}

std::unique_ptr<FlowData> DatasetLoad::run(const std::string& path,
                                           const NetCDFSelection& selection, const wxString& name)
{
    active = true;
    stop = false;
    std::atomic<double> done{0.0};
    const std::function<void(double)> hook = onWorkerProgress;
    const LoadProgress progress = [this, &done, hook](double fraction) {
        done = fraction;
        if (hook)
            hook(fraction);
        return !stop;
    };
    std::future<std::unique_ptr<FlowData>> work =
        std::async(std::launch::async, [&path, &selection, &progress] {
            return std::make_unique<FlowData>(path, selection, progress);
        });
    const auto start = std::chrono::steady_clock::now();
    bool shown = false;
    // An event loop to yield in, also when none runs yet (a load before the main loop starts).
    wxEventLoopGuarantor loopExists;
    while (work.wait_for(std::chrono::milliseconds(30)) != std::future_status::ready) {
        if (std::chrono::steady_clock::now() - start >= showAfter) {
            showProgress(done, name);
            shown = true;
        }
        // The window's own events only: a click or a key waits for the load, so no command
        // can start while the dataset is being replaced.
        wxEventLoopBase::GetActive()->YieldFor(wxEVT_CATEGORY_UI);
    }
    if (shown)
        hideProgress();
    active = false;
    return work.get();
}

void DatasetLoad::showProgress(double fraction, const wxString& name)
{
    const int percent = static_cast<int>(std::floor(fraction * 100.0));
    frame->SetStatusText(wxString::Format(wxString::FromUTF8("Loading %s \u2026 %d %%"), name,
                                          percent));
    wxStatusBar* bar = frame->GetStatusBar();
    wxRect field;
    if (bar->GetFieldRect(0, field)) {
        gauge->SetSize(field.GetRight() - gripRoom - gaugeWidth, field.y + 1, gaugeWidth,
                       field.height - 2);
    }
    gauge->SetValue(percent);
    gauge->Show();
}

void DatasetLoad::hideProgress()
{
    gauge->Hide();
    frame->SetStatusText(wxEmptyString);
}

}  // namespace Orv
