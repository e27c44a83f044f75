// Writing a file the user chose so that a failure never leaves a half-written file behind: the
// bytes go to a temporary file beside the target (the rename then stays within one file
// system), which is renamed over the target once it is complete and synced.
//
// The target keeps what protects it: a file the user may not write is refused and kept, a
// symbolic link is written through (the file it names is replaced, the link stays), the
// replaced file's permissions are kept, and a target that is no regular file (a device, a
// pipe, a socket, a folder) is refused instead of being replaced by a plain file.
//
// The temporary file is named ".<name>.orvanel-tmp-XXXXXX" so that a user who sees one knows
// what it is; it is removed on every failure, when the writer throws, and when the process is
// ended by SIGINT, SIGTERM or SIGHUP while it exists.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace Orv {

// Fills the open temporary file (a file descriptor) with the new contents; false and the
// reason on failure.
using FileContentWriter = std::function<bool(int fd, std::string& reason)>;

// Writes path through a temporary file renamed over it, the contents coming from `write`.
// False and the reason (with the system's error text) when any step fails; the target is then
// untouched and the temporary file removed. A new file gets the usual permissions (0666 less
// the umask), a replaced one keeps its own.
bool replaceFile(const std::string& path, const FileContentWriter& write, std::string& reason);

// The same with the whole contents at hand.
bool replaceFile(const std::string& path, const std::string& bytes, std::string& reason);

// Writes size bytes to fd, going on after interruptions; false and "cannot write: <error>".
bool writeAll(int fd, const char* data, std::size_t size, std::string& reason);

// Whether replaceFile(path, ...) would be allowed to replace the target: the checks it makes
// before writing (links, the kind of file, the user's right to it, a folder to write beside
// it), made up front so that a long computation is not spent on a file that will be refused.
// False and the reason replaceFile would give.
bool checkReplaceable(const std::string& path, std::string& reason);

// The file a path names once every symbolic link on its last component is followed (the file
// need not exist). False and the reason for a loop or an unreadable link.
bool followLinks(const std::string& path, std::string& target, std::string& reason);

}  // namespace Orv
