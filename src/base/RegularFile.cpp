/*
 * Checks that a user-named path is a regular file, by name through stat or on an open descriptor,
 * and reads it whole under a byte limit; every refusal leaves one line of reason for the caller's
 * message.
 */
#include "base/RegularFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Orv {

namespace {

// Empty for a regular file, so a non-empty result always means a refusal.
std::string modeReason(mode_t mode, const std::string& kind)
{
    if (S_ISREG(mode))
        return {};
    return S_ISDIR(mode) ? "a folder, not " + kind
                         : "not a regular file (a device, a pipe or a socket)";
}

} // namespace

bool isOtherThanRegularFile(const std::string& path)
{
    struct stat info {};
    // A stat that fails counts as regular here, so the open that follows names the real error.
    return stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

std::string notRegularFileReason(const std::string& path, const std::string& kind)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return {};
    return modeReason(info.st_mode, kind);
}

bool readRegularFile(const std::string& path, std::size_t maxBytes, const std::string& kind,
                     std::string& text, std::string& reason)
{
    // O_NONBLOCK keeps open from waiting for a writer when the path is a FIFO.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        reason = std::string("cannot open: ") + std::strerror(errno);
        return false;
    }
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        reason = std::string("cannot open: ") + std::strerror(errno);
        return false;
    }
    // Checked on the open descriptor, so a file swapped in after a look at the name is still
    // judged.
    reason = modeReason(info.st_mode, kind);
    if (!reason.empty())
        return false;
    // The reported size refuses an oversized file before anything is read.
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        reason = "the file has " + std::to_string(info.st_size) + " bytes, " + kind +
                 " has at most " + std::to_string(maxBytes);
        return false;
    }
    std::string read;
    char buffer[65536];
    // Reading goes on while at most maxBytes are held, so one chunk past the limit is read: with
    // maxBytes 100, a file that grew to 150 bytes is read as 150 and refused below.
    while (read.size() <= maxBytes) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is simply retried.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            reason = std::string("cannot read: ") + std::strerror(errno);
            return false;
        }
        if (n == 0)
            break;
        read.append(buffer, static_cast<std::size_t>(n));
    }
    if (read.size() > maxBytes) {
        reason = "the file has more than " + std::to_string(maxBytes) + " bytes, " + kind +
                 " has at most that";
        return false;
    }
    // text is only replaced on success.
    text = std::move(read);
    return true;
}

} // namespace Orv
