#pragma once

#include <string>

namespace Orv {

// The OpenGL error report: fetches one error flag (further pending errors are left for the
// next call) and, if it is set, writes "OpenGL error: " + situation + the GLU text of the code
// to the error report (base/ErrorReport). Returns true when it reported an error.
bool checkGLError(const std::string& situation);

}  // namespace Orv
