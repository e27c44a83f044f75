// The sample points of the evenly spaced streamlines, binned into square cells of side dsep
// (raster units) so that every distance test looks at no more than 3 × 3 cells: the
// neighbourhood of a point holds every sample closer than dsep.
//
// Sample points are the step points of placed lines: neither seeds nor the clamped points
// where a line leaves the domain ever enter the grid.
#pragma once

#include "features/Point2.h"

#include <algorithm>
#include <cstddef>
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
    std::vector<Point2>& cell(int column, int row) { return cells[cellIndex(column, row)]; }
    const std::vector<Point2>& cell(int column, int row) const
    {
        return cells[cellIndex(column, row)];
    }
    // Calls test(sample) for the samples in the 3 × 3 cells around (x, y) (fewer at the grid's
    // edges) until it returns true; returns whether it did.
    template <typename Test>
    bool anyNear(float x, float y, Test test) const
    {
        const int column = columnOf(x);
        const int row = rowOf(y);
        const int lastColumn = std::min(column + 1, columns - 1);
        const int firstRow = std::max(row - 1, 0);
        const int lastRow = std::min(row + 1, rows - 1);
        for (int c = std::max(column - 1, 0); c <= lastColumn; ++c) {
            for (int r = firstRow; r <= lastRow; ++r) {
                for (const Point2& sample : cell(c, r)) {
                    if (test(sample))
                        return true;
                }
            }
        }
        return false;
    }
    // Appends (x, y) to the end of its cell.
    void add(float x, float y) { cell(columnOf(x), rowOf(y)).push_back({x, y}); }

    bool allocated = false;
    int width = 0;   // raster size the cells cover
    int height = 0;
    float cellSize = 0.0f;  // dsep at the last rebuild
    int columns = 0;
    int rows = 0;

private:
    std::size_t cellIndex(int column, int row) const
    {
        return static_cast<std::size_t>(column) * static_cast<std::size_t>(rows) +
               static_cast<std::size_t>(row);
    }

    // cells[column][row], stored column by column.
    std::vector<std::vector<Point2>> cells;
};

}  // namespace Orv
