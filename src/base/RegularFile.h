// Files the user names are read only when they are regular files (or links to them): opening a
// FIFO waits until a writer comes, a device such as /dev/zero never ends, and a folder or a
// device reports a size that has nothing to do with what can be read. Every door that takes a
// name from the user (a menu, the command line, a drop, a view file's dataset, the batch tool)
// looks at it through these checks before anything opens it.
#pragma once

#include <cstddef>
#include <string>

namespace Orv {

// Whether path names something that exists but is no regular file: a FIFO, a device, a
// socket or a folder. A name the system cannot even look at (missing, a loop of symbolic
// links, a folder without search permission) is not: the open that follows names the reason.
bool isOtherThanRegularFile(const std::string& path);

// Why path is refused as `kind` ("a view file", "a dataset"): "a folder, not <kind>" or "not a
// regular file (a device, a pipe or a socket)"; empty where isOtherThanRegularFile is false.
std::string notRegularFileReason(const std::string& path, const std::string& kind);

// Reads the regular file at path whole into text, at most maxBytes of it. The file is opened
// without waiting and checked on the open descriptor, so a FIFO put in its place after a look
// at the name is refused all the same; one byte beyond maxBytes is read, so a file that grew
// since its size was taken is refused too. False and one line of reason otherwise ("cannot
// open: <error>", notRegularFileReason's texts, "the file has N bytes, <kind> has at most M").
bool readRegularFile(const std::string& path, std::size_t maxBytes, const std::string& kind,
                     std::string& text, std::string& reason);

} // namespace Orv
