// orvanel-batch info FILE: loads a dataset with the program's own loader and summarises it
// (header values, raster, storage order, extents, value ranges), as text or as one JSON object.
#include "BatchCommands.h"

#include "flow/FlowData.h"

#include <nlohmann/json.hpp>

#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace Orv::Batch {

namespace {

struct InfoOptions {
    std::string path;
    bool json = false;
};

// Floats go out as doubles: JSON prints those exactly enough to read back the same float.
double exact(float value)
{
    return static_cast<double>(value);
}

nlohmann::json summaryJson(const FlowData& data)
{
    nlohmann::json channels = nlohmann::json::array();
    for (const ChannelData* channel : data.channels)
        channels.push_back({{"minValue", exact(channel->minValue)}, {"maxValue", exact(channel->maxValue)}});
    return {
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
         {{"minMagnitude", exact(data.velocity->minMagnitude)},
          {"maxMagnitude", exact(data.velocity->maxMagnitude)}}},
        {"channels", std::move(channels)},
    };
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
    text << "velocity magnitude: " << data.velocity->minMagnitude << " ... " << data.velocity->maxMagnitude
         << "\n";
    for (size_t k = 0; k < data.channels.size(); ++k)
        text << "channel " << k + 1 << ": " << data.channels[k]->minValue << " ... "
             << data.channels[k]->maxValue << "\n";
    std::cout << text.str() << std::flush;
}

int runInfo(const InfoOptions& options)
{
    if (!startHeadlessGL())
        return 1;
    std::unique_ptr<FlowData> data;
    if (options.json) {
        // Standard output carries the JSON object alone; the loader's progress lines go to
        // standard error meanwhile.
        std::streambuf* previous = std::cout.rdbuf(std::cerr.rdbuf());
        data = std::make_unique<FlowData>(options.path);
        std::cout.rdbuf(previous);
    } else {
        data = std::make_unique<FlowData>(options.path);
    }
    if (!data->loaded) {
        std::cerr << "orvanel-batch: could not load '" << options.path << "': " << data->error
                  << std::endl;
        return 1;
    }
    if (options.json)
        std::cout << summaryJson(*data).dump() << std::endl;
    else
        printSummary(*data);
    return 0;
}

const CommandRegistration registration([](CLI::App& app) {
    auto options = std::make_shared<InfoOptions>();
    CLI::App* command = app.add_subcommand(
        "info",
        "Load a dataset (FILE.gri with FILE.dat beside it; either name may be given) and summarise "
        "it: header values, raster size, storage order, extents, velocity magnitude range and each "
        "channel's range. The loader's own progress lines come first. Exit status 1 when the load "
        "fails.");
    command->add_option("FILE", options->path, "Grid or data file of the dataset")->required();
    command->add_flag("--json", options->json,
                      "Print the summary as one JSON object on standard output instead (the "
                      "loader's lines then go to standard error): dimX, dimY, dimZ, numChannels, "
                      "headerValue5, headerValue6, rasterWidth, rasterHeight, flipped, extentX, "
                      "extentY, velocity {minMagnitude, maxMagnitude}, channels [{minValue, "
                      "maxValue}, ...]; floats read back to the same single-precision value");
    command->callback([options] {
        const int status = runInfo(*options);
        if (status != 0)
            throw CLI::RuntimeError(status);
    });
});

}  // namespace

}  // namespace Orv::Batch
