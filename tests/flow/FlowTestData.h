// Small flow datasets for the tests: rectilinear grid points in either storage order and
// datasets written to files in the loader's format.
#pragma once

#include "flow/FlowDatasetWriter.h"
#include "flow/Point3.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Orv::Testing {

// Grid points for coordinates xs (along i) and ys (along j), x-fastest or y-fastest.
inline std::vector<Point3> gridPoints(const std::vector<float>& xs, const std::vector<float>& ys,
                                      bool yFastest)
{
    std::vector<Point3> points;
    const int nx = static_cast<int>(xs.size());
    const int ny = static_cast<int>(ys.size());
    if (yFastest) {
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j)
                points.push_back({xs[i], ys[j], 0.0f});
    } else {
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
                points.push_back({xs[i], ys[j], 0.0f});
    }
    return points;
}

inline std::vector<float> evenly(int count, float first, float step)
{
    std::vector<float> values;
    for (int k = 0; k < count; ++k)
        values.push_back(first + step * static_cast<float>(k));
    return values;
}

// A dataset whose group element e at grid point (i, j) is value(i, j, e).
inline FlowDatasetContent datasetContent(const std::vector<float>& xs, const std::vector<float>& ys,
                                         bool yFastest, int numChannels,
                                         const std::function<float(int, int, int)>& value)
{
    FlowDatasetContent content;
    content.dimX = static_cast<int>(xs.size());
    content.dimY = static_cast<int>(ys.size());
    content.numChannels = numChannels;
    content.points = gridPoints(xs, ys, yFastest);
    const int nx = content.dimX;
    const int ny = content.dimY;
    auto group = [&](int i, int j) {
        for (int e = 0; e < numChannels + 3; ++e)
            content.values.push_back(value(i, j, e));
    };
    if (yFastest) {
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j)
                group(i, j);
    } else {
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
                group(i, j);
    }
    return content;
}

inline void writeDataset(const std::string& base, const FlowDatasetContent& content)
{
    std::string error;
    ASSERT_TRUE(writeFlowDataset(base, content, error)) << error;
}

}  // namespace Orv::Testing
