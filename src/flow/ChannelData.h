// One scalar channel: its values per grid point, resampled onto the raster, its value range, a
// single-precision texture (value in red, data mask in alpha) and its own transfer function.
#pragma once

#include "flow/FlowGrid.h"
#include "flow/ValueRange.h"
#include "render/Texture2D.h"
#include "tf/TransferFunction.h"

#include <string>
#include <vector>

namespace Orv {

class ChannelData {
public:
    // values: one per grid point in storage order (dimX · dimY, never empty). Needs no GL: the
    // texture is made by createTexture.
    ChannelData(const FlowGrid& grid, std::vector<float> values);
    // The same with the values' range already known (a loader finds it while it reads them):
    // range must be what ValueRange gives for `values` in their order.
    ChannelData(const FlowGrid& grid, std::vector<float> values, const ValueRange& range);
    ChannelData(const ChannelData&) = delete;
    ChannelData& operator=(const ChannelData&) = delete;

    const FlowGrid* grid;
    std::vector<float> values;
    // rasterWidth · rasterHeight, row-major; NaN where the texel is no data (a grid point it
    // uses with a weight above 0 is not finite).
    std::vector<float> raster;
    // Luminance-alpha, single precision: the value in luminance (red when sampled), in alpha 1
    // where the texel has data and 0 where not.
    // Empty until createTexture.
    Texture2D texture;
    // Range over `values`; non-finite values are left out. With no finite value at all the
    // range has no value: hasRange is false (and min and max 0, which nothing shows).
    float minValue = 0.0f;
    float maxValue = 0.0f;
    bool hasRange = false;
    TransferFunction transferFunction;
    // For display: the name the loader gives the channel ("Channel K" for a .gri dataset, the
    // variable's name for NetCDF), its long name and its units (empty when the file has none).
    std::string name;
    std::string longName;
    std::string units;

    // Fills `texture` from `raster`; needs a current GL context.
    void createTexture();
};

}  // namespace Orv
