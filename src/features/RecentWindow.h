// The most recent points of the line being traced in one direction. Grid samples equal to one
// of them are not obstacles: without it the distance test would stop a line on its own last
// few steps. Entries leave from the front, in the order they came in.
#pragma once

#include "features/Point2.h"

#include <cstddef>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Orv {

class RecentWindow {
public:
    void clear()
    {
        entries.clear();
        first = 0;
    }
    void pushBack(const Point2& point) { entries.push_back(point); }
    void popFront()
    {
        if (first < entries.size())
            ++first;
    }
    std::size_t size() const { return entries.size() - first; }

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
    // Removed entries stay in front of `first`; a direction's window lives for one trace.
    std::vector<Point2> entries;
    std::size_t first = 0;
};

}  // namespace Orv
