/*
 * Strict decimal parsing built on std::from_chars, which ignores the locale.
 */
#include "base/NumberText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace Orv {

template <typename Real> bool parseFiniteNumber(const std::string& text, Real& value)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars takes no leading '+', so one is skipped by hand.
    if (begin != end && *begin == '+')
        ++begin;
    Real read{};
    const std::from_chars_result result =
        std::from_chars(begin, end, read, std::chars_format::general);
    // An empty text or a lone "+" fails, as do trailing characters, out-of-range values, and inf
    // or nan.
    if (begin == end || result.ec != std::errc() || result.ptr != end || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

// The template is defined here, so only these two types link.
template bool parseFiniteNumber<float>(const std::string&, float&);
template bool parseFiniteNumber<double>(const std::string&, double&);

}  // namespace Orv
