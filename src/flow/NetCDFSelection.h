// What a NetCDF load is asked to show: the velocity's component variables (empty: found by
// VelocityChoice) and the index of the time and the level (0-based; 0 where the file has none).
#pragma once

#include <string>

namespace Orv {

struct NetCDFSelection {
    std::string u;
    std::string v;
    int time = 0;
    int level = 0;
};

}  // namespace Orv
