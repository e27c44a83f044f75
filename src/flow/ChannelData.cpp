/*
 * Builds a channel from its values per grid point, taking the range either by scanning with
 * ValueRange or as given. Both constructors resample the raster from the grid and touch no GL.
 */
#include "flow/ChannelData.h"

#include <utility>

namespace Orv {

ChannelData::ChannelData(const FlowGrid& grid, std::vector<float> pointValues)
    : grid(&grid), values(std::move(pointValues))
{
    ValueRange range;
    for (float v : values)
        range.add(v);
    minValue = range.min;
    maxValue = range.max;
    // With no finite value, hasRange stays false while min and max keep ValueRange's defaults.
    hasRange = !range.empty;
    raster = grid.resample(values);
}

ChannelData::ChannelData(const FlowGrid& grid, std::vector<float> pointValues,
                         const ValueRange& range)
    : grid(&grid), values(std::move(pointValues)), minValue(range.min), maxValue(range.max),
      hasRange(!range.empty)
{
    raster = grid.resample(values);
}

}  // namespace Orv
