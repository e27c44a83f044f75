#pragma once

namespace Orv {

// A position or a vector; single precision like the rest of the data path.
struct Point3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

}  // namespace Orv
