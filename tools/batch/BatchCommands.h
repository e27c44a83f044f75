// The subcommands of orvanel-batch. Each file of this folder adds one with its add…Command
// function; main() calls them all and runs the one chosen.
#pragma once

#include <CLI/CLI.hpp>

namespace Orv::Batch {

// Creates the headless OpenGL context the loaders need (textures are made at load time).
// Prints the reason and returns false when there is none.
bool startHeadlessGL();

}  // namespace Orv::Batch
