/*
 * Turns the text of --time into a TimeChoice. The text is split at colons and each part checked as
 * a bare index; one part gives a single index, and two or three give a series whose step and order
 * are then checked.
 */
#include "TimeChoice.h"

#include <vector>

namespace Orv::Batch {

namespace {

// Digits only, at most nine of them (an index, not a number to overflow).
bool parseIndex(const std::string& text, int& value)
{
    // At most nine digits means at most 999 999 999, below INT_MAX, so stoi cannot overflow. A
    // sign, a space or an empty part fails.
    if (text.empty() || text.size() > 9)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    value = std::stoi(text);
    return true;
}

}  // namespace

bool parseTimeChoice(const std::string& text, TimeChoice& choice, std::string& reason)
{
    // Starting with one empty part makes "7" give ["7"] and ":" give two empty parts, which
    // parseIndex refuses.
    std::vector<std::string> parts{""};
    for (char c : text) {
        if (c == ':')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    std::vector<int> values(parts.size());
    bool numbers = parts.size() <= 3;
    for (std::size_t k = 0; numbers && k < parts.size(); ++k)
        numbers = parseIndex(parts[k], values[k]);
    if (!numbers) {
        reason = "--time wants a time index N or a series A:B[:STEP] of whole numbers from 0, "
                 "not '" + text + "'";
        return false;
    }
    TimeChoice parsed;
    if (parts.size() == 1) {
        parsed.index = values[0];
        choice = parsed;
        return true;
    }
    parsed.series = true;
    parsed.from = values[0];
    parsed.to = values[1];
    // "0:10:3" gives from 0, to 10, step 3, and a plain "A:B" takes step 1.
    parsed.step = parts.size() == 3 ? values[2] : 1;
    if (parsed.step == 0) {
        reason = "--time " + text + ": the STEP of a series is at least 1, not 0";
        return false;
    }
    if (parsed.from > parsed.to) {
        reason = "--time " + text + ": the series runs from A to B, A not after B";
        return false;
    }
    choice = parsed;
    return true;
}

}  // namespace Orv::Batch
