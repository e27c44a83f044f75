#include "features/Streamline.h"

#include "features/StreamlineIntegration.h"
#include "features/StreamlineSet.h"
#include "flow/FlowData.h"
#include "flow/VelocityField.h"

#include <algorithm>
#include <iostream>

namespace Orv {

int64_t recentWindowCapacity(float dtest, float stepSize)
{
    return truncatedCount(dtest / stepSize);
}

int64_t spacedStepBudget(int maxX, int maxY, float stepSize)
{
    return truncatedCount(static_cast<float>(std::max(maxX, maxY)) / stepSize);
}

double spacingBound(float distance)
{
    return static_cast<double>(distance) - 0.001;
}

bool isValidSeed(const SampleGrid& grid, const Point2& p, const DistanceBound& bound)
{
    return !grid.anyCloser(p, bound, {}, [](const Point2&) { return true; });
}

bool isValidSeed(const SampleGrid& grid, const Point2& p, float d)
{
    return isValidSeed(grid, p, DistanceBound(spacingBound(d)));
}

bool passesDistanceTest(const SampleGrid& grid, const Point2& p, const DistanceBound& bound,
                        const RecentWindow& window)
{
    // The window's own samples are passed over by their tags; only other close samples pay
    // for the lookup.
    return !grid.anyCloser(p, bound, window.sampleTags(), [&](const Point2& sample) {
        return !window.contains(sample.x, sample.y);
    });
}

bool passesDistanceTest(const SampleGrid& grid, const Point2& p, float dtest,
                        const RecentWindow& window)
{
    return passesDistanceTest(grid, p, DistanceBound(spacingBound(dtest)), window);
}

void generateSeedCandidates(Streamline& line, const Point3& p, const Point3& direction, float dir)
{
    const float dsep = line.set->dsep;
    const Point3 candidates[2] = {
        {p.x + dsep * direction.y, p.y - dsep * direction.x, p.z},
        {p.x - dsep * direction.y, p.y + dsep * direction.x, p.z},
    };
    const float maxX = static_cast<float>(line.maxX);
    const float maxY = static_cast<float>(line.maxY);
    for (const Point3& candidate : candidates) {
        // Strictly inside: a candidate on the box edge is dropped.
        if (!(candidate.x > 0.0f && candidate.x < maxX && candidate.y > 0.0f && candidate.y < maxY))
            continue;
        if (dir > 0.0f)
            line.seedCandidates.push_back(candidate);
        else
            line.seedCandidates.push_front(candidate);
    }
}

bool takeNextSeed(Streamline& line, Point3& out)
{
    const DistanceBound bound(spacingBound(line.set->dsep));
    // Candidates alternate between the two sides of the line and move a step at a time, so
    // the sample that rejected the previous candidate on a side usually rejects the next one
    // as well: it is tried before the cells are searched. Samples never leave the grid here,
    // so a rejection this way is the answer the search would give.
    Point2 rejecting[2];
    std::size_t rejectingCount = 0;
    std::size_t next = 0;
    const VelocityField& velocity = *line.velocity;
    while (!line.seedCandidates.empty()) {
        out = line.seedCandidates.front();
        line.seedCandidates.pop_front();
        // No seed is taken where the velocity is no data.
        if (!velocity.hasData(out))
            continue;
        bool valid = true;
        for (std::size_t k = 0; k < rejectingCount && valid; ++k)
            valid = !bound.isBelow(rejecting[k].x - out.x, rejecting[k].y - out.y);
        if (!valid)
            continue;
        const Point2 p{out.x, out.y};
        valid = !line.grid->anyCloser(p, bound, {}, [&](const Point2& sample) {
            rejecting[next] = sample;
            next = 1 - next;
            rejectingCount = rejectingCount < 2 ? rejectingCount + 1 : 2;
            return true;
        });
        if (valid)
            return true;
    }
    return false;
}

bool Streamline::holdsPoint(float x, float y) const
{
    for (const Point2& point : pointsOffGrid) {
        if (point.x == x && point.y == y)
            return true;
    }
    return grid->holdsSampleAt(x, y, {firstSampleTag, sampleTagEnd});
}

namespace {

// Appends a point that does not become a grid sample (a seed or a clamped exit point).
void appendOffGrid(Streamline& line, const Point3& point, float dir)
{
    appendPoint(line, point, dir);
    line.pointsOffGrid.push_back({point.x, point.y});
}

}  // namespace

void traceSpaced(Streamline& line, const Point3& seed, float dir)
{
    const float h = line.set->stepSize;
    const float dtest = line.set->placementDtest();
    const DistanceBound bound(spacingBound(dtest));
    SampleGrid& grid = *line.grid;

    const int64_t windowCapacity = recentWindowCapacity(dtest, h);
    RecentWindow window(static_cast<std::size_t>(std::min<int64_t>(windowCapacity, 64)));
    int64_t count = 0;  // entries counted against the capacity
    if (dir < 0.0f) {
        // The backward half starts beside the forward half's first points, which must not stop
        // it. A capacity of 0 takes the whole forward half; front insertion puts the k-th point
        // first, so the entries go in from the k-th down to the first.
        const std::size_t taken =
            windowCapacity == 0
                ? line.points.size()
                : static_cast<std::size_t>(
                      std::min<int64_t>(windowCapacity, static_cast<int64_t>(line.points.size())));
        for (std::size_t i = taken; i-- > 0;)
            window.pushBack({line.points[i].x, line.points[i].y});
        count = static_cast<int64_t>(taken);
    }

    // Where the velocity is no data a line neither starts nor goes.
    const VelocityField& velocity = *line.velocity;
    Point3 p = seed;
    if (!velocity.hasData(p))
        return;
    Point3 directionAtP;
    Point3 q = stepPoint(line, p, dir, directionAtP);
    if (isOutsideBox(line, q)) {
        const Point3 exit = clampToBox(line, q);
        if (!velocity.hasData(exit))
            return;
        if (line.seedPending) {
            appendOffGrid(line, p, dir);
            line.seedPending = false;
        }
        appendOffGrid(line, exit, dir);
        return;
    }
    // Adding the seed to the window can only let more samples pass, so the test of the first
    // step point answers the same before and after it.
    if (!passesDistanceTest(grid, {q.x, q.y}, bound, window))
        return;
    if (!velocity.hasData(q))
        return;
    if (line.seedPending) {
        appendOffGrid(line, p, dir);
        line.seedPending = false;
        window.pushBack({p.x, p.y});
    }

    const int64_t maxcnt = spacedStepBudget(line.maxX, line.maxY, h);
    for (int64_t i = 0;;) {
        generateSeedCandidates(line, p, directionAtP, dir);
        appendPoint(line, q, dir);
        const uint32_t tag = grid.add(q.x, q.y);
        line.sampleTagEnd = tag + 1;
        if (count == windowCapacity) {
            window.popFront();
        } else {
            ++count;
        }
        window.pushBackSample({q.x, q.y}, tag);

        p = q;
        q = stepPoint(line, p, dir, directionAtP);
        ++i;
        if (i > maxcnt) {
            // No flush per line: a placement may write hundreds of these, and its
            // "completed" flushes them all.
            std::cout << "maxcnt reached\n";
            line.stepBudgetSpent = true;
            return;
        }
        if (q.x == p.x && q.y == p.y)
            return;
        if (isOutsideBox(line, q)) {
            const Point3 exit = clampToBox(line, q);
            if (velocity.hasData(exit))
                appendOffGrid(line, exit, dir);
            return;
        }
        if (line.holdsPoint(q.x, q.y))
            return;
        if (!passesDistanceTest(grid, {q.x, q.y}, bound, window))
            return;
        if (!velocity.hasData(q))
            return;
    }
}

// The closure and ownership questions are answered from the sample grid (holdsPoint), so the
// point list needs no index of its own.
Streamline::Streamline(const Point3& seed, StreamlineSet& owner)
    : TracedLine(false), grid(owner.sampleGrid)
{
    set = &owner;
    velocity = owner.flowData->velocity;
    maxX = owner.flowData->grid->rasterWidth - 1;
    maxY = owner.flowData->grid->rasterHeight - 1;
    seedPending = true;
    pointsOffGrid.reserve(3);  // a seed and at most two exit points
    firstSampleTag = grid->nextTag();
    sampleTagEnd = firstSampleTag;
    traceSpaced(*this, seed, 1.0f);
    traceSpaced(*this, seed, -1.0f);
}

}  // namespace Orv
