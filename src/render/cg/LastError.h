// The runtime's most recent error, one for the process like the GL error flag.
#pragma once

#include "render/cg/CgRuntime.h"

#include <string>

namespace Orv::Cg {

// Replaces any earlier error that nobody fetched.
void raiseError(CGerror code, const std::string& text);

// Returns the error's text (null when there is none) and code, and clears it. The text stays
// valid until the next fetch.
const char* fetchLastError(CGerror* code);

}  // namespace Orv::Cg
