// Load-time costs of a dataset: the grid tables, resampling one channel, the whole load (grid
// and data files, tables, velocity, two channels with textures and transfer functions), and, for
// comparison, reading the two files into memory. Datasets of 256², 1000², 2000² and 4000² points with
// two channels on non-uniform rectilinear grids are written once into
// $ORVANEL_BENCH_DATA (default /tmp/orvanel-bench-data) and reused, so peak memory can be
// measured separately on the same files, e.g.
//   /usr/bin/time -v build/orvanel-batch info /tmp/orvanel-bench-data/points4000.gri
// (the 4000² files take 512 MB).
#include "base/HeapTrim.h"
#include "flow/FlowData.h"
#include "flow/FlowDatasetWriter.h"
#include "flow/FlowGrid.h"
#include "render/HeadlessGLContext.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/mman.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <iostream>
#include <limits>
#include <map>
#include <sstream>

namespace {

using namespace Orv;

// Coordinates with smoothly varying spacing (denser in the middle).
std::vector<float> coordinates(int count, float extent)
{
    std::vector<float> values(count);
    for (int k = 0; k < count; ++k) {
        const double s = static_cast<double>(k) / (count - 1);
        values[k] = static_cast<float>(extent * (s + 0.08 * std::sin(2.0 * 3.14159265358979 * s)));
    }
    return values;
}

FlowDatasetContent content(int n)
{
    FlowDatasetContent c;
    c.dimX = n;
    c.dimY = n;
    c.numChannels = 2;
    const std::vector<float> xs = coordinates(n, 4.0f);
    const std::vector<float> ys = coordinates(n, 3.0f);
    c.points.reserve(static_cast<size_t>(n) * n);
    c.values.reserve(static_cast<size_t>(n) * n * 5);
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const float x = xs[i];
            const float y = ys[j];
            c.points.push_back({x, y, 0.0f});
            c.values.insert(c.values.end(), {std::sin(y), -std::sin(x), 0.0f, x * y, std::cos(x + y)});
        }
    }
    return c;
}

std::string dataFolder()
{
    const char* folder = std::getenv("ORVANEL_BENCH_DATA");
    return folder != nullptr ? folder : "/tmp/orvanel-bench-data";
}

// Base path of the n² dataset, written on first use.
std::string dataset(int n)
{
    const std::string base = dataFolder() + "/points" + std::to_string(n);
    if (!std::filesystem::exists(base + ".dat")) {
        std::filesystem::create_directories(dataFolder());
        std::string error;
        if (!writeFlowDataset(base, content(n), error)) {
            std::cerr << error << std::endl;
            std::abort();
        }
    }
    return base;
}

// Keeps the loader's progress lines out of the benchmark output.
class QuietStdout {
public:
    QuietStdout() : previous(std::cout.rdbuf(sink.rdbuf())) {}
    ~QuietStdout() { std::cout.rdbuf(previous); }

private:
    std::ostringstream sink;
    std::streambuf* previous;
};

std::vector<Point3> gridPoints(int n)
{
    return content(n).points;
}

void BM_GridTables(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<Point3> points = gridPoints(n);
    QuietStdout quiet;
    size_t tableBytes = 0;
    for (auto _ : state) {
        FlowGrid grid(points, n, n, 512);
        tableBytes = grid.cellCorners.size() * (sizeof(grid.cellCorners[0]) + sizeof(grid.cellWeights[0]));
        benchmark::DoNotOptimize(grid.cellWeights.data());
    }
    state.counters["tableMB"] = static_cast<double>(tableBytes) / 1e6;
}
BENCHMARK(BM_GridTables)->Arg(256)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_ResampleChannel(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const FlowDatasetContent c = content(n);
    QuietStdout quiet;
    const FlowGrid grid(c.points, n, n, 512);
    std::vector<float> channel(static_cast<size_t>(n) * n);
    for (size_t p = 0; p < channel.size(); ++p)
        channel[p] = c.values[p * 5 + 3];
    for (auto _ : state) {
        std::vector<float> raster = grid.resample(channel);
        benchmark::DoNotOptimize(raster.data());
    }
    state.counters["texels"] = static_cast<double>(grid.rasterWidth) * grid.rasterHeight;
}
BENCHMARK(BM_ResampleChannel)->Arg(256)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// The same with the left third of the points no data (NaN), as land in an ocean field: the
// texels next to no data take the slower sum without the corners they do not use.
void BM_ResampleChannelWithNoData(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const FlowDatasetContent c = content(n);
    QuietStdout quiet;
    const FlowGrid grid(c.points, n, n, 512);
    std::vector<float> channel(static_cast<size_t>(n) * n);
    for (size_t p = 0; p < channel.size(); ++p)
        channel[p] = static_cast<int>(p % static_cast<size_t>(n)) < n / 3
                         ? std::numeric_limits<float>::quiet_NaN()
                         : c.values[p * 5 + 3];
    for (auto _ : state) {
        std::vector<float> raster = grid.resample(channel);
        benchmark::DoNotOptimize(raster.data());
    }
    state.counters["texels"] = static_cast<double>(grid.rasterWidth) * grid.rasterHeight;
}
BENCHMARK(BM_ResampleChannelWithNoData)->Arg(256)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// Loads and reads come in two kinds, told by the second argument, and each load is held
// against the read of the same kind:
// - fresh (1): into memory newly had from the system, as a program's first load, whose every
//   page is faulted in and zeroed by the system (dear in a virtual machine);
// - reused (0): into memory a previous load or read gave back to the heap, as when the same
//   dataset is opened again.
void loadKinds(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"points", "fresh"});
    for (int fresh : {1, 0})
        for (int points : {256, 1000, 2000, 4000})
            bench->Args({points, fresh});
    bench->Unit(benchmark::kMillisecond);
}

// The floor a load is held against: both files read into memory that is not filled before (a
// std::vector would zero it first, a pass a load need not make). Fresh memory is mapped for
// each read, so no heap can hand back pages already faulted in.
void BM_ReadBothFiles(benchmark::State& state)
{
    const std::string base = dataset(static_cast<int>(state.range(0)));
    const bool fresh = state.range(1) != 0;
    std::map<std::string, std::unique_ptr<char[]>> kept;
    for (auto _ : state) {
        for (const char* extension : {".gri", ".dat"}) {
            std::ifstream file(base + extension, std::ios::binary);
            file.seekg(0, std::ios::end);
            const auto size = static_cast<size_t>(file.tellg());
            char* bytes = nullptr;
            if (fresh) {
                void* mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                                    MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
                if (mapped == MAP_FAILED) {
                    state.SkipWithError("no memory for the read");
                    return;
                }
                bytes = static_cast<char*>(mapped);
            } else {
                std::unique_ptr<char[]>& buffer = kept[extension];
                if (buffer == nullptr)
                    buffer.reset(new char[size]);
                bytes = buffer.get();
            }
            file.seekg(0);
            file.read(bytes, static_cast<std::streamsize>(size));
            benchmark::DoNotOptimize(bytes);
            if (fresh)
                munmap(bytes, size);
        }
    }
}
BENCHMARK(BM_ReadBothFiles)->Apply(loadKinds);

void BM_WholeLoad(benchmark::State& state)
{
    static HeadlessGLContext context;
    static const bool haveContext = context.create();
    if (!haveContext) {
        state.SkipWithError(("no OpenGL context: " + context.error()).c_str());
        return;
    }
    const std::string base = dataset(static_cast<int>(state.range(0)));
    const bool fresh = state.range(1) != 0;
    QuietStdout quiet;
    if (fresh)
        malloc_trim(0);
    for (auto _ : state) {
        {
            FlowData data(base + ".gri");
            if (!data.loaded) {
                state.SkipWithError("load failed");
                break;
            }
            // As the window loads it: the scene makes the textures.
            data.createTextures();
            glFinish();
            state.PauseTiming();
        }
        // What the load freed goes back to the system, so the next load has fresh memory.
        if (fresh)
            malloc_trim(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WholeLoad)->Apply(loadKinds);

}  // namespace

// The heap behaves as in the program, so loads cost what they cost there.
int main(int argc, char** argv)
{
    Orv::keepHeapTop();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
