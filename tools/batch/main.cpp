// orvanel-batch: the program's own code without a window, for scripts and tests.
#include "BatchCommands.h"

#include "base/ErrorReport.h"
#include "base/HeapTrim.h"
#include "render/HeadlessGLContext.h"

#include <iostream>

namespace Orv::Batch {

std::ostream& standardError()
{
    // Made by main() before any subcommand runs, on the buffer standard error has then.
    static std::ostream stream(std::cerr.rdbuf());
    return stream;
}

int refuse(const std::string& command, const std::string& text)
{
    standardError() << "orvanel-batch " << command << ": " << text << std::endl;
    return 1;
}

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
        standardError() << "orvanel-batch: no OpenGL context: " << context.error() << std::endl;
        return false;
    }
    started = true;
    return true;
}

}  // namespace Orv::Batch

namespace {

// CLI11's refusal of an option in one line that names the tool and the subcommand, as the
// subcommands' own refusals do (CLI11 itself names neither and adds a second line).
std::string optionRefusal(const CLI::App* app, const CLI::Error& error)
{
    std::string tool = "orvanel-batch";
    for (const CLI::App* command : app->get_subcommands())
        tool += " " + command->get_name();
    return tool + ": " + error.what() + "\n";
}

}  // namespace

int main(int argc, char** argv)
{
    Orv::keepHeapTop();
    std::ostream& err = Orv::Batch::standardError();
    Orv::setErrorSink([&err](const std::string& message) { err << message << std::endl; });
    CLI::App app{"orvanel-batch: Orvanel's dataset loading and flow features without a window.\n"
                 "Loads datasets with the same code as the program, in a headless OpenGL context.\n"
                 "Exit status: 0 on success, 1 when anything fails (a mistaken option included)."};
    app.require_subcommand(1);
    app.failure_message(optionRefusal);
    for (auto& addCommand : Orv::Batch::registeredCommands())
        addCommand(app);
    // CLI11 takes an unknown first word for a stray argument and only says that a subcommand
    // is required: name the word instead.
    const auto named = [&](const CLI::App* command) { return command->check_name(argv[1]); };
    if (argc > 1 && argv[1][0] != '-' && app.get_subcommands(named).empty()) {
        err << "orvanel-batch: unknown subcommand '" << argv[1] << "' (--help lists them)"
            << std::endl;
        return 1;
    }
    // No exception leaves the program: a command's failure, an option CLI11 refuses (its own
    // codes are folded into 1), memory that runs short or a file system that throws all end
    // in one line and status 1.
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int code = app.exit(error, std::cout, err);
        return code == 0 ? 0 : 1;
    } catch (const std::bad_alloc&) {
        err << "orvanel-batch: out of memory" << std::endl;
        return 1;
    } catch (const std::exception& error) {
        err << "orvanel-batch: " << error.what() << std::endl;
        return 1;
    }
    return 0;
}
