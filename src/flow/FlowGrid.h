// The dataset's rectilinear grid, its regular raster and the tables that resample per-point
// values onto that raster.
//
// Domain coordinates are (x, y') with y' = lastY − y (lastY: y of the last file point), so raster
// row 0 is the grid row with the largest file y. Texel (u, v) stands for
//   wx = firstPoint.x + (u / rasterWidth) · extentX,  wy = (v / rasterHeight) · extentY
// in single precision. Each texel keeps the storage indices of the four corners of the grid
// cell it falls in, (i, j), (i+1, j), (i, j+1), (i+1, j+1), and their bilinear weights; a cell
// is found by a 6 × 6 nearest-point search around per-column and per-row start guesses.
//
// Supported layouts: first point smallest in x and y, last point largest, coordinates growing
// along each grid line, stored x-fastest or y-fastest (`flipped`).
#pragma once

#include "flow/Point3.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Orv {

class FlowGrid {
private:
    // Smallest and largest y of each grid row j and x of each grid column i, NaN left out: they
    // bound how close a row or a column can come to a texel.
    struct LineBounds {
        std::vector<float> rowMinY;
        std::vector<float> rowMaxY;
        std::vector<float> columnMinX;
        std::vector<float> columnMaxX;
    };

public:
    // Why a grid cannot be built from these points (dimensions below 2, too few points, zero or
    // non-finite extent, a raster side below 2 texels, a storage order that is neither x- nor
    // y-fastest); empty when it can.
    static std::string geometryError(const std::vector<Point3>& points, int dimX, int dimY,
                                     int resolution);

    // The points of a grid taken piece by piece in file order, as a loader reads them: each
    // piece is reversed in y and counted into the bounds of its grid lines while it is still in
    // the cache, so building the grid needs no further pass over the points.
    class Intake {
    public:
        // lastFilePoint: the file's point dimX · dimY − 1, read ahead; every y is reversed
        // against its y. Requires dimX, dimY ≥ 2. Reserves room for the points without filling it.
        Intake(int dimX, int dimY, const Point3& lastFilePoint);
        // The next points as the file gives them; count at most the points still missing.
        void append(const Point3* filePoints, size_t count);
        size_t received() const { return points.size(); }
        // geometryError for the points; requires every point.
        std::string geometryError(int resolution) const;

    private:
        friend class FlowGrid;
        void countIntoBounds(size_t end);
        int dimX;
        int dimY;
        Point3 firstFilePoints[2];  // as the file gives them: they tell the storage order
        Point3 lastFilePoint;
        bool flipped = false;
        size_t counted = 0;  // points already in the bounds
        std::vector<Point3> points;
        LineBounds bounds;
    };

    // Requires geometryError(...) to be empty. Prints its progress lines on standard output.
    // Only the first dimX · dimY points are the grid's.
    FlowGrid(const std::vector<Point3>& filePoints, int dimX, int dimY, int resolution);
    // The same from points taken in; requires intake.geometryError(resolution) to be empty.
    FlowGrid(Intake intake, int resolution);

    enum class StorageOrder { XFastest, YFastest, Neither };
    // The order of file points from the first two: x-fastest when they share their y,
    // y-fastest when they share their x.
    static StorageOrder storageOrder(const Point3& first, const Point3& second);

    // Storage index of grid point (i, j).
    uint32_t pointIndex(int i, int j) const
    {
        return flipped ? static_cast<uint32_t>(i * dimY + j) : static_cast<uint32_t>(j * dimX + i);
    }
    // File coordinates of raster column u and row v (row 0 at the largest file y).
    float texelX(int u) const;
    float fileY(int v) const { return lastFileY - texelY(v); }

    // One value per point in storage order → rasterWidth · rasterHeight values, row-major.
    std::vector<float> resample(const std::vector<float>& values) const;
    // The same for three values per point interleaved with others, values[k · stride + e] being
    // element e of point k: one raster per element, in one pass over the tables.
    std::array<std::vector<float>, 3> resample3(const float* values, size_t stride) const;
    // The same for three arrays of one value per point each; a null array stands for zeros.
    std::array<std::vector<float>, 3> resample3(const float* x, const float* y,
                                                const float* z) const;

    int32_t dimX = 0;
    int32_t dimY = 0;
    int32_t rasterWidth = 0;   // longer raster side is `resolution` (512)
    int32_t rasterHeight = 0;
    bool flipped = false;      // points stored y-fastest
    Point3 firstPoint;
    Point3 lastPoint;
    float extentX = 0.0f;      // display aspect everywhere is extentX / extentY
    float extentY = 0.0f;
    float extentZ = 0.0f;
    float lastFileY = 0.0f;    // the last point's file y: file y = lastFileY − domain y
    std::vector<Point3> points;  // storage order, as (x, lastY − y, z)
    // Per texel, entry v · rasterWidth + u: corners (i, j), (i+1, j), (i, j+1), (i+1, j+1).
    std::vector<std::array<uint32_t, 4>> cellCorners;
    std::vector<std::array<float, 4>> cellWeights;

private:
    struct Cell {
        int i;
        int j;
    };
    static std::string geometryError(const Point3& first, const Point3& second,
                                     const Point3& last, int dimX, int dimY, int resolution);
    static Intake intakeOf(const std::vector<Point3>& filePoints, int dimX, int dimY);
    // Lower bounds of the squared distance along one axis from a texel to each grid line of
    // its search window, in window order (columns from max(i0 − 3, 0), rows from max(j0 − 3, 0)).
    using WindowBounds = std::array<float, 6>;
    Cell findCell(const Point3& w, int i0, int j0, const WindowBounds& columnBounds,
                  const WindowBounds& rowBounds) const;
    // Domain y of raster row v.
    float texelY(int v) const;
};

}  // namespace Orv
