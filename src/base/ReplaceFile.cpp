#include "base/ReplaceFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace Orv {

namespace {

// Temporary files that exist right now, for the signal handler to remove. Fixed storage: the
// handler may only use what is async-signal-safe (no allocation, no locks).
constexpr int pendingSlots = 8;
char pendingPaths[pendingSlots][PATH_MAX];
std::atomic<bool> pendingUsed[pendingSlots];

extern "C" void removePendingAndDie(int signalNumber)
{
    for (int k = 0; k < pendingSlots; ++k) {
        if (pendingUsed[k].load())
            unlink(pendingPaths[k]);
    }
    // SA_RESETHAND gave the default action back: end as the signal asks.
    raise(signalNumber);
}

// Installs the handler once, only for signals nobody else has claimed.
void installSignalCleanup()
{
    static const bool installed = [] {
        for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
            struct sigaction current {};
            if (sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
                (current.sa_flags & SA_SIGINFO) != 0)
                continue;
            struct sigaction cleanup {};
            cleanup.sa_handler = removePendingAndDie;
            sigemptyset(&cleanup.sa_mask);
            cleanup.sa_flags = SA_RESETHAND;
            sigaction(signalNumber, &cleanup, nullptr);
        }
        return true;
    }();
    (void)installed;
}

// One temporary file: registered for the signal handler while it exists, removed when the
// scope is left without commit() (a failure or an exception from the writer).
class PendingTemporary {
public:
    explicit PendingTemporary(const std::string& path) : name(path)
    {
        if (name.size() >= PATH_MAX)
            return;
        for (int k = 0; k < pendingSlots; ++k) {
            if (pendingUsed[k].load())
                continue;
            std::memcpy(pendingPaths[k], name.c_str(), name.size() + 1);
            pendingUsed[k].store(true);
            slot = k;
            break;
        }
    }
    ~PendingTemporary()
    {
        if (!committed)
            unlink(name.c_str());
        if (slot >= 0)
            pendingUsed[slot].store(false);
    }
    PendingTemporary(const PendingTemporary&) = delete;
    PendingTemporary& operator=(const PendingTemporary&) = delete;
    void commit() { committed = true; }

private:
    std::string name;
    int slot = -1;
    bool committed = false;
};

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string systemError(const std::string& step, int error)
{
    return step + ": " + std::strerror(error);
}

}  // namespace

bool followLinks(const std::string& path, std::string& target, std::string& reason)
{
    std::string current = path;
    // As many links as the system itself follows before it gives up with ELOOP.
    for (int hop = 0; hop <= 40; ++hop) {
        struct stat info {};
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            target = current;
            return true;
        }
        char buffer[PATH_MAX];
        const ssize_t length = readlink(current.c_str(), buffer, sizeof buffer - 1);
        if (length < 0) {
            reason = systemError("cannot read the link", errno);
            return false;
        }
        const std::string link(buffer, static_cast<size_t>(length));
        current = !link.empty() && link[0] == '/' ? link : folderOf(current) + link;
    }
    reason = systemError("cannot follow the link", ELOOP);
    return false;
}

bool checkReplaceable(const std::string& path, std::string& reason)
{
    std::string target;
    if (!followLinks(path, target, reason))
        return false;
    struct stat existing {};
    if (stat(target.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) {
            reason = systemError("cannot replace the file", EISDIR);
            return false;
        }
        if (!S_ISREG(existing.st_mode)) {
            reason = "cannot replace the file: it is no regular file (a device, a pipe or a socket)";
            return false;
        }
    }
    const std::string folder = folderOf(target).empty() ? std::string(".") : folderOf(target);
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        reason = systemError("cannot create a temporary file beside it", errno);
        return false;
    }
    if (stat(target.c_str(), &existing) == 0 && access(target.c_str(), W_OK) != 0) {
        reason = systemError("cannot replace the file", errno);
        return false;
    }
    return true;
}

bool writeAll(int fd, const char* data, std::size_t size, std::string& reason)
{
    size_t written = 0;
    while (written < size) {
        const ssize_t n = write(fd, data + written, size - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            reason = systemError("cannot write", errno);
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

bool replaceFile(const std::string& path, const FileContentWriter& writeContents,
                 std::string& reason)
{
    std::string target;
    if (!followLinks(path, target, reason))
        return false;
    struct stat existing {};
    const bool exists = stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        reason = systemError("cannot replace the file", EISDIR);
        return false;
    }
    if (exists && !S_ISREG(existing.st_mode)) {
        reason = "cannot replace the file: it is no regular file (a device, a pipe or a socket)";
        return false;
    }

    installSignalCleanup();
    std::string temporary = folderOf(target) + "." + nameOf(target) + ".orvanel-tmp-XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        reason = systemError("cannot create a temporary file beside it", errno);
        return false;
    }
    PendingTemporary pending(temporary);
    // Closed on every way out, an exception from the writer included.
    struct Descriptor {
        int fd;
        ~Descriptor()
        {
            if (fd >= 0)
                close(fd);
        }
    } descriptor{fd};
    auto fail = [&](const std::string& text) {
        reason = text;
        return false;
    };
    // The user's own right to the file decides, not the folder's: a read-only file stays.
    if (exists && access(target.c_str(), W_OK) != 0)
        return fail(systemError("cannot replace the file", errno));
    // mkstemp makes the file private: a replaced file keeps its permissions (and, where the
    // system lets us, its owner), a new one gets the usual ones.
    mode_t mode = 0;
    if (exists) {
        mode = existing.st_mode & 07777;
        if (fchown(fd, existing.st_uid, existing.st_gid) != 0) {
            // Only root may give a file away; the user's own file stays the user's anyway.
        }
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (fchmod(fd, mode) != 0)
        return fail(systemError("cannot set the permissions of the temporary file", errno));
    std::string writeReason;
    if (!writeContents(fd, writeReason))
        return fail(writeReason);
    if (fsync(fd) != 0)
        return fail(systemError("cannot write", errno));
    descriptor.fd = -1;
    if (close(fd) != 0)
        return fail(systemError("cannot write", errno));
    if (std::rename(temporary.c_str(), target.c_str()) != 0)
        return fail(systemError("cannot replace the file", errno));
    pending.commit();
    return true;
}

bool replaceFile(const std::string& path, const std::string& bytes, std::string& reason)
{
    return replaceFile(
        path,
        [&bytes](int fd, std::string& writeReason) {
            return writeAll(fd, bytes.data(), bytes.size(), writeReason);
        },
        reason);
}

}  // namespace Orv
