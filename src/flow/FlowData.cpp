#include "flow/FlowData.h"

#include "base/MemoryLimit.h"
#include "flow/GridFileHeader.h"
#include "flow/NetCDFReader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>

namespace Orv {

static_assert(sizeof(Point3) == 12, "a point record is three packed floats");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the dataset files are little-endian and read without conversion");

namespace {

// Everything up to the last "." of the file name; a name without "." is its own base. A dot in
// a folder name ("v1.2/ds") is not an extension.
std::string basePath(const std::string& path)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path;
    return path.substr(0, dot);
}

// Opening a FIFO blocks until a writer comes and a folder or a device reports a size that has
// nothing to do with what can be read: only regular files (or links to them) are datasets.
bool isRegularFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// A name that exists but is no regular file. A name the system cannot even look at (a loop
// of symbolic links, a folder without search permission) is left to the open, whose error
// names the reason.
bool isOtherThanRegularFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error) && !isRegularFile(path);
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

}  // namespace

TransferFunction& FlowData::shownTransferFunction(int channel)
{
    if (isScalarChannel(channel))
        return channels[static_cast<size_t>(channel) - 1]->transferFunction;
    return velocity->transferFunction;
}

uint64_t FlowData::estimatedLoadBytes(uint64_t pointCount, uint64_t numChannels, int resolution)
{
    // The raster is at most resolution × resolution texels; per texel the grid keeps four
    // corner indices and four weights, the velocity three resampled components, its vectors
    // and an RGBA16F texture, each channel a float raster and a luminance-alpha float texture. Per point:
    // the record, the data file's values and each channel's copy of its own. Each transfer
    // function holds a 4096-entry RGBA float table and its half-float texture.
    const uint64_t texels = static_cast<uint64_t>(resolution) * static_cast<uint64_t>(resolution);
    const uint64_t transferFunction = 4096 * (16 + 8);
    const uint64_t fixed =
        texels * (32 + 12 + 12 + 8) + pointCount * (12 + 3 * 4) + transferFunction;
    const uint64_t perChannel = texels * (4 + 8) + pointCount * (4 + 4) + transferFunction;
    return fixed + numChannels * perChannel;
}

bool FlowData::isNetCDFPath(const std::string& path)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    std::string extension = path.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == "nc" || extension == "nc4" || extension == "cdf";
}

FlowData::FlowData(const std::string& path, int32_t resolution)
    : FlowData(path, NetCDFSelection{}, resolution)
{
}

FlowData::FlowData(const std::string& path, const NetCDFSelection& selection, int32_t resolution)
    : rasterResolution(resolution), path(path)
{
    // Allocation failures are the one exception the loader can meet. Caught here, the object
    // is complete and its destructor frees whatever was built before.
    try {
        if (isNetCDFPath(path)) {
            loaded = loadNetCDF(path, selection);
        } else if (!selection.u.empty() || !selection.v.empty() || selection.time != 0 ||
                   selection.level != 0) {
            fail("+ Error loading " + path +
                 ": velocity variables, time and level can only be chosen in NetCDF files");
            loaded = false;
        } else {
            loaded = load(path);
        }
    } catch (const std::bad_alloc&) {
        fail("+ Error loading dataset: out of memory");
        loaded = false;
    } catch (const std::length_error&) {
        fail("+ Error loading dataset: out of memory");
        loaded = false;
    }
}

void FlowData::fail(const std::string& message, bool blankLine, const std::string& reason)
{
    std::cerr << message << std::endl;
    if (blankLine)
        std::cerr << std::endl;
    error = message.rfind("+ ", 0) == 0 ? message.substr(2) : message;
    if (!reason.empty())
        error += " (" + reason + ")";
}

FlowData::~FlowData()
{
    delete netcdf;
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

    if (isOtherThanRegularFile(gridPath)) {
        fail("+ Error loading grid file:" + gridPath + " (not a regular file)", true);
        return false;
    }
    std::ifstream gridFile(gridPath, std::ios::binary);
    if (!gridFile) {
        fail("+ Error loading grid file:" + gridPath, true, std::strerror(errno));
        return false;
    }

    // The header text ends at its first NUL or after 40 bytes. Fields after the first mismatch
    // keep 0, so a header without the magic word leaves dimZ at 0 and is refused below.
    char headerText[GridFileHeader::size + 1] = {};
    gridFile.read(headerText, GridFileHeader::size);
    gridFile.clear();
    GridFileHeader header;
    std::string headerError;
    const bool headerRead = header.parse(headerText, headerError);
    dimX = header.dimX;
    dimY = header.dimY;
    dimZ = header.dimZ;
    numChannels = header.numChannels;
    headerValue5 = header.headerValue5;
    headerValue6 = header.headerValue6;
    if (!headerRead) {
        fail("+ Error reading grid file: " + headerError, true);
        return false;
    }

    if (dimZ != 1) {
        fail("Error reading grid file. Only 2D flow datasets are allowed");
        return false;
    }
    // Headers that would make the sizes below meaningless are refused before anything is
    // allocated.
    if (dimX < 2 || dimY < 2) {
        fail("+ Error reading grid file: a grid needs at least 2 points along x and along y, the "
             "header gives " +
                 std::to_string(dimX) + " x " + std::to_string(dimY),
             true);
        return false;
    }
    if (numChannels < 0 || numChannels > std::numeric_limits<int32_t>::max() - 3) {
        fail("+ Error reading grid file: the header gives " + std::to_string(numChannels) +
                 " channels",
             true);
        return false;
    }
    const int valuesPerPoint = numChannels + 3;
    const uint64_t pointCount = static_cast<uint64_t>(dimX) * static_cast<uint64_t>(dimY);
    if (pointCount > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
        fail("+ Error reading grid file: the header gives more grid points than can be "
             "addressed (" +
                 std::to_string(dimX) + " x " + std::to_string(dimY) + ")",
             true);
        return false;
    }

    // Compare with the file size first: a header promising more records than the file holds
    // must not cause a huge allocation.
    const uint64_t gridBytes = pointCount * sizeof(Point3);
    if (remainingBytes(gridFile) < gridBytes) {
        fail("+ Error reading grid file.", true);
        return false;
    }
    // What the load needs grows with the channel count, not with the file size: a small file
    // may ask for more memory than the machine has.
    const uint64_t needed =
        estimatedLoadBytes(pointCount, static_cast<uint64_t>(numChannels), rasterResolution);
    const uint64_t usable = availableMemoryBytes();
    if (needed > usable) {
        const uint64_t mb = 1024 * 1024;
        fail("+ Error reading grid file: loading " + std::to_string(numChannels) + " channels of " +
                 std::to_string(dimX) + " x " + std::to_string(dimY) + " points would need about " +
                 std::to_string((needed + mb - 1) / mb) + " MB of memory, the machine has " +
                 std::to_string(usable / mb) + " MB",
             true);
        return false;
    }
    std::vector<Point3> points(pointCount);
    gridFile.read(reinterpret_cast<char*>(points.data()), static_cast<std::streamsize>(gridBytes));
    if (static_cast<uint64_t>(gridFile.gcount()) < gridBytes) {
        fail("+ Error reading grid file.", true);
        return false;
    }
    gridFile.close();

    const std::string geometryError = FlowGrid::geometryError(points, dimX, dimY, rasterResolution);
    if (!geometryError.empty()) {
        fail("+ Error reading grid file: " + geometryError, true);
        return false;
    }
    grid = new FlowGrid(std::move(points), dimX, dimY, rasterResolution);

    const std::string datPath = base + ".dat";
    std::cout << "- Loading grid file '" << datPath << "' ... " << std::endl;
    if (isOtherThanRegularFile(datPath)) {
        fail("+ Error loading dat file:" + datPath + " (not a regular file)", true);
        return false;
    }
    std::ifstream datFile(datPath, std::ios::binary);
    if (!datFile) {
        fail("+ Error loading dat file:" + datPath, true, std::strerror(errno));
        return false;
    }
    const uint64_t valueCount = pointCount * static_cast<uint64_t>(valuesPerPoint);
    const uint64_t datBytes = valueCount * sizeof(float);  // below 2^64: both factors < 2^31
    if (remainingBytes(datFile) < datBytes) {
        fail("+ Error reading dat file:" + datPath, true);
        return false;
    }
    // Left uninitialised: the read fills it completely or the load stops.
    std::unique_ptr<float[]> data(new float[valueCount]);
    datFile.read(reinterpret_cast<char*>(data.get()), static_cast<std::streamsize>(datBytes));
    if (static_cast<uint64_t>(datFile.gcount()) < datBytes) {
        fail("+ Error reading dat file:" + datPath, true);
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

    {
        const float* record = data.get();
        for (size_t p = 0; p < static_cast<size_t>(pointCount); ++p, record += valuesPerPoint) {
            if (!std::isfinite(record[0]) || !std::isfinite(record[1]) || !std::isfinite(record[2]))
                ++noDataPoints;
        }
    }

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

    channels.reserve(numChannels);  // push_back below cannot fail and lose a channel
    for (int k = 3; k < valuesPerPoint; ++k) {
        std::cout << "Preprocess channel: " << k;
        channels.push_back(new ChannelData(*grid, std::move(channelValues[k - 3])));
        channels.back()->name = "Channel " + std::to_string(k - 2);
        std::cout << " complete" << std::endl;
    }
    return true;
}

}  // namespace Orv
