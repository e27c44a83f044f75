// A loaded flow dataset: the header values of its two files, the grid, the velocity and the
// scalar channels. Channel index 0 is the velocity, index k ≥ 1 is channels[k − 1].
#pragma once

#include "flow/ChannelData.h"
#include "flow/FlowGrid.h"
#include "flow/VelocityField.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orv {

class FlowData {
public:
    // Loads <base>.gri and <base>.dat (base: path up to the last "." of its file name);
    // progress lines go to standard output, errors to standard error. Needs a current GL
    // context. Never throws. Check `loaded`: a dataset that failed is only to be destroyed.
    // resolution: the longer raster side; only the fuzzer, which needs many loads a second,
    // asks for a smaller one.
    explicit FlowData(const std::string& path, int32_t resolution = 512);
    ~FlowData();
    FlowData(const FlowData&) = delete;
    FlowData& operator=(const FlowData&) = delete;

    int32_t dimX = 0;
    int32_t dimY = 0;
    int32_t dimZ = 0;
    int32_t numChannels = 0;
    int32_t headerValue5 = 0;  // stored, not used
    float headerValue6 = 0.0f;  // stored, not used
    FlowGrid* grid = nullptr;            // owned, absent after a grid-file failure
    VelocityField* velocity = nullptr;   // owned, absent after a data-file failure
    int32_t rasterResolution = 512;      // the longer raster side
    std::vector<ChannelData*> channels;  // owned, in file order
    bool loaded = false;
    // Grid points where the velocity is no data: a component is NaN or infinite (a NetCDF fill
    // value reads as NaN). Set by the loader.
    uint64_t noDataPoints = 0;
    // Why the load failed, in one line for the user: the error line without its "+ ", and the
    // system's reason where a file could not be opened. Empty after a successful load.
    std::string error;

    // An upper bound of the memory a load takes for a header's sizes, with a raster of at most
    // resolution × resolution texels: grid tables, velocity, channels, textures and transfer
    // functions. The loader refuses a header whose load would not fit in the machine.
    static uint64_t estimatedLoadBytes(uint64_t pointCount, uint64_t numChannels, int resolution);

private:
    bool load(const std::string& path);
    // Prints an error line (and a blank line after it when asked) and keeps it in `error`,
    // with the system's reason when there is one.
    void fail(const std::string& message, bool blankLine = false, const std::string& reason = {});
};

}  // namespace Orv
