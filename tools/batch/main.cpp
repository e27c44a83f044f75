// orvanel-batch: the program's own code without a window, for scripts and tests.
#include "BatchCommands.h"

#include "base/HeapTrim.h"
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
    Orv::keepHeapTop();
    CLI::App app{"orvanel-batch: Orvanel's dataset loading and flow features without a window.\n"
                 "Loads datasets with the same code as the program, in a headless OpenGL context.\n"
                 "Exit status: 0 on success, 1 when anything fails (a mistaken option included)."};
    app.require_subcommand(1);
    for (auto& addCommand : Orv::Batch::registeredCommands())
        addCommand(app);
    // CLI11 takes an unknown first word for a stray argument and only says that a subcommand
    // is required: name the word instead.
    const auto named = [&](const CLI::App* command) { return command->check_name(argv[1]); };
    if (argc > 1 && argv[1][0] != '-' && app.get_subcommands(named).empty()) {
        std::cerr << "orvanel-batch: unknown subcommand '" << argv[1] << "'\n"
                  << "Run with --help for the subcommands." << std::endl;
        return 1;
    }
    // No exception leaves the program: a command's failure, an option CLI11 refuses (its own
    // codes are folded into 1), memory that runs short or a file system that throws all end
    // in one line and status 1.
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int code = app.exit(error);
        return code == 0 ? 0 : 1;
    } catch (const std::bad_alloc&) {
        std::cerr << "orvanel-batch: out of memory" << std::endl;
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "orvanel-batch: " << error.what() << std::endl;
        return 1;
    }
    return 0;
}
