// Numbers typed by a person or given on a command line, read strictly: the whole text is one
// decimal number (an optional sign, digits, a fraction, an exponent) and nothing else — no
// white space, no hexadecimal, no infinity or NaN. Read in the C locale whatever the user's.
#pragma once

#include <string>

namespace Orv {

// False, leaving value as it was, unless text is such a number and finite in Real (float or
// double; a float is read as a float, not rounded twice through a double).
template <typename Real> bool parseFiniteNumber(const std::string& text, Real& value);

}  // namespace Orv
