// "sqrt(dx·dx + dy·dy) < bound", with the distance rounded to float as the placement defines
// it, decided without taking the square root.
//
// The float square root is correctly rounded and monotonic, so the squared distances s (also
// floats) whose root lies below a float F form the range [0, S), S being the smallest float
// with sqrtf(S) ≥ F; and a float lies below a double bound exactly when it lies below the
// smallest float not under that bound. Both are found once per bound, which leaves a multiply
// and a compare per sample with results identical to the square-root comparison.
#pragma once

namespace Orv {

class DistanceBound {
public:
    // bound in raster units, a double as the margins (d − 0.001) are formed in double.
    explicit DistanceBound(double bound);

    bool isBelow(float dx, float dy) const { return dx * dx + dy * dy < squaredBound; }

private:
    float squaredBound;
};

}  // namespace Orv
