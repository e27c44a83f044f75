#include "DatasetChoice.h"

namespace Orv::Batch {

void DatasetChoice::addOptions(CLI::App& command)
{
    command.add_option("--u", selection.u,
                       "NetCDF: the variable that holds the velocity's x (eastward) component; "
                       "give --v with it (default: found by standard name, common name or long "
                       "name)");
    command.add_option("--v", selection.v,
                       "NetCDF: the variable that holds the velocity's y (northward) component");
    command.add_option("--time", selection.time, "NetCDF: index of the time shown (0-based, default 0)")
        ->check(CLI::NonNegativeNumber);
    command.add_option("--level", selection.level,
                       "NetCDF: index of the level shown (0-based, default 0)")
        ->check(CLI::NonNegativeNumber);
}

}  // namespace Orv::Batch
