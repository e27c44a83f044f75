/*
 * Steps a point through the velocity field, adds points at the forward or backward end of a line,
 * keeps points within the domain box, and grows a free line in one direction. In traceFree's loop,
 * each pending point q is checked for stagnation, a box exit, closure and missing data before it
 * is appended and the next step is taken. The spaced tracer also uses stepPoint and clampToBox.
 */
#include "features/StreamlineIntegration.h"

#include "features/StreamlineSet.h"
#include "flow/VelocityField.h"

#include <algorithm>
#include <iostream>

namespace Orv {

int64_t truncatedCount(double quotient)
{
    // Stays below the largest int64_t (about 9.22e18), so the conversion in the next branch is
    // defined.
    constexpr double unreachable = 4.0e18;
    // A negated comparison, so that NaN, which fails every comparison, also gives 0.
    if (!(quotient > 0.0))
        return 0;
    if (quotient >= unreachable)
        return static_cast<int64_t>(unreachable);
    // For example, 3.99 gives 3.
    return static_cast<int64_t>(quotient);
}

Point3 stepPoint(const TracedLine& line, const Point3& p, float dir, Point3& directionAtP)
{
    const float h = line.set->stepSize;
    directionAtP = line.velocity->sampleDirection(p);
    Point3 k = directionAtP;
    if (!line.set->useEuler) {
        const Point3& k1 = directionAtP;
        Point3 mid;
        // Midpoint rule: half a step along k1 from p, where the field is sampled again; the full
        // step then uses that second direction.
        mid.x = ((dir * k1.x) * h) / 2.0f + p.x;
        mid.y = ((dir * k1.y) * h) / 2.0f + p.y;
        mid.z = ((dir * k1.z) * h) / 2.0f + p.z;
        k = line.velocity->sampleDirection(clampToBox(line, mid));
    }
    Point3 q;
    // With a unit k and h = 0.5, the point moves 0.5 cells; a zero k returns p itself, which
    // callers treat as stagnation.
    q.x = ((dir * k.x) * h) + p.x;
    q.y = ((dir * k.y) * h) + p.y;
    q.z = ((dir * k.z) * h) + p.z;
    return q;
}

Point3 stepPoint(const TracedLine& line, const Point3& p, float dir)
{
    Point3 directionAtP;
    return stepPoint(line, p, dir, directionAtP);
}

void appendPoint(TracedLine& line, const Point3& point, float dir)
{
    if (dir > 0.0f)
        line.points.pushBack(point);
    else
        line.points.pushFront(point);
}

bool isOutsideBox(const TracedLine& line, const Point3& p)
{
    // Points exactly on an edge (0, maxX or maxY) count as inside.
    return p.x < 0.0f || p.x > static_cast<float>(line.maxX) || p.y < 0.0f ||
           p.y > static_cast<float>(line.maxY);
}

Point3 clampToBox(const TracedLine& line, const Point3& p)
{
    Point3 clamped = p;
    // With maxX 99, an x of 101.3 becomes 99 and an x of −0.2 becomes 0.
    clamped.x = std::min(std::max(p.x, 0.0f), static_cast<float>(line.maxX));
    clamped.y = std::min(std::max(p.y, 0.0f), static_cast<float>(line.maxY));
    return clamped;
}

void traceFree(TracedLine& line, const Point3& seed, float dir)
{
    const Point3 s = clampToBox(line, seed);
    // No line starts where the velocity is no data, and none enters it: a point there would
    // claim a flow nobody measured.
    const VelocityField& velocity = *line.velocity;
    if (!velocity.hasData(s))
        return;
    Point3 q = stepPoint(line, s, dir);
    if (isOutsideBox(line, q)) {
        const Point3 exit = clampToBox(line, q);
        if (!velocity.hasData(exit))
            return;
        if (line.seedPending) {
            appendPoint(line, s, dir);
            line.seedPending = false;
        }
        appendPoint(line, exit, dir);
        return;
    }
    // A zero direction at the seed: nothing to trace, the seed stays pending. This is also
    // where a step size of 0 ends, before any budget is divided by it.
    if (q.x == s.x && q.y == s.y)
        return;
    if (!velocity.hasData(q))
        return;
    if (line.seedPending) {
        appendPoint(line, s, dir);
        line.seedPending = false;
    }
    // For example, maxX 511, maxY 255 and stepSize 0.5 give trunc(511 / 0.5 × 4) = 4088 steps.
    const double longerSide = static_cast<double>(std::max(line.maxX, line.maxY));
    const int64_t maxcnt =
        truncatedCount(longerSide / static_cast<double>(line.set->stepSize) * 4.0);

    // The first step point is kept before the loop, so it does not count against maxcnt; q already
    // holds the step after it.
    appendPoint(line, q, dir);
    Point3 p = q;
    q = stepPoint(line, p, dir);
    // A negative step size makes the quotient negative and the budget 0: the first step point
    // stays, but the budget is reported as spent.
    if (maxcnt < 1) {
        std::cout << "maxcnt reached\n";
        return;
    }
    for (int64_t i = 0; i < maxcnt; ++i) {
        if (q.x == p.x && q.y == p.y)
            return;
        if (isOutsideBox(line, q)) {
            const Point3 exit = clampToBox(line, q);
            if (velocity.hasData(exit))
                appendPoint(line, exit, dir);
            return;
        }
        // Both directions share one point list (see appendPoint), so stepping back onto a point of
        // the other half also stops the line.
        if (line.points.contains(q.x, q.y))
            return;
        if (!velocity.hasData(q))
            return;
        appendPoint(line, q, dir);
        p = q;
        q = stepPoint(line, p, dir);
    }
    // Reached only when all maxcnt steps were taken without another stop.
    std::cout << "maxcnt reached\n";
}

}  // namespace Orv
