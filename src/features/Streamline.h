// One evenly spaced streamline (Jobard & Lefer, "Creating evenly-spaced streamlines of
// arbitrary density", 1997), traced at construction from its seed, forward then backward.
//
// Units are raster cells. A direction stops when its next point would lie closer than
// dtest − 0.001 to a grid sample that is not among its recent points (the window holds the
// last trunc(dtest / stepSize) of them), or when it stagnates, leaves the domain box (the exit
// point, clamped onto the box edge, ends it), returns onto one of its own points, or spends
// trunc(max(maxX, maxY) / stepSize) steps ("maxcnt reached"), or would enter a place where the
// velocity is no data (that point is not kept). If the first step already fails the distance
// test nothing of that direction is kept, so a line may stay empty; a seed where the velocity
// is no data gives an empty line.
//
// Every step point but the seed and clamped exit points becomes a grid sample. Around every
// step's previous point the line proposes two seed candidates at distance dsep on either side
// (only strictly inside the box), kept from its backward end to its forward end; they are
// tested (no sample closer than dsep − 0.001) only when the line hands them out.
#pragma once

#include "features/DistanceBound.h"
#include "features/Point2.h"
#include "features/RecentWindow.h"
#include "features/SampleGrid.h"
#include "features/TracedLine.h"
#include "flow/Point3.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace Orv {

class Streamline : public TracedLine {
public:
    // Traces the line from seed with the set's current parameters, adding its samples to the
    // set's grid.
    Streamline(const Point3& seed, StreamlineSet& set);

    SampleGrid* grid;  // the set's sample grid, not owned
    // Raster units; consumed from the front by takeNextSeed.
    std::deque<Point3> seedCandidates;
    // Width profile (computeTapering): at point index taperIndices[k] the width factor
    // taperWidths[k] begins. The first half describes the start, the second half the end.
    std::vector<int32_t> taperIndices;
    std::vector<float> taperWidths;
    // Tags of the line's grid samples: firstSampleTag … sampleTagEnd − 1 (SampleGrid.h).
    uint32_t firstSampleTag = 0;
    uint32_t sampleTagEnd = 0;
    // The line's points that are no grid samples: its seed and its clamped exit points.
    std::vector<Point2> pointsOffGrid;
    // A direction of the line stopped because it had taken its whole step budget, not because
    // it came close to a line, stagnated or left the domain.
    bool stepBudgetSpent = false;

    // True when a point of the line has exactly this x and y. Every point is either one of
    // the line's grid samples, found in the one cell such a position falls into, or one of
    // the few points off the grid: constant time per question, however long the line.
    bool holdsPoint(float x, float y) const;
};

// Grows the line from seed in one direction (+1 forward, −1 backward) under the spacing tests.
void traceSpaced(Streamline& line, const Point3& seed, float dir);
// The two candidates dsep to the right and left of p, in that order, from the direction the
// field has at p (the one the step from p sampled first); front-inserted for the backward
// direction so the list follows the line.
void generateSeedCandidates(Streamline& line, const Point3& p, const Point3& directionAtP,
                            float dir);
// Pops candidates until one has data and passes the seed test; false when none is left.
// Rejected candidates are gone for good.
bool takeNextSeed(Streamline& line, Point3& out);

// No sample near p lies closer than d − 0.001 (in double).
bool isValidSeed(const SampleGrid& grid, const Point2& p, float d);
bool isValidSeed(const SampleGrid& grid, const Point2& p, const DistanceBound& bound);
// No sample near p, other than the window's points, lies closer than dtest − 0.001 (in double).
bool passesDistanceTest(const SampleGrid& grid, const Point2& p, float dtest,
                        const RecentWindow& window);
bool passesDistanceTest(const SampleGrid& grid, const Point2& p, const DistanceBound& bound,
                        const RecentWindow& window);

// Capacity of the recent-point window, trunc(dtest / stepSize) (0: no limit; the backward
// direction then starts with the whole forward half in it).
int64_t recentWindowCapacity(float dtest, float stepSize);
// Steps one direction may take, trunc(max(maxX, maxY) / stepSize).
int64_t spacedStepBudget(int maxX, int maxY, float stepSize);

// The margin both spacing tests leave below their distance, in double like the subtraction.
double spacingBound(float distance);

}  // namespace Orv
