// A loaded flow dataset: the header values of its two files, the grid, the velocity and the
// scalar channels. Channel index 0 is the velocity, index k ≥ 1 is channels[k − 1].
#pragma once

#include "flow/ChannelData.h"
#include "flow/FlowGrid.h"
#include "flow/NetCDFField.h"
#include "flow/NetCDFSelection.h"
#include "flow/VelocityField.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Orv {

class NetCDFReader;

// Told now and then how far a load has come (0 … 1, never decreasing), on the loading thread;
// returning false asks the load to stop: it then fails with "the load was cancelled".
using LoadProgress = std::function<bool(double fraction)>;

class FlowData {
public:
    // Loads <base>.gri and <base>.dat (base: path up to the last "." of its file name);
    // progress lines go to standard output, errors to standard error. Needs no GL (see
    // createTextures). Never throws. Check `loaded`: a dataset that failed is only to be destroyed.
    // resolution: the longer raster side; only the fuzzer, which needs many loads a second,
    // asks for a smaller one.
    // A path ending in .nc, .nc4 or .cdf is read as a NetCDF file instead (see NetCDFReader),
    // with the velocity, time and level the selection names; dimX and dimY are then the grid's
    // x and y lengths, dimZ is 1 and numChannels the number of channels found.
    explicit FlowData(const std::string& path, int32_t resolution = 512);
    FlowData(const std::string& path, const NetCDFSelection& selection,
             int32_t resolution = 512);
    // The same, reporting its progress to `progress`, which may stop it.
    FlowData(const std::string& path, const NetCDFSelection& selection,
             const LoadProgress& progress, int32_t resolution = 512);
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

    // Whether a path names a NetCDF file (.nc, .nc4 or .cdf, any case).
    static bool isNetCDFPath(const std::string& path);

    // Whether channel names one of the scalar channels (1 .. numChannels).
    bool isScalarChannel(int channel) const
    {
        return channel >= 1 && static_cast<size_t>(channel) <= channels.size();
    }
    // The colour map the picture uses for a channel: scalar channel K's for K, the velocity
    // magnitude's for 0 and for any other number (the picture shows the velocity then).
    TransferFunction& shownTransferFunction(int channel);

    // The path the dataset was loaded from, as given.
    std::string path;
    // NetCDF datasets only: the velocity's component variables (empty for a .gri dataset) and
    // the time and level shown (absent where the file has none).
    std::string uName;
    std::string vName;
    // The axes' names and units and the velocity's units, where the file gives them (a .gri
    // dataset: "x" and "y" without units).
    std::string xName = "x";
    std::string xUnits;
    std::string yName = "y";
    std::string yUnits;
    std::string velocityUnits;
    PlaneAxis time;
    PlaneAxis level;
    // Shows another time and level of a NetCDF dataset: reads only that plane and replaces the
    // velocity and the channels, which keep their transfer functions; their textures are made
    // again by createTextures. The grid stays. False, with `error` set and the dataset
    // unchanged, for a .gri dataset, an index out of range or a read that fails. Pointers to the velocity or a
    // channel taken before are invalid afterwards.
    bool selectPlane(int timeIndex, int levelIndex);

    // Makes the textures the velocity and the channels do not have yet (after a load or a new
    // plane); needs a current GL context. Loading itself needs none.
    void createTextures();

private:
    bool load(const std::string& path);
    // Reports the fraction done; false (with `error` set) when the load is to stop.
    bool reportProgress(double fraction);
    LoadProgress progress;
    bool loadNetCDF(const std::string& path, const NetCDFSelection& selection);
    // Builds the velocity and the channels of one plane on the grid (the channel values move).
    void buildPlane(NetCDFField& plane);
    NetCDFReader* netcdf = nullptr;  // owned; open while a NetCDF dataset lives
    NetCDFField field;                // the names, axes and labels of a NetCDF dataset
    // Prints an error line (and a blank line after it when asked) and keeps it in `error`,
    // with the system's reason when there is one.
    void fail(const std::string& message, bool blankLine = false, const std::string& reason = {});
};

}  // namespace Orv
