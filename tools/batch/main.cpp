// orvanel-batch: the program's own code without a window, for scripts and tests.
#include "BatchCommands.h"

#include "render/HeadlessGLContext.h"

#include <iostream>

namespace Orv::Batch {

std::vector<CommandAdder>& registeredCommands()
{
    static std::vector<CommandAdder> commands;
    return commands;
}

CommandRegistration::CommandRegistration(CommandAdder adder)
{
    registeredCommands().push_back(std::move(adder));
}

bool startHeadlessGL()
{
    static HeadlessGLContext context;
    static bool started = false;
    if (!started && !context.create()) {
        std::cerr << "orvanel-batch: no OpenGL context: " << context.error() << std::endl;
        return false;
    }
    started = true;
    return true;
}

}  // namespace Orv::Batch

int main(int argc, char** argv)
{
    CLI::App app{"orvanel-batch: Orvanel's dataset loading and flow features without a window.\n"
                 "Loads datasets with the same code as the program, in a headless OpenGL context."};
    app.require_subcommand(1);
    for (auto& addCommand : Orv::Batch::registeredCommands())
        addCommand(app);
    // CLI11 takes an unknown first word for a stray argument and only says that a subcommand
    // is required: name the word instead.
    const auto named = [&](const CLI::App* command) { return command->check_name(argv[1]); };
    if (argc > 1 && argv[1][0] != '-' && app.get_subcommands(named).empty()) {
        std::cerr << "orvanel-batch: unknown subcommand '" << argv[1] << "'\n"
                  << "Run with --help for the subcommands." << std::endl;
        return 106;
    }
    CLI11_PARSE(app, argc, argv);
    return 0;
}
