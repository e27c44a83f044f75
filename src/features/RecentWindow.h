// The most recent points of the line being traced in one direction. Grid samples equal to one
// of them are not obstacles: without it the distance test would stop a line on its own last
// few steps. Entries leave from the front, in the order they came in.
//
// Entries that are grid samples of the current direction come in with their tags; as they are
// its most recent samples, the window holds a run of consecutive tags, and a grid sample whose
// tag lies in that run is known to equal an entry without comparing coordinates. Other entries
// (the seed and, for the backward direction, points of the forward half) come before them.
#pragma once

#include "features/Point2.h"
#include "features/SampleGrid.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Orv {

class RecentWindow {
public:
    // Room for a window of `capacity` entries with the removed ones that wait for compaction,
    // so that a trace allocates once.
    explicit RecentWindow(std::size_t capacity = 0)
    {
        entries.reserve(2 * capacity + compactAfter + 2);
    }

    // An entry that is no sample of this direction; only before the first sample entry.
    void pushBack(const Point2& point)
    {
        entries.push_back(point);
        ++untaggedAtFront;
    }
    // The sample just added to the grid with `tag`, one more than the previous sample entry's.
    void pushBackSample(const Point2& point, uint32_t tag)
    {
        entries.push_back(point);
        if (taggedCount == 0)
            oldestTag = tag;
        ++taggedCount;
    }
    void popFront()
    {
        if (first == entries.size())
            return;
        ++first;
        if (first >= compactAfter && 2 * first >= entries.size()) {
            // Drop the removed entries now and then, so the storage stays near the capacity
            // instead of growing with the line.
            entries.erase(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(first));
            first = 0;
        }
        if (untaggedAtFront > 0) {
            --untaggedAtFront;
        } else {
            --taggedCount;
            ++oldestTag;
        }
    }

    // Tags of the grid samples that are entries: samples with these tags equal an entry.
    SampleGrid::TagRange sampleTags() const { return {oldestTag, oldestTag + taggedCount}; }

    // True when an entry has exactly this x and y.
    bool contains(float x, float y) const
    {
        std::size_t i = first;
#if defined(__SSE2__)
        // Two entries per compare: x0 y0 x1 y1 against x y x y.
        const __m128 wanted = _mm_setr_ps(x, y, x, y);
        for (; i + 2 <= entries.size(); i += 2) {
            const int equal =
                _mm_movemask_ps(_mm_cmpeq_ps(_mm_loadu_ps(&entries[i].x), wanted));
            if ((equal & 3) == 3 || (equal & 12) == 12)
                return true;
        }
#endif
        for (; i < entries.size(); ++i) {
            if (entries[i].x == x && entries[i].y == y)
                return true;
        }
        return false;
    }

private:
    static constexpr std::size_t compactAfter = 32;

    // Removed entries stay in front of `first` until the next compaction.
    std::vector<Point2> entries;
    std::size_t first = 0;
    std::size_t untaggedAtFront = 0;
    uint32_t oldestTag = 0;
    uint32_t taggedCount = 0;
};

}  // namespace Orv
