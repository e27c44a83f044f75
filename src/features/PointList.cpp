/*
 * Holds a line's points in a deque and, when indexed, a hash set of their (x, y) bit patterns
 * beside it, filled by both push functions. contains either scans the deque or probes the set from
 * the key's hashed slot until it finds the key or a free slot. insertKey grows the table before it
 * would pass half full, and grow reinserts every key into the doubled table.
 */
#include "features/PointList.h"

#include <cmath>
#include <cstring>

namespace Orv {

namespace {

uint32_t bitsOf(float value)
{
    // +0.0 for -0.0, so that the keys compare like the floats do.
    if (value == 0.0f)
        value = 0.0f;
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::size_t slotOf(uint64_t key, std::size_t mask)
{
    // Fibonacci hashing: the high bits of the product mix all bits of both coordinates.
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

}  // namespace

bool PointList::keyOf(float x, float y, uint64_t& key)
{
    // NaN coordinates get no key, so contains(NaN, …) is false as with float ==, and no stored key
    // can equal the all-ones free pattern.
    if (std::isnan(x) || std::isnan(y))
        return false;
    key = (uint64_t{bitsOf(x)} << 32) | bitsOf(y);
    return true;
}

void PointList::pushBack(const Point3& point)
{
    points.push_back(point);
    uint64_t key;
    if (indexed && keyOf(point.x, point.y, key))
        insertKey(key);
}

void PointList::pushFront(const Point3& point)
{
    points.push_front(point);
    uint64_t key;
    if (indexed && keyOf(point.x, point.y, key))
        insertKey(key);
}

bool PointList::contains(float x, float y) const
{
    if (!indexed) {
        for (const Point3& point : points) {
            if (point.x == x && point.y == y)
                return true;
        }
        return false;
    }
    uint64_t key;
    // An index that has received no key yet has no table, so the answer is false without probing.
    if (slots.empty() || !keyOf(x, y, key))
        return false;
    const std::size_t mask = slots.size() - 1;
    // The table is never more than half full, so the probe always reaches the key or a free slot
    // and the loop ends.
    for (std::size_t slot = slotOf(key, mask);; slot = (slot + 1) & mask) {
        if (slots[slot] == key)
            return true;
        if (slots[slot] == freeSlot)
            return false;
    }
}

void PointList::insertKey(uint64_t key)
{
    // Growing happens before the insert once keys + 1 would pass half the table; the first table
    // has 256 slots.
    if (2 * (keyCount + 1) > slots.size())
        grow();
    const std::size_t mask = slots.size() - 1;
    std::size_t slot = slotOf(key, mask);
    while (slots[slot] != freeSlot) {
        // A duplicate key is neither stored again nor counted.
        if (slots[slot] == key)
            return;
        slot = (slot + 1) & mask;
    }
    slots[slot] = key;
    ++keyCount;
}

void PointList::grow()
{
    // Swaps in the larger empty table and reinserts the old keys, which recounts keyCount; the new
    // table is large enough that these inserts never grow it again.
    std::vector<uint64_t> previous(slots.empty() ? 256 : 2 * slots.size(), freeSlot);
    previous.swap(slots);
    keyCount = 0;
    for (uint64_t key : previous) {
        if (key != freeSlot)
            insertKey(key);
    }
}

}  // namespace Orv
