// The subcommands of orvanel-batch. Each file of this folder adds one subcommand through a
// static CommandRegistration; main() lets each add itself, then runs the one chosen.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <vector>

namespace Orv::Batch {

using CommandAdder = std::function<void(CLI::App&)>;

struct CommandRegistration {
    explicit CommandRegistration(CommandAdder adder);
};

std::vector<CommandAdder>& registeredCommands();

// Creates the headless OpenGL context the loaders need (textures are made at load time).
// Prints the reason and returns false when there is none.
bool startHeadlessGL();

}  // namespace Orv::Batch
