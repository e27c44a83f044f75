// One animation frame of the particle overlay in the real main window (1024 × 768, the canvas
// size is reported): the particles moved by 1/30 s, their trails rebuilt and uploaded, and a
// full paint of the canvas with the channel under them, finished (glFinish). The count
// argument is the number of particles, the trail argument the positions per trail (12 is the
// default). frames/s is the rate the window can show them at: 30 is the goal for 5 000
// particles, 15 for 20 000. The "model" case times the particle model alone (advance and the
// trail vertices), without GL.
//
// Run: xvfb-run -a -s '-screen 0 1280x1024x24' build/orvanel_gui_bench --benchmark_filter=Particle
#include "render/OpenGL.h"

#include "BenchWindow.h"

#include "app/GLCanvas.h"
#include "flow/FlowData.h"
#include "scene/ParticleLayer.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace Orv;

// The window showing dataset with only the particles on, count and trail as asked; their own
// timer paused, so that the benchmark alone paces the frames. Null (the case failed) when the
// window cannot show the dataset with everything it needs.
Bench::BenchFrame* particleWindow(benchmark::State& state, const std::string& dataset)
{
    Bench::BenchFrame* frame = Bench::frameWith(state, dataset);
    if (frame == nullptr)
        return nullptr;
    Bench::resetOverlays(frame);
    frame->canvas->setParticlesPaused(true);
    frame->changeView([&state](ViewSettings& view) {
        view.particles.enabled = true;
        view.particles.count = static_cast<int>(state.range(0));
        view.particles.trail = static_cast<int>(state.range(1));
    });
    return frame;
}

void BM_ParticleFrame(benchmark::State& state, const std::string& dataset)
{
    Bench::BenchFrame* frame = particleWindow(state, dataset);
    if (frame == nullptr)
        return;
    GLCanvas& canvas = *frame->canvas;
    // Into the steady state: trails full, respawns at their even rate.
    for (int k = 0; k < ParticleLayer::stillFrames; ++k)
        canvas.scene->advanceParticles(ParticleLayer::framePace);
    std::vector<ParticleVertex> segments;
    for (auto _ : state) {
        canvas.advanceParticles(ParticleLayer::framePace);
        canvas.Update();
        canvas.makeCurrent();
        glFinish();
    }
    int width = 0;
    int height = 0;
    canvas.GetClientSize(&width, &height);
    const ViewParticles& settings = canvas.scene->particles->settings;
    const float colour[3] = {1.0f, 1.0f, 1.0f};
    canvas.scene->particles->system.appendTrailVertices(segments, colour, 1.0f);
    state.counters["canvasWidth"] = width;
    state.counters["canvasHeight"] = height;
    state.counters["segments"] = static_cast<double>(segments.size() / 2);
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["particles"] = settings.count;
    frame->canvas->setParticlesPaused(false);
    Bench::resetOverlays(frame);
}

void BM_ParticleModel(benchmark::State& state, const std::string& dataset)
{
    Bench::BenchFrame* frame = particleWindow(state, dataset);
    if (frame == nullptr)
        return;
    ParticleSystem particles(frame->dataset->velocity);
    particles.reset(static_cast<int>(state.range(0)), 1, static_cast<int>(state.range(1)));
    const float colour[3] = {1.0f, 1.0f, 1.0f};
    std::vector<ParticleVertex> segments;
    for (auto _ : state) {
        particles.advance(ParticleLayer::framePace);
        segments.clear();
        particles.appendTrailVertices(segments, colour, 1.0f);
        benchmark::DoNotOptimize(segments.data());
    }
    frame->canvas->setParticlesPaused(false);
    Bench::resetOverlays(frame);
}

void particleCases(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"count", "trail"});
    bench->Args({5000, 12});
    bench->Args({20000, 12});
    bench->Args({5000, 30});
    bench->Args({20000, 30});
    bench->Unit(benchmark::kMillisecond);
    // llvmpipe draws on threads of its own: the frame rate is wall-clock time.
    bench->UseRealTime();
}

// The real wind field (360 × 181 grid points) and the biggest analytic raster (512 × 384).
BENCHMARK_CAPTURE(BM_ParticleFrame, gfsWindGlobal, std::string("gfs_wind_global_1deg.gri"))
    ->Apply(particleCases);
BENCHMARK_CAPTURE(BM_ParticleFrame, vorticesSaddleDrift, std::string("vorticesSaddleDrift.gri"))
    ->Apply(particleCases);
BENCHMARK_CAPTURE(BM_ParticleModel, gfsWindGlobal, std::string("gfs_wind_global_1deg.gri"))
    ->Apply(particleCases);

}  // namespace
