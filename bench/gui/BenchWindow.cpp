// The windows of the GUI benchmarks and the benchmark program's main, which runs the
// benchmarks inside a wx application (under an X server, e.g. Xvfb).
#include "BenchWindow.h"

#include "base/ErrorReport.h"
#include "base/HeapTrim.h"

#include "app/GLCanvas.h"
#include "scene/CustomStreamlines.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/toplevel.h>

#include <chrono>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>

namespace Orv::Bench {

namespace {

// Main windows by dataset, destroyed before wx shuts down.
std::map<std::string, BenchFrame*> frames;

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// Errors go to the console (a log dialog would wait for a click that never comes) and are
// kept, so a window that reported one can be told from one that shows everything.
class KeepingLog : public wxLogStderr {
public:
    std::string errors;  // every error so far, one line each

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override
    {
        wxLogStderr::DoLogRecord(level, msg, info);
        if (level <= wxLOG_Error)
            errors += msg.utf8_string() + "\n";
    }
};

KeepingLog* keepingLog = nullptr;

}  // namespace

void pump()
{
    for (int round = 0; round < 5; ++round) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
    }
}

// Shows frame alone and waits until its canvas has painted: a hidden window paints nothing,
// so a case timed on it would measure nothing.
void showAlone(BenchFrame* frame)
{
    for (auto& [name, other] : frames)
        if (other != frame)
            other->Show(false);
    frame->Show(true);
    frame->Raise();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((!frame->canvas->initialized || !frame->canvas->IsShownOnScreen()) &&
           std::chrono::steady_clock::now() < deadline) {
        pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pump();
}

// The window for dataset, made and loaded on first use.
BenchFrame* windowFor(const std::string& dataset)
{
    auto found = frames.find(dataset);
    if (found != frames.end()) {
        showAlone(found->second);
        return found->second;
    }
    const size_t errorsBefore = keepingLog->errors.size();
    auto* frame = new BenchFrame();
    frames[dataset] = frame;
    showAlone(frame);
    frame->answer = std::string(ORVANEL_SOURCE_DIR) + "/data/flowdata/" + dataset;
    wxCommandEvent load(wxEVT_MENU, frame->fileMenu->FindItemByPosition(0)->GetId());
    load.SetEventObject(frame);
    std::ostringstream progress;
    std::streambuf* previous = std::cout.rdbuf(progress.rdbuf());
    frame->ProcessWindowEvent(load);
    pump();
    std::cout.rdbuf(previous);
    frame->problems = keepingLog->errors.substr(errorsBefore);
    if (!frame->problems.empty())
        frame->problems.pop_back();  // the last line's end
    if (frame->dataset == nullptr && frame->problems.empty())
        frame->problems = "the dataset " + frame->answer + " did not load";
    return frame;
}

BenchFrame* frameWith(benchmark::State& state, const std::string& dataset)
{
    BenchFrame* frame = windowFor(dataset);
    if (frame->problems.empty())
        return frame;
    state.SkipWithError(frame->problems.c_str());
    return nullptr;
}

void resetOverlays(BenchFrame* frame)
{
    if (frame->dataset == nullptr)
        return;
    frame->changeView([](ViewSettings& view) {
        view.arrows = ViewArrows{};
        view.streamlines = ViewStreamlines{};
        view.customLines.clear();
        view.particles = ViewParticles{};
        view.legend = view.axes = view.title = view.arrowKey = false;
    });
    frame->canvas->scene->customStreamlines->active = false;
}

}  // namespace Orv::Bench

wxIMPLEMENT_APP_NO_MAIN(Orv::Bench::BenchApp);

int main(int argc, char** argv)
{
    // As the program does, so paints cost what they cost there.
    Orv::keepHeapTop();
    benchmark::Initialize(&argc, argv);
    if (!wxEntryStart(argc, argv)) {
        std::cerr << "cannot start wx (is DISPLAY set? run under xvfb-run)" << std::endl;
        return 1;
    }
    Orv::Bench::keepingLog = new Orv::Bench::KeepingLog;
    delete wxLog::SetActiveTarget(Orv::Bench::keepingLog);
    // Errors found below the window (effects, OpenGL) go to the same log, as in the program.
    Orv::setErrorSink([](const std::string& message) {
        wxLogError("%s", wxString::FromUTF8(message));
    });
    if (!wxTheApp->CallOnInit()) {
        wxEntryCleanup();
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto& [name, frame] : Orv::Bench::frames)
        frame->Destroy();
    while (!wxTopLevelWindows.empty())
        Orv::Bench::pump();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
