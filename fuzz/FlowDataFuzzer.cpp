// libFuzzer target: the whole dataset load, as "File" > "Load" runs it, textures made in a
// headless GL context. An input is a 4-byte little-endian length n, then n bytes of grid file
// and the rest as the data file (n is cut to what is there). Every load must end, succeed or fail with a
// message, and leave nothing behind; the sanitizers judge the rest.
#include "render/OpenGL.h"

#include "flow/FlowData.h"
#include "render/HeadlessGLContext.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

std::string scratchBase;

void writeFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static Orv::HeadlessGLContext context;
    if (!context.create()) {
        std::fprintf(stderr, "no headless GL context: %s\n", context.error().c_str());
        std::abort();
    }
    // Progress and error lines of every load would drown the fuzzer's own output.
    static std::ofstream discard("/dev/null");
    std::cout.rdbuf(discard.rdbuf());
    std::cerr.rdbuf(discard.rdbuf());
    // Memory-backed when possible: each input is written and read back as two files.
    const char* folder = std::getenv("ORVANEL_FUZZ_SCRATCH");
    scratchBase = std::string(folder != nullptr ? folder : "/tmp") + "/orvanel-fuzz-" +
                  std::to_string(getpid());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    size_t gridSize = static_cast<size_t>(data[0]) | static_cast<size_t>(data[1]) << 8 |
                      static_cast<size_t>(data[2]) << 16 | static_cast<size_t>(data[3]) << 24;
    data += 4;
    size -= 4;
    if (gridSize > size)
        gridSize = size;
    writeFile(scratchBase + ".gri", data, gridSize);
    writeFile(scratchBase + ".dat", data + gridSize, size - gridSize);
    // A 32-texel raster: the same code paths as 512, hundreds of times faster.
    Orv::FlowData dataset(scratchBase + ".gri", 32);
    if (!dataset.loaded && dataset.error.empty())
        std::abort();  // a failure must say why
    if (dataset.loaded)
        dataset.createTextures();
    return 0;
}
