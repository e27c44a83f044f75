// The most recent points of the line being traced in one direction. Grid samples equal to one
// of them are not obstacles: without it the distance test would stop a line on its own last
// few steps. Entries leave from the front, in the order they came in.
#pragma once

#include "features/Point2.h"

#include <cstddef>
#include <vector>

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
        for (std::size_t i = first; i < entries.size(); ++i) {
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
