#include "figure/FigureAnnotations.h"

#include <cmath>

namespace Orv {

double niceArrowReference(double maxMagnitude, double pixelsPerUnit, double maxLength)
{
    double limit = maxMagnitude;
    if (pixelsPerUnit > 0.0 && maxLength > 0.0)
        limit = std::min(limit, maxLength / pixelsPerUnit);
    if (!(limit > 0.0) || !std::isfinite(limit))
        return 0.0;
    const double decade = std::pow(10.0, std::floor(std::log10(limit)));
    // Largest first; the small factor keeps 10 from dropping to 5 when log10 rounds 1000 to
    // 2.9999999999999996.
    for (double mantissa : {10.0, 5.0, 2.0, 1.0}) {
        if (mantissa * decade <= limit * (1.0 + 1e-12))
            return mantissa * decade;
    }
    return decade / 2.0;  // log10 rounded up: 0.5 × the decade is below the limit
}

}  // namespace Orv
