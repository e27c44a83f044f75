// The options that choose what a NetCDF file shows, for every subcommand that loads a dataset:
// --u and --v (the velocity's component variables), --time and --level (0-based indices).
#pragma once

#include "flow/NetCDFSelection.h"

#include <CLI/CLI.hpp>

namespace Orv::Batch {

struct DatasetChoice {
    NetCDFSelection selection;

    void addOptions(CLI::App& command);
};

}  // namespace Orv::Batch
