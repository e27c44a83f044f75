// Reads a flow field from a NetCDF file (CF conventions): finds the velocity's components, the
// grid they lie on, the time and level dimensions in front of the grid and the channels, and
// reads one plane of values at a time into a NetCDFField. Needs no GL.
//
// Grid: the last two dimensions of the velocity variables are y and x, with their 1-D
// coordinate variables as coordinates (indices where there is none). Descending axes are
// reversed so that both grow; unevenly spaced ones are kept as they are. Two-dimensional
// coordinates (a curvilinear grid) are refused. At most two dimensions may come in front of y
// and x: one named like a time ("time", standard_name time, axis T, "... since ..." units) is
// the time, the other the level; with two and neither named so, the first is the time.
// Channels: every other numeric variable whose last two dimensions are the velocity's y and x,
// that is not a coordinate or bounds variable and whose further dimensions are the time, the
// level or of length 1.
#pragma once

#include "flow/NetCDFField.h"
#include "flow/NetCDFFile.h"
#include "flow/NetCDFSelection.h"
#include "flow/VelocityChoice.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Orv {

class NetCDFReader {
public:
    // Opens the file (or a file image in memory, which must outlive the reader) and examines
    // it for the selection; false and the reason in one line otherwise. Reads no values yet.
    bool open(const std::string& path, const NetCDFSelection& selection, std::string& error);
    // The sizes of a load, known from the header.
    struct LoadSize {
        uint64_t points = 0;
        size_t channels = 0;
        // The bytes the reader itself will hold: the axes (the coordinate values of the time
        // and the level, which their labels are made from) and one plane of every variable read.
        uint64_t readerBytes = 0;
        // The time axis's steps and its part of readerBytes.
        uint64_t timeSteps = 0;
        uint64_t timeAxisBytes = 0;
    };
    // Consulted once the sizes are known and before anything but the header is read; a
    // non-empty answer refuses the file with that reason. Unset, every size is accepted.
    std::function<std::string(const LoadSize& size)> checkMemory;
    bool openMemory(const void* data, size_t size, const NetCDFSelection& selection,
                    std::string& error);

    // The velocity pairs a file offers (the window asks when there is more than one).
    static bool velocityChoice(const std::string& path, VelocityChoice& choice,
                               std::string& error);

    uint64_t pointCount() const { return static_cast<uint64_t>(nx) * static_cast<uint64_t>(ny); }
    size_t channelCount() const { return channelVariables.size(); }

    // Names, axes, plane axes and the selected plane's values.
    bool read(NetCDFField& field, std::string& error);
    // Only the values of another plane (u, v and every channel) into `field`, whose names and
    // axes stay; the indices must lie in range. On failure `field` is unchanged.
    bool readPlane(int time, int level, NetCDFField& field, std::string& error);
    // The reason an index cannot be chosen ("time index 4 is out of range: ..."), or empty.
    std::string planeIndexError(int time, int level) const;

private:
    bool examine(const NetCDFSelection& selection, std::string& error);
    bool findVelocity(const NetCDFSelection& selection, std::string& error);
    bool readAxis(int dim, std::vector<float>& axis, bool& descending, std::string& error) const;
    void findPlaneAxes();
    void findChannels();
    // The labels of a time or level dimension, from its coordinate variable's values.
    std::shared_ptr<const AxisLabels> axisLabels(int dim, bool isTime) const;
    // One plane of a variable into ny · nx values in ascending axis order.
    bool readVariablePlane(const NetCDFVariable& variable, int time, int level,
                           std::vector<float>& values, std::string& error) const;
    std::vector<const NetCDFVariable*> dataVariables() const;

    NetCDFFile file;
    const NetCDFVariable* uVariable = nullptr;
    const NetCDFVariable* vVariable = nullptr;
    std::vector<const NetCDFVariable*> channelVariables;
    int xDim = -1;
    int yDim = -1;
    int timeDim = -1;   // -1: none
    int levelDim = -1;
    int nx = 0;
    int ny = 0;
    int timeIndex = 0;
    int levelIndex = 0;
    bool xDescending = false;
    bool yDescending = false;
    std::vector<float> xAxis;
    std::vector<float> yAxis;
    mutable std::vector<double> buffer;  // reused between variables
};

}  // namespace Orv
