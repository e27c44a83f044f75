#include "render/OpenGL.h"

#include "flow/FlowData.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>

namespace Orv {

static_assert(sizeof(Point3) == 12, "a point record is three packed floats");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the dataset files are little-endian and read without conversion");

namespace {

// Everything up to the last "." (anywhere in the path); a path without "." is its own base.
std::string basePath(const std::string& path)
{
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}

// Bytes left from the current position to the end of the file.
uint64_t remainingBytes(std::ifstream& file)
{
    const std::streampos here = file.tellg();
    file.seekg(0, std::ios::end);
    const std::streampos end = file.tellg();
    file.seekg(here);
    if (here < 0 || end < here)
        return 0;
    return static_cast<uint64_t>(end - here);
}

void gridFileError(const std::string& reason)
{
    std::cerr << "+ Error reading grid file: " << reason << std::endl << std::endl;
}

}  // namespace

FlowData::FlowData(const std::string& path)
{
    loaded = load(path);
}

FlowData::~FlowData()
{
    delete grid;
    delete velocity;
    for (ChannelData* channel : channels)
        delete channel;
    channels.clear();
}

bool FlowData::load(const std::string& path)
{
    const std::string base = basePath(path);
    const std::string gridPath = base + ".gri";
    std::cout << "- Loading grid file '" << gridPath << "' ... " << std::endl;

    std::ifstream gridFile(gridPath, std::ios::binary);
    if (!gridFile) {
        std::cerr << "+ Error loading grid file:" << gridPath << std::endl << std::endl;
        return false;
    }

    // The header text ends at its first NUL or after 40 bytes. Its parse result is not
    // checked: fields after the first mismatch keep 0, so a header without the magic word
    // leaves dimZ at 0 and is refused below.
    char header[41] = {};
    gridFile.read(header, 40);
    gridFile.clear();
    std::sscanf(header, "SN4DB %d %d %d %d %d %f", &dimX, &dimY, &dimZ, &numChannels, &headerValue5,
                &headerValue6);

    if (dimZ != 1) {
        std::cerr << "Error reading grid file. Only 2D flow datasets are allowed" << std::endl;
        return false;
    }
    // Headers that would make the sizes below meaningless are refused before anything is
    // allocated.
    if (dimX < 2 || dimY < 2) {
        gridFileError("a grid needs at least 2 points along x and along y, the header gives " +
                      std::to_string(dimX) + " x " + std::to_string(dimY));
        return false;
    }
    if (numChannels < 0 || numChannels > std::numeric_limits<int32_t>::max() - 3) {
        gridFileError("the header gives " + std::to_string(numChannels) + " channels");
        return false;
    }
    const int valuesPerPoint = numChannels + 3;
    const uint64_t pointCount = static_cast<uint64_t>(dimX) * static_cast<uint64_t>(dimY);
    if (pointCount > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
        gridFileError("the header gives more grid points than can be addressed (" +
                      std::to_string(dimX) + " x " + std::to_string(dimY) + ")");
        return false;
    }

    // Compare with the file size first: a header promising more records than the file holds
    // must not cause a huge allocation.
    const uint64_t gridBytes = pointCount * sizeof(Point3);
    if (remainingBytes(gridFile) < gridBytes) {
        std::cerr << "+ Error reading grid file." << std::endl << std::endl;
        return false;
    }
    std::vector<Point3> points(pointCount);
    gridFile.read(reinterpret_cast<char*>(points.data()), static_cast<std::streamsize>(gridBytes));
    if (static_cast<uint64_t>(gridFile.gcount()) < gridBytes) {
        std::cerr << "+ Error reading grid file." << std::endl << std::endl;
        return false;
    }
    gridFile.close();

    const std::string geometryError = FlowGrid::geometryError(points, dimX, dimY, rasterResolution);
    if (!geometryError.empty()) {
        gridFileError(geometryError);
        return false;
    }
    grid = new FlowGrid(std::move(points), dimX, dimY, rasterResolution);

    const std::string datPath = base + ".dat";
    std::cout << "- Loading grid file '" << datPath << "' ... " << std::endl;
    std::ifstream datFile(datPath, std::ios::binary);
    if (!datFile) {
        std::cerr << "+ Error loading dat file:" << datPath << std::endl << std::endl;
        return false;
    }
    const uint64_t valueCount = pointCount * static_cast<uint64_t>(valuesPerPoint);
    const uint64_t datBytes = valueCount * sizeof(float);  // below 2^64: both factors < 2^31
    if (remainingBytes(datFile) < datBytes) {
        std::cerr << "+ Error reading dat file:" << datPath << std::endl << std::endl;
        return false;
    }
    // Left uninitialised: the read fills it completely or the load stops.
    std::unique_ptr<float[]> data(new float[valueCount]);
    datFile.read(reinterpret_cast<char*>(data.get()), static_cast<std::streamsize>(datBytes));
    if (static_cast<uint64_t>(datFile.gcount()) < datBytes) {
        std::cerr << "+ Error reading dat file:" << datPath << std::endl << std::endl;
        return false;
    }
    datFile.close();

    // Only the resampled rasters of the velocity components are needed, so they are resampled
    // straight from the interleaved records, without channels and textures or value arrays of
    // their own. The three share one pass over the tables.
    std::array<std::vector<float>, 3> components =
        grid->resample3(data.get(), static_cast<size_t>(valuesPerPoint));
    for (int i = 0; i < 3; ++i)
        std::cout << "Preprocess velocity channel: " << i << " complete" << std::endl;
    std::cout << "Preprocess velocity";
    velocity = new VelocityField(*grid, components[0], components[1], components[2]);
    for (std::vector<float>& component : components)
        std::vector<float>().swap(component);
    std::cout << " complete" << std::endl;

    // One pass in file order splits the channels' values out of the records, instead of a
    // strided pass over the whole file per channel.
    const size_t count = pointCount;
    std::vector<std::vector<float>> channelValues(numChannels);
    {
        std::vector<float*> targets(numChannels);
        for (int k = 0; k < numChannels; ++k) {
            channelValues[k].resize(count);
            targets[k] = channelValues[k].data();
        }
        const float* record = data.get();
        for (size_t p = 0; p < count; ++p, record += valuesPerPoint)
            for (int k = 0; k < numChannels; ++k)
                targets[k][p] = record[3 + k];
    }
    data.reset();

    for (int k = 3; k < valuesPerPoint; ++k) {
        std::cout << "Preprocess channel: " << k;
        channels.push_back(new ChannelData(*grid, std::move(channelValues[k - 3])));
        std::cout << " complete" << std::endl;
    }
    return true;
}

}  // namespace Orv
