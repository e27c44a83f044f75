// The real main window for GUI benchmarks: one window per dataset, loaded through "File" >
// "Load" with the file dialog answered, kept until the benchmark program ends.
#pragma once

#include "app/MainFrameEvt.h"

#include <benchmark/benchmark.h>

#include <string>

namespace Orv::Bench {

class BenchFrame : public MainFrameEvt {
public:
    BenchFrame() : MainFrameEvt("Orvanel", wxSize(1024, 768)) {}
    bool chooseFile(const FileDialogRequest&, std::string& path) override
    {
        path = answer;
        return true;
    }
    std::string answer;
    // What the window reported while it started and loaded (an effect file, a texture or the
    // dataset missing), one line each; empty when it shows everything.
    std::string problems;
};

// Handles pending events and lets the toolkit catch up (paints, sizes).
void pump();

// The main window showing dataset (a file name in data/flowdata), created and loaded on the
// first call; shown alone, and painted, on every call. Null, and the case failed with the
// window's report, when the dataset did not load or the window reported anything missing:
// a case timed then would time a picture without what it is meant to draw.
BenchFrame* frameWith(benchmark::State& state, const std::string& dataset);

// Every overlay back to the window's start-up settings (off) and no custom lines, so no case
// inherits another's.
void resetOverlays(BenchFrame* frame);

}  // namespace Orv::Bench
