// libFuzzer target: the NetCDF reader on a file image in memory (nc_open_mem), as a load runs
// it: open and examine, read the first plane, then the last time and level. Every input must
// be read or refused with a reason, and the plane's labels made; the sanitizers judge the rest. No GL is involved: the grid
// and textures are built from the plain arrays exactly as for a .gri dataset.
#include "flow/NetCDFReader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Orv::NetCDFReader reader;
    // As a load on a machine with little memory: a header may claim sizes that an input of
    // at most 64 kB cannot hold, and the reader must refuse them before allocating (a limit
    // of 16 MB keeps each run fast).
    reader.checkMemory = [](const Orv::NetCDFReader::LoadSize& size) {
        return size.readerBytes > (uint64_t(16) << 20) ? std::string("too large") : std::string();
    };
    Orv::NetCDFField field;
    std::string error;
    if (!reader.openMemory(data, size, {}, error) || !reader.read(field, error)) {
        if (error.empty())
            std::abort();  // a refusal must say why
        return 0;
    }
    const int lastTime = field.time.present() ? field.time.count() - 1 : 0;
    const int lastLevel = field.level.present() ? field.level.count() - 1 : 0;
    if (!reader.readPlane(lastTime, lastLevel, field, error) && error.empty())
        std::abort();
    // The labels of the plane shown are made from the coordinate values when asked for.
    volatile size_t labelled = field.time.label().size() + field.level.label().size();
    (void)labelled;
    return 0;
}
