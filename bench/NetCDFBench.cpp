// Opening a NetCDF flow field against loading the same values from a .gri/.dat pair, and
// changing the time shown in an open NetCDF dataset. The field is a global quarter-degree grid
// (1440 × 721, latitude north to south as such files store it) with u, v and two channels at
// three times, written once into $ORVANEL_BENCH_DATA (default /tmp/orvanel-bench-data) as
// classic (64-bit offset), NetCDF-4 with deflate and shuffle, and .gri/.dat (the first time).
// A series on a time axis of ten million steps: the load and three steps.
#include "flow/FlowData.h"
#include "flow/FlowDatasetWriter.h"
#include "flow/NetCDFReader.h"
#include "HeadlessGLTest.h"

#include "features/StreamlineSet.h"
#include "flow/ChannelRangeOverSteps.h"
#include "flow/FlowGrid.h"
#include "render/HeadlessGLContext.h"
#include "scene/Scene.h"

#include <benchmark/benchmark.h>
#include <netcdf.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <vector>

namespace {

using namespace Orv;

constexpr int nx = 1440;
constexpr int ny = 721;
constexpr int times = 3;

std::string folder()
{
    const char* name = std::getenv("ORVANEL_BENCH_DATA");
    return name != nullptr ? name : "/tmp/orvanel-bench-data";
}

// Element e (u, v, channel 1, channel 2) at time t, grid point (i, j) with j from the south.
float value(int e, int t, int i, int j)
{
    const double lon = i * 0.25 * 3.14159265358979 / 180.0;
    const double lat = (-90.0 + j * 0.25) * 3.14159265358979 / 180.0;
    switch (e) {
    case 0: return static_cast<float>(10.0 * std::cos(2.0 * lat) * std::sin(3.0 * lon + t));
    case 1: return static_cast<float>(8.0 * std::sin(4.0 * lat + t) * std::cos(2.0 * lon));
    case 2: return static_cast<float>(101000.0 + 1500.0 * std::sin(lat * 3.0 + lon + t));
    default: return static_cast<float>(280.0 + 30.0 * std::cos(lat) + t);
    }
}

bool writeNetCDFField(const std::string& path, int format, bool deflate)
{
    int ncid = -1;
    if (nc_create(path.c_str(), NC_CLOBBER | format, &ncid) != NC_NOERR)
        return false;
    int dims[3];
    nc_def_dim(ncid, "time", times, &dims[0]);
    nc_def_dim(ncid, "lat", ny, &dims[1]);
    nc_def_dim(ncid, "lon", nx, &dims[2]);
    int time = -1;
    int lat = -1;
    int lon = -1;
    nc_def_var(ncid, "time", NC_DOUBLE, 1, &dims[0], &time);
    nc_put_att_text(ncid, time, "units", 24, "hours since 2020-01-01 0");
    nc_def_var(ncid, "lat", NC_FLOAT, 1, &dims[1], &lat);
    nc_def_var(ncid, "lon", NC_FLOAT, 1, &dims[2], &lon);
    const char* names[4] = {"u", "v", "msl", "t2m"};
    int vars[4];
    for (int e = 0; e < 4; ++e) {
        nc_def_var(ncid, names[e], NC_FLOAT, 3, dims, &vars[e]);
        if (deflate) {
            const size_t chunks[3] = {1, ny, nx};
            nc_def_var_chunking(ncid, vars[e], NC_CHUNKED, chunks);
            nc_def_var_deflate(ncid, vars[e], 1, 1, 4);
        }
    }
    nc_enddef(ncid);
    const double hours[times] = {0, 6, 12};
    nc_put_var_double(ncid, time, hours);
    std::vector<float> lats(ny);
    std::vector<float> lons(nx);
    for (int j = 0; j < ny; ++j)
        lats[j] = 90.0f - 0.25f * static_cast<float>(j);
    for (int i = 0; i < nx; ++i)
        lons[i] = 0.25f * static_cast<float>(i);
    nc_put_var_float(ncid, lat, lats.data());
    nc_put_var_float(ncid, lon, lons.data());
    std::vector<float> plane(static_cast<size_t>(nx) * ny);
    for (int e = 0; e < 4; ++e) {
        for (int t = 0; t < times; ++t) {
            for (int row = 0; row < ny; ++row)
                for (int i = 0; i < nx; ++i)
                    plane[static_cast<size_t>(row) * nx + i] = value(e, t, i, ny - 1 - row);
            const size_t start[3] = {static_cast<size_t>(t), 0, 0};
            const size_t count[3] = {1, ny, nx};
            nc_put_vara_float(ncid, vars[e], start, count, plane.data());
        }
    }
    return nc_close(ncid) == NC_NOERR;
}

bool writeGri(const std::string& base)
{
    FlowDatasetContent content;
    content.dimX = nx;
    content.dimY = ny;
    content.numChannels = 2;
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            content.points.push_back({0.25f * static_cast<float>(i), 90.0f - 0.25f * static_cast<float>(ny - 1 - j), 0.0f});
            content.values.insert(content.values.end(),
                                  {value(0, 0, i, j), value(1, 0, i, j), 0.0f, value(2, 0, i, j), value(3, 0, i, j)});
        }
    }
    std::string error;
    return writeFlowDataset(base, content, error);
}

// The path of one version of the field, written on first use.
std::string field(const std::string& kind)
{
    const std::string base = folder() + "/quarterDegree";
    std::filesystem::create_directories(folder());
    std::string path;
    bool written = true;
    if (kind == "gri") {
        path = base + ".gri";
        if (!std::filesystem::exists(base + ".dat"))
            written = writeGri(base);
    } else {
        path = base + (kind == "classic" ? "-classic.nc" : "-nc4.nc");
        if (!std::filesystem::exists(path))
            written = kind == "classic" ? writeNetCDFField(path, NC_64BIT_OFFSET, false)
                                        : writeNetCDFField(path, NC_NETCDF4, true);
    }
    if (!written) {
        std::cerr << "cannot write " << path << std::endl;
        std::abort();
    }
    return path;
}

class QuietStdout {
public:
    QuietStdout() : previous(std::cout.rdbuf(sink.rdbuf())) {}
    ~QuietStdout() { std::cout.rdbuf(previous); }

private:
    std::ostringstream sink;
    std::streambuf* previous;
};

bool haveContext(benchmark::State& state)
{
    static HeadlessGLContext context;
    static const bool created = context.create();
    if (!created)
        state.SkipWithError(("no OpenGL context: " + context.error()).c_str());
    return created;
}

void load(benchmark::State& state, const std::string& kind)
{
    if (!haveContext(state))
        return;
    const std::string path = field(kind);
    QuietStdout quiet;
    for (auto _ : state) {
        FlowData data(path);
        if (!data.loaded) {
            state.SkipWithError(("load failed: " + data.error).c_str());
            break;
        }
        data.createTextures();
        glFinish();
    }
}

void BM_QuarterDegreeGri(benchmark::State& state) { load(state, "gri"); }
void BM_QuarterDegreeNetCDFClassic(benchmark::State& state) { load(state, "classic"); }
void BM_QuarterDegreeNetCDF4Deflate(benchmark::State& state) { load(state, "nc4"); }
BENCHMARK(BM_QuarterDegreeGri)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuarterDegreeNetCDFClassic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuarterDegreeNetCDF4Deflate)->Unit(benchmark::kMillisecond);

// One step of the Time slider: the next plane read, resampled and uploaded (the streamline
// placement that follows in the window is timed by the streamline benchmarks).
void BM_QuarterDegreeTimeChange(benchmark::State& state)
{
    if (!haveContext(state))
        return;
    const std::string path = field(state.range(0) == 0 ? "classic" : "nc4");
    QuietStdout quiet;
    FlowData data(path);
    if (!data.loaded) {
        state.SkipWithError(("load failed: " + data.error).c_str());
        return;
    }
    int time = 0;
    for (auto _ : state) {
        time = (time + 1) % times;
        if (!data.selectPlane(time, 0)) {
            state.SkipWithError(("time change failed: " + data.error).c_str());
            break;
        }
        data.createTextures();
        glFinish();
    }
}
BENCHMARK(BM_QuarterDegreeTimeChange)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The reading alone: u, v and both channels of the next time as floats with the CF rules
// applied, no grid, no resampling, no GL.
void BM_QuarterDegreeReadPlane(benchmark::State& state)
{
    const std::string path = field(state.range(0) == 0 ? "classic" : "nc4");
    NetCDFReader reader;
    NetCDFField plane;
    std::string error;
    if (!reader.open(path, {}, error) || !reader.read(plane, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    int time = 0;
    for (auto _ : state) {
        time = (time + 1) % times;
        if (!reader.readPlane(time, 0, plane, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(plane.u.data());
    }
}
BENCHMARK(BM_QuarterDegreeReadPlane)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One step of playback as the window makes it, with the streamlines on (tapered, as the
// Streamlines page starts): the next plane read and uploaded, the lines placed and tapered on
// it (Scene::velocityReplaced), and the default window's 498 × 721 canvas drawn offscreen.
// Argument 0: the shipped storm (36 × 33, 64 six-hourly steps); 1: the quarter-degree field.
// Goal: under 100 ms for the storm.
void BM_PlaybackStep(benchmark::State& state)
{
    if (!haveContext(state))
        return;
    const std::string path = state.range(0) == 0
                                 ? std::string(ORVANEL_SOURCE_DIR) + "/data/flowdata/storm_track.nc"
                                 : field("classic");
    QuietStdout quiet;
    FlowData data(path);
    if (!data.loaded) {
        state.SkipWithError(("load failed: " + data.error).c_str());
        return;
    }
    constexpr int width = 498;
    constexpr int height = 721;
    Scene scene;
    if (!scene.initGL().empty()) {
        state.SkipWithError("the effects could not be loaded");
        return;
    }
    scene.setCanvasSize(width, height);
    ViewSettings view = scene.view();
    view.streamlines.enabled = true;
    view.streamlines.taper = true;
    scene.apply(view);
    scene.setDataset(&data);
    Testing::OffscreenTarget target(width, height);
    const int steps = data.time.count();
    int time = data.time.index;
    for (auto _ : state) {
        time = (time + 1) % steps;
        if (!data.selectPlane(time, data.level.index)) {
            state.SkipWithError(("time change failed: " + data.error).c_str());
            break;
        }
        scene.velocityReplaced();
        target.bind();
        scene.draw(width, height, false);
        glFinish();
        target.unbind();
    }
    state.counters["lines"] = static_cast<double>(scene.streamlines->lines.size());
    state.counters["rasterWidth"] = data.grid->rasterWidth;
    state.counters["rasterHeight"] = data.grid->rasterHeight;
}
BENCHMARK(BM_PlaybackStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The colour range over all steps as the window reads it the first time "all steps" is chosen:
// every step's plane of the shipped storm (64 steps) read for the velocity's magnitude, and
// the plane shown read again.
void BM_StormRangeOverAllSteps(benchmark::State& state)
{
    if (!haveContext(state))
        return;
    QuietStdout quiet;
    FlowData data(std::string(ORVANEL_SOURCE_DIR) + "/data/flowdata/storm_track.nc");
    if (!data.loaded) {
        state.SkipWithError(("load failed: " + data.error).c_str());
        return;
    }
    std::vector<int> steps;
    for (int step = 0; step < data.time.count(); ++step)
        steps.push_back(step);
    for (auto _ : state) {
        float low = 0.0f;
        float high = 0.0f;
        std::string reason;
        if (!channelRangeOverSteps(data, 0, steps, low, high, reason)) {
            state.SkipWithError(reason.c_str());
            break;
        }
        benchmark::DoNotOptimize(high);
    }
}
BENCHMARK(BM_StormRangeOverAllSteps)->Unit(benchmark::kMillisecond);

// A time axis of ten million steps on a 5 × 4 grid (NetCDF-4, the time coordinate written,
// the velocity of the first three steps), written on first use: the load and three steps of a
// series, as `orvanel-batch render --time 0:2` reads them. What they cost follows the steps
// drawn, not the axis: its labels are made when shown.
std::string longTimeAxis()
{
    const std::string path = folder() + "/longTimeAxis.nc";
    std::filesystem::create_directories(folder());
    if (std::filesystem::exists(path))
        return path;
    constexpr size_t steps = 10000000;
    int ncid = -1;
    bool written = nc_create(path.c_str(), NC_CLOBBER | NC_NETCDF4, &ncid) == NC_NOERR;
    int dims[3] = {};
    int time = -1;
    int uv[2] = {};
    if (written) {
        nc_def_dim(ncid, "time", steps, &dims[0]);
        nc_def_dim(ncid, "y", 4, &dims[1]);
        nc_def_dim(ncid, "x", 5, &dims[2]);
        nc_def_var(ncid, "time", NC_DOUBLE, 1, dims, &time);
        nc_put_att_text(ncid, time, "units", 28, "hours since 2000-01-01 00:00");
        const size_t timeChunk = 1000000;
        nc_def_var_chunking(ncid, time, NC_CHUNKED, &timeChunk);
        nc_def_var_deflate(ncid, time, 0, 1, 1);
        const size_t chunks[3] = {100000, 4, 5};
        for (int k = 0; k < 2; ++k) {
            nc_def_var(ncid, k == 0 ? "u" : "v", NC_FLOAT, 3, dims, &uv[k]);
            nc_def_var_chunking(ncid, uv[k], NC_CHUNKED, chunks);
            nc_def_var_deflate(ncid, uv[k], 0, 1, 1);
        }
        std::vector<double> hours(steps);
        for (size_t t = 0; t < steps; ++t)
            hours[t] = static_cast<double>(t);
        std::vector<float> plane(20);
        written = nc_enddef(ncid) == NC_NOERR &&
                  nc_put_var_double(ncid, time, hours.data()) == NC_NOERR;
        for (size_t t = 0; written && t < 3; ++t) {
            for (size_t p = 0; p < plane.size(); ++p)
                plane[p] = static_cast<float>(1.0 + 0.1 * static_cast<double>(p + t));
            const size_t start[3] = {t, 0, 0};
            const size_t count[3] = {1, 4, 5};
            for (int k = 0; k < 2; ++k)
                written = written && nc_put_vara_float(ncid, uv[k], start, count, plane.data()) ==
                                         NC_NOERR;
        }
        written = nc_close(ncid) == NC_NOERR && written;
    }
    if (!written) {
        std::cerr << "cannot write " << path << std::endl;
        std::abort();
    }
    return path;
}

void BM_LongTimeAxisThreeSteps(benchmark::State& state)
{
    const std::string path = longTimeAxis();
    QuietStdout quiet;
    for (auto _ : state) {
        FlowData data(path);
        if (!data.loaded) {
            state.SkipWithError(("load failed: " + data.error).c_str());
            break;
        }
        for (int step : {1, 2, 0}) {
            if (!data.selectPlane(step, 0)) {
                state.SkipWithError(("time change failed: " + data.error).c_str());
                return;
            }
            benchmark::DoNotOptimize(data.time.label());
        }
    }
}
BENCHMARK(BM_LongTimeAxisThreeSteps)->Unit(benchmark::kMillisecond);

}  // namespace
