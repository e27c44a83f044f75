// Placement of the evenly spaced streamlines (computeStreamlines with its tapering pass, after
// the grid rebuild every settings change does) at the default parameters, on the sample
// datasets in data/flowdata, with Euler and with Runge–Kutta steps. Reports lines, points and
// output points per second of placement.
#include "features/StreamlineSet.h"
#include "flow/FlowData.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <vector>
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

std::string sampleDataset(const std::string& name)
{
    return std::string(ORVANEL_SOURCE_DIR) + "/data/flowdata/" + name;
}

// The ocean field with its land as no data: where its mask channel (channel 2) is 0, the
// velocity and the temperature are NaN. Written once into $ORVANEL_BENCH_DATA (default
// /tmp/orvanel-bench-data); empty when it cannot be made.
std::string oceanWithNoData()
{
    const char* folder = std::getenv("ORVANEL_BENCH_DATA");
    const std::string dir = folder != nullptr ? folder : "/tmp/orvanel-bench-data";
    const std::string base = dir + "/oceanLandAsNoData";
    const std::string source = sampleDataset("pop_ocean_currents_south_atlantic");
    std::filesystem::create_directories(dir);
    std::error_code error;
    std::filesystem::copy_file(source + ".gri", base + ".gri",
                               std::filesystem::copy_options::overwrite_existing, error);
    std::ifstream in(source + ".dat", std::ios::binary);
    in.seekg(0, std::ios::end);
    std::vector<float> values(static_cast<std::size_t>(in.tellg()) / sizeof(float));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(values.data()),
            static_cast<std::streamsize>(values.size() * sizeof(float)));
    if (error || !in)
        return {};
    const std::size_t perPoint = 5;  // vx, vy, vz, temperature, mask
    for (std::size_t p = 0; p + perPoint <= values.size(); p += perPoint) {
        if (values[p + 4] == 0.0f) {
            for (std::size_t e = 0; e < 4; ++e)
                values[p + e] = std::numeric_limits<float>::quiet_NaN();
        }
    }
    std::ofstream out(base + ".dat", std::ios::binary);
    out.write(reinterpret_cast<const char*>(values.data()),
              static_cast<std::streamsize>(values.size() * sizeof(float)));
    return out ? base : std::string();
}

void placeStreamlines(benchmark::State& state, const std::string& base, bool euler)
{
    if (base.empty()) {
        state.SkipWithError("the dataset could not be written");
        return;
    }
    QuietOutput quiet;
    const std::string path = base + ".gri";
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
                                     placeStreamlines, sampleDataset(name), true)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ComputeStreamlines/RungeKutta/" + std::string(name)).c_str(),
                                     placeStreamlines, sampleDataset(name), false)
            ->Unit(benchmark::kMillisecond);
    }
    // The same ocean with its land as no data: lines stop at the coast and the regions the
    // land cuts off are seeded on their own. Registered also when it could not be made, so the
    // cases fail instead of going missing from the report.
    const std::string ocean = oceanWithNoData();
    benchmark::RegisterBenchmark("ComputeStreamlines/Euler/oceanLandAsNoData", placeStreamlines,
                                 ocean, true)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ComputeStreamlines/RungeKutta/oceanLandAsNoData",
                                 placeStreamlines, ocean, false)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
