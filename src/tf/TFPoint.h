#pragma once

#include <cstdint>

namespace Orv {

// A transfer-function control point in editor pixels: x 0 (lowest value) … 350 (highest),
// y 0 (top, opaque) … 150 (bottom, transparent). The editor keeps a = 1 − y / 150.
struct TFPoint {
    int32_t x = 0;
    int32_t y = 0;
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

}  // namespace Orv
