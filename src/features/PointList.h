// The points of a traced line, backward end first, with a constant-time answer to "does the
// line already hold a point at exactly this x and y".
//
// Tracing asks that question once per step (a line that returns onto one of its own points has
// closed and stops). Scanning the list would make long lines quadratic, so the list keeps a hash
// set of its (x, y) pairs beside it. The set compares like float ==: -0.0 and 0.0 are the same
// coordinate, and a NaN coordinate equals nothing. Evenly spaced lines answer the question from
// their sample grid instead (Streamline::holdsPoint) and leave the set out.
#pragma once

#include "flow/Point3.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace Orv {

class PointList {
public:
    using const_iterator = std::deque<Point3>::const_iterator;

    // Without the index (for lines that answer the question from their sample grid), contains
    // scans the list.
    explicit PointList(bool indexed = true) : indexed(indexed) {}

    void pushBack(const Point3& point);
    void pushFront(const Point3& point);
    // True when some point has exactly this x and y (float equality).
    bool contains(float x, float y) const;

    std::size_t size() const { return points.size(); }
    bool empty() const { return points.empty(); }
    const Point3& operator[](std::size_t index) const { return points[index]; }
    const Point3& front() const { return points.front(); }
    const Point3& back() const { return points.back(); }
    const_iterator begin() const { return points.begin(); }
    const_iterator end() const { return points.end(); }

private:
    // Open addressing with linear probing over a power-of-two table, at most half full.
    // A key holds the bits of x and y; the all-ones pattern is a NaN and marks a free slot.
    static constexpr uint64_t freeSlot = ~uint64_t{0};

    static bool keyOf(float x, float y, uint64_t& key);
    void insertKey(uint64_t key);
    void grow();

    bool indexed;
    std::deque<Point3> points;
    std::vector<uint64_t> slots;
    std::size_t keyCount = 0;
};

}  // namespace Orv
