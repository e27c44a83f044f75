// What one step of a transfer-function drag costs: the editor panel's repaint (colour table
// rebuild, colour bar, texture upload, points) and the canvas repaint it triggers, in the real
// main window (1024 × 768; the canvas size is reported with each case) on the largest sample
// datasets, with no overlay or every overlay on (everything 1), under an X server (Xvfb) with the
// program's own OpenGL context. Each iteration moves a control point as a drag does, then paints
// synchronously and waits for OpenGL to finish. A drag feels immediate when both together stay
// within one 60 Hz frame (16 ms).
//
// Run: xvfb-run -a -s '-screen 0 1280x1024x24' build/orvanel_gui_bench
#include "render/OpenGL.h"

#include "BenchWindow.h"

#include "flow/FlowData.h"
#include "app/GLCanvas.h"
#include "app/TFPanel.h"
#include "tf/TransferFunction.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <string>

namespace {

using namespace Orv;

// One drag step: the middle point of a three-point function moves to another height and x.
void moveMiddlePoint(TransferFunction& function, int step)
{
    TFPoint& p = function.points[1];
    p.x = 100 + step % 150;
    p.y = 20 + step % 110;
    p.a = static_cast<float>(1.0 - p.y / 150.0);
}

// The three-point function on the channel shown; with `everything` every overlay is on, at
// the "Arrows" page's start-up values, else the window's start-up overlays (none).
void prepare(Bench::BenchFrame* frame, bool everything = false)
{
    Bench::resetOverlays(frame);
    if (everything) {
        std::cout.setstate(std::ios::failbit);
        frame->changeView([](ViewSettings& view) {
            view.streamlines.enabled = true;
            view.streamlines.taper = true;
            view.arrows.enabled = true;
        });
        std::cout.clear();
    }
    TransferFunction& function = *frame->tfPanel->transferFunction;
    function.points = {TFPoint{0, 150, 0, 0, 1, 0}, TFPoint{175, 40, 1, 0, 0, 0.733333f},
                       TFPoint{350, 0, 1, 1, 0, 1}};
}

void BM_PanelRepaint(benchmark::State& state, const std::string& dataset)
{
    Bench::BenchFrame* frame = Bench::frameWith(state, dataset);
    if (frame == nullptr)
        return;
    prepare(frame);
    std::cout.setstate(std::ios::failbit); // no console lines in the timing
    int step = 0;
    for (auto _ : state) {
        moveMiddlePoint(*frame->tfPanel->transferFunction, step++);
        frame->tfPanel->Refresh(false);
        frame->tfPanel->Update();
        glFinish();
    }
    std::cout.clear();
}

void BM_PanelAndCanvasRepaint(benchmark::State& state, const std::string& dataset)
{
    Bench::BenchFrame* frame = Bench::frameWith(state, dataset);
    if (frame == nullptr)
        return;
    prepare(frame, state.range(0) != 0);
    int width = 0;
    int height = 0;
    frame->canvas->GetClientSize(&width, &height);
    state.counters["canvasWidth"] = width;
    state.counters["canvasHeight"] = height;
    std::cout.setstate(std::ios::failbit);
    int step = 0;
    for (auto _ : state) {
        moveMiddlePoint(*frame->tfPanel->transferFunction, step++);
        frame->tfPanel->Refresh(false);
        frame->tfPanel->Update();
        frame->canvas->Refresh(false);
        frame->canvas->Update();
        frame->canvas->makeCurrent();
        glFinish();
    }
    std::cout.clear();
}

// The largest samples: the biggest raster (512 × 384) and the most grid points (360 × 181).
BENCHMARK_CAPTURE(BM_PanelRepaint, vorticesSaddleDrift, std::string("vorticesSaddleDrift.gri"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PanelAndCanvasRepaint, vorticesSaddleDrift,
                  std::string("vorticesSaddleDrift.gri"))
    ->ArgName("everything")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PanelRepaint, gfsWindGlobal, std::string("gfs_wind_global_1deg.gri"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PanelAndCanvasRepaint, gfsWindGlobal, std::string("gfs_wind_global_1deg.gri"))
    ->ArgName("everything")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
