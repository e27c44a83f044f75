/*
 * Sizes the sample grid from the raster and a cell side, frees its cells, and finds the nearest
 * sample to a point among the 3 × 3 cells around it. The sample, tag and extent tables are always
 * resized together, so one cell index addresses all three. nearestSquared uses each cell's extent
 * to skip far cells and its tags to cut the skipped run out of the cell.
 */
#include "features/SampleGrid.h"

#include <algorithm>
#include <limits>

namespace Orv {

void SampleGrid::rebuild(int rasterWidth, int rasterHeight, float size)
{
    if (allocated)
        clearCells();
    width = rasterWidth;
    height = rasterHeight;
    cellSize = size;
    // Width 100 with cellSize 10 gives 11 columns, so a position of exactly 100 still has a column
    // (10) of its own.
    columns = static_cast<int>(static_cast<float>(width) / cellSize) + 1;
    rows = static_cast<int>(static_cast<float>(height) / cellSize) + 1;
    cells.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), {});
    cellTags.assign(cells.size(), {});
    cellExtents.assign(cells.size(), Extent{});
    sampleCount = 0;
    allocated = true;
}

void SampleGrid::clearCells()
{
    // The storage goes; one empty cell stays, so that a sample added before the next rebuild
    // still has a cell to go to.
    std::vector<std::vector<Point2>>(1).swap(cells);
    std::vector<std::vector<uint32_t>>(1).swap(cellTags);
    std::vector<Extent>(1).swap(cellExtents);
    columns = 1;
    rows = 1;
    sampleCount = 0;
}

float SampleGrid::nearestSquared(const Point2& p, const DistanceBound& bound, TagRange skipped,
                                 const Point2*& nearest) const
{
    // Only samples closer than the bound count: start just there.
    float least = bound.squaredLimit();
    nearest = nullptr;
    const int column = columnOf(p.x);
    const int row = rowOf(p.y);
    const int lastColumn = std::min(column + 1, columns - 1);
    const int firstRow = std::max(row - 1, 0);
    const int lastRow = std::min(row + 1, rows - 1);
    for (int c = std::max(column - 1, 0); c <= lastColumn; ++c) {
        for (int r = firstRow; r <= lastRow; ++r) {
            if (cellBeyond(c, r, p, bound))
                continue;
            const std::size_t index = cellIndex(c, r);
            const Point2* samples = cells[index].data();
            std::size_t skipFrom;
            std::size_t skipTo;
            skippedEntries(cellTags[index], skipped, skipFrom, skipTo);
            // The entries before and after the skipped run are searched separately; least and
            // nearest carry over from cell to cell, so a later cell only counts if it holds
            // something closer.
            DistanceBound::closest(samples, 0, skipFrom, p, least, nearest);
            DistanceBound::closest(samples, skipTo, cells[index].size(), p, least, nearest);
        }
    }
    // nearest stays null when no sample beat the bound's limit, so the limit is never returned as
    // if it were a distance.
    return nearest ? least : std::numeric_limits<float>::infinity();
}

}  // namespace Orv
