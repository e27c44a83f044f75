// The streamlines as the triangle strips they are drawn with, built without GL.
//
// A line is drawn along its points at a width in pixels: lineWidth, or with tapering lineWidth
// times the factor its taper profile gives each segment. Segment k (points k → k + 1) takes
// the width of the profile entry begun at the last taper index at or before k; the segments
// before the first entry are not drawn. The strip's vertices come in pairs, one to either side
// of a point; which way and how far is left to the drawer, since the width is in pixels and
// the points in raster cells. A pair carries, in raster units, the offset direction at its
// point: the segment's normal at an end, the miter of the two segments' normals at a bend (as
// long as 1 / cos of half the bend, so both edges keep their distance, up to twice the
// normal), the zero-length segments of clamped end points passing on the direction before.
//
// Vertex meaning: (x, y) the point (raster units); (s, t) the offset direction; p the side,
// −1 (left, seen along the line) or +1; q the segment width factor (1 untapered). One strip per
// run of segments of one width; a run's end shares its point and miter with the next run's
// start, so the width changes at the point, as the drawing of one line strip per profile
// entry changed it.
#pragma once

#include "render/StripBuffer.h"

#include <vector>

namespace Orv {

class Streamline;

// Width of segment k of a tapered line times width: the entry begun at the last taper index at
// or before k; 0 before the first. Only the next entry is compared, so an entry whose index has
// passed (the two ends of a short line overlap) leaves the rest of the line at the current
// width. Empty for fewer than two points.
std::vector<float> taperedSegmentWidths(const Streamline& line, float width);

// Appends the strips of one line (see above) to strips.
void appendStreamlineStrips(const Streamline& line, bool tapering, StripList& strips);

}  // namespace Orv
