// One plane of a NetCDF flow field as plain arrays, ready for the grid and resampling: the
// axes in ascending order, the velocity components and the channels with one value per grid
// point, x fastest, row j at y[j]. No data is NaN.
#pragma once

#include "flow/AxisLabels.h"

#include <memory>
#include <string>
#include <vector>

namespace Orv {

struct NetCDFChannel {
    std::string name;      // the variable's name
    std::string longName;  // its long_name, or empty
    std::string units;     // its units, or empty
    std::vector<float> values;
};

// A dimension in front of y and x (a time or a level), chosen by index.
struct PlaneAxis {
    std::string name;  // the dimension's name; empty when the field has no such dimension
    int index = 0;
    // One label per index (see AxisLabels), shared by the copies of the axis; null when the
    // field has no such dimension.
    std::shared_ptr<const AxisLabels> labels;

    bool present() const { return !name.empty(); }
    int count() const { return labels != nullptr ? labels->count() : 0; }
    std::string label(int k) const { return labels->label(k); }
    std::string label() const { return present() ? label(index) : ""; }
};

struct NetCDFField {
    std::string uName;  // the velocity's component variables
    std::string vName;
    std::string velocityUnits;  // the u component's units, or empty
    // The x and y axes: their coordinate variable's (or dimension's) name and units (empty
    // when there is no coordinate variable or it has none).
    std::string xName;
    std::string xUnits;
    std::string yName;
    std::string yUnits;
    std::vector<float> x;  // ascending, at least two each
    std::vector<float> y;
    std::vector<float> u;  // x.size() · y.size() values each
    std::vector<float> v;
    std::vector<NetCDFChannel> channels;  // file order
    PlaneAxis time;
    PlaneAxis level;
};

}  // namespace Orv
