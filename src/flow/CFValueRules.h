// How a NetCDF variable's stored numbers become values, after the CF conventions: stored
// numbers equal to `_FillValue` or a `missing_value`, outside `valid_min`/`valid_max` (or
// `valid_range`), NaN or infinite are no data (NaN); the others are unpacked as
// stored · scale_factor + add_offset in double precision and rounded once to float. The fill
// and valid-range tests apply to the stored (packed) numbers, as CF says.
#pragma once

#include <vector>

namespace Orv {

struct CFValueRules {
    double scaleFactor = 1.0;
    double addOffset = 0.0;
    // Stored numbers that mean "no data": _FillValue (or the type's default fill value when
    // the variable has none) and every missing_value.
    std::vector<double> noDataValues;
    bool hasValidMin = false;
    bool hasValidMax = false;
    double validMin = 0.0;
    double validMax = 0.0;
    // A byte or integer variable marked `_Unsigned = "true"`: stored negatives wrap around by
    // this many (256 for a byte), 0 otherwise.
    double unsignedWrap = 0.0;

    // The value of one stored number, NaN for no data.
    float value(double stored) const;
};

}  // namespace Orv
