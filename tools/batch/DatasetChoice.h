// The options that choose what a NetCDF file shows, for every subcommand that loads a dataset:
// --u and --v (the velocity's component variables), --time and --level (0-based indices).
// render's --time also takes a series of steps, A:B[:STEP], kept as written in timeText.
#pragma once

#include "flow/NetCDFSelection.h"

#include <CLI/CLI.hpp>

#include <string>

namespace Orv::Batch {

struct DatasetChoice {
    NetCDFSelection selection;
    std::string timeText;  // with timeSeries: --time as given (see TimeChoice)

    void addOptions(CLI::App& command, bool timeSeries = false);
};

// A failed load in one line: the loader's reason (error), after the file's name unless the
// reason names it already.
std::string loadFailure(const std::string& path, const std::string& error);

}  // namespace Orv::Batch
