/*
 * Turns a canvas pixel into a raster texel and builds the status-bar line for it. at maps the
 * pixel to world coordinates through the camera, then to raster coordinates, and returns nothing
 * outside the raster. ofTexel gathers the texel's figures and picks the value of the requested
 * channel. text formats those figures, with the channel's name and units when a scalar channel is
 * shown.
 */
#include "render/OpenGL.h"

#include "app/PointerReadout.h"

#include "flow/FlowData.h"
#include "render/CameraViewport.h"

#include <cmath>

namespace Orv {

std::optional<PointerReadout> PointerReadout::at(const FlowData& data,
                                                 const CameraViewport& camera, int width,
                                                 int height, int x, int y, int channel)
{
    const auto [worldX, worldY] = screenToWorld(camera, width, height, x, y);
    // World to raster: the domain is x in [-a, a], y in [-1, 1], raster row 0 along its top.
    const FlowGrid& grid = *data.grid;
    // a is the half-width of the domain; for example, extents 2 × 1 give a = 2, so worldX 0 gives
    // u = 0.5 and, on a 100-wide raster, rasterX 50.
    const float a = grid.extentX / grid.extentY;
    const float u = (worldX + a) / (2.0f * a);
    const float v = (worldY + 1.0f) / 2.0f;
    const float rasterX = u * static_cast<float>(grid.rasterWidth);
    // v is flipped because row 0 is the top: worldY 1 gives v = 1 and rasterY 0.
    const float rasterY = (1.0f - v) * static_cast<float>(grid.rasterHeight);
    // Written as a negation so that NaN coordinates are also rejected.
    if (!(rasterX >= 0.0f && rasterX < static_cast<float>(grid.rasterWidth) && rasterY >= 0.0f &&
          rasterY < static_cast<float>(grid.rasterHeight)))
        return std::nullopt;
    // Both coordinates are non-negative here, so the cast truncates down to the texel index.
    return ofTexel(data, static_cast<int>(rasterX), static_cast<int>(rasterY), channel);
}

PointerReadout PointerReadout::ofTexel(const FlowData& data, int texelX, int texelY, int channel)
{
    PointerReadout readout;
    readout.figures = TexelFigures::of(data, texelX, texelY);
    readout.channel = channel;
    readout.value = readout.figures.speed;
    // Only channels 1 … channels.size() replace the speed; any other channel keeps the speed and
    // an empty name and units.
    if (channel >= 1 && static_cast<size_t>(channel) <= data.channels.size()) {
        const ChannelData& shown = *data.channels[static_cast<size_t>(channel) - 1];
        readout.value = readout.figures.channels[static_cast<size_t>(channel) - 1];
        readout.channelName = shown.name;
        readout.units = shown.units;
    }
    return readout;
}

wxString PointerReadout::text() const
{
    // The digits of orvanel-batch info --texel for the same texel.
    wxString text = wxString::FromUTF8("x " + figureText(figures.x) + ", y " +
                                       figureText(figures.y) + "   |v| " +
                                       figureText(figures.speed));
    // A channel without a name is shown as "Channel k".
    if (channel >= 1) {
        const wxString name = channelName.empty() ? wxString::Format("Channel %d", channel)
                                                  : wxString::FromUTF8(channelName);
        text += "   " + name + ": " + wxString::FromUTF8(figureText(value));
        // A NaN value reads as no data, with no units after it.
        if (!std::isnan(value) && !units.empty())
            text += " " + wxString::FromUTF8(units);
    }
    return text;
}

}  // namespace Orv
