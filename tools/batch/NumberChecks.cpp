#include "NumberChecks.h"

#include <charconv>
#include <cmath>

namespace Orv::Batch {

namespace {

// The whole text as a finite number; false for NaN, infinities, white space and trailing
// characters (a bound far beyond float, 1e300, is a number and fails the range instead).
bool finiteNumber(const std::string& text, double& value)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    const std::from_chars_result result =
        std::from_chars(begin, end, value, std::chars_format::general);
    return begin != end && result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

}  // namespace

CLI::Validator finiteAtLeast(double low, const std::string& lowText)
{
    return CLI::Validator(
        [low, lowText](std::string& text) -> std::string {
            double value = 0.0;
            if (!finiteNumber(text, value) || value < low)
                return "'" + text + "' is not a number of at least " + lowText;
            return {};
        },
        "NUMBER >= " + lowText);
}

CLI::Validator finiteBetween(double low, double high, const std::string& rangeText)
{
    return CLI::Validator(
        [low, high, rangeText](std::string& text) -> std::string {
            double value = 0.0;
            if (!finiteNumber(text, value) || value < low || value > high)
                return "'" + text + "' is not a number from " + rangeText;
            return {};
        },
        "NUMBER in " + rangeText);
}

CLI::Validator zeroOrBetween(double low, double high, const std::string& rangeText)
{
    return CLI::Validator(
        [low, high, rangeText](std::string& text) -> std::string {
            double value = 0.0;
            if (!finiteNumber(text, value) || (value != 0.0 && (value < low || value > high)))
                return "'" + text + "' is neither 0 nor a number from " + rangeText;
            return {};
        },
        "0 or NUMBER in " + rangeText);
}

}  // namespace Orv::Batch
