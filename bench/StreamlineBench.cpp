// Placement of the evenly spaced streamlines (computeStreamlines with its tapering pass, after
// the grid rebuild every settings change does) at the default parameters, on the sample
// datasets in data/flowdata, with Euler and with Runge–Kutta steps. Reports lines, points and
// output points per second of placement.
#include "features/StreamlineSet.h"
#include "flow/FlowData.h"
#include "render/HeadlessGLContext.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace Orv;

const char* const sampleDatasets[] = {"cylinderFlow",          "doubleGyre",
                                      "vorticesSaddleDrift",   "stuartVorticesYFastest",
                                      "gfs_wind_global_1deg",  "pop_ocean_currents_south_atlantic"};

// The loader's progress lines and the placement's words would drown the report.
class QuietOutput {
public:
    QuietOutput() : previous(std::cout.rdbuf(sink.rdbuf())) {}
    ~QuietOutput() { std::cout.rdbuf(previous); }
    QuietOutput(const QuietOutput&) = delete;
    QuietOutput& operator=(const QuietOutput&) = delete;

private:
    std::ostringstream sink;
    std::streambuf* previous;
};

void placeStreamlines(benchmark::State& state, const std::string& name, bool euler)
{
    static HeadlessGLContext context;
    static const bool haveContext = context.create();
    if (!haveContext) {
        state.SkipWithError(("no OpenGL context: " + context.error()).c_str());
        return;
    }
    QuietOutput quiet;
    const std::string path = std::string(ORVANEL_SOURCE_DIR) + "/data/flowdata/" + name + ".gri";
    FlowData data(path);
    if (!data.loaded) {
        state.SkipWithError(("cannot load " + path).c_str());
        return;
    }
    StreamlineSet set(&data);
    set.useEuler = euler;
    for (auto _ : state) {
        set.rebuildSampleGrid();
        set.computeStreamlines();
    }
    std::size_t points = 0;
    for (const Streamline* line : set.lines)
        points += line->points.size();
    state.counters["lines"] = static_cast<double>(set.lines.size());
    state.counters["points"] = static_cast<double>(points);
    state.counters["points_per_second"] = benchmark::Counter(
        static_cast<double>(points), benchmark::Counter::kIsIterationInvariantRate);
}

const bool registered = [] {
    for (const char* name : sampleDatasets) {
        benchmark::RegisterBenchmark(("ComputeStreamlines/Euler/" + std::string(name)).c_str(),
                                     placeStreamlines, std::string(name), true)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ComputeStreamlines/RungeKutta/" + std::string(name)).c_str(),
                                     placeStreamlines, std::string(name), false)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
