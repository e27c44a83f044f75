// The annotations the figure tests draw: a world map with every part on, and a red → blue
// colour table; shell commands for the tools that check figure files. Header-only.
#pragma once

#include "figure/FigureAnnotations.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Orv::Testing {

// n RGBA entries from opaque red (entry 0, the minimum) to opaque blue (the maximum).
inline std::vector<float> redToBlueTable(int n)
{
    std::vector<float> table;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        table.insert(table.end(), {1.0f - t, 0.0f, t, 1.0f});
    }
    return table;
}

inline FigureAnnotations worldMapAnnotations()
{
    FigureAnnotations a;
    a.title = "Wind speed at 10 m";
    a.domainAspect = 2.0;
    a.legend.shown = true;
    a.legend.table = redToBlueTable(4096);
    a.legend.min = -2.5;
    a.legend.max = 17.5;
    a.legend.name = "wind speed";
    a.legend.units = "m/s";
    a.legend.noDataSwatch = true;
    a.axes.shown = true;
    a.axes.xMin = -180.0;
    a.axes.xMax = 180.0;
    a.axes.yMin = -90.0;
    a.axes.yMax = 90.0;
    a.axes.xKind = CoordinateKind::Longitude;
    a.axes.yKind = CoordinateKind::Latitude;
    a.arrowKey.shown = true;
    a.arrowKey.value = 10.0;
    a.arrowKey.units = "m/s";
    a.arrowKey.length = 50.0;
    return a;
}

// Output of a shell command and its exit status.
inline std::string run(const std::string& command, int& status)
{
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return output;
    }
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    status = pclose(pipe);
    return output;
}

inline bool haveTool(const char* name)
{
    int status = 0;
    run(std::string("command -v ") + name, status);
    return status == 0;
}

// The pixel (x, y) of straight RGBA bytes, top row first.
inline const std::uint8_t* pixelAt(const std::vector<std::uint8_t>& rgba, int width, int x, int y)
{
    return &rgba[(static_cast<size_t>(y) * width + x) * 4];
}

}  // namespace Orv::Testing
