// Small datasets whose velocity raster is given texel by texel, for streamline tests.
//
// The grid is a 2 × 2 point rectangle of extents extentX × extentY (extents 4 × 2 give a
// 512 × 256 raster, 1 × 1 gives 512 × 512); the velocity raster is filled from a function of
// the raster position (x, y) that returns the vector as sampling sees it. No files are read:
// the dataset is one whose loading failed (a path that does not exist) and which is then given
// the grid and velocity field, which its destructor deletes as for any loaded dataset. Needs a
// current GL context (the velocity field makes a texture).
#pragma once

#include "OutputCapture.h"
#include "flow/FlowData.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace Orv::Testing {

using VelocityFunction = std::function<Point3(float x, float y)>;

inline std::unique_ptr<FlowData> makeAnalyticDataset(float extentX, float extentY,
                                                     const VelocityFunction& velocityAt)
{
    std::unique_ptr<FlowData> data;
    {
        StreamCapture quietErrors(std::cerr);
        StreamCapture quietProgress(std::cout);
        data = std::make_unique<FlowData>("no-such-dataset-for-streamline-tests.gri");
        const std::vector<Point3> corners = {
            {0.0f, 0.0f, 0.0f}, {extentX, 0.0f, 0.0f}, {0.0f, extentY, 0.0f}, {extentX, extentY, 0.0f}};
        data->grid = new FlowGrid(corners, 2, 2, data->rasterResolution);
    }
    const int width = data->grid->rasterWidth;
    const int height = data->grid->rasterHeight;
    const std::size_t texels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<float> rasterX(texels), rasterY(texels), rasterZ(texels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Point3 v = velocityAt(static_cast<float>(x), static_cast<float>(y));
            const std::size_t texel = static_cast<std::size_t>(y) * width + x;
            rasterX[texel] = v.x;
            rasterY[texel] = -v.y;  // the field stores the file's y component negated
            rasterZ[texel] = v.z;
        }
    }
    data->velocity = new VelocityField(*data->grid, rasterX, rasterY, rasterZ);
    data->loaded = true;
    return data;
}

inline VelocityFunction uniformFlow(float vx, float vy, float vz = 0.0f)
{
    return [=](float, float) { return Point3{vx, vy, vz}; };
}

// Counter-clockwise rotation about (cx, cy); zero at the centre.
inline VelocityFunction vortex(float cx, float cy)
{
    return [=](float x, float y) { return Point3{-(y - cy), x - cx, 0.0f}; };
}

// Outflow along x, inflow along y, through a critical point at (cx, cy).
inline VelocityFunction saddle(float cx, float cy)
{
    return [=](float x, float y) { return Point3{x - cx, -(y - cy), 0.0f}; };
}

// Radial outflow from (cx, cy).
inline VelocityFunction source(float cx, float cy)
{
    return [=](float x, float y) { return Point3{x - cx, y - cy, 0.0f}; };
}

}  // namespace Orv::Testing
