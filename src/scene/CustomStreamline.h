// One streamline seeded by the user: traced freely in both directions from its seed (no
// spacing tests), drawn as a textured triangle strip (CustomStreamlines draws every line's
// strip from one buffer).
//
// Units are raster cells. The strip is `width` × q raster cells to either side of the line,
// q = trunc(max(rasterWidth, rasterHeight) / 512); its texture coordinate s runs across it
// from 0 (left, seen from the backward end) to 1, and t falls by stepSize / (5q) per point, so
// a repeating texture spans 5q cells of line length. The strip starts in a point: its first
// two vertices both lie on the first point.
//
// A line never changes after it is made. Unlike a strip built blindly, a segment whose two
// points are equal (a clamped end point landing on the point before it) reuses the previous
// segment's direction, or emits nothing when there is none, so no vertex is ever NaN.
#pragma once

#include "features/TracedLine.h"
#include "flow/Point3.h"
#include "render/StripBuffer.h"

#include <array>
#include <vector>

namespace Orv {

// One vertex of the strip: texture coordinate (s, t) and raster position (x, y).
struct StripVertex {
    float s = 0.0f;
    float t = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
};

class CustomStreamline : public TracedLine {
public:
    // Traces from seed (raster units) forward, then backward, with the set's current step size
    // and method. Needs no GL.
    CustomStreamline(const StreamlineSet& set, const Point3& seed);
    ~CustomStreamline() = default;
    CustomStreamline(const CustomStreamline&) = delete;
    CustomStreamline& operator=(const CustomStreamline&) = delete;

    // The strip of the points, `width` and the set's step size, in the line's colour and
    // opacity, appended to strips as one strip (texture coordinates s, t; raster position);
    // a line with fewer than two points adds nothing.
    void appendStrip(StripList& strips) const;

    // Where the line was seeded (raster units), so it can be traced again on another plane of
    // the same dataset.
    Point3 seed;
    // Strip half-width setting (the owner's width + 1.5 at creation); raster cells per q.
    float width = 4.5f;
    float opacity = 1.0f;
    std::array<float, 3> color = {1.0f, 1.0f, 1.0f};
};

// The strip vertices of a line, in triangle-strip order. halfWidth is E = width × q in raster
// cells, q the scale of the raster (see above).
std::vector<StripVertex> customStripVertices(const PointList& points, float halfWidth,
                                             float stepSize, int q);
// q = trunc(max(rasterWidth, rasterHeight) × 0.001953125): 1 for the 512-long raster.
int stripScale(int rasterWidth, int rasterHeight);

}  // namespace Orv
