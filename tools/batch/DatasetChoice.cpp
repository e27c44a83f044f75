/*
 * Builds the one-line load failure message, and adds the NetCDF choice options to a subcommand.
 * addOptions binds each option directly into selection or timeText, so the parsed values are in
 * place before the subcommand's callback runs.
 */
#include "DatasetChoice.h"

#include "NumberChecks.h"

#include <climits>

namespace Orv::Batch {

std::string loadFailure(const std::string& path, const std::string& error)
{
    // The loader's reason is returned alone when it already contains the path, so the file name is
    // not printed twice.
    if (error.find(path) != std::string::npos)
        return error;
    return "could not load '" + path + "': " + error;
}

void DatasetChoice::addOptions(CLI::App& command, bool timeSeries)
{
    command.add_option("--u", selection.u,
                       "NetCDF: the variable that holds the velocity's x (eastward) component; "
                       "give --v with it (default: found by standard name, common name or long "
                       "name)");
    command.add_option("--v", selection.v,
                       "NetCDF: the variable that holds the velocity's y (northward) component");
    // With timeSeries, --time is kept as unchecked text in timeText so that A:B[:STEP] can be
    // parsed later; otherwise it goes straight into selection.time, limited to 0 to INT_MAX like
    // --level.
    if (timeSeries)
        command.add_option("--time", timeText,
                           "NetCDF: index of the time shown (0-based, default 0), or a series "
                           "A:B[:STEP]: the steps A to B, both included, every STEP-th (default "
                           "1), drawn into a movie or numbered images (see --out)");
    else
        command.add_option("--time", selection.time,
                           "NetCDF: index of the time shown (0-based, default 0)")
            ->check(wholeBetween(0, INT_MAX));
    command.add_option("--level", selection.level,
                       "NetCDF: index of the level shown (0-based, default 0)")
        ->check(wholeBetween(0, INT_MAX));
}

}  // namespace Orv::Batch
