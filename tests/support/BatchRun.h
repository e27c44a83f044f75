// Runs orvanel-batch as a separate program (the binary built beside the tests) and collects
// what it prints and its exit status. Header-only: ORVANEL_BINARY_DIR is set per test binary.
#pragma once

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

namespace Orv::Testing {

// AddressSanitizer reserves terabytes of address space at start-up: a program built with it
// cannot start under `ulimit -v`.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool underAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool underAddressSanitizer = true;
#else
inline constexpr bool underAddressSanitizer = false;
#endif
#else
inline constexpr bool underAddressSanitizer = false;
#endif

struct BatchRun {
    std::string out;
    std::string err;
    int status = -1; // the exit status, -1 when the program did not exit normally
};

// `shellPrefix` runs before the program in the same shell line (an environment setting such as
// "LC_ALL=C.UTF-8 ", or "ulimit -v N; "); `program` replaces the built tool (a copy elsewhere).
inline BatchRun runBatch(const std::string& arguments, const std::string& shellPrefix = "",
                         const std::string& program = "")
{
    TempDir dir;
    const std::string errPath = dir.file("stderr");
    const std::string command =
        shellPrefix +
        (program.empty() ? std::string(ORVANEL_BINARY_DIR) + "/orvanel-batch" : program) + " " +
        arguments + " 2>" + errPath;
    BatchRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errPath);
    run.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    return run;
}

// Standard error ends with a refusal, the only line that names the subcommand ("orvanel-batch
// render: "): progress lines of the loader may come before it.
inline void expectOneRefusalLine(const std::string& err, const std::string& command,
                                 const std::string& reason)
{
    const std::string line = "orvanel-batch " + command + ": " + reason + "\n";
    EXPECT_TRUE(err.size() >= line.size() &&
                err.compare(err.size() - line.size(), line.size(), line) == 0)
        << err;
    EXPECT_EQ(err.find("orvanel-batch " + command + ":"), err.size() - line.size()) << err;
}

} // namespace Orv::Testing
