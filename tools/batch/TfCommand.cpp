// orvanel-batch tf [FILE.tf]: reads a transfer-function file with the editor's own reader and
// prints its points and the colour table built from them, as text or as one JSON object.
// Without a file it prints the function every channel starts with (the reset function).
#include "BatchCommands.h"

#include "render/OpenGL.h"
#include "tf/TFFile.h"
#include "tf/TransferFunction.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace Orv::Batch {

namespace {

// An empty path means the reset function is shown. json chooses the single JSON object over the
// text summary.
struct TfOptions {
    std::string path;
    bool json = false;
};

// Floats go out as doubles: JSON prints those exactly enough to read back the same float.
double exact(float value)
{
    return static_cast<double>(value);
}

// Each point becomes [x, y, r, g, b, a], with x and y as stored and the colour channels widened.
// The table follows in its own order, so one object holds both the points and what
// rebuildColorTable made of them.
nlohmann::json functionJson(const TransferFunction& function)
{
    nlohmann::json points = nlohmann::json::array();
    for (const TFPoint& p : function.points)
        points.push_back({p.x, p.y, exact(p.r), exact(p.g), exact(p.b), exact(p.a)});
    nlohmann::json table = nlohmann::json::array();
    for (const TFColor& c : function.colorTable)
        table.push_back({exact(c.r), exact(c.g), exact(c.b), exact(c.a)});
    return {{"points", std::move(points)}, {"table", std::move(table)}};
}

// The index is not checked, so colorTable must have more than index entries. printSummary's 4095
// relies on the table of 4096 entries that the help text describes.
std::string entryText(const TransferFunction& function, int index)
{
    const TFColor& c = function.colorTable[static_cast<size_t>(index)];
    std::ostringstream text;
    text << "entry " << index << " (" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
    return text.str();
}

void printSummary(const TfOptions& options, const TransferFunction& function)
{
    std::ostringstream text;
    // The header names the file, or says "default" when no FILE was given.
    text << (options.path.empty() ? std::string("default transfer function")
                                  : "transfer function " + options.path)
         << ": " << function.points.size() << " points\n";
    for (const TFPoint& p : function.points)
        text << "  x " << p.x << ", y " << p.y << ": r " << p.r << ", g " << p.g << ", b " << p.b
             << ", a " << p.a << "\n";
    // Entries are compared by opacity alone. The two iterators are dereferenced below, so the
    // table must not be empty, and runTf rebuilds it before this runs.
    const auto [lowest, highest] =
        std::minmax_element(function.colorTable.begin(), function.colorTable.end(),
                            [](const TFColor& c, const TFColor& d) { return c.a < d.a; });
    // The opacity range and three sample entries: the first, one near the middle and the last.
    text << "table: " << function.colorTable.size() << " entries, opacity " << lowest->a << " ... "
         << highest->a << "; " << entryText(function, 0) << ", " << entryText(function, 2047)
         << ", " << entryText(function, 4095) << "\n";
    // The whole summary is built in a string first and written to standard output in one piece.
    std::cout << text.str() << std::flush;
}

int runTf(const TfOptions& options)
{
    TransferFunction function; // starts as the reset function
    if (!options.path.empty()) {
        std::string reason;
        // A file replaces only function.points. On refusal the reason is prefixed with the path,
        // so the one error line names the file.
        if (!readTransferFunctionFile(options.path, function.points, reason))
            return refuse("tf", "load transfer function: " + options.path + ": " + reason);
    }
    // The table is rebuilt whether the points came from a file or from the reset function, because
    // both outputs read colorTable.
    function.rebuildColorTable();
    if (options.json)
        std::cout << functionJson(function).dump() << std::endl;
    else
        printSummary(options, function);
    return 0;
}

// The adder runs when main goes through the registered commands. options is held by a shared
// pointer that the callback copies, so it outlives this lambda.
const CommandRegistration registration([](CLI::App& app) {
    auto options = std::make_shared<TfOptions>();
    CLI::App* command = app.add_subcommand(
        "tf",
        "Read a transfer-function file (.tf) with the editor's own reader and print its points and "
        "a summary of the 4096-entry colour table built from them. Without FILE, the function "
        "every channel starts with. A refused file prints the reason (\"orvanel-batch tf: load "
        "transfer function: <path>: <reason>\") on standard error and exits with status 1.");
    command->add_option("FILE", options->path, "Transfer-function file");
    command->add_flag("--json", options->json,
                      "Print one JSON object instead: {\"points\": [[x, y, r, g, b, a], ...], "
                      "\"table\": [[r, g, b, a], ...]} with the 4096 table entries; floats read "
                      "back to the same single-precision value");
    command->callback([options] {
        const int status = runTf(*options);
        // The callback returns nothing, so a failing status reaches main as a CLI11 exception that
        // carries the code.
        if (status != 0)
            throw CLI::RuntimeError(status);
    });
});

} // namespace

} // namespace Orv::Batch
