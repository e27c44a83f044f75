/*
 * Builds CLI11 validators that check an option's text before conversion. Each returns a message
 * naming the value and the range, or an empty string to accept it. The decimal checks parse with
 * parseFiniteNumber; the whole-number check uses parseWhole, which bounds the digit count before
 * calling std::stoll.
 */
#include "NumberChecks.h"

#include "base/NumberText.h"

#include <cstddef>

namespace Orv::Batch {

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
            // 0 is accepted even when it lies outside low to high; any other value must fall
            // within the range.
            if (!parseFiniteNumber(text, value) || (value != 0.0 && (value < low || value > high)))
                return "'" + text + "' is neither 0 nor a number from " + rangeText;
            return {};
        },
        "0 or NUMBER in " + rangeText);
}

namespace {

// Digits with an optional leading minus, at most 18 of them (so the value fits a long long).
bool parseWhole(const std::string& text, long long& value)
{
    const std::size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
    // Empty text or a lone minus is refused. At most 18 digits stay below long long's limit of
    // about 9.2e18, so stoll does not throw here.
    if (text.size() == first || text.size() - first > 18)
        return false;
    for (std::size_t k = first; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9')
            return false;
    value = std::stoll(text);
    return true;
}

}  // namespace

CLI::Validator wholeBetween(int low, int high)
{
    const std::string rangeText = std::to_string(low) + " to " + std::to_string(high);
    return CLI::Validator(
        [low, high, rangeText](std::string& text) -> std::string {
            long long value = 0;
            // Comparing as long long lets text such as 3000000000 be refused for the range instead
            // of overflowing int.
            if (!parseWhole(text, value) || value < low || value > high)
                return "'" + text + "' is not a whole number from " + rangeText;
            return {};
        },
        "INTEGER in " + rangeText);
}

}  // namespace Orv::Batch
