// Tick values and labels for a value range: a legend's colour bar and the axes of a figure.
//
// Ticks sit at the multiples of a "nice" step, 1, 2 or 5 × 10^k, chosen so that 4 to 8 of them
// fall inside the range (as close to the asked-for count as these steps allow). Only when none
// of those steps gives 4 to 8 ticks is 2.5 × 10^k taken as well: e.g. 0.1 … 19.9 has 3 ticks
// at step 5 and 9 at step 2, but 7 at step 2.5. The ends of the range are ticks only when they
// fall on a step. Tick values are formed as (integer multiple of the mantissa) × or ÷ a power
// of ten, so 3 × 0.1 is the double nearest 0.3, not 0.30000000000000004.
//
// Labels show the digits the step needs, the same number for every tick of a range ("0.0",
// "0.5", "1.0"; in scientific notation zero is "0"). A range that reaches 1e5, or whose step is below 1e-4 while its values stay
// below 1e-3, is labelled in C's scientific notation with trailing zeros of the mantissa
// dropped ("1e-06", "2.5e+07", "0"): plain ASCII, the same in a picture, an SVG and a PDF. A
// tiny span around a larger value stays plain ("1.00000002" reads better than
// "1.00000002e+00"). "-0" is never printed.
#pragma once

#include <string>
#include <vector>

namespace Orv {

struct Ticks {
    std::vector<double> values;       // ascending
    std::vector<std::string> labels;  // one per value
    // The distance between neighbouring ticks; 0 for a single tick (a range without span).
    double step = 0.0;
};

// Ticks of [lo, hi]; lo > hi is taken as [hi, lo]. lo == hi (or a span too small for double
// precision to tell ticks apart, under 1e-12 of the values) gives one tick at the middle; a
// non-finite end gives none. targetCount is limited to 4 … 8.
Ticks niceTicks(double lo, double hi, int targetCount = 6);

// The label niceTicks gives `value` among ticks `step` apart whose largest magnitude is
// `largest` (which decides between plain and scientific notation). Step 0: a lone value, shown
// with up to 6 significant digits.
std::string formatTickValue(double value, double step, double largest);

}  // namespace Orv
