// Growing a streamline through the velocity field, one fixed-length step at a time.
//
// Positions are raster units (texel index space of the velocity raster), so the step size is a
// length in raster cells. sampleDirection returns unit vectors or zero, hence a step moves a
// point by exactly stepSize cells or not at all. Steps are Euler (k = dir(P)) or second-order
// Runge–Kutta by the midpoint rule (the half step is clamped into the domain box before the
// second sample, so sampling never leaves the raster). Every intermediate is a float.
//
// The free tracer grows a line in one direction until it stagnates (the step returns the same
// x and y), leaves the box (the clamped exit point ends the line on the box edge), closes on
// itself (returns onto exactly one of its points), would enter no data (a point where the
// velocity is unknown is not kept), or spends its budget of
// trunc(max(maxX, maxY) / stepSize × 4) steps, which it reports as "maxcnt reached". A seed
// where the velocity is no data gives no line.
#pragma once

#include "features/TracedLine.h"
#include "flow/Point3.h"

#include <cstdint>

namespace Orv {

// One step from p; dir is +1 (along the velocity) or −1. The result is not clamped.
Point3 stepPoint(const TracedLine& line, const Point3& p, float dir);
// The same step, also handing back the direction sampled at p (the first sample of either
// method), which callers reuse instead of sampling p again.
Point3 stepPoint(const TracedLine& line, const Point3& p, float dir, Point3& directionAtP);

// Forward points go to the back of the line, backward points to its front.
void appendPoint(TracedLine& line, const Point3& point, float dir);

bool isOutsideBox(const TracedLine& line, const Point3& p);
// x and y limited to the box; z unchanged.
Point3 clampToBox(const TracedLine& line, const Point3& p);

// Traces from seed in one direction (forward first, then backward, with seedPending set before
// the first call). A seed beyond the box, as a click just past the last row or column gives,
// is clamped into it first: sampling outside the raster is undefined.
void traceFree(TracedLine& line, const Point3& seed, float dir);

// trunc(quotient) as a step count, limited so that the conversion is always defined: a huge
// (or infinite) quotient becomes a count no loop reaches, a negative or NaN one becomes 0.
int64_t truncatedCount(double quotient);

}  // namespace Orv
