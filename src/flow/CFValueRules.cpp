#include "flow/CFValueRules.h"

#include <cmath>
#include <limits>

namespace Orv {

float CFValueRules::value(double stored) const
{
    constexpr float noData = std::numeric_limits<float>::quiet_NaN();
    if (unsignedWrap != 0.0 && stored < 0.0)
        stored += unsignedWrap;
    if (!std::isfinite(stored))
        return noData;
    for (double fill : noDataValues) {
        if (stored == fill)
            return noData;
    }
    if ((hasValidMin && stored < validMin) || (hasValidMax && stored > validMax))
        return noData;
    const double unpacked = stored * scaleFactor + addOffset;
    const float result = static_cast<float>(unpacked);
    // A value beyond the float range cannot be drawn or compared: it is no data as well.
    return std::isfinite(result) ? result : noData;
}

}  // namespace Orv
