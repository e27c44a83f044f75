/*
 * Turns an open NetCDF file into a velocity field on a rectilinear grid. open or openMemory opens
 * the file and runs examine. examine picks the u and v variables, checks that they share a grid of
 * two to four dimensions, and assigns any leading dimensions to time and level. It then gathers
 * the other data variables on the same y/x grid as channels, runs the optional memory check and
 * reads the x and y axes in ascending order. read fills a field's names, axes and labels and then
 * calls readPlane. readPlane can be called again for another time or level. These steps share
 * state on the reader: the variable pointers, the dimension ids, nx and ny, the axes and their
 * descending flags, the channel list and the current indices.
 */
#include "flow/NetCDFReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <limits>
#include <set>
#include <sstream>
#include <utility>

namespace Orv {

namespace {

// Lowercases byte by byte. The cast to unsigned char keeps bytes above 127 valid input for
// std::tolower.
std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Joins names with ", " for error messages, so {"u", "v"} gives "u, v". An empty list gives
// "none".
std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "none" : text;
}

// Splits on whitespace, so "lat  lon" gives {"lat", "lon"} and an empty or blank string gives no
// words.
std::vector<std::string> words(const std::string& text)
{
    std::istringstream stream(text);
    std::vector<std::string> result;
    std::string word;
    while (stream >> word)
        result.push_back(word);
    return result;
}

}  // namespace

// Any failure to open is reported with the library's reason. Only after a successful open does
// examine pick and check the velocity.
bool NetCDFReader::open(const std::string& path, const NetCDFSelection& selection,
                        std::string& error)
{
    std::string reason;
    if (!file.open(path, reason)) {
        error = "not a readable NetCDF file (" + reason + ")";
        return false;
    }
    return examine(selection, error);
}

// The memory image must outlive the reader, since the file keeps reading from it.
bool NetCDFReader::openMemory(const void* data, size_t size, const NetCDFSelection& selection,
                              std::string& error)
{
    std::string reason;
    if (!file.openMemory(data, size, reason)) {
        error = "not a readable NetCDF file (" + reason + ")";
        return false;
    }
    return examine(selection, error);
}

// Opens the file without examine, so candidate velocity pairs are listed even for a file whose
// grid examine would reject. The local reader closes the file when it goes out of scope.
bool NetCDFReader::velocityChoice(const std::string& path, VelocityChoice& choice,
                                  std::string& error)
{
    NetCDFReader reader;
    std::string reason;
    if (!reader.file.open(path, reason)) {
        error = "not a readable NetCDF file (" + reason + ")";
        return false;
    }
    choice = VelocityChoice::find(reader.dataVariables());
    return true;
}

// A data variable has at least two dimensions and is not text. Its name must not be listed in any
// variable's coordinates attribute or named by a bounds attribute. For example, a variable with
// coordinates "lat lon" removes lat and lon.
std::vector<const NetCDFVariable*> NetCDFReader::dataVariables() const
{
    // Coordinates and cell bounds describe the grid; they are never components or channels.
    std::set<std::string> described;
    for (const NetCDFVariable& variable : file.variables) {
        for (const std::string& name : words(variable.coordinates))
            described.insert(name);
        if (!variable.bounds.empty())
            described.insert(variable.bounds);
    }
    std::vector<const NetCDFVariable*> result;
    for (const NetCDFVariable& variable : file.variables) {
        if (variable.dims.size() < 2 || variable.isText() || described.count(variable.name) != 0)
            continue;
        result.push_back(&variable);
    }
    return result;
}

// Names given in the selection are used as they are. When neither is given, the first pair
// VelocityChoice finds among the data variables is taken. Every error lists all variable names in
// the file.
bool NetCDFReader::findVelocity(const NetCDFSelection& selection, std::string& error)
{
    std::vector<std::string> names;
    for (const NetCDFVariable& variable : file.variables)
        names.push_back(variable.name);
    // A name given for only one component is rejected, rather than guessing the other.
    if (selection.u.empty() != selection.v.empty()) {
        error = "both velocity components must be named (--u and --v), not only one";
        return false;
    }
    std::string uName = selection.u;
    std::string vName = selection.v;
    if (uName.empty()) {
        const VelocityChoice choice = VelocityChoice::find(dataVariables());
        if (choice.pairs.empty()) {
            error = "no variables that look like velocity components (the file has: " +
                    joined(names) + ")";
            return false;
        }
        uName = choice.pairs.front().u;
        vName = choice.pairs.front().v;
    }
    // Both lookups are checked in the loop below, because a name from the selection may match no
    // variable.
    uVariable = file.variable(uName);
    vVariable = file.variable(vName);
    for (const auto& [variable, name] : {std::make_pair(uVariable, uName),
                                         std::make_pair(vVariable, vName)}) {
        if (variable == nullptr) {
            error = "no variable named " + name + " (the file has: " + joined(names) + ")";
            return false;
        }
        if (variable->isText()) {
            error = "variable " + name + " is of text type, not numbers";
            return false;
        }
    }
    return true;
}

// The order matters. The grid checks come before nx and ny are set, findPlaneAxes comes before the
// index check, and findChannels comes before the memory estimate, which counts channels. The axes
// are read last, so no coordinate values are allocated before the memory check.
bool NetCDFReader::examine(const NetCDFSelection& selection, std::string& error)
{
    if (!findVelocity(selection, error))
        return false;
    const NetCDFVariable& u = *uVariable;
    const NetCDFVariable& v = *vVariable;
    auto dimList = [this](const NetCDFVariable& variable) {
        std::vector<std::string> names;
        for (int dim : variable.dims)
            names.push_back(file.dimensions[static_cast<size_t>(dim)].name);
        return "(" + joined(names) + ")";
    };
    if (u.dims != v.dims) {
        error = "the velocity components lie on different grids: " + u.name + " " + dimList(u) +
                ", " + v.name + " " + dimList(v);
        return false;
    }
    // Two to four dimensions: y and x last, with at most one time and one level dimension before
    // them.
    if (u.dims.size() < 2) {
        error = "the velocity components " + u.name + " and " + v.name +
                " need two dimensions (y and x), they have " + std::to_string(u.dims.size());
        return false;
    }
    if (u.dims.size() > 4) {
        error = "the velocity components " + u.name + " " + dimList(u) +
                " have more than two dimensions besides y and x";
        return false;
    }
    // A zero-length dimension would leave nothing to read and an empty axis.
    for (int dim : u.dims) {
        if (file.dimensions[static_cast<size_t>(dim)].length == 0) {
            error = "dimension " + file.dimensions[static_cast<size_t>(dim)].name + " of " +
                    u.name + " has length 0";
            return false;
        }
    }
    uint64_t elements = 0;
    if (!file.elementCount(u, elements)) {
        error = "the dimensions of " + u.name + " " + dimList(u) + " hold more values than can "
                "be counted";
        return false;
    }
    // Dimensions are listed slowest first, so y is the second to last and x the last.
    yDim = u.dims[u.dims.size() - 2];
    xDim = u.dims[u.dims.size() - 1];
    const uint64_t lengthX = file.dimensions[static_cast<size_t>(xDim)].length;
    const uint64_t lengthY = file.dimensions[static_cast<size_t>(yDim)].length;
    if (lengthX < 2 || lengthY < 2) {
        error = "a grid needs at least 2 points along x and along y, " + u.name + " has " +
                std::to_string(lengthX) + " x " + std::to_string(lengthY);
        return false;
    }
    // Limits the point count to int32 range so nx, ny and their product fit in int. For example,
    // 50000 x 50000 = 2.5e9 is rejected.
    if (lengthX * lengthY > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
        error = "the grid " + std::to_string(lengthX) + " x " + std::to_string(lengthY) +
                " has more points than can be addressed";
        return false;
    }
    nx = static_cast<int>(lengthX);
    ny = static_cast<int>(lengthY);

    // Curvilinear grids name their 2-D latitude and longitude in a coordinates attribute.
    std::vector<std::string> twoDimensional;
    // The coordinates attributes of both components are searched. A name repeated across them is
    // listed once.
    for (const std::string& name : words(u.coordinates + " " + v.coordinates)) {
        const NetCDFVariable* coordinate = file.variable(name);
        if (coordinate != nullptr && coordinate->dims.size() >= 2 &&
            std::find(twoDimensional.begin(), twoDimensional.end(), name) == twoDimensional.end())
            twoDimensional.push_back(name);
    }
    if (!twoDimensional.empty()) {
        error = "the velocity lies on a curvilinear grid with two-dimensional coordinates (" +
                joined(twoDimensional) + "), which cannot be shown";
        return false;
    }
    findPlaneAxes();
    const std::string indexError = planeIndexError(selection.time, selection.level);
    if (!indexError.empty()) {
        error = indexError;
        return false;
    }
    // Stored only after planeIndexError accepted them.
    timeIndex = selection.time;
    levelIndex = selection.level;
    findChannels();
    // A plane axis is counted (and its index chosen) in ints.
    for (const auto& [dim, what] :
         {std::make_pair(timeDim, "time"), std::make_pair(levelDim, "level")}) {
        // An absent axis counts as length 0, so it always passes.
        const uint64_t length = dim >= 0 ? file.dimensions[static_cast<size_t>(dim)].length : 0;
        if (length > static_cast<uint64_t>(std::numeric_limits<int>::max())) {
            error = std::string("the ") + what + " axis " +
                    file.dimensions[static_cast<size_t>(dim)].name + " has " +
                    std::to_string(length) + " steps, more than the " +
                    std::to_string(std::numeric_limits<int>::max()) + " that can be shown";
            return false;
        }
    }
    // checkMemory is optional and only runs when set. In readerBytes, each x and y entry costs 8
    // bytes, and each point costs 8 bytes for the double read buffer plus 4 bytes for each of u, v
    // and every channel. With one channel that is 20 bytes a point.
    if (checkMemory) {
        // A damaged header may claim any length: nothing is allocated for it before this. An
        // axis keeps its coordinate values, 8 bytes an entry, where it has any.
        const auto axisBytes = [this](int dim) -> uint64_t {
            return dim >= 0 && file.coordinateVariable(dim) != nullptr
                       ? file.dimensions[static_cast<size_t>(dim)].length * 8
                       : 0;
        };
        LoadSize size;
        size.points = pointCount();
        size.channels = channelVariables.size();
        size.timeSteps = timeDim >= 0 ? file.dimensions[static_cast<size_t>(timeDim)].length : 0;
        size.timeAxisBytes = axisBytes(timeDim);
        size.readerBytes = (lengthX + lengthY) * 8 + size.timeAxisBytes + axisBytes(levelDim) +
                           pointCount() * (8 + 4 * (2 + channelVariables.size()));
        const std::string memoryError = checkMemory(size);
        if (!memoryError.empty()) {
            error = memoryError;
            return false;
        }
    }
    // x is read before y. A failure on x stops before y is read, and error holds the first reason.
    return readAxis(xDim, xAxis, xDescending, error) && readAxis(yDim, yAxis, yDescending, error);
}

// Without a coordinate variable the axis is the indices 0 to n-1 and is ascending. Otherwise the
// coordinate values are read as doubles, checked to be finite, put in ascending order and checked
// to increase strictly as floats.
bool NetCDFReader::readAxis(int dim, std::vector<float>& axis, bool& descending,
                            std::string& error) const
{
    const NetCDFDimension& dimension = file.dimensions[static_cast<size_t>(dim)];
    const size_t length = dimension.length;
    axis.resize(length);
    descending = false;
    const NetCDFVariable* coordinate = file.coordinateVariable(dim);
    if (coordinate == nullptr) {
        for (size_t k = 0; k < length; ++k)
            axis[k] = static_cast<float>(k);
        return true;
    }
    std::vector<double> values;
    if (!file.read(*coordinate, {0}, {length}, values, error))
        return false;
    for (double value : values) {
        if (!std::isfinite(value)) {
            error = "coordinate variable " + coordinate->name + " holds a value that is not a "
                    "finite number";
            return false;
        }
    }
    // Length is at least 2 here, because examine checks it first. Only the first two values set
    // the direction. Mixed orders such as 0, 10, 5 fail the check below at index 2, and 90, 45, 0
    // is reversed to 0, 45, 90.
    descending = values[1] < values[0];
    if (descending)
        std::reverse(values.begin(), values.end());
    for (size_t k = 0; k < length; ++k) {
        axis[k] = static_cast<float>(values[k]);
        // Compared as the grid will hold them: two values that round to one float would make
        // a cell of zero width.
        if (k > 0 && !(axis[k] > axis[k - 1])) {
            error = "coordinate variable " + coordinate->name +
                    " is not strictly monotonic (at index " + std::to_string(k) + ")";
            return false;
        }
    }
    return true;
}

// Leading dimensions are those before y and x. A single one becomes time if it looks like time,
// and level otherwise. With two, the first is time unless only the second looks like time: for
// (depth, time, y, x), time becomes timeDim and depth levelDim. A dimension looks like time when
// its name contains "time" in any case, or when its coordinate variable has standard name time,
// axis T or units containing " since ".
void NetCDFReader::findPlaneAxes()
{
    const std::vector<int>& dims = uVariable->dims;
    std::vector<int> leading(dims.begin(), dims.end() - 2);
    auto timeLike = [this](int dim) {
        if (lower(file.dimensions[static_cast<size_t>(dim)].name).find("time") != std::string::npos)
            return true;
        const NetCDFVariable* coordinate = file.coordinateVariable(dim);
        return coordinate != nullptr &&
               (lower(coordinate->standardName) == "time" || lower(coordinate->axis) == "t" ||
                lower(coordinate->units).find(" since ") != std::string::npos);
    };
    if (leading.size() == 1) {
        (timeLike(leading[0]) ? timeDim : levelDim) = leading[0];
    } else if (leading.size() == 2) {
        const bool secondIsTime = timeLike(leading[1]) && !timeLike(leading[0]);
        timeDim = secondIsTime ? leading[1] : leading[0];
        levelDim = secondIsTime ? leading[0] : leading[1];
    }
}

// Time is checked first, and only the first error is returned. A missing axis accepts only index
// 0. For a time axis of length 3, index 5 gives "... (time has 3 entries: 0 to 2)".
std::string NetCDFReader::planeIndexError(int time, int level) const
{
    auto check = [this](int index, int dim, const char* what) -> std::string {
        if (dim < 0) {
            if (index == 0)
                return {};
            return std::string(what) + " index " + std::to_string(index) +
                   " was asked for, but the velocity has no " + what + " dimension";
        }
        const size_t count = file.dimensions[static_cast<size_t>(dim)].length;
        if (index >= 0 && static_cast<size_t>(index) < count)
            return {};
        return std::string(what) + " index " + std::to_string(index) + " is out of range (" +
               file.dimensions[static_cast<size_t>(dim)].name + " has " + std::to_string(count) +
               (count == 1 ? " entry: 0)" : " entries: 0 to " + std::to_string(count - 1) + ")");
    };
    std::string error = check(time, timeDim, "time");
    return error.empty() ? check(level, levelDim, "level") : error;
}

// A channel is a data variable other than u and v whose last two dimensions are exactly y and x.
// Each dimension before them must be the time axis, the level axis or of length 1. Variables whose
// element count overflows are skipped rather than rejected.
void NetCDFReader::findChannels()
{
    for (const NetCDFVariable* variable : dataVariables()) {
        if (variable == uVariable || variable == vVariable)
            continue;
        const std::vector<int>& dims = variable->dims;
        if (dims[dims.size() - 2] != yDim || dims[dims.size() - 1] != xDim)
            continue;
        bool usable = true;
        // Data variables have at least two dimensions, so k + 2 < size stops before y and x.
        for (size_t k = 0; k + 2 < dims.size(); ++k) {
            const int dim = dims[k];
            if (dim != timeDim && dim != levelDim &&
                file.dimensions[static_cast<size_t>(dim)].length != 1)
                usable = false;
        }
        uint64_t elements = 0;
        if (usable && file.elementCount(*variable, elements))
            channelVariables.push_back(variable);
    }
}

// Falls back to labels that only know the entry count when there is no coordinate variable or it
// cannot be read. The read error is dropped because labels are not essential.
std::shared_ptr<const AxisLabels> NetCDFReader::axisLabels(int dim, bool isTime) const
{
    const size_t count = file.dimensions[static_cast<size_t>(dim)].length;
    const NetCDFVariable* coordinate = file.coordinateVariable(dim);
    std::vector<double> values;
    std::string ignored;
    if (coordinate == nullptr || !file.read(*coordinate, {0}, {count}, values, ignored))
        return std::make_shared<const AxisLabels>(static_cast<int>(count));
    return std::make_shared<const AxisLabels>(std::move(values), coordinate->units,
                                              coordinate->calendar, isTime);
}

// Needs a successful open, since it uses the velocity pointers and the axes set by examine. The
// names come from coordinate variables where present, and from the dimension names otherwise.
bool NetCDFReader::read(NetCDFField& field, std::string& error)
{
    field.uName = uVariable->name;
    field.vName = vVariable->name;
    field.velocityUnits = uVariable->units;
    const auto describeAxis = [this](int dim, std::string& name, std::string& units) {
        const NetCDFVariable* coordinate = file.coordinateVariable(dim);
        name = coordinate != nullptr ? coordinate->name
                                     : file.dimensions[static_cast<size_t>(dim)].name;
        units = coordinate != nullptr ? coordinate->units : "";
    };
    describeAxis(xDim, field.xName, field.xUnits);
    describeAxis(yDim, field.yName, field.yUnits);
    field.x = xAxis;
    field.y = yAxis;
    // Cleared so a field reused from an earlier file keeps no stale axis.
    field.time = {};
    field.level = {};
    if (timeDim >= 0) {
        field.time.name = file.dimensions[static_cast<size_t>(timeDim)].name;
        field.time.labels = axisLabels(timeDim, true);
    }
    if (levelDim >= 0) {
        field.level.name = file.dimensions[static_cast<size_t>(levelDim)].name;
        field.level.labels = axisLabels(levelDim, false);
    }
    field.channels.clear();
    for (const NetCDFVariable* variable : channelVariables)
        field.channels.push_back({variable->name, variable->longName, variable->units, {}});
    return readPlane(timeIndex, levelIndex, field, error);
}

// Indices are checked again because callers may pass new ones. All variables are read into locals
// first, so on any failure the field and the stored indices stay unchanged.
bool NetCDFReader::readPlane(int time, int level, NetCDFField& field, std::string& error)
{
    const std::string indexError = planeIndexError(time, level);
    if (!indexError.empty()) {
        error = indexError;
        return false;
    }
    std::vector<float> u;
    std::vector<float> v;
    std::vector<std::vector<float>> channels(channelVariables.size());
    if (!readVariablePlane(*uVariable, time, level, u, error) ||
        !readVariablePlane(*vVariable, time, level, v, error))
        return false;
    for (size_t k = 0; k < channelVariables.size(); ++k) {
        if (!readVariablePlane(*channelVariables[k], time, level, channels[k], error))
            return false;
    }
    field.u = std::move(u);
    field.v = std::move(v);
    // Bounded by both sizes, since a field not filled by read may hold fewer channel entries.
    for (size_t k = 0; k < channels.size() && k < field.channels.size(); ++k)
        field.channels[k].values = std::move(channels[k]);
    field.time.index = time;
    field.level.index = level;
    timeIndex = time;
    levelIndex = level;
    return true;
}

// The hyperslab takes all of y and x and a single entry along time and level. Other leading
// dimensions have length 1 and start at 0. For dims (time, depth, y, x) with time 3 and level 1,
// start is {3, 1, 0, 0} and count is {1, 1, ny, nx}. A channel without a time or level dimension
// gets the same plane for every index.
bool NetCDFReader::readVariablePlane(const NetCDFVariable& variable, int time, int level,
                                     std::vector<float>& values, std::string& error) const
{
    std::vector<size_t> start(variable.dims.size(), 0);
    std::vector<size_t> count(variable.dims.size(), 1);
    for (size_t k = 0; k < variable.dims.size(); ++k) {
        const int dim = variable.dims[k];
        // Matching by position as well keeps a dimension that appears twice from being taken as x
        // or y elsewhere.
        if (dim == xDim && k == variable.dims.size() - 1)
            count[k] = static_cast<size_t>(nx);
        else if (dim == yDim && k == variable.dims.size() - 2)
            count[k] = static_cast<size_t>(ny);
        else if (dim == timeDim)
            start[k] = static_cast<size_t>(time);
        else if (dim == levelDim)
            start[k] = static_cast<size_t>(level);
    }
    const CFValueRules rules = file.valueRules(variable);
    const size_t width = static_cast<size_t>(nx);
    const size_t height = static_cast<size_t>(ny);
    // The fast path needs float storage and value rules under which keepsFloats holds. Otherwise
    // the general path below is taken.
    if (file.isFloat(variable) && rules.keepsFloats()) {
        // Most files store plain floats: read them in place, put the rows and columns in
        // ascending order and only test for no data.
        if (!file.readFloats(variable, start, count, values, error))
            return false;
        // Swaps row j with row height-1-j up to the middle. With an odd height the middle row
        // stays in place.
        for (size_t j = 0; yDescending && j < height / 2; ++j)
            std::swap_ranges(values.begin() + static_cast<std::ptrdiff_t>(j * width),
                             values.begin() + static_cast<std::ptrdiff_t>((j + 1) * width),
                             values.begin() + static_cast<std::ptrdiff_t>((height - 1 - j) * width));
        for (size_t j = 0; xDescending && j < height; ++j)
            std::reverse(values.begin() + static_cast<std::ptrdiff_t>(j * width),
                         values.begin() + static_cast<std::ptrdiff_t>((j + 1) * width));
        for (float& value : values)
            value = rules.floatValue(value);
        return true;
    }
    // buffer is a member and is reused between calls. The doubles are converted by the value rules
    // and flipped while copying: with y descending and height 3, target row 0 takes source row 2.
    if (!file.read(variable, start, count, buffer, error))
        return false;
    values.resize(width * height);
    for (size_t j = 0; j < height; ++j) {
        const size_t sourceRow = yDescending ? height - 1 - j : j;
        const double* source = buffer.data() + sourceRow * width;
        float* target = values.data() + j * width;
        if (xDescending) {
            for (size_t i = 0; i < width; ++i)
                target[i] = rules.value(source[width - 1 - i]);
        } else {
            for (size_t i = 0; i < width; ++i)
                target[i] = rules.value(source[i]);
        }
    }
    return true;
}

}  // namespace Orv
