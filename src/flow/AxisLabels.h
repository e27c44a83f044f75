// The labels of a time or level axis, made one at a time when asked for: a date for CF time
// units ("1996-01-08 00:00"), otherwise the coordinate value with its units ("850 hPa"), or
// the index where there is no coordinate. Only the coordinate values are kept, so a time axis
// of millions of steps costs 8 bytes a step and no label is made that is not shown.
#pragma once

#include "flow/CFTime.h"

#include <string>
#include <vector>

namespace Orv {

class AxisLabels {
public:
    // An axis of `count` entries labelled by their index.
    explicit AxisLabels(int count);
    // An axis labelled by its coordinate values (one per entry), as dates where `isTime` and
    // the units are CF time units on a known calendar.
    AxisLabels(std::vector<double> values, const std::string& units, const std::string& calendar,
               bool isTime);

    int count() const { return entries; }
    // The label of entry k (0 ≤ k < count()).
    std::string label(int k) const;

private:
    int entries = 0;
    std::vector<double> values;  // empty: labelled by index
    std::string units;
    bool dates = false;
    CFTime time;
};

}  // namespace Orv
