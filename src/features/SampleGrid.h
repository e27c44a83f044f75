// The sample points of the evenly spaced streamlines, binned into square cells of side dsep
// (raster units) so that every distance test looks at no more than 3 × 3 cells: the
// neighbourhood of a point holds every sample closer than dsep.
//
// Sample points are the step points of placed lines: neither seeds nor the clamped points
// where a line leaves the domain ever enter the grid. Each sample also gets a tag, its number
// in the order of insertion since the last rebuild. Lines are traced one after the other, so
// the samples of a line, and the most recent samples of the direction being traced, are runs
// of consecutive tags: the spacing tests tell a line's own samples by their tags instead of
// comparing coordinates.
#pragma once

#include "features/DistanceBound.h"
#include "features/Point2.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Orv {

class SampleGrid {
public:
    // Frees the previous cells (if any) and creates columns × rows empty ones:
    // columns = trunc(width / cellSize) + 1, rows = trunc(height / cellSize) + 1.
    // cellSize must be at least 1 (StreamlineSet keeps dsep there).
    void rebuild(int width, int height, float cellSize);
    void clearCells();

    // Column and row of the cell holding (x, y), limited to the grid.
    int columnOf(float x) const;
    int rowOf(float y) const;
    const std::vector<Point2>& cell(int column, int row) const
    {
        return cells[cellIndex(column, row)];
    }
    // Appends (x, y) to the end of its cell; returns its tag.
    uint32_t add(float x, float y)
    {
        const std::size_t index = cellIndex(columnOf(x), rowOf(y));
        cells[index].push_back({x, y});
        cellTags[index].push_back(sampleCount);
        return sampleCount++;
    }
    // The tag the next sample will get.
    uint32_t nextTag() const { return sampleCount; }

    // Calls test(sample, tag) for the samples in the 3 × 3 cells around p (fewer at the grid's
    // edges) that lie closer to p than `bound`, until it returns true; returns whether it did.
    // Samples at the bound or farther are never shown to the test. The answer does not depend
    // on the order of the cells: p's own cell comes first, where a failing sample is most
    // likely, and cells that lie wholly beyond the bound are not scanned.
    template <typename Test>
    bool anyCloser(const Point2& p, const DistanceBound& bound, Test test) const
    {
        const int column = columnOf(p.x);
        const int row = rowOf(p.y);
        if (scanCell(column, row, p, bound, test))
            return true;
        const int lastColumn = std::min(column + 1, columns - 1);
        const int firstRow = std::max(row - 1, 0);
        const int lastRow = std::min(row + 1, rows - 1);
        for (int c = std::max(column - 1, 0); c <= lastColumn; ++c) {
            for (int r = firstRow; r <= lastRow; ++r) {
                if ((c != column || r != row) && !cellBeyond(c, r, p, bound) &&
                    scanCell(c, r, p, bound, test))
                    return true;
            }
        }
        return false;
    }

    bool allocated = false;
    int width = 0;   // raster size the cells cover
    int height = 0;
    float cellSize = 0.0f;  // dsep at the last rebuild
    int columns = 0;
    int rows = 0;

private:
    template <typename Test>
    bool scanCell(int column, int row, const Point2& p, const DistanceBound& bound,
                  Test& test) const
    {
        const std::size_t index = cellIndex(column, row);
        const std::vector<Point2>& samples = cells[index];
        const std::size_t count = samples.size();
        for (std::size_t i = bound.nextCloser(samples.data(), count, p, 0); i < count;
             i = bound.nextCloser(samples.data(), count, p, i + 1)) {
            if (test(samples[i], cellTags[index][i]))
                return true;
        }
        return false;
    }

    // True when every point that can be binned into the cell is at least `bound` from p.
    // Binning divides in float, so a point a rounding error outside the cell's square can land
    // in it: the square is widened by far more than that error (DistanceBound::slack).
    bool cellBeyond(int column, int row, const Point2& p, const DistanceBound& bound) const
    {
        const float left = static_cast<float>(column) * cellSize - DistanceBound::slack;
        const float right = static_cast<float>(column + 1) * cellSize + DistanceBound::slack;
        const float bottom = static_cast<float>(row) * cellSize - DistanceBound::slack;
        const float top = static_cast<float>(row + 1) * cellSize + DistanceBound::slack;
        const float dx = p.x < left ? left - p.x : (p.x > right ? p.x - right : 0.0f);
        const float dy = p.y < bottom ? bottom - p.y : (p.y > top ? p.y - top : 0.0f);
        return dx * dx + dy * dy > bound.squaredReach();
    }

    std::size_t cellIndex(int column, int row) const
    {
        return static_cast<std::size_t>(column) * static_cast<std::size_t>(rows) +
               static_cast<std::size_t>(row);
    }

    // cells[column][row], stored column by column, and the tags of their samples.
    std::vector<std::vector<Point2>> cells;
    std::vector<std::vector<uint32_t>> cellTags;
    uint32_t sampleCount = 0;
};

}  // namespace Orv
