#include "flow/ChannelData.h"

#include <cmath>

namespace Orv {

ChannelData::ChannelData(const FlowGrid& grid, std::vector<float> pointValues)
    : grid(&grid), values(std::move(pointValues))
{
    // Non-finite values (NaN or infinite in the data file) are left out of the range, which
    // the display divides by; a channel with nothing finite gets 0 … 0.
    bool haveRange = false;
    for (float v : values) {
        if (!std::isfinite(v))
            continue;
        if (!haveRange) {
            minValue = maxValue = v;
            haveRange = true;
        }
        if (minValue > v)
            minValue = v;
        if (maxValue < v)
            maxValue = v;
    }
    raster = grid.resample(values);
}

}  // namespace Orv
