#include "features/StreamlineTapering.h"

#include "features/DistanceBound.h"
#include "features/Streamline.h"
#include "features/StreamlineSet.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Orv {

namespace {

// The width factor with the line's own samples known by their tags as well as by coordinates;
// isOwn(x, y) tells whether the line has a point at exactly (x, y).
template <typename IsOwn>
float widthFactor(const SampleGrid& grid, const Point3& p, float dtest, const IsOwn& isOwn,
                  const DistanceBound& withinCell, SampleGrid::TagRange ownTags)
{
    const float s = grid.cellSize;
    if (s - dtest == 0.0f)
        return 1.0f;
    const Point2 at{p.x, p.y};
    if (s - dtest > 0.0f) {
        // The factor grows with the distance (every float step is monotonic), so the nearest
        // foreign sample decides; only if the nearest one found has the coordinates of one of
        // the line's points does the full search below have to run.
        const Point2* nearest;
        const float squared = grid.nearestSquared(at, withinCell, ownTags, nearest);
        if (!nearest)
            return 1.0f;
        if (!isOwn(nearest->x, nearest->y)) {
            const float r = (std::sqrt(squared) - dtest) / (s - dtest);
            const float best = 1.0f > r ? r : 1.0f;
            return best > 0.2 ? best : 0.2f;
        }
    }
    float best = 1.0f;
    grid.anyCloser(at, withinCell, ownTags, [&](const Point2& q) {
        const float dx = q.x - p.x;
        const float dy = q.y - p.y;
        const float d = std::sqrt(dx * dx + dy * dy);
        const float r = (d - dtest) / (s - dtest);
        if (best > r && !isOwn(q.x, q.y))
            best = r;
        return false;
    });
    return best > 0.2 ? best : 0.2f;
}

}  // namespace

float taperWidthFactor(const SampleGrid& grid, const Point3& p, float dtest,
                       const PointList& ownPoints)
{
    return widthFactor(
        grid, p, dtest, [&](float x, float y) { return ownPoints.contains(x, y); },
        DistanceBound(grid.cellSize), {});
}

namespace {

// One end's ramp past its taper zone: steps of (1 − last) / (0.1 n), fixed at the first step.
float rampStep(float last, float& inc, std::size_t n)
{
    if (inc == 0.0f)
        inc = static_cast<float>(static_cast<double>(1.0f - last) /
                                 (static_cast<double>(n) * 0.1));
    return last + inc;
}

}  // namespace

void computeTapering(Streamline& line)
{
    const float dtest = line.set->placementDtest();
    const SampleGrid& grid = *line.grid;
    const PointList& points = line.points;
    const std::size_t n = points.size();
    const std::size_t m = static_cast<std::size_t>(static_cast<double>(n) * 0.2);
    const DistanceBound withinCell(grid.cellSize);
    auto factorAt = [&](std::size_t i) {
        return widthFactor(
            grid, points[i], dtest, [&](float x, float y) { return line.holdsPoint(x, y); },
            withinCell, {line.firstSampleTag, line.sampleTagEnd});
    };

    line.taperIndices.clear();
    line.taperWidths.clear();

    float last = 0.0f;
    float inc = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const float v = i < m ? factorAt(i)
                              : rampStep(last, inc, n);
        if (!(v < 1.0f)) {
            line.taperWidths.push_back(1.0f);
            line.taperIndices.push_back(static_cast<int32_t>(i));
            break;
        }
        if (v > last) {
            last = v;
            line.taperWidths.push_back(v);
            line.taperIndices.push_back(static_cast<int32_t>(i));
        }
    }
    if (line.taperIndices.empty()) {
        line.taperWidths.push_back(1.0f);
        line.taperIndices.push_back(0);
    }

    // The end's entries are found from the back; they are kept in that order and reversed
    // when appended, which is the same as inserting each at the front.
    std::vector<float> endWidths;
    std::vector<int32_t> endIndices;
    last = 0.0f;
    inc = 0.0f;
    for (std::size_t i = n; i-- > 0;) {
        const float v = i > n - m ? factorAt(i)
                                  : rampStep(last, inc, n);
        if (!(v < 1.0f)) {
            endWidths.push_back(1.0f);
            endIndices.push_back(static_cast<int32_t>(i));
            break;
        }
        if (v > last) {
            last = v;
            endWidths.push_back(v);
            endIndices.push_back(static_cast<int32_t>(i));
        }
    }
    line.taperWidths.insert(line.taperWidths.end(), endWidths.rbegin(), endWidths.rend());
    line.taperIndices.insert(line.taperIndices.end(), endIndices.rbegin(), endIndices.rend());
}

}  // namespace Orv
