// Which two variables of a NetCDF file are the velocity's x and y components. Tried in this
// order, each rule adding the pairs it finds:
//   1. CF standard names: "eastward_…"/"northward_…" or "…x_…"/"…y_…" names of a wind,
//      velocity or current (sea_water_x_velocity, eastward_wind), paired by the name with
//      eastward → northward (x → y);
//   2. common variable names: u/v, U/V, uo/vo, u10/v10, uwnd/vwnd, water_u/water_v, UGRD/VGRD
//      and others;
//   3. long names with "zonal"/"meridional" or "eastward"/"northward" and a wind, velocity or
//      current word, paired by the long name with the one word swapped.
// The choice is clear when exactly one distinct pair is found; the first is the default.
#pragma once

#include "flow/NetCDFFile.h"

#include <string>
#include <vector>

namespace Orv {

struct VelocityPair {
    std::string u;
    std::string v;
    bool operator==(const VelocityPair& other) const { return u == other.u && v == other.v; }
};

struct VelocityChoice {
    std::vector<VelocityPair> pairs;       // distinct, in rule order
    std::vector<std::string> candidates;   // every variable that may be a component, file order
    bool clear() const { return pairs.size() == 1; }

    // From the file's data variables (numeric, at least two dimensions, not coordinates).
    static VelocityChoice find(const std::vector<const NetCDFVariable*>& variables);
};

}  // namespace Orv
