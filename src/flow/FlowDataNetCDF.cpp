// The NetCDF side of FlowData: the load of a NetCDF file through NetCDFReader, and the change
// of the time or level shown. The grid, velocity and channels are built as for a .gri
// dataset: the velocity components interleaved and resampled together, each channel through
// ChannelData.
#include "flow/FlowData.h"

#include "base/MemoryLimit.h"
#include "base/MemoryReserve.h"
#include "base/RegularFile.h"
#include "flow/NetCDFReader.h"

#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <utility>

namespace Orv {

bool FlowData::loadNetCDF(const std::string& path, const NetCDFSelection& selection)
{
    std::cout << "- Loading NetCDF file '" << path << "' ... " << std::endl;
    const std::string prefix = "+ Error loading NetCDF file " + path + ": ";
    std::error_code fileError;
    if (!std::filesystem::exists(path, fileError)) {
        // The system's reason where the path could not even be looked at: a loop of symbolic
        // links, a folder that may not be entered.
        std::string reason = fileError ? fileError.message() : "no such file";
        reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
        fail(prefix + reason, true);
        return false;
    }
    // A FIFO would block, a folder could be taken for another storage format.
    if (isOtherThanRegularFile(path)) {
        fail(prefix + "not a regular file", true);
        return false;
    }
    netcdf = new NetCDFReader();
    // What the load needs, before anything is read: the dataset as a .gri load builds it and
    // the reader's own buffers.
    const uint64_t usable = availableMemoryBytes();
    const int resolution = rasterResolution;
    netcdf->checkMemory = [usable,
                           resolution](const NetCDFReader::LoadSize& size) -> std::string {
        const uint64_t needed =
            estimatedLoadBytes(size.points, size.channels, resolution) + size.readerBytes;
        if (needed <= usable)
            return {};
        const uint64_t mb = 1024 * 1024;
        const auto megabytes = [mb](uint64_t bytes) {
            return std::to_string((bytes + mb - 1) / mb);
        };
        // A long time axis costs more than a small plane: then it is what is too large.
        const uint64_t rest = needed - size.timeAxisBytes;
        if (size.timeAxisBytes > rest) {
            const uint64_t stepBytes = size.timeAxisBytes / size.timeSteps;
            return "the time axis of " + std::to_string(size.timeSteps) +
                   " steps would need about " + megabytes(size.timeAxisBytes) +
                   " MB of memory, the machine has " + std::to_string(usable / mb) + " MB" +
                   MemoryReserve::note() + ", room for at most " +
                   std::to_string(usable > rest ? (usable - rest) / stepBytes : 0) + " steps";
        }
        return "loading " + std::to_string(size.channels) + " channels of " +
               std::to_string(size.points) + " points would need about " + megabytes(needed) +
               " MB of memory, the machine has " + std::to_string(usable / mb) + " MB" +
               MemoryReserve::note();
    };
    std::string reason;
    if (!netcdf->open(path, selection, reason)) {
        fail(prefix + reason, true);
        return false;
    }
    if (!reportProgress(0.0))
        return false;
    if (!netcdf->read(field, reason)) {
        fail(prefix + reason, true);
        return false;
    }
    // Reading the values is most of the load.
    if (!reportProgress(0.8))
        return false;
    dimX = static_cast<int32_t>(field.x.size());
    dimY = static_cast<int32_t>(field.y.size());
    dimZ = 1;
    numChannels = static_cast<int32_t>(field.channels.size());
    uName = field.uName;
    vName = field.vName;
    velocityUnits = field.velocityUnits;
    xName = field.xName;
    xUnits = field.xUnits;
    yName = field.yName;
    yUnits = field.yUnits;
    time = field.time;
    level = field.level;

    // The points go row by row straight into the grid: no array of them all is built first.
    const Point3 lastPoint{field.x.back(), field.y.back(), 0.0f};
    FlowGrid::Intake intake(dimX, dimY, lastPoint);
    {
        std::vector<Point3> row(field.x.size());
        for (float y : field.y) {
            for (size_t i = 0; i < field.x.size(); ++i)
                row[i] = {field.x[i], y, 0.0f};
            intake.append(row.data(), row.size());
        }
    }
    const std::string geometryError = intake.geometryError(rasterResolution);
    if (!geometryError.empty()) {
        fail(prefix + geometryError, true);
        return false;
    }
    grid = new FlowGrid(std::move(intake), rasterResolution);
    buildPlane(field);
    // Only names, axes and labels are kept for the next plane; the values live in the rasters.
    std::vector<float>().swap(field.u);
    std::vector<float>().swap(field.v);
    return reportProgress(1.0);
}

void FlowData::buildPlane(NetCDFField& plane)
{
    const size_t count = plane.u.size();
    noDataPoints = 0;
    for (size_t p = 0; p < count; ++p) {
        if (!std::isfinite(plane.u[p]) || !std::isfinite(plane.v[p]))
            ++noDataPoints;
    }
    {
        // u and v resampled where they are, z as zeros: no interleaved copy of the plane.
        std::array<std::vector<float>, 3> components =
            grid->resample3(plane.u.data(), plane.v.data(), nullptr);
        std::cout << "Preprocess velocity";
        velocity = new VelocityField(*grid, components[0], components[1], components[2]);
        std::cout << " complete" << std::endl;
    }
    channels.reserve(plane.channels.size());
    for (NetCDFChannel& source : plane.channels) {
        std::cout << "Preprocess channel: " << source.name;
        auto* channel = new ChannelData(*grid, std::move(source.values));
        channel->name = source.name;
        channel->longName = source.longName;
        channel->units = source.units;
        channels.push_back(channel);
        std::cout << " complete" << std::endl;
    }
}

bool FlowData::selectPlane(int timeIndex, int levelIndex)
{
    if (netcdf == nullptr || !loaded) {
        error = "only a loaded NetCDF dataset has times and levels to choose";
        return false;
    }
    NetCDFField plane = field;
    std::string reason;
    if (!netcdf->readPlane(timeIndex, levelIndex, plane, reason)) {
        error = reason;
        return false;
    }
    VelocityField* previousVelocity = velocity;
    std::vector<ChannelData*> previousChannels;
    previousChannels.swap(channels);
    velocity = nullptr;
    buildPlane(plane);
    // The colour maps stay with their channels: the user's edits are not lost to a time step.
    velocity->transferFunction.exchange(previousVelocity->transferFunction);
    for (size_t k = 0; k < channels.size() && k < previousChannels.size(); ++k)
        channels[k]->transferFunction.exchange(previousChannels[k]->transferFunction);
    delete previousVelocity;
    for (ChannelData* channel : previousChannels)
        delete channel;
    time.index = plane.time.index;
    level.index = plane.level.index;
    error.clear();
    return true;
}

}  // namespace Orv
