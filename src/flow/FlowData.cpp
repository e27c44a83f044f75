#include "flow/FlowData.h"

#include "base/MemoryLimit.h"
#include "base/MemoryReserve.h"
#include "base/RegularFile.h"
#include "flow/GridFileHeader.h"
#include "flow/NetCDFReader.h"
#include "flow/ValueRange.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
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

// Files are read in pieces of about this size: a piece is still in the cache when its values
// are taken apart.
constexpr uint64_t readPieceBytes = 256 * 1024;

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
    // and an RGBA16F texture, each channel a float raster and a luminance-alpha float texture.
    // Per point: the record and the velocity's three values, which are released once they are
    // resampled; each channel its own value. The data file passes through a buffer of a fixed
    // size. Each transfer function holds a 4096-entry RGBA float table and its half-float
    // texture.
    const uint64_t texels = static_cast<uint64_t>(resolution) * static_cast<uint64_t>(resolution);
    const uint64_t transferFunction = 4096 * (16 + 8);
    const uint64_t fixed = texels * (32 + 12 + 12 + 8) + pointCount * (12 + 3 * 4) +
                           transferFunction + 2 * readPieceBytes;
    const uint64_t perChannel = texels * (4 + 8) + pointCount * 4 + transferFunction;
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
    : FlowData(path, selection, LoadProgress(), resolution)
{
}

FlowData::FlowData(const std::string& path, const NetCDFSelection& selection,
                   const LoadProgress& progress, int32_t resolution)
    : rasterResolution(resolution), path(path), progress(progress)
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

bool FlowData::reportProgress(double fraction)
{
    if (!progress || progress(fraction))
        return true;
    fail("+ The load was cancelled");
    return false;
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
                 std::to_string(usable / mb) + " MB" + MemoryReserve::note(),
             true);
        return false;
    }
    // The last point is read ahead: every y is reversed against its y while the points come in.
    const std::streampos firstRecord = gridFile.tellg();
    Point3 lastFilePoint;
    gridFile.seekg(firstRecord + static_cast<std::streamoff>(gridBytes - sizeof(Point3)));
    gridFile.read(reinterpret_cast<char*>(&lastFilePoint), sizeof(Point3));
    gridFile.seekg(firstRecord);
    if (!gridFile) {
        fail("+ Error reading grid file.", true);
        return false;
    }
    const uint64_t valueCount = pointCount * static_cast<uint64_t>(valuesPerPoint);
    const uint64_t datBytes = valueCount * sizeof(float);  // below 2^64: both factors < 2^31
    // Reading is nearly all of a load's time; the tables and the resampling make the rest.
    const double readShare = 0.9;
    const double perByte = readShare / static_cast<double>(gridBytes + datBytes);

    // Read in pieces into a buffer that stays in the cache, and appended from there: the
    // points are never zero-filled before they are read, nor gone through again.
    FlowGrid::Intake intake(dimX, dimY, lastFilePoint);
    {
        const size_t pieceRecords = readPieceBytes / sizeof(Point3);
        std::vector<Point3> piece(pieceRecords);
        while (intake.received() < pointCount) {
            const size_t count = std::min<uint64_t>(pieceRecords, pointCount - intake.received());
            const auto bytes = static_cast<std::streamsize>(count * sizeof(Point3));
            gridFile.read(reinterpret_cast<char*>(piece.data()), bytes);
            if (gridFile.gcount() < bytes) {
                fail("+ Error reading grid file.", true);
                return false;
            }
            intake.append(piece.data(), count);
            if (!reportProgress(perByte * static_cast<double>(intake.received() * sizeof(Point3))))
                return false;
        }
    }
    gridFile.close();

    const std::string geometryError = intake.geometryError(rasterResolution);
    if (!geometryError.empty()) {
        fail("+ Error reading grid file: " + geometryError, true);
        return false;
    }
    grid = new FlowGrid(std::move(intake), rasterResolution);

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
    if (remainingBytes(datFile) < datBytes) {
        fail("+ Error reading dat file:" + datPath, true);
        return false;
    }
    // The records are taken apart piece by piece as they are read: the velocity's three values
    // of each point into one array (left uninitialised, every value is written), each channel's
    // into its own, appended without a zero fill, its range found on the way. The whole data
    // file is never in memory at once.
    const size_t count = pointCount;
    const size_t stride = static_cast<size_t>(valuesPerPoint);
    std::unique_ptr<float[]> velocityValues(new float[count * 3]);
    std::vector<std::vector<float>> channelValues(numChannels);
    for (std::vector<float>& values : channelValues)
        values.reserve(count);
    std::vector<ValueRange> ranges(numChannels);
    {
        const size_t pieceRecords =
            std::max<size_t>(1, readPieceBytes / (stride * sizeof(float)));
        const std::unique_ptr<float[]> piece(new float[pieceRecords * stride]);
        const std::unique_ptr<float[]> channelPiece(new float[pieceRecords]);
        for (size_t done = 0; done < count;) {
            const size_t records = std::min(pieceRecords, count - done);
            const auto bytes = static_cast<std::streamsize>(records * stride * sizeof(float));
            datFile.read(reinterpret_cast<char*>(piece.get()), bytes);
            if (datFile.gcount() < bytes) {
                fail("+ Error reading dat file:" + datPath, true);
                return false;
            }
            float* velocityOut = velocityValues.get() + 3 * done;
            const float* record = piece.get();
            for (size_t p = 0; p < records; ++p, record += stride, velocityOut += 3) {
                velocityOut[0] = record[0];
                velocityOut[1] = record[1];
                velocityOut[2] = record[2];
                if (!std::isfinite(record[0]) || !std::isfinite(record[1]) ||
                    !std::isfinite(record[2]))
                    ++noDataPoints;
            }
            for (int k = 0; k < numChannels; ++k) {
                ValueRange& range = ranges[k];
                const float* value = piece.get() + 3 + k;
                for (size_t p = 0; p < records; ++p, value += stride) {
                    channelPiece[p] = *value;
                    range.add(*value);
                }
                channelValues[k].insert(channelValues[k].end(), channelPiece.get(),
                                        channelPiece.get() + records);
            }
            done += records;
            if (!reportProgress(perByte * static_cast<double>(gridBytes + done * stride * 4)))
                return false;
        }
    }
    datFile.close();

    // Only the resampled rasters of the velocity components are needed: the three share one
    // pass over the tables, and the point values go before anything else is built.
    std::array<std::vector<float>, 3> components = grid->resample3(velocityValues.get(), 3);
    velocityValues.reset();
    for (int i = 0; i < 3; ++i)
        std::cout << "Preprocess velocity channel: " << i << " complete" << std::endl;
    std::cout << "Preprocess velocity";
    velocity = new VelocityField(*grid, components[0], components[1], components[2]);
    for (std::vector<float>& component : components)
        std::vector<float>().swap(component);
    std::cout << " complete" << std::endl;

    channels.reserve(numChannels);  // push_back below cannot fail and lose a channel
    for (int k = 3; k < valuesPerPoint; ++k) {
        std::cout << "Preprocess channel: " << k;
        channels.push_back(
            new ChannelData(*grid, std::move(channelValues[k - 3]), ranges[k - 3]));
        channels.back()->name = "Channel " + std::to_string(k - 2);
        std::cout << " complete" << std::endl;
    }
    return reportProgress(1.0);
}

}  // namespace Orv
