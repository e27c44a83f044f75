// What the status bar says about the point under the mouse: the raster texel there, its
// position in the dataset file's own coordinates, the velocity magnitude and the selected
// channel's value, all read from the resampled rasters the picture is drawn from.
#pragma once

#include "flow/TexelFigures.h"

#include <wx/string.h>

#include <optional>
#include <string>

namespace Orv {

class CameraViewport;
class FlowData;

struct PointerReadout {
    // The readout at client pixel (x, y) of a width × height canvas that shows `data` through
    // `camera` (zoom and pan included); none over the margin around the domain.
    static std::optional<PointerReadout> at(const FlowData& data, const CameraViewport& camera,
                                            int width, int height, int x, int y, int channel);
    // The figures of one texel; channel 0 is the velocity, k >= 1 the scalar channel k.
    static PointerReadout ofTexel(const FlowData& data, int texelX, int texelY, int channel);

    // "x 0.5, y 1.25   |v| 0.8   Channel 2: 17.5" (no channel part for the velocity channel);
    // the channel's name, and its units after the value when the file gives them
    // ("msl: 101325 Pa"). A figure the texel has no data for reads "no data"; figures have the
    // 9 significant digits of orvanel-batch info --texel.
    wxString text() const;

    TexelFigures figures;  // of the texel under the mouse
    int channel = 0;
    // The scalar channel's value, NaN where it is no data; the speed for the velocity channel.
    float value = 0.0f;
    std::string channelName;  // the scalar channel's display name and units
    std::string units;
};

}  // namespace Orv
