// The subcommands of orvanel-batch. Each file of this folder adds one subcommand through a
// static CommandRegistration; main() lets each add itself, then runs the one chosen.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace Orv::Batch {

using CommandAdder = std::function<void(CLI::App&)>;

struct CommandRegistration {
    explicit CommandRegistration(CommandAdder adder);
};

std::vector<CommandAdder>& registeredCommands();

// Standard error as it was when the program started, for the tool's own lines: a subcommand
// points std::cout and std::cerr elsewhere while the program's code runs (see StreamRedirect),
// and what the tool itself says must still arrive. The program's error reports (OpenGL,
// effects) come here too.
std::ostream& standardError();

// A failure in one line on standardError(), naming the tool and the subcommand:
// "orvanel-batch COMMAND: text". Returns 1, the failure status.
int refuse(const std::string& command, const std::string& text);

// Creates the headless OpenGL context the loaders need (textures are made at load time).
// Prints the reason and returns false when there is none.
bool startHeadlessGL();

}  // namespace Orv::Batch
