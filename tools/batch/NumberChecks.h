// Checks for numeric options whose messages a person can read: CLI11's own range checks print
// their bounds with every digit of DBL_MAX and let NaN through.
#pragma once

#include <CLI/CLI.hpp>

namespace Orv::Batch {

// A finite number (no NaN, no infinity) of at least `low`; the text names the bound as written.
CLI::Validator finiteAtLeast(double low, const std::string& lowText);
// A finite number from low to high, both included.
CLI::Validator finiteBetween(double low, double high, const std::string& rangeText);

// 0, or a finite number from low to high.
CLI::Validator zeroOrBetween(double low, double high, const std::string& rangeText);

}  // namespace Orv::Batch
