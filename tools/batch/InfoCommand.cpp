// orvanel-batch info FILE: loads a dataset with the program's own loader and summarises it
// (header values, raster, storage order, extents, value ranges), as text or as one JSON object;
// with --texel U,V also the figures of that raster texel that the window's readout shows.
#include "BatchCommands.h"
#include "DatasetChoice.h"
#include "NumberChecks.h"
#include "StreamRedirect.h"

#include "flow/FlowData.h"
#include "flow/TexelFigures.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>
#include <iomanip>
#include <limits>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace Orv::Batch {

namespace {

// Holds one run's settings. json and texel start off and empty, so info without them prints only
// the text summary.
struct InfoOptions {
    std::string path;
    DatasetChoice choice;
    bool json = false;
    std::vector<int> texel;  // U, V: a raster texel to report, when given
};

// Floats go out as doubles: JSON prints those exactly enough to read back the same float.
double exact(float value)
{
    return static_cast<double>(value);
}

// A texel figure: null where the texel has no data.
nlohmann::json figureJson(float value)
{
    // NaN marks a texel without data; JSON has no NaN, so null stands in for it.
    if (std::isnan(value))
        return nullptr;
    return exact(value);
}

// An end of a range: null when the range has no value (no data at all).
nlohmann::json rangeEndJson(bool hasRange, float value)
{
    if (!hasRange)
        return nullptr;
    return exact(value);
}

// "MIN ... MAX", or "no data" for a range without a value.
std::string rangeText(bool hasRange, float low, float high)
{
    if (!hasRange)
        return "no data";
    std::ostringstream text;
    // Nine significant digits are enough to print any float so that it reads back unchanged.
    text << std::setprecision(9) << low << " ... " << high;
    return text.str();
}

// nlohmann::json's default object keeps its keys sorted, so the order written here does not reach
// the output.
nlohmann::json summaryJson(const FlowData& data)
{
    nlohmann::json channels = nlohmann::json::array();
    // Each channel gives one object, in data's order; both range ends become null together when
    // hasRange is false.
    for (const ChannelData* channel : data.channels)
        channels.push_back({{"minValue", rangeEndJson(channel->hasRange, channel->minValue)},
                            {"maxValue", rangeEndJson(channel->hasRange, channel->maxValue)},
                            {"name", channel->name},
                            {"units", channel->units}});
    // The component variables of a NetCDF dataset; a .gri dataset has none.
    auto variable = [](const std::string& name) {
        // An empty name means no component variable and becomes null rather than an empty string.
        return name.empty() ? nlohmann::json(nullptr) : nlohmann::json(name);
    };
    nlohmann::json summary = {
        {"dimX", data.dimX},
        {"dimY", data.dimY},
        {"dimZ", data.dimZ},
        {"numChannels", data.numChannels},
        {"headerValue5", data.headerValue5},
        {"headerValue6", exact(data.headerValue6)},
        {"rasterWidth", data.grid->rasterWidth},
        {"rasterHeight", data.grid->rasterHeight},
        {"flipped", data.grid->flipped},
        {"extentX", exact(data.grid->extentX)},
        {"extentY", exact(data.grid->extentY)},
        {"velocity",
         {{"minMagnitude", rangeEndJson(data.velocity->hasRange, data.velocity->minMagnitude)},
          {"maxMagnitude", rangeEndJson(data.velocity->hasRange, data.velocity->maxMagnitude)},
          {"u", variable(data.uName)},
          {"v", variable(data.vName)}}},
        {"channels", std::move(channels)},
        {"noDataPoints", data.noDataPoints},
    };
    // Time and level go through the same code. An axis enters the object only when present, so a
    // file without that dimension has no time or level key at all.
    for (const auto& [key, axis] : {std::make_pair("time", &data.time),
                                    std::make_pair("level", &data.level)}) {
        if (axis->present())
            summary[key] = {{"index", axis->index}, {"count", axis->count()}, {"label", axis->label()}};
    }
    return summary;
}

nlohmann::json texelJson(const TexelFigures& figures)
{
    nlohmann::json channels = nlohmann::json::array();
    for (float value : figures.channels)
        channels.push_back(figureJson(value));
    // u and v are the integer texel indices and x and y its position as floats; speed and each
    // channel become null where they are NaN.
    return {{"u", figures.u},          {"v", figures.v},
            {"x", exact(figures.x)},   {"y", exact(figures.y)},
            {"speed", figureJson(figures.speed)}, {"channels", std::move(channels)}};
}

void printTexel(const TexelFigures& figures)
{
    std::ostringstream text;
    text << std::setprecision(9);
    text << "texel " << figures.u << ", " << figures.v << ": x " << figures.x << ", y "
         << figures.y << ", |v| " << figureText(figures.speed);
    // Channels are numbered from 1, as in printSummary.
    for (size_t k = 0; k < figures.channels.size(); ++k)
        text << ", channel " << k + 1 << " " << figureText(figures.channels[k]);
    std::cout << text.str() << std::endl;
}

void printSummary(const FlowData& data)
{
    std::ostringstream text;
    text << std::setprecision(9);
    text << "header: dimX " << data.dimX << ", dimY " << data.dimY << ", dimZ " << data.dimZ
         << ", numChannels " << data.numChannels << ", headerValue5 " << data.headerValue5
         << ", headerValue6 " << data.headerValue6 << "\n";
    text << "raster: " << data.grid->rasterWidth << " x " << data.grid->rasterHeight
         << (data.grid->flipped ? ", points stored y-fastest (flipped)\n" : ", points stored x-fastest\n");
    text << "extent: " << data.grid->extentX << " x " << data.grid->extentY << ", x from "
         << data.grid->firstPoint.x << "\n";
    const VelocityField& velocity = *data.velocity;
    text << "velocity magnitude: "
         << rangeText(velocity.hasRange, velocity.minMagnitude, velocity.maxMagnitude) << "\n";
    // Component names are printed only when uName is set; vName is printed alongside it without a
    // check of its own.
    if (!data.uName.empty())
        text << "velocity components: " << data.uName << ", " << data.vName << "\n";
    for (const auto& [what, axis] : {std::make_pair("time", &data.time),
                                     std::make_pair("level", &data.level)}) {
        if (axis->present())
            text << what << ": " << axis->label() << " (index " << axis->index << " of "
                 << axis->count() << ", dimension " << axis->name << ")\n";
    }
    for (size_t k = 0; k < data.channels.size(); ++k) {
        const ChannelData& channel = *data.channels[k];
        text << "channel " << k + 1 << ": "
             << rangeText(channel.hasRange, channel.minValue, channel.maxValue);
        // Name and units follow a channel only when uName is set, and the units are added only
        // when not empty.
        if (!data.uName.empty())
            text << " (" << channel.name << (channel.units.empty() ? "" : ", " + channel.units) << ")";
        text << "\n";
    }
    // The no-data line is left out when noDataPoints is zero.
    if (data.noDataPoints > 0)
        text << "no data: velocity at " << data.noDataPoints << " grid points\n";
    // flush rather than endl, because the text already ends in a newline.
    std::cout << text.str() << std::flush;
}

int runInfo(const InfoOptions& options)
{
    std::unique_ptr<FlowData> data;
    {
        // Standard output carries the JSON object alone: the loader's progress lines go to
        // standard error meanwhile. Its error lines give way to the one line below.
        const StreamRedirect progress(std::cout, options.json ? standardError().rdbuf()
                                                              : std::cout.rdbuf());
        const StreamRedirect errors(std::cerr, nullptr);
        // Loading inside the block ends both redirects before anything below is printed, so the
        // summary and any refusal reach the streams as they were.
        data = std::make_unique<FlowData>(options.path, options.choice.selection);
    }
    // A failed load still yields a FlowData; loaded and error tell the outcome, and refuse turns
    // it into status 1.
    if (!data->loaded)
        return refuse("info", loadFailure(options.path, data->error));
    std::optional<TexelFigures> figures;
    if (!options.texel.empty()) {
        // texel holds exactly two values here, since the option expects 2 comma-separated parts.
        const int u = options.texel[0];
        const int v = options.texel[1];
        // The texel is checked against the raster before TexelFigures::of is called: for a 4 x 3
        // raster, 4,0 is refused because columns run 0 to 3.
        if (u < 0 || u >= data->grid->rasterWidth || v < 0 || v >= data->grid->rasterHeight)
            return refuse("info", "--texel " + std::to_string(u) + "," + std::to_string(v) +
                                      " lies outside the " +
                                      std::to_string(data->grid->rasterWidth) + " x " +
                                      std::to_string(data->grid->rasterHeight) + " raster");
        // figures stays empty without --texel, and both outputs test it.
        figures = TexelFigures::of(*data, u, v);
    }
    // JSON mode writes one object with the texel nested in it; text mode prints the texel line
    // after the summary.
    if (options.json) {
        nlohmann::json summary = summaryJson(*data);
        if (figures)
            summary["texel"] = texelJson(*figures);
        // dump() without an indent writes the whole object on a single line.
        std::cout << summary.dump() << std::endl;
    } else {
        printSummary(*data);
        if (figures)
            printTexel(*figures);
    }
    return 0;
}

const CommandRegistration registration([](CLI::App& app) {
    // options is shared: the option bindings write into it during parsing and the callback reads
    // it afterwards, so it must outlive this lambda.
    auto options = std::make_shared<InfoOptions>();
    CLI::App* command = app.add_subcommand(
        "info",
        "Load a dataset (FILE.gri with FILE.dat beside it; either name may be given; or a NetCDF "
        "file) and summarise "
        "it: header values, raster size, storage order, extents, velocity magnitude range and each "
        "channel's range. The loader's own progress lines come first. Exit status 1 when the load "
        "fails.");
    command->add_option("FILE", options->path,
                        "Grid or data file of the dataset, or a NetCDF file (.nc, .nc4, .cdf)")
        ->required();
    // Without timeSeries, --time here takes a single index only.
    options->choice.addOptions(*command);
    command->add_flag("--json", options->json,
                      "Print the summary as one JSON object on standard output instead (the "
                      "loader's lines then go to standard error): dimX, dimY, dimZ, numChannels, "
                      "headerValue5, headerValue6, rasterWidth, rasterHeight, flipped, extentX, "
                      "extentY, velocity {minMagnitude, maxMagnitude, u, v}, channels [{minValue, "
                      "maxValue, name, units}, ...] (a range is null where it has no data at "
                      "all), noDataPoints (grid points where the velocity is no data), and for a NetCDF file with a time or a level dimension time "
                      "{index, count, label} and level {index, count, label}; u and v are the "
                      "component variables (null for a .gri dataset); floats read back to the same "
                      "single-precision value");
    // wholeBetween over INT_MIN to INT_MAX only requires each part to be a whole number; negatives
    // pass here, and the raster bounds are checked in runInfo once the size is known.
    command
        ->add_option("--texel", options->texel,
                     "U,V: also report this raster texel (column U, row V, row 0 at the largest "
                     "file y) as the window's readout shows it: position in the file's "
                     "coordinates, velocity magnitude and each channel's value; in the JSON as "
                     "texel {u, v, x, y, speed, channels}, a figure the texel has no data for "
                     "being null")
        ->delimiter(',')
        ->expected(2)
        ->check(wholeBetween(INT_MIN, INT_MAX));
    // A nonzero status leaves as a CLI::RuntimeError carrying it, because the callback itself
    // returns nothing; refuse has already printed the message.
    command->callback([options] {
        const int status = runInfo(*options);
        if (status != 0)
            throw CLI::RuntimeError(status);
    });
});

}  // namespace

}  // namespace Orv::Batch
