// Runs a piece of work as an ordinary user. Root ignores file modes, so a check that a
// read-only file is refused proves nothing as root (how CI runs): there the work runs in a
// child process that has given up its rights first (user and group "nobody"). Header-only.
#pragma once

#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace Orv::Testing {

// The work's result and reason, computed in this process or, as root, in a child without
// root's rights.
inline bool asOrdinaryUser(const std::function<bool(std::string&)>& work, std::string& reason)
{
    if (geteuid() != 0)
        return work(reason);
    int channel[2];
    if (pipe(channel) != 0) {
        reason = "no pipe to the child";
        return false;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::string childReason;
        const bool dropped = setgid(65534) == 0 && setuid(65534) == 0;
        const bool done = dropped && work(childReason);
        if (!dropped)
            childReason = "cannot give up root's rights";
        const ssize_t written = write(channel[1], childReason.data(), childReason.size());
        _exit(done || written < 0 ? 0 : 1);
    }
    close(channel[1]);
    char buffer[512];
    ssize_t n = 0;
    reason.clear();
    while ((n = read(channel[0], buffer, sizeof buffer)) > 0)
        reason.append(buffer, static_cast<size_t>(n));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace Orv::Testing
