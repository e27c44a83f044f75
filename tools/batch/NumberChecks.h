// Checks for numeric options whose messages a person can read, naming the value and the range
// in plain numbers: CLI11's own range checks print their bounds with every digit of DBL_MAX and
// let NaN through.
#pragma once

#include <CLI/CLI.hpp>

namespace Orv::Batch {

// A finite number (no NaN, no infinity) from low to high, both included; the text names the
// range as written.
CLI::Validator finiteBetween(double low, double high, const std::string& rangeText);

// 0, or a finite number from low to high.
CLI::Validator zeroOrBetween(double low, double high, const std::string& rangeText);

// A whole number (digits with an optional leading minus, nothing else) from low to high, both
// included: checked before CLI11 converts it, whose own refusals ("Could not convert", "Value
// abc not in range") name neither the option's range nor the tool.
CLI::Validator wholeBetween(int low, int high);

}  // namespace Orv::Batch
