// orvanel-batch streamlines FILE: places the evenly spaced streamlines of a dataset as the main
// window does after its sliders change, and reports (optionally as JSON) the lines, their taper
// profiles and the placement time. Each --seed X,Y (raster units) adds a line traced freely in
// both directions exactly as a click in seeding mode traces it.
#include "BatchCommands.h"
#include "DatasetChoice.h"
#include "NumberChecks.h"
#include "StreamlineSettings.h"
#include "StreamRedirect.h"

#include "features/StreamlineSet.h"
#include "flow/FlowData.h"
#include "scene/CustomStreamline.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Orv::Batch {

namespace {

struct StreamlinesOptions {
    std::string path;
    DatasetChoice choice;
    StreamlineSettings settings;
    int repeat = 1;
    std::string jsonPath;
};

nlohmann::json pointsJson(const PointList& points)
{
    nlohmann::json polyline = nlohmann::json::array();
    for (const Point3& point : points)
        polyline.push_back({static_cast<double>(point.x), static_cast<double>(point.y)});
    return polyline;
}

// Floats go out as doubles, which JSON prints exactly enough to read back the same float.
nlohmann::json linesJson(const StreamlineSet& set)
{
    nlohmann::json lines = nlohmann::json::array();
    for (const Streamline* line : set.lines)
        lines.push_back(pointsJson(line->points));
    return lines;
}

int runStreamlines(const StreamlinesOptions& options)
{
    std::vector<Point3> seeds;
    std::string reason;
    if (!options.settings.parseSeeds(seeds, reason))
        return refuse("streamlines", reason);
    // "--json -" puts the JSON on standard output, which then carries nothing else: the
    // loader's and the placement's lines go to standard error meanwhile.
    const bool jsonToStdout = options.jsonPath == "-";
    std::ostream& report = jsonToStdout ? standardError() : std::cout;
    std::streambuf* const stdoutBuffer = std::cout.rdbuf();
    const StreamRedirect progress(std::cout, report.rdbuf());

    std::unique_ptr<FlowData> data;
    {
        // The loader's error lines give way to the one line below.
        const StreamRedirect errors(std::cerr, nullptr);
        data = std::make_unique<FlowData>(options.path, options.choice.selection);
    }
    if (!data->loaded)
        return refuse("streamlines", loadFailure(options.path, data->error));

    StreamlineSet set(data.get());
    options.settings.applyTo(set);

    // Timed: the grid rebuild (which frees the previous placement's samples) and
    // computeStreamlines with its tapering pass.
    std::vector<double> milliseconds;
    for (int run = 0; run < options.repeat; ++run) {
        const auto start = std::chrono::steady_clock::now();
        set.rebuildSampleGrid();
        set.computeStreamlines();
        const auto stop = std::chrono::steady_clock::now();
        milliseconds.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    const std::size_t middle = milliseconds.size() / 2;
    const double median = milliseconds.size() % 2 == 1
                              ? milliseconds[middle]
                              : (milliseconds[middle - 1] + milliseconds[middle]) / 2.0;

    std::size_t pointCount = 0;
    for (const Streamline* line : set.lines)
        pointCount += line->points.size();
    report << "lines: " << set.lines.size() << ", points: " << pointCount
           << ", median ms: " << median << " (" << options.repeat << " runs)" << std::endl;

    // With the step size and method of the placement, as the window's custom lines take them.
    nlohmann::json customLines = nlohmann::json::array();
    std::size_t customPoints = 0;
    for (const Point3& seed : seeds) {
        const CustomStreamline line(set, seed);
        customPoints += line.points.size();
        if (!withinCustomLineBudget(customPoints, reason))
            return refuse("streamlines", reason);
        customLines.push_back(pointsJson(line.points));
    }
    if (!seeds.empty())
        report << "custom lines: " << seeds.size() << std::endl;

    if (!options.jsonPath.empty()) {
        nlohmann::json taperIndices = nlohmann::json::array();
        nlohmann::json taperWidths = nlohmann::json::array();
        for (const Streamline* line : set.lines) {
            taperIndices.push_back(line->taperIndices);
            nlohmann::json widths = nlohmann::json::array();
            for (float width : line->taperWidths)
                widths.push_back(static_cast<double>(width));
            taperWidths.push_back(std::move(widths));
        }
        const nlohmann::json result = {
            {"rasterWidth", data->grid->rasterWidth},
            {"rasterHeight", data->grid->rasterHeight},
            {"ms", median},
            {"lines", linesJson(set)},
            {"customLines", std::move(customLines)},
            {"taperIndices", std::move(taperIndices)},
            {"taperWidths", std::move(taperWidths)},
        };
        if (jsonToStdout) {
            std::cout.rdbuf(stdoutBuffer);
            std::cout << result.dump() << std::endl;
            return std::cout ? 0 : 1;
        }
        std::ofstream out(options.jsonPath);
        if (!out)
            return refuse("streamlines", "could not write '" + options.jsonPath +
                                             "': " + std::strerror(errno));
        out << result.dump() << '\n';
        out.close();
        if (!out)
            return refuse("streamlines", "could not write '" + options.jsonPath +
                                             "': " + std::strerror(errno));
    }
    return 0;
}

const CommandRegistration registration([](CLI::App& app) {
    auto options = std::make_shared<StreamlinesOptions>();
    CLI::App* command = app.add_subcommand(
        "streamlines", "Place the evenly spaced streamlines of a dataset (raster units)");
    command->add_option("FILE", options->path, "Grid file (.gri) of the dataset, or a NetCDF file (.nc, .nc4, .cdf)")
        ->required();
    options->choice.addOptions(*command);
    options->settings.addOptions(*command);
    command->add_option("--repeat", options->repeat, "Placements to time; the median is reported")
        ->check(wholeBetween(1, INT_MAX));
    command->add_option("--json", options->jsonPath,
                        "Write lines, taper profiles and the median time as JSON to this file, "
                        "or to standard output with \"-\"");
    command->callback([options] {
        const int status = runStreamlines(*options);
        if (status != 0)
            throw CLI::RuntimeError(status);
    });
});

}  // namespace

}  // namespace Orv::Batch
