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
#include <limits>
#include <vector>

namespace Orv {

class SampleGrid {
public:
    // Frees the previous cells (if any) and creates columns × rows empty ones:
    // columns = trunc(width / cellSize) + 1, rows = trunc(height / cellSize) + 1.
    // cellSize must be at least 1 (StreamlineSet keeps dsep there).
    void rebuild(int width, int height, float cellSize);
    // Frees the cells' storage, leaving one empty cell until the next rebuild.
    void clearCells();

    // Column and row of the cell holding (x, y), limited to the grid.
    int columnOf(float x) const { return cellCoordinate(x, columns); }
    int rowOf(float y) const { return cellCoordinate(y, rows); }
    const std::vector<Point2>& cell(int column, int row) const
    {
        return cells[cellIndex(column, row)];
    }
    // Appends (x, y) to the end of its cell; returns its tag.
    uint32_t add(float x, float y)
    {
        const std::size_t index = cellIndex(columnOf(x), rowOf(y));
        if (cells[index].empty()) {
            // About as many samples as a cell of lines dsep apart holds at unit steps: one
            // allocation instead of a chain of doublings.
            cells[index].reserve(initialCellCapacity);
            cellTags[index].reserve(initialCellCapacity);
        }
        cells[index].push_back({x, y});
        cellTags[index].push_back(sampleCount);
        Extent& extent = cellExtents[index];
        extent.left = std::min(extent.left, x);
        extent.right = std::max(extent.right, x);
        extent.bottom = std::min(extent.bottom, y);
        extent.top = std::max(extent.top, y);
        return sampleCount++;
    }
    // The tag the next sample will get.
    uint32_t nextTag() const { return sampleCount; }

    // Tags first … end − 1; since a cell receives its samples in tag order, a run of tags is
    // a run of entries in every cell.
    struct TagRange {
        uint32_t first = 0;
        uint32_t end = 0;
    };

    // Calls test(sample) for the samples in the 3 × 3 cells around p (fewer at the grid's
    // edges) that lie closer to p than `bound` and whose tags are not in `skipped`, until it
    // returns true; returns whether it did. The answer does not depend on the order of the
    // cells: p's own cell comes first, where a failing sample is most likely, and cells whose
    // samples all lie beyond the bound are not scanned.
    template <typename Test>
    bool anyCloser(const Point2& p, const DistanceBound& bound, TagRange skipped, Test test) const
    {
        const int column = columnOf(p.x);
        const int row = rowOf(p.y);
        if (!cellBeyond(column, row, p, bound) && scanCell(column, row, p, bound, skipped, test))
            return true;
        const int lastColumn = std::min(column + 1, columns - 1);
        const int firstRow = std::max(row - 1, 0);
        const int lastRow = std::min(row + 1, rows - 1);
        for (int c = std::max(column - 1, 0); c <= lastColumn; ++c) {
            for (int r = firstRow; r <= lastRow; ++r) {
                if ((c != column || r != row) && !cellBeyond(c, r, p, bound) &&
                    scanCell(c, r, p, bound, skipped, test))
                    return true;
            }
        }
        return false;
    }

    // True when a sample with a tag in `tags` lies exactly at (x, y) (float equality). Equal
    // positions fall into the same cell, so only that cell is looked at.
    bool holdsSampleAt(float x, float y, TagRange tags) const
    {
        const std::size_t index = cellIndex(columnOf(x), rowOf(y));
        const std::vector<uint32_t>& cellTagList = cellTags[index];
        const std::vector<Point2>& samples = cells[index];
        if (!cellTagList.empty() && cellTagList.back() < tags.end) {
            // The run ends the cell, as the samples of a line being traced do: one pass back.
            for (std::size_t i = samples.size(); i-- > 0 && cellTagList[i] >= tags.first;) {
                if (samples[i].x == x && samples[i].y == y)
                    return true;
            }
            return false;
        }
        std::size_t from;
        std::size_t to;
        skippedEntries(cellTagList, tags, from, to);
        for (std::size_t i = from; i < to; ++i) {
            if (samples[i].x == x && samples[i].y == y)
                return true;
        }
        return false;
    }

    // The smallest squared distance (dx·dx + dy·dy in float) from p to a sample in the 3 × 3
    // cells around p whose tag is not in `skipped`, among the samples closer than `bound`, with
    // the first such sample found in `nearest`; infinity (and nearest null) when there is none.
    float nearestSquared(const Point2& p, const DistanceBound& bound, TagRange skipped,
                         const Point2*& nearest) const;

    bool allocated = false;
    int width = 0;   // raster size the cells cover
    int height = 0;
    float cellSize = 0.0f;  // dsep at the last rebuild
    // Before the first rebuild the grid is one empty cell, which takes every sample.
    int columns = 1;
    int rows = 1;

private:
    template <typename Test>
    bool scanCell(int column, int row, const Point2& p, const DistanceBound& bound,
                  TagRange skipped, Test& test) const
    {
        const std::size_t index = cellIndex(column, row);
        const Point2* samples = cells[index].data();
        const std::vector<uint32_t>& tags = cellTags[index];
        std::size_t skipFrom;
        std::size_t skipTo;
        skippedEntries(tags, skipped, skipFrom, skipTo);
        for (std::size_t i = bound.nextCloser(samples, skipFrom, p, 0); i < skipFrom;
             i = bound.nextCloser(samples, skipFrom, p, i + 1)) {
            if (test(samples[i]))
                return true;
        }
        const std::size_t count = tags.size();
        for (std::size_t i = bound.nextCloser(samples, count, p, skipTo); i < count;
             i = bound.nextCloser(samples, count, p, i + 1)) {
            if (test(samples[i]))
                return true;
        }
        return false;
    }

    int cellCoordinate(float position, int count) const
    {
        // Positions inside the domain box always land in an existing cell; the limits only
        // keep a stray position from addressing memory outside the table.
        const float cellPosition = position / cellSize;
        if (!(cellPosition >= 0.0f))
            return 0;
        if (cellPosition >= static_cast<float>(count - 1))
            return count - 1;
        return static_cast<int>(cellPosition);
    }

    // The entries skipFrom … skipTo − 1 of a cell whose tags are in `skipped` (both the cell's
    // size when there are none).
    static void skippedEntries(const std::vector<uint32_t>& tags, TagRange skipped,
                               std::size_t& skipFrom, std::size_t& skipTo)
    {
        skipFrom = tags.size();
        skipTo = tags.size();
        if (skipped.first < skipped.end && !tags.empty() && tags.back() >= skipped.first &&
            tags.front() < skipped.end) {
            if (tags.back() < skipped.end) {
                // The run ends the cell, as the window's newest samples do: a short walk back.
                while (skipFrom > 0 && tags[skipFrom - 1] >= skipped.first)
                    --skipFrom;
            } else {
                skipFrom = static_cast<std::size_t>(
                    std::lower_bound(tags.begin(), tags.end(), skipped.first) - tags.begin());
                skipTo = static_cast<std::size_t>(
                    std::lower_bound(tags.begin() + static_cast<std::ptrdiff_t>(skipFrom),
                                     tags.end(), skipped.end) -
                    tags.begin());
            }
        }
    }

    // True when every sample of the cell is at least `bound` from p, judged by the rectangle
    // the cell's samples span (an empty cell spans nothing and is always beyond). The squared
    // distance to the rectangle, with its rounding, is compared with (bound + slack)².
    bool cellBeyond(int column, int row, const Point2& p, const DistanceBound& bound) const
    {
        const Extent& extent = cellExtents[cellIndex(column, row)];
        const float dx = p.x < extent.left ? extent.left - p.x
                                           : (p.x > extent.right ? p.x - extent.right : 0.0f);
        const float dy = p.y < extent.bottom ? extent.bottom - p.y
                                             : (p.y > extent.top ? p.y - extent.top : 0.0f);
        return dx * dx + dy * dy > bound.squaredReach();
    }

    std::size_t cellIndex(int column, int row) const
    {
        return static_cast<std::size_t>(column) * static_cast<std::size_t>(rows) +
               static_cast<std::size_t>(row);
    }

    // cells[column][row], stored column by column, and the tags of their samples.
    struct Extent {
        float left = std::numeric_limits<float>::infinity();
        float bottom = std::numeric_limits<float>::infinity();
        float right = -std::numeric_limits<float>::infinity();
        float top = -std::numeric_limits<float>::infinity();
    };

    static constexpr std::size_t initialCellCapacity = 16;
    std::vector<std::vector<Point2>> cells = std::vector<std::vector<Point2>>(1);
    std::vector<std::vector<uint32_t>> cellTags = std::vector<std::vector<uint32_t>>(1);
    std::vector<Extent> cellExtents = std::vector<Extent>(1);
    uint32_t sampleCount = 0;
};

}  // namespace Orv
