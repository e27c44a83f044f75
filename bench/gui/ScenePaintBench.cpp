// What one full paint of the main window's canvas costs with the overlays asked for, in the
// real window (1024 × 768; the canvas size is reported with each case) under an X server with
// the program's own OpenGL context. The layers argument picks the overlays (1 streamlines
// tapered, 8 streamlines untapered, 2 ten custom lines, 4 the arrow plot, 16 the figure's
// legend, axes and title; 0 the channel alone),
// the density argument the arrows' "Density" slider (100 and 20), at "Size" 100 and magnitude
// factor 1 as the "Arrows" page starts. Every case starts from the window's start-up overlays,
// and every paint moves the view by a pixel, as a pan does.
// A view stays interactive while a paint stays within 33 ms (30 frames a second).
//
// Run: xvfb-run -a -s '-screen 0 1280x1024x24' build/orvanel_gui_bench --benchmark_filter=Paint
#include "render/OpenGL.h"

#include "BenchWindow.h"

#include "app/GLCanvas.h"
#include "features/StreamlineSet.h"
#include "flow/FlowData.h"
#include "flow/FlowGrid.h"
#include "scene/ArrowPlot.h"
#include "scene/CustomStreamlines.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace Orv;

enum Layer {
    streamlineLayer = 1,
    customLayer = 2,
    arrowLayer = 4,
    untaperedLayer = 8,
    annotationLayer = 16
};

// Ten seeds spread over the raster on two rows.
std::vector<ViewCustomLine> tenCustomLines(const FlowGrid& grid)
{
    std::vector<ViewCustomLine> lines;
    for (int i = 0; i < 10; ++i) {
        ViewCustomLine line;
        line.seed = {grid.rasterWidth * (0.1 + 0.16 * (i % 5)), grid.rasterHeight * (i < 5 ? 0.3 : 0.7)};
        lines.push_back(line);
    }
    return lines;
}

void BM_Paint(benchmark::State& state, const std::string& dataset)
{
    Bench::BenchFrame* frame = Bench::frameWith(state, dataset);
    if (frame == nullptr)
        return;
    Bench::resetOverlays(frame);
    const auto layers = state.range(0);
    const double density = static_cast<double>(state.range(1)) / 100.0;
    GLCanvas& canvas = *frame->canvas;
    std::cout.setstate(std::ios::failbit);
    frame->changeView([&](ViewSettings& view) {
        view.streamlines.enabled = (layers & (streamlineLayer | untaperedLayer)) != 0;
        view.streamlines.taper = (layers & streamlineLayer) != 0;
        if ((layers & customLayer) != 0)
            view.customLines = tenCustomLines(*frame->dataset->grid);
        view.arrows.enabled = (layers & arrowLayer) != 0;
        view.arrows.density = density;
        view.arrows.size = 100.0;
        view.arrows.magnitudeFactor = 1.0;
        view.legend = view.axes = view.title = (layers & annotationLayer) != 0;
    });
    std::cout.clear();
    canvas.scene->customStreamlines->active = (layers & customLayer) != 0;

    int width = 0;
    int height = 0;
    canvas.GetClientSize(&width, &height);
    // Every paint a full one, as during a pan: the view moves by a pixel and back, so the
    // overlays the window keeps between paints that change only colours are drawn anew.
    const float pixel = 2.0f / static_cast<float>(height);
    int paints = 0;
    for (auto _ : state) {
        canvas.scene->camera.panX = paints++ % 2 == 0 ? pixel : 0.0f;
        canvas.Refresh(false);
        canvas.Update();
        canvas.makeCurrent();
        glFinish();
    }
    state.counters["canvasWidth"] = width;
    state.counters["canvasHeight"] = height;
    state.counters["lines"] = static_cast<double>(canvas.scene->streamlines->lines.size());
    const ArrowPlot& arrows = *canvas.scene->arrowPlot;
    state.counters["arrows"] = arrows.enabled ? static_cast<double>(arrows.arrowCount()) : 0.0;
    state.counters["arrowTexture"] = arrows.textureLoaded ? 1 : 0;
    std::size_t customPoints = 0;
    if (canvas.scene->customStreamlines->active)
        for (const auto& line : canvas.scene->customStreamlines->lines)
            customPoints += line->points.size();
    state.counters["customPoints"] = static_cast<double>(customPoints);
    double customVertices = 0;
    for (int count : canvas.scene->customStreamlines->strips.counts)
        customVertices += count;
    state.counters["customVertices"] = customVertices;
}

void paintCases(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"layers", "density"});
    for (int layers : {0, 1, 8, 2, 4, 7, 16})
        bench->Args({layers, 100});
    bench->Args({4, 20});
    bench->Args({7, 20});
    bench->Args({23, 20});
    bench->Unit(benchmark::kMillisecond);
}

// The biggest raster (512 × 384) and the real wind field (360 × 181 grid points).
BENCHMARK_CAPTURE(BM_Paint, vorticesSaddleDrift, std::string("vorticesSaddleDrift.gri"))
    ->Apply(paintCases);
BENCHMARK_CAPTURE(BM_Paint, gfsWindGlobal, std::string("gfs_wind_global_1deg.gri"))
    ->Apply(paintCases);

}  // namespace
