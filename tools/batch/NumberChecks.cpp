#include "NumberChecks.h"

#include "base/NumberText.h"

namespace Orv::Batch {

CLI::Validator finiteAtLeast(double low, const std::string& lowText)
{
    return CLI::Validator(
        [low, lowText](std::string& text) -> std::string {
            double value = 0.0;
            if (!parseFiniteNumber(text, value) || value < low)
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
            if (!parseFiniteNumber(text, value) || value < low || value > high)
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
            if (!parseFiniteNumber(text, value) || (value != 0.0 && (value < low || value > high)))
                return "'" + text + "' is neither 0 nor a number from " + rangeText;
            return {};
        },
        "0 or NUMBER in " + rangeText);
}

}  // namespace Orv::Batch
