// The smallest and largest finite value of a sequence, taken one value at a time, so a loader
// can find a channel's range in the pass that splits the values out of the file.
#pragma once

#include <cmath>

namespace Orv {

struct ValueRange {
    // 0 … 0 while no finite value has been added.
    float min = 0.0f;
    float max = 0.0f;
    bool empty = true;

    // Non-finite values (NaN, a fill value read as NaN, infinities) are left out: the display
    // divides by the range. The first of equal values stays (−0 before +0 keeps −0), so the
    // values must come in their order for the same range.
    void add(float v)
    {
        if (!std::isfinite(v))
            return;
        if (empty) {
            min = max = v;
            empty = false;
        }
        if (min > v)
            min = v;
        if (max < v)
            max = v;
    }
};

}  // namespace Orv
