// What one full paint of the main window's canvas costs at 1024 × 768 (the window's size) with
// every overlay on: the channel pass, the evenly spaced streamlines tapered, ten custom lines
// and the arrow plot at density 1 with size 100 (60-pixel sprites) and magnitude factor 1 (the
// "Arrows" page's initial settings), in the real window under an
// X server with the program's own OpenGL context. The layers argument picks the overlays
// (1 streamlines, 2 custom lines, 4 arrows; 0 the channel alone), so the cost of each shows.
// A view stays interactive while a paint stays within 33 ms (30 frames a second).
//
// Run: xvfb-run -a -s '-screen 0 1280x1024x24' build/orvanel_gui_bench --benchmark_filter=Paint
#include "render/OpenGL.h"

#include "BenchWindow.h"

#include "features/ArrowPlot.h"
#include "features/CustomStreamlines.h"
#include "features/StreamlineSet.h"
#include "flow/FlowData.h"
#include "flow/FlowGrid.h"
#include "app/GLCanvas.h"

#include <benchmark/benchmark.h>

#include <wx/listbox.h>

#include <iostream>
#include <string>

namespace {

using namespace Orv;

enum Layer { streamlineLayer = 1, customLayer = 2, arrowLayer = 4 };

// Ten seeds spread over the raster on two rows, added once per window.
void addCustomLines(GLCanvas& canvas)
{
    CustomStreamlines& custom = *canvas.scene->customStreamlines;
    if (custom.lines.size() >= 10)
        return;
    const FlowGrid& grid = *canvas.scene->flowData->grid;
    std::cout.setstate(std::ios::failbit);
    for (int i = 0; i < 10; ++i) {
        const float x = grid.rasterWidth * (0.1f + 0.16f * (i % 5));
        const float y = grid.rasterHeight * (i < 5 ? 0.3f : 0.7f);
        custom.addStreamline(Point3{x, y, 0.0f});
    }
    std::cout.clear();
}

void BM_Paint(benchmark::State& state, const std::string& dataset)
{
    Bench::BenchFrame* frame = Bench::frameWith(dataset);
    GLCanvas& canvas = *frame->canvas;
    if (frame->dataset == nullptr || canvas.scene->customStreamlines == nullptr) {
        state.SkipWithError("dataset did not load");
        return;
    }
    const auto layers = state.range(0);
    canvas.makeCurrent();
    canvas.scene->streamlines->enabled = (layers & streamlineLayer) != 0;
    canvas.scene->streamlines->tapering = true;
    addCustomLines(canvas);
    canvas.scene->customStreamlines->active = (layers & customLayer) != 0;
    ArrowPlot& arrows = *canvas.scene->arrowPlot;
    arrows.enabled = (layers & arrowLayer) != 0;
    arrows.arrowSize = 100.0f;
    arrows.magnitudeFactor = 1.0f;
    arrows.magnitudeFactor = 1.0f;
    arrows.setDensity(1.0f);

    int width = 0;
    int height = 0;
    canvas.GetClientSize(&width, &height);
    for (auto _ : state) {
        canvas.Refresh(false);
        canvas.Update();
        canvas.makeCurrent();
        glFinish();
    }
    state.counters["canvasPixels"] = width * height;
    state.counters["lines"] = static_cast<double>(canvas.scene->streamlines->lines.size());
    state.counters["arrows"] = arrows.arrowPoints != nullptr ? static_cast<double>(arrows.arrowPoints->vertices.size()) : 0.0;
}

// The biggest raster (512 × 384) and the real wind field (360 × 181 grid points).
BENCHMARK_CAPTURE(BM_Paint, vorticesSaddleDrift, std::string("vorticesSaddleDrift.gri"))
    ->ArgName("layers")->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Arg(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Paint, gfsWindGlobal, std::string("gfs_wind_global_1deg.gri"))
    ->ArgName("layers")->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Arg(7)
    ->Unit(benchmark::kMillisecond);

}  // namespace
