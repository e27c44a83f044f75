/*
 * Gathers what one texel shows from a FlowData's grid, velocity field and channel rasters, and
 * turns a single figure into text.
 */
#include "flow/TexelFigures.h"

#include "flow/FlowData.h"

#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>

namespace Orv {

TexelFigures TexelFigures::of(const FlowData& data, int u, int v)
{
    // Row-major index, used below for both the velocity vectors and every channel raster; for
    // example u = 3, v = 2 on a raster 100 wide gives 203.
    const size_t texel = static_cast<size_t>(v) * static_cast<size_t>(data.grid->rasterWidth) +
                         static_cast<size_t>(u);
    TexelFigures figures;
    figures.u = u;
    figures.v = v;
    figures.x = data.grid->texelX(u);
    figures.y = data.grid->fileY(v);
    // A texel without a finite vector reports NaN rather than a magnitude, which figureText then
    // prints as "no data".
    figures.speed = data.velocity->texelHasData(texel) ? data.velocity->magnitude(texel)
                                                       : std::numeric_limits<float>::quiet_NaN();
    for (const ChannelData* channel : data.channels)
        figures.channels.push_back(channel->raster[texel]);
    return figures;
}

std::string figureText(float value)
{
    if (std::isnan(value))
        return "no data";
    std::ostringstream text;
    text << std::setprecision(9) << value;
    return text.str();
}

}  // namespace Orv
