// A FIFO with a writer waiting for a reader on a thread of its own. Code that opens the FIFO
// to read it (and without a writer would wait there for ever) gets this writer, which leaves at
// once: the reader sees an empty file, so a test of code that ought never to open the FIFO
// fails instead of hanging. metReader() says whether a reader came before the test's own.
#pragma once

#include <atomic>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Orv::Testing {

class WaitingFifo {
public:
    explicit WaitingFifo(std::string path) : fifoPath(std::move(path))
    {
        made = mkfifo(fifoPath.c_str(), 0600) == 0;
        if (made)
            writer = std::thread([this] {
                const int fd = ::open(fifoPath.c_str(), O_WRONLY | O_CLOEXEC);
                if (!releasing)
                    met = true;
                if (fd >= 0)
                    ::close(fd);
            });
    }
    ~WaitingFifo() { release(); }
    WaitingFifo(const WaitingFifo&) = delete;
    WaitingFifo& operator=(const WaitingFifo&) = delete;

    bool created() const { return made; }
    const std::string& path() const { return fifoPath; }

    // Lets the writer go, by opening the FIFO as its reader without waiting, and says whether
    // a reader had come before. A reader that reads waits for the writer to leave, which it
    // does only after noting that it met one.
    bool metReader()
    {
        release();
        return met;
    }

private:
    void release()
    {
        if (!writer.joinable())
            return;
        releasing = true;
        const int fd = ::open(fifoPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        writer.join();
        if (fd >= 0)
            ::close(fd);
    }

    std::string fifoPath;
    bool made = false;
    std::atomic<bool> releasing{false};
    std::atomic<bool> met{false};
    std::thread writer;
};

} // namespace Orv::Testing
