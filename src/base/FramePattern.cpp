/*
 * Parses a frame-name pattern into the text before and after its %d plus the padding, then uses
 * that parse to check patterns, build frame names and read a frame number back out of a name. Each
 * public function calls split afresh, and frameIndexOf relies on frameFileName to confirm that a
 * name is exactly what the pattern produces.
 */
#include "base/FramePattern.h"

#include <algorithm>
#include <cstddef>

namespace Orv {

namespace {

// One piece of a pattern: the text before the conversion, and the conversion's flag and width.
struct PatternParts {
    std::string before;
    std::string after;
    bool zeroPad = false;
    int width = 0;
    int conversions = 0;
    std::string fault;
};

// Scans once, adding literal text to before until the first %d and to after from then on; %% adds
// a single %. A later %d still counts in conversions and overwrites zeroPad and width. The first
// bad conversion stops the scan with fault set.
PatternParts split(const std::string& pattern)
{
    PatternParts parts;
    std::string* text = &parts.before;
    for (std::size_t k = 0; k < pattern.size(); ++k) {
        if (pattern[k] != '%') {
            *text += pattern[k];
            continue;
        }
        if (k + 1 < pattern.size() && pattern[k + 1] == '%') {
            *text += '%';
            ++k;
            continue;
        }
        std::size_t c = k + 1;
        const bool zero = c < pattern.size() && pattern[c] == '0';
        if (zero)
            ++c;
        int width = 0;
        std::size_t digits = 0;
        // Reads at most three digits; a third one makes the check below refuse the pattern, so
        // %123d fails instead of being taken as a width.
        while (c < pattern.size() && pattern[c] >= '0' && pattern[c] <= '9' && digits < 3) {
            width = width * 10 + (pattern[c] - '0');
            ++c;
            ++digits;
        }
        if (c >= pattern.size() || pattern[c] != 'd' || digits > 2) {
            parts.fault = "only %d (as %d, %4d or %04d) may follow a % in a frame name; "
                          "write %% for a % of the name";
            return parts;
        }
        ++parts.conversions;
        parts.zeroPad = zero;
        parts.width = width;
        text = &parts.after;
        k = c;
    }
    return parts;
}

}  // namespace

bool looksLikeFramePattern(const std::string& text)
{
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] != '%')
            continue;
        if (k + 1 < text.size() && text[k + 1] == '%')
            ++k;
        else
            return true;
    }
    return false;
}

bool checkFramePattern(const std::string& pattern, std::string& reason)
{
    const PatternParts parts = split(pattern);
    if (!parts.fault.empty()) {
        reason = parts.fault;
        return false;
    }
    if (parts.conversions != 1) {
        reason = parts.conversions == 0
                     ? "a frame series needs %d in the file name for the frame number "
                       "(e.g. frames/name-%04d.png)"
                     : "a frame name holds one %d, not " + std::to_string(parts.conversions);
        return false;
    }
    return true;
}

std::string frameFileName(const std::string& pattern, int index)
{
    const PatternParts parts = split(pattern);
    std::string number = std::to_string(index);
    // Pads only up to width: under %04d frame 7 is 0007 and 12345 stays as it is; without the zero
    // flag the padding is spaces.
    if (static_cast<int>(number.size()) < parts.width)
        number.insert(0, static_cast<std::size_t>(parts.width) - number.size(),
                      parts.zeroPad ? '0' : ' ');
    return parts.before + number + parts.after;
}

bool frameIndexOf(const std::string& pattern, const std::string& name, int& index)
{
    const PatternParts parts = split(pattern);
    const std::size_t fixed = parts.before.size() + parts.after.size();
    if (name.size() <= fixed || name.compare(0, parts.before.size(), parts.before) != 0 ||
        name.compare(name.size() - parts.after.size(), parts.after.size(), parts.after) != 0)
        return false;
    std::string digits = name.substr(parts.before.size(), name.size() - fixed);
    // Padding, which the comparison below holds to the pattern's.
    digits.erase(0, std::min(digits.find_first_not_of(" 0"), digits.size() - 1));
    // Nine digits at most keep stoi within int range.
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int value = std::stoi(digits);
    // Rebuilding the name refuses any other padding: under f-%04d.png the name f-007.png reads as
    // 7, whose name is f-0007.png, so it is refused.
    if (frameFileName(pattern, value) != name)
        return false;
    index = value;
    return true;
}

}  // namespace Orv
