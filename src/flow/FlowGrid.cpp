#include "flow/FlowGrid.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <utility>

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

// A lower bound of the rounded square of (w − c) over every c in [low, high]: rounding keeps the
// order of differences and of squares, so no such c gives a smaller square.
float axisBound(float w, float low, float high)
{
    float d = 0.0f;
    if (w < low)
        d = w - low;
    else if (w > high)
        d = w - high;
    return d * d;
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
    return geometryError(points[0], points[1],
                         points[static_cast<size_t>(dimX) * static_cast<size_t>(dimY) - 1], dimX,
                         dimY, resolution);
}

std::string FlowGrid::geometryError(const Point3& first, const Point3& second, const Point3& last,
                                    int dimX, int dimY, int resolution)
{
    if (dimX < 2 || dimY < 2)
        return "a grid needs at least 2 points along x and along y, this one has " +
               std::to_string(dimX) + " x " + std::to_string(dimY);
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
    if (storageOrder(first, second) == StorageOrder::Neither)
        return "the first two points share neither their x nor their y (" +
               std::to_string(first.x) + ", " + std::to_string(first.y) + " and " +
               std::to_string(second.x) + ", " + std::to_string(second.y) +
               "), so the points are stored neither x-fastest nor y-fastest";
    return {};
}

FlowGrid::StorageOrder FlowGrid::storageOrder(const Point3& a, const Point3& b)
{
    // Points 0 and 1 are (0, 0) and (1, 0) in an x-fastest file, (0, 0) and (0, 1) in a
    // y-fastest one: the coordinate that changes between them tells the order.
    if (a.y == b.y && a.x != b.x)
        return StorageOrder::XFastest;
    if (a.x == b.x && a.y != b.y)
        return StorageOrder::YFastest;
    return StorageOrder::Neither;
}

FlowGrid::Intake::Intake(int dimX, int dimY, const Point3& lastFilePoint)
    : dimX(dimX), dimY(dimY), lastFilePoint(lastFilePoint)
{
    // Reserved, not resized: the points are appended as they come, without a zero fill first.
    points.reserve(static_cast<size_t>(dimX) * static_cast<size_t>(dimY));
}

void FlowGrid::Intake::append(const Point3* filePoints, size_t count)
{
    const size_t begin = points.size();
    for (size_t k = 0; k < count && begin + k < 2; ++k)
        firstFilePoints[begin + k] = filePoints[k];
    points.insert(points.end(), filePoints, filePoints + count);
    // Told from the file's own coordinates: reversing y may round two close values together.
    const float lastY = lastFilePoint.y;
    for (size_t k = begin; k < points.size(); ++k)
        points[k].y = lastY - points[k].y;
    // Which bound a coordinate goes into depends on the storage order, which the first two
    // points tell.
    if (points.size() >= 2)
        countIntoBounds(points.size());
}

void FlowGrid::Intake::countIntoBounds(size_t end)
{
    if (counted == 0) {
        flipped = storageOrder(firstFilePoints[0], firstFilePoints[1]) == StorageOrder::YFastest;
        const float inf = std::numeric_limits<float>::infinity();
        bounds = LineBounds{std::vector<float>(dimY, inf), std::vector<float>(dimY, -inf),
                            std::vector<float>(dimX, inf), std::vector<float>(dimX, -inf)};
    }
    // In storage order: along a stored line one coordinate gives the line's own bound and the
    // other the bounds across it. std::min and std::max keep the bound when the coordinate is
    // NaN.
    std::vector<float>& lineMin = flipped ? bounds.columnMinX : bounds.rowMinY;
    std::vector<float>& lineMax = flipped ? bounds.columnMaxX : bounds.rowMaxY;
    std::vector<float>& acrossMin = flipped ? bounds.rowMinY : bounds.columnMinX;
    std::vector<float>& acrossMax = flipped ? bounds.rowMaxY : bounds.columnMaxX;
    float Point3::*const lineCoordinate = flipped ? &Point3::x : &Point3::y;
    float Point3::*const acrossCoordinate = flipped ? &Point3::y : &Point3::x;
    const size_t lineLength = acrossMin.size();
    size_t line = counted / lineLength;
    size_t n = counted % lineLength;
    const Point3* p = points.data() + counted;
    for (size_t k = counted; k < end;) {
        // The rest of one line, or of the piece.
        const size_t stop = std::min(end, k + (lineLength - n));
        float low = lineMin[line];
        float high = lineMax[line];
        for (; k < stop; ++k, ++n, ++p) {
            low = std::min(low, p->*lineCoordinate);
            high = std::max(high, p->*lineCoordinate);
            acrossMin[n] = std::min(acrossMin[n], p->*acrossCoordinate);
            acrossMax[n] = std::max(acrossMax[n], p->*acrossCoordinate);
        }
        lineMin[line] = low;
        lineMax[line] = high;
        if (n == lineLength) {
            n = 0;
            ++line;
        }
    }
    counted = end;
}

std::string FlowGrid::Intake::geometryError(int resolution) const
{
    return FlowGrid::geometryError(firstFilePoints[0], firstFilePoints[1], lastFilePoint, dimX,
                                   dimY, resolution);
}

FlowGrid::Intake FlowGrid::intakeOf(const std::vector<Point3>& filePoints, int dimX, int dimY)
{
    const size_t count = static_cast<size_t>(dimX) * static_cast<size_t>(dimY);
    Intake intake(dimX, dimY, filePoints[count - 1]);
    intake.append(filePoints.data(), count);
    return intake;
}

FlowGrid::FlowGrid(const std::vector<Point3>& filePoints, int dimX, int dimY, int resolution)
    : FlowGrid(intakeOf(filePoints, dimX, dimY), resolution)
{
}

FlowGrid::FlowGrid(Intake intake, int resolution)
    : dimX(intake.dimX), dimY(intake.dimY), flipped(intake.flipped),
      points(std::move(intake.points))
{
    lastFileY = intake.lastFilePoint.y;
    firstPoint = points.front();
    lastPoint = points.back();
    extentX = lastPoint.x - firstPoint.x;
    extentY = std::abs(lastPoint.y - firstPoint.y);
    extentZ = lastPoint.z - firstPoint.z;

    const RasterSize size = rasterSize(extentX, extentY, resolution);
    rasterWidth = size.width;
    rasterHeight = size.height;

    if (flipped)
        std::cout << "is flipped" << std::endl;

    std::cout << "find nearest x and y value";
    // A start guess is the point before the first one along row 0 with x ≥ the texel's x, or
    // along column 0 with y ≤ the texel's y (none: dimX − 2, dimY − 2). Texel x and y never
    // decrease with u and v, so the first x match never moves back as u grows nor the first y
    // match as v falls: each search goes on where the previous one stopped.
    std::vector<int> startColumn(rasterWidth, dimX - 2);
    for (int u = 0, k = 0; u < rasterWidth; ++u) {
        const float wx = texelX(u);
        while (k < dimX && !(points[pointIndex(k, 0)].x >= wx))
            ++k;
        if (k < dimX)
            startColumn[u] = std::max(k - 1, 0);
    }
    std::vector<int> startRow(rasterHeight, dimY - 2);
    for (int v = rasterHeight - 1, k = 0; v >= 0; --v) {
        const float wy = texelY(v);
        while (k < dimY && !(points[pointIndex(0, k)].y <= wy))
            ++k;
        if (k < dimY)
            startRow[v] = std::max(k - 1, 0);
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
    // A texel column's search window and x depend on u only, a texel row's on v only: their
    // bounds are worked out once per raster column and row, not per texel.
    const LineBounds& lines = intake.bounds;
    std::vector<WindowBounds> columnBounds(rasterWidth);
    for (int u = 0; u < rasterWidth; ++u) {
        const int iBegin = std::max(startColumn[u] - 3, 0);
        const int iEnd = std::min(dimX - 1, startColumn[u] + 3);
        for (int i = iBegin; i < iEnd; ++i)
            columnBounds[u][i - iBegin] =
                axisBound(columnX[u], lines.columnMinX[i], lines.columnMaxX[i]);
    }
    std::vector<WindowBounds> rowBounds(rasterHeight);
    for (int v = 0; v < rasterHeight; ++v) {
        const int jBegin = std::max(startRow[v] - 3, 0);
        const int jEnd = std::min(dimY - 1, startRow[v] + 3);
        for (int j = jBegin; j < jEnd; ++j)
            rowBounds[v][j - jBegin] = axisBound(texelY(v), lines.rowMinY[j], lines.rowMaxY[j]);
    }
    for (int v = 0; v < rasterHeight; ++v) {
        const float wy = texelY(v);
        for (int u = 0; u < rasterWidth; ++u) {
            const float wx = columnX[u];
            const Cell cell = findCell(Point3{wx, wy, 0.0f}, startColumn[u], startRow[v],
                                       columnBounds[u], rowBounds[v]);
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

FlowGrid::Cell FlowGrid::findCell(const Point3& w, int i0, int j0, const WindowBounds& columnBounds,
                                  const WindowBounds& rowBounds) const
{
    Cell best{i0, j0};
    Point3 bestPoint = points[pointIndex(i0, j0)];
    float bestSquare = squaredDistance(w, bestPoint);
    float bestDist = std::sqrt(bestSquare);
    // The last row and column are never candidates, so (i + 1, j + 1) stays inside the grid.
    const int jBegin = std::max(j0 - 3, 0);
    const int jEnd = std::min(dimY - 1, j0 + 3);
    const int iBegin = std::max(i0 - 3, 0);
    const int iEnd = std::min(dimX - 1, i0 + 3);
    for (int j = jBegin; j < jEnd; ++j) {
        // A candidate's square is at least its y part and at least its x part, so a row or a
        // column whose bound is not below the best square cannot win: skipping it leaves the
        // choice as it is, exactly.
        if (rowBounds[j - jBegin] >= bestSquare)
            continue;
        for (int i = iBegin; i < iEnd; ++i) {
            if (columnBounds[i - iBegin] >= bestSquare)
                continue;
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

namespace {

// A corner's share of a texel: its weight times its value, except that a corner the texel does
// not use (weight 0) adds nothing even when its value is no data, where the product would be
// NaN.
double cornerTerm(float weight, float value)
{
    if (weight == 0.0f && !std::isfinite(value))
        return 0.0;
    return static_cast<double>(weight) * static_cast<double>(value);
}

// Element e of point k is bases[e][k · strides[e]], for e < Count; its raster is rasters[e].
template <int Count>
void resampleElements(const std::vector<std::array<uint32_t, 4>>& cellCorners,
                      const std::vector<std::array<float, 4>>& cellWeights,
                      const float* const* bases, const size_t* strides, float* const* rasters)
{
    for (size_t k = 0; k < cellCorners.size(); ++k) {
        const std::array<uint32_t, 4>& c = cellCorners[k];
        const std::array<float, 4>& w = cellWeights[k];
        for (int e = 0; e < Count; ++e) {
            const float v0 = bases[e][c[0] * strides[e]];
            const float v1 = bases[e][c[1] * strides[e]];
            const float v2 = bases[e][c[2] * strides[e]];
            const float v3 = bases[e][c[3] * strides[e]];
            // One rounding: products and sum in double, in this order.
            const double sum = static_cast<double>(w[1]) * static_cast<double>(v1) +
                               static_cast<double>(w[0]) * static_cast<double>(v0) +
                               static_cast<double>(w[2]) * static_cast<double>(v2) +
                               static_cast<double>(w[3]) * static_cast<double>(v3);
            if (!std::isnan(sum)) {
                rasters[e][k] = static_cast<float>(sum);
                continue;
            }
            // Only a texel next to no data comes here: the sum again, in the same order,
            // without the corners it does not use. A corner it uses keeps it no data.
            const double used = cornerTerm(w[1], v1) + cornerTerm(w[0], v0) +
                                cornerTerm(w[2], v2) + cornerTerm(w[3], v3);
            rasters[e][k] = static_cast<float>(used);
        }
    }
}

template <int Count>
std::array<std::vector<float>, Count> resampleAll(const FlowGrid& grid,
                                                  const float* const* bases,
                                                  const size_t* strides)
{
    std::array<std::vector<float>, Count> raster;
    float* rasters[Count];
    for (int e = 0; e < Count; ++e) {
        raster[e].resize(grid.cellCorners.size());
        rasters[e] = raster[e].data();
    }
    resampleElements<Count>(grid.cellCorners, grid.cellWeights, bases, strides, rasters);
    return raster;
}

// What a missing array reads as: every point's value is this one zero (stride 0).
const float zero = 0.0f;

}  // namespace

std::vector<float> FlowGrid::resample(const std::vector<float>& values) const
{
    const float* const bases[1] = {values.data()};
    const size_t strides[1] = {1};
    return std::move(resampleAll<1>(*this, bases, strides)[0]);
}

std::array<std::vector<float>, 3> FlowGrid::resample3(const float* values, size_t stride) const
{
    const float* const bases[3] = {values, values + 1, values + 2};
    const size_t strides[3] = {stride, stride, stride};
    return resampleAll<3>(*this, bases, strides);
}

std::array<std::vector<float>, 3> FlowGrid::resample3(const float* x, const float* y,
                                                      const float* z) const
{
    const float* const bases[3] = {x != nullptr ? x : &zero, y != nullptr ? y : &zero,
                                   z != nullptr ? z : &zero};
    const size_t strides[3] = {x != nullptr ? 1u : 0u, y != nullptr ? 1u : 0u,
                               z != nullptr ? 1u : 0u};
    return resampleAll<3>(*this, bases, strides);
}

}  // namespace Orv
