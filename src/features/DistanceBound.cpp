#include "features/DistanceBound.h"

#include <cmath>
#include <limits>

namespace Orv {

DistanceBound::DistanceBound(double bound)
{
    // No distance lies below a bound of 0 or less (nor below NaN): s < 0 never holds.
    if (!(bound > 0.0)) {
        squaredBound = 0.0f;
        reach = 0.0f;
        return;
    }
    reach = static_cast<float>((bound + slack) * (bound + slack) * 1.001);
    const float infinity = std::numeric_limits<float>::infinity();
    float floatBound = static_cast<float>(bound);
    if (static_cast<double>(floatBound) < bound)
        floatBound = std::nextafter(floatBound, infinity);

    float squared = floatBound * floatBound;
    while (squared > 0.0f && std::sqrt(std::nextafter(squared, 0.0f)) >= floatBound)
        squared = std::nextafter(squared, 0.0f);
    while (std::sqrt(squared) < floatBound)
        squared = std::nextafter(squared, infinity);
    squaredBound = squared;
}

}  // namespace Orv
