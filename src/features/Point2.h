#pragma once

namespace Orv {

// A sample position of the evenly spaced streamlines, in raster units.
struct Point2 {
    float x = 0.0f;
    float y = 0.0f;
};

}  // namespace Orv
