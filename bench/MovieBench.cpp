// A movie from orvanel-batch as a user makes one: 64 steps of a storm-sized field (36 × 33
// points, six-hourly, a vortex crossing the domain with a pressure low at its centre) into a
// 1024 × 512 H.264 MP4 with the evenly spaced streamlines and a legend. The whole command is
// timed: loading, the colour range over the steps, every plane read and resampled, every
// placement, the rendering, the read-back and the encoding.
#include "BatchRun.h"
#include "NetCDFTestFile.h"
#include "TestFiles.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace Orv::Testing;

NcFile travellingStorm()
{
    const int nx = 36;
    const int ny = 33;
    const int nt = 64;
    NcFile file;
    file.dims = {{"time", 0}, {"lat", static_cast<size_t>(ny)}, {"lon", static_cast<size_t>(nx)}};
    std::vector<double> time;
    for (int t = 0; t < nt; ++t)
        time.push_back(6.0 * t);
    file.add("time", {"time"}, time, {text("units", "hours since 2020-09-01 00:00")}, NC_DOUBLE);
    std::vector<double> lat;
    std::vector<double> lon;
    for (int j = 0; j < ny; ++j)
        lat.push_back(10.0 + 0.75 * j);
    for (int i = 0; i < nx; ++i)
        lon.push_back(-80.0 + 0.75 * i);
    file.add("lat", {"lat"}, lat, {text("units", "degrees_north")});
    file.add("lon", {"lon"}, lon, {text("units", "degrees_east")});
    std::vector<double> u;
    std::vector<double> v;
    std::vector<double> msl;
    for (int t = 0; t < nt; ++t) {
        const double cx = -75.0 + 20.0 * t / nt;
        const double cy = 14.0 + 12.0 * t / nt;
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                const double dx = lon[static_cast<size_t>(i)] - cx;
                const double dy = lat[static_cast<size_t>(j)] - cy;
                const double r = std::sqrt(dx * dx + dy * dy) + 1e-6;
                const double speed = 40.0 * r / 2.0 * std::exp(1.0 - r / 2.0);
                u.push_back(-speed * dy / r + 5.0);
                v.push_back(speed * dx / r);
                msl.push_back(101300.0 - 5000.0 * std::exp(-r * r / 8.0));
            }
    }
    file.add("u", {"time", "lat", "lon"}, u, {text("units", "m s-1")});
    file.add("v", {"time", "lat", "lon"}, v, {text("units", "m s-1")});
    file.add("msl", {"time", "lat", "lon"}, msl, {text("units", "Pa")});
    return file;
}

void BM_BatchStormMovie64Frames(benchmark::State& state)
{
    TempDir dir;
    const std::string path = dir.file("storm.nc");
    if (!writeNetCDF(path, travellingStorm())) {
        state.SkipWithError("the storm file could not be written");
        return;
    }
    for (auto _ : state) {
        const BatchRun run = runBatch("render " + path +
                                      " --time 0:63 --size 1024x512 --streamlines --legend --out " +
                                      dir.file("storm.mp4"));
        if (run.status != 0) {
            state.SkipWithError(run.err.c_str());
            return;
        }
    }
}
BENCHMARK(BM_BatchStormMovie64Frames)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
