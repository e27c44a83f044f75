#include "flow/FlowGrid.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

namespace Orv {
namespace {

// Squared three-dimensional distance in single precision: squares in z, y, x order, each sum
// rounded. The distance is its square root rounded to float.
float squaredDistance(const Point3& a, const Point3& b)
{
    const float dz = a.z - b.z;
    const float dy = a.y - b.y;
    const float dx = a.x - b.x;
    const float zz = dz * dz;
    const float yy = dy * dy;
    const float xx = dx * dx;
    const float zy = zz + yy;
    return zy + xx;
}

struct RasterSize {
    int width;
    int height;
};

RasterSize rasterSize(float extentX, float extentY, int resolution)
{
    const float aspect = extentX / extentY;
    const float r = static_cast<float>(resolution);
    // Clamp before truncating: a float beyond the int range would be undefined to convert.
    auto side = [](float s) { return s < 1.0e9f ? static_cast<int>(s) : 1000000000; };
    if (aspect > 1.0f)
        return {resolution, side(r / aspect)};
    return {side(aspect * r), resolution};
}

}  // namespace

std::string FlowGrid::geometryError(const std::vector<Point3>& points, int dimX, int dimY,
                                    int resolution)
{
    if (dimX < 2 || dimY < 2)
        return "a grid needs at least 2 points along x and along y, this one has " +
               std::to_string(dimX) + " x " + std::to_string(dimY);
    if (static_cast<int64_t>(dimX) * dimY > std::numeric_limits<int32_t>::max())
        return "too many grid points";
    if (points.size() < static_cast<size_t>(dimX) * static_cast<size_t>(dimY))
        return "fewer points than dimX x dimY";
    const Point3& first = points.front();
    const Point3& last = points[static_cast<size_t>(dimX) * static_cast<size_t>(dimY) - 1];
    const float extentX = last.x - first.x;
    const float extentY = std::abs(last.y - first.y);
    if (!std::isfinite(extentX) || !std::isfinite(extentY) || !(extentX > 0.0f) ||
        !(extentY > 0.0f))
        return "the grid has no positive finite extent (x " + std::to_string(extentX) + ", y " +
               std::to_string(extentY) + ")";
    const RasterSize size = rasterSize(extentX, extentY, resolution);
    if (size.width < 2 || size.height < 2)
        return "the grid is too elongated for a raster of " + std::to_string(resolution) +
               " texels (it would be " + std::to_string(size.width) + " x " +
               std::to_string(size.height) + ")";
    return {};
}

FlowGrid::FlowGrid(std::vector<Point3> filePoints, int dimX, int dimY, int resolution)
    : dimX(dimX), dimY(dimY), points(std::move(filePoints))
{
    // Only the points of the grid count; bytes after them in the file are not part of it.
    points.resize(static_cast<size_t>(dimX) * static_cast<size_t>(dimY));
    const float lastY = points.back().y;
    for (Point3& p : points)
        p.y = lastY - p.y;

    firstPoint = points.front();
    lastPoint = points.back();
    extentX = lastPoint.x - firstPoint.x;
    extentY = std::abs(lastPoint.y - firstPoint.y);
    extentZ = lastPoint.z - firstPoint.z;

    const RasterSize size = rasterSize(extentX, extentY, resolution);
    rasterWidth = size.width;
    rasterHeight = size.height;

    // In an x-fastest file point dimX − 1 ends the first row, at the top; in a y-fastest file
    // it lies below the middle once its column is past the middle row.
    const float ySum = lastPoint.y + firstPoint.y;
    flipped = points[dimX - 1].y < static_cast<double>(ySum) * 0.5;
    if (flipped)
        std::cout << "is flipped" << std::endl;

    std::cout << "find nearest x and y value";
    std::vector<int> startColumn(rasterWidth, dimX - 2);
    for (int u = 0; u < rasterWidth; ++u) {
        const float wx = texelX(u);
        for (int k = 0; k < dimX; ++k) {
            if (points[pointIndex(k, 0)].x >= wx) {
                startColumn[u] = std::max(k - 1, 0);
                break;
            }
        }
    }
    std::vector<int> startRow(rasterHeight, dimY - 2);
    for (int v = 0; v < rasterHeight; ++v) {
        const float wy = texelY(v);
        for (int k = 0; k < dimY; ++k) {
            if (points[pointIndex(0, k)].y <= wy) {
                startRow[v] = std::max(k - 1, 0);
                break;
            }
        }
    }
    std::cout << " complete" << std::endl;

    std::cout << "preprocess interpolation data";
    const size_t texels = static_cast<size_t>(rasterWidth) * static_cast<size_t>(rasterHeight);
    // Filled in texel order: reserving instead of resizing spares a zero fill of both tables.
    cellCorners.reserve(texels);
    cellWeights.reserve(texels);
    std::vector<float> columnX(rasterWidth);
    for (int u = 0; u < rasterWidth; ++u)
        columnX[u] = texelX(u);
    for (int v = 0; v < rasterHeight; ++v) {
        const float wy = texelY(v);
        for (int u = 0; u < rasterWidth; ++u) {
            const float wx = columnX[u];
            const Cell cell = findCell(Point3{wx, wy, 0.0f}, startColumn[u], startRow[v]);
            const uint32_t c00 = pointIndex(cell.i, cell.j);
            const uint32_t c10 = pointIndex(cell.i + 1, cell.j);
            const uint32_t c01 = pointIndex(cell.i, cell.j + 1);
            const uint32_t c11 = pointIndex(cell.i + 1, cell.j + 1);
            const float x0 = points[c00].x;
            const float x1 = points[c10].x;
            const float yA = points[c00].y;
            const float yB = points[c01].y;
            const float area = (x1 - x0) * (yA - yB);
            std::array<float, 4> weights;
            if (area != 0.0f && std::isfinite(area)) {
                weights = {(wy - yB) * (x1 - wx) / area, (wy - yB) * (wx - x0) / area,
                           (x1 - wx) * (yA - wy) / area, (wx - x0) * (yA - wy) / area};
            } else {
                // A cell without area (repeated coordinates) has no bilinear weights: take its
                // first corner rather than dividing by zero.
                weights = {1.0f, 0.0f, 0.0f, 0.0f};
            }
            cellCorners.push_back({c00, c10, c01, c11});
            cellWeights.push_back(weights);
        }
    }
    std::cout << " complete" << std::endl;
}

float FlowGrid::texelX(int u) const
{
    const float fraction = static_cast<float>(u) / static_cast<float>(rasterWidth);
    const float offset = fraction * extentX;
    return firstPoint.x + offset;
}

float FlowGrid::texelY(int v) const
{
    const float fraction = static_cast<float>(v) / static_cast<float>(rasterHeight);
    return fraction * extentY;
}

FlowGrid::Cell FlowGrid::findCell(const Point3& w, int i0, int j0) const
{
    Cell best{i0, j0};
    Point3 bestPoint = points[pointIndex(i0, j0)];
    float bestSquare = squaredDistance(w, bestPoint);
    float bestDist = std::sqrt(bestSquare);
    // The last row and column are never candidates, so (i + 1, j + 1) stays inside the grid.
    const int jEnd = std::min(dimY - 1, j0 + 3);
    const int iEnd = std::min(dimX - 1, i0 + 3);
    for (int j = std::max(j0 - 3, 0); j < jEnd; ++j) {
        for (int i = std::max(i0 - 3, 0); i < iEnd; ++i) {
            const Point3& p = points[pointIndex(i, j)];
            const float square = squaredDistance(w, p);
            // Rounded square roots never reverse an order, so a square that is not smaller
            // cannot give a strictly smaller distance: the root is taken only for the few
            // candidates that may win. The choice is the same as comparing every distance.
            if (!(square < bestSquare))
                continue;
            const float d = std::sqrt(square);
            if (bestDist > d) {
                best = {i, j};
                bestPoint = p;
                bestSquare = square;
                bestDist = d;
            }
        }
    }
    if (bestPoint.x > w.x)
        best.i = std::max(best.i - 1, 0);
    if (bestPoint.y < w.y)
        best.j = std::max(best.j - 1, 0);
    return best;
}

std::vector<float> FlowGrid::resample(const std::vector<float>& values) const
{
    std::vector<float> raster(cellCorners.size());
    const float* value = values.data();
    for (size_t k = 0; k < raster.size(); ++k) {
        const std::array<uint32_t, 4>& c = cellCorners[k];
        const std::array<float, 4>& w = cellWeights[k];
        // One rounding: products and sum in double, in this order.
        const double sum = static_cast<double>(w[1]) * static_cast<double>(value[c[1]]) +
                           static_cast<double>(w[0]) * static_cast<double>(value[c[0]]) +
                           static_cast<double>(w[2]) * static_cast<double>(value[c[2]]) +
                           static_cast<double>(w[3]) * static_cast<double>(value[c[3]]);
        raster[k] = static_cast<float>(sum);
    }
    return raster;
}

}  // namespace Orv
