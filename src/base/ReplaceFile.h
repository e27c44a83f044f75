// Writing a file the user chose so that a failure never leaves a half-written file behind: the
// bytes go to a temporary file beside the target (the rename then stays within one file
// system), which is renamed over the target once it is complete and synced.
#pragma once

#include <string>

namespace Orv {

// Writes bytes to path through a temporary file renamed over it. False and the reason (with
// the system's error text) when any step fails; the target is then untouched and the temporary
// file removed. The new file gets the usual permissions (0666 less the umask).
bool replaceFile(const std::string& path, const std::string& bytes, std::string& reason);

}  // namespace Orv
