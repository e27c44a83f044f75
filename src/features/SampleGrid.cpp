#include "features/SampleGrid.h"

#include <algorithm>

namespace Orv {

namespace {

int cellCoordinate(float position, float cellSize, int count)
{
    // Positions inside the domain box always land in an existing cell; the limits only keep a
    // stray position from addressing memory outside the table.
    const float cellPosition = position / cellSize;
    if (!(cellPosition >= 0.0f))
        return 0;
    if (cellPosition >= static_cast<float>(count - 1))
        return count - 1;
    return static_cast<int>(cellPosition);
}

}  // namespace

void SampleGrid::rebuild(int rasterWidth, int rasterHeight, float size)
{
    if (allocated)
        clearCells();
    width = rasterWidth;
    height = rasterHeight;
    cellSize = size;
    columns = static_cast<int>(static_cast<float>(width) / cellSize) + 1;
    rows = static_cast<int>(static_cast<float>(height) / cellSize) + 1;
    cells.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), {});
    cellTags.assign(cells.size(), {});
    sampleCount = 0;
    allocated = true;
}

void SampleGrid::clearCells()
{
    std::vector<std::vector<Point2>>().swap(cells);
    std::vector<std::vector<uint32_t>>().swap(cellTags);
}

int SampleGrid::columnOf(float x) const
{
    return cellCoordinate(x, cellSize, columns);
}

int SampleGrid::rowOf(float y) const
{
    return cellCoordinate(y, cellSize, rows);
}

}  // namespace Orv
