/*
 * Traces a user-seeded streamline as soon as it is constructed, and turns its points into
 * triangle-strip vertices whose half-width and texture coordinates scale with the raster size. The
 * constructor fills the TracedLine fields velocity, maxX, maxY and seedPending, then traces
 * forward and then backward from the same seed. appendStrip later reads the owning set's grid and
 * step size through the stored pointer, so the set must outlive the line.
 */
#include "render/OpenGL.h"

#include "scene/CustomStreamline.h"

#include "features/StreamlineIntegration.h"
#include "features/StreamlineSet.h"
#include "flow/FlowData.h"

#include <algorithm>
#include <cmath>

namespace Orv {

CustomStreamline::CustomStreamline(const StreamlineSet& owner, const Point3& seed) : seed(seed)
{
    set = &owner;
    velocity = owner.flowData->velocity;
    // These are the largest valid column and row indices of the raster: 511 and 255 for a 512 ×
    // 256 raster.
    maxX = owner.flowData->grid->rasterWidth - 1;
    maxY = owner.flowData->grid->rasterHeight - 1;
    seedPending = true;
    traceFree(*this, seed, 1.0f);
    traceFree(*this, seed, -1.0f);
}

int stripScale(int rasterWidth, int rasterHeight)
{
    // 0.001953125 is exactly 1/512, so q = trunc(longer side / 512): a longer side of 1024 gives
    // 2, and 511 gives 0.
    return static_cast<int>(
        std::trunc(static_cast<double>(std::max(rasterWidth, rasterHeight)) * 0.001953125));
}

std::vector<StripVertex> customStripVertices(const PointList& points, float halfWidth,
                                             float stepSize, int q)
{
    std::vector<StripVertex> strip;
    const std::size_t n = points.size();
    if (n < 2)
        return strip;
    strip.reserve(n * 2);
    const Point3& first = points[0];
    strip.push_back({0.0f, 0.0f, first.x, first.y});
    strip.push_back({1.0f, 0.0f, first.x, first.y});
    // The direction of the last segment that had a length; none before the first such segment.
    float ux = 0.0f;
    float uy = 0.0f;
    bool haveDirection = false;
    for (std::size_t k = 1; k < n; ++k) {
        const Point3& p = points[k];
        const Point3& previous = points[k - 1];
        const float dx = p.x - previous.x;
        const float dy = p.y - previous.y;
        const float dz = p.z - previous.z;
        // dz counts in the length, so ux and uy are the in-plane part of the 3D unit direction.
        const float length = std::sqrt(dy * dy + dz * dz + dx * dx);
        if (length > 0.0f) {
            ux = dx / length;
            uy = dy / length;
            haveDirection = true;
        } else if (!haveDirection) {
            continue;
        }
        // t uses the point's index k, not the number of pairs emitted, so skipped leading points
        // still advance it: with stepSize 1 and q 1, t = −0.2k, which is −2 at k = 10.
        const float t =
            static_cast<float>((-static_cast<double>(stepSize) / 5.0) / q * static_cast<double>(k));
        // (−uy, ux) is the left normal of the direction, so each pair straddles p by halfWidth on
        // either side.
        strip.push_back({0.0f, t, p.x - halfWidth * uy, p.y + halfWidth * ux});
        strip.push_back({1.0f, t, p.x + halfWidth * uy, p.y - halfWidth * ux});
    }
    return strip;
}

void CustomStreamline::appendStrip(StripList& strips) const
{
    if (points.size() < 2)
        return;
    const FlowGrid& grid = *set->flowData->grid;
    const int q = stripScale(grid.rasterWidth, grid.rasterHeight);
    // This is the half-width in raster cells: width 4.5 with q 2 gives 9.
    const float halfWidth = width * static_cast<float>(q);
    strips.beginStrip();
    for (const StripVertex& vertex : customStripVertices(points, halfWidth, set->stepSize, q))
        strips.vertices.push_back({vertex.x, vertex.y, vertex.s, vertex.t, 0.0f, 1.0f, color[0],
                                   color[1], color[2], opacity});
    strips.endStrip();
}

}  // namespace Orv
