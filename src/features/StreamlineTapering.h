// Taper profiles: a placed line narrows toward an end that runs close to another line.
//
// Near an end, the width factor at a point is the smallest (d − dtest) / (dsep − dtest) over
// the grid samples of other lines within dsep (d: their distance), limited to 0.2 … 1.0, so a
// line is thinnest where a neighbour sits at dtest and full width where none is within dsep.
// The factor is evaluated on the first trunc(0.2 n) points (start) and the last
// trunc(0.2 n) − 1 points (end) of a line of n points; past that zone each end ramps linearly
// to 1.0 over about a tenth of the points. Only rising factors are recorded, so each end's
// profile is monotonic: the start's entries rise to 1.0, the end's fall from 1.0.
#pragma once

#include "features/PointList.h"
#include "features/SampleGrid.h"
#include "flow/Point3.h"

namespace Orv {

class Streamline;

// Width factor at p, 0.2 … 1.0; samples at points of `ownPoints` do not count. The cell size
// of the grid is dsep.
float taperWidthFactor(const SampleGrid& grid, const Point3& p, float dtest,
                       const PointList& ownPoints);

// Fills taperIndices and taperWidths of the line with the set's current dtest; a line without
// points gets the single entry (0, 1.0).
void computeTapering(Streamline& line);

}  // namespace Orv
