// What every traced streamline carries, evenly spaced or seeded by the user: where its
// integration parameters and velocities come from, its domain box and its points.
#pragma once

#include "features/PointList.h"

namespace Orv {

class StreamlineSet;
class VelocityField;

struct TracedLine {
    // indexedPoints: whether `points` keeps its own index for PointList::contains.
    explicit TracedLine(bool indexedPoints = true) : points(indexedPoints) {}

    // Supplies stepSize and useEuler, read at the moment the line is traced. Not owned.
    const StreamlineSet* set = nullptr;
    // The dataset's velocity; its sampleDirection drives every step. Not owned.
    const VelocityField* velocity = nullptr;
    // The domain box is 0 ≤ x ≤ maxX, 0 ≤ y ≤ maxY in raster units: rasterWidth − 1 and
    // rasterHeight − 1, fixed when the line is created.
    int maxX = 0;
    int maxY = 0;
    // Raster units, from the far end of the backward half to the far end of the forward half.
    PointList points;
    // The seed enters `points` once, from whichever direction accepts it first.
    bool seedPending = true;
};

}  // namespace Orv
