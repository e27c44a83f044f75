// Points a standard stream somewhere else while alive: the subcommands decide where the
// program's own lines go (the loader's progress and error lines, the placement's words), which
// the program itself writes to std::cout and std::cerr.
#pragma once

#include <ostream>
#include <streambuf>

namespace Orv::Batch {

class StreamRedirect {
public:
    // Null target: what is written meanwhile goes nowhere.
    StreamRedirect(std::ostream& stream, std::streambuf* target)
        : stream(stream), previous(stream.rdbuf(target != nullptr ? target : &nowhere))
    {
    }
    ~StreamRedirect() { stream.rdbuf(previous); }
    StreamRedirect(const StreamRedirect&) = delete;
    StreamRedirect& operator=(const StreamRedirect&) = delete;

private:
    // Takes every character and keeps none, so the stream stays good.
    struct Nowhere : std::streambuf {
        int overflow(int c) override { return traits_type::not_eof(c); }
        std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
    };

    Nowhere nowhere;
    std::ostream& stream;
    std::streambuf* previous;
};

}  // namespace Orv::Batch
