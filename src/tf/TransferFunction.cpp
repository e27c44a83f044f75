#include "tf/TransferFunction.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace Orv {

static_assert(sizeof(TFColor) == 4 * sizeof(float), "colour table entries are packed RGBA floats");

int tableIndex(int x)
{
    // 4096 / 350 rounded to single precision, multiplied in double: x 350 maps to 4095. A
    // product beyond int's range (x far outside the editor) is limited to it: converting it
    // as it is would be undefined.
    const double index = static_cast<double>(x) * 11.70285701751709;
    const double limit = static_cast<double>(std::numeric_limits<int>::max());
    return static_cast<int>(std::max(-limit - 1.0, std::min(index, limit)));
}

TransferFunction::TransferFunction() : colorTable(tableSize)
{
    reset();
}

void TransferFunction::reset()
{
    points.clear();
    points.push_back(TFPoint{0, 150, 0.0f, 0.0f, 0.0f, 0.0f});
    points.push_back(TFPoint{areaWidth, 0, 1.0f, 1.0f, 1.0f, 1.0f});
}

namespace {

float clampEntry(float entry)
{
    if (!(1.0f > entry))  // a NaN becomes 1
        entry = 1.0f;
    if (0.0f > entry)
        entry = 0.0f;
    return entry;
}

// A point's colour as the table can hold it. Components within 0 … 1 stay as they are.
TFColor clampedColour(const TFPoint& p)
{
    return {clampEntry(p.r), clampEntry(p.g), clampEntry(p.b), clampEntry(p.a)};
}

// Per-entry steps of one segment, from where the table can start it (the clamped colour of
// its first point, as the entries are clamped) towards its end point: a component of 3.4e38
// must not turn into steps that swamp a table holding only 0 … 1. For points within 0 … 1 this
// is the plain difference. A segment that does not advance the index (two points on one entry,
// or points out of x order) has no slope to divide out: it holds the previous entry.
TFColor segmentDelta(const TFPoint& prev, const TFPoint& cur)
{
    const int width = tableIndex(cur.x) - tableIndex(prev.x);
    if (width <= 0)
        return {};
    const float w = static_cast<float>(width);
    const TFColor from = clampedColour(prev);
    return {(cur.r - from.r) / w, (cur.g - from.g) / w, (cur.b - from.b) / w, (cur.a - from.a) / w};
}

}  // namespace

void TransferFunction::rebuildColorTable()
{
    if (points.empty()) {
        colorTable.assign(tableSize, TFColor{});
        return;
    }
    // The table runs incrementally from entry 0: each entry continues from the previous,
    // already clamped one. It is anchored on a point again only where the walk would lose
    // it: after points that share one entry (a step in colour: the next segment starts from
    // the last of them, not from where the first one left the table) and past the last point
    // (the rest holds that point's colour). An ordinary list, one point per entry, is never
    // re-anchored.
    const TFPoint* prev = &points[0];
    const TFPoint* cur = points.size() > 1 ? &points[1] : &points[0];
    size_t next = 2;
    TFColor delta = segmentDelta(*prev, *cur);
    // Entry 0 is the first point's colour, clamped like every other entry: a .tf file may hold
    // components outside 0 … 1.
    colorTable[0] = clampedColour(*prev);
    bool pastLastPoint = points.size() < 2;
    for (int i = 1; i < tableSize; ++i) {
        const TFColor* from = &colorTable[i - 1];
        TFColor anchor;
        if (!pastLastPoint && i > tableIndex(cur->x)) {
            int advanced = 0;
            while (i > tableIndex(cur->x) && next < points.size()) {
                prev = cur;
                cur = &points[next];
                ++next;
                ++advanced;
            }
            if (i > tableIndex(cur->x)) {
                // A last point left of the end of the table: the rest holds its colour.
                pastLastPoint = true;
                delta = {};
                anchor = clampedColour(*cur);
                from = &anchor;
            } else {
                delta = segmentDelta(*prev, *cur);
                if (advanced > 1) {
                    anchor = clampedColour(*prev);
                    from = &anchor;
                }
            }
        }
        const float r = from->r + delta.r;
        const float g = from->g + delta.g;
        const float b = from->b + delta.b;
        const float a = from->a + delta.a;
        colorTable[i] = {clampEntry(r), clampEntry(g), clampEntry(b), clampEntry(a)};
    }
    // Points that share the last entry with the walk's current one: the table ends on the
    // last of them, as it ends on the last point everywhere else.
    const TFPoint* last = cur;
    while (!pastLastPoint && next < points.size() && tableIndex(points[next].x) <= tableSize - 1)
        last = &points[next++];
    if (last != cur)
        colorTable[tableSize - 1] = clampedColour(*last);
}

void TransferFunction::exchange(TransferFunction& other)
{
    points.swap(other.points);
    colorTable.swap(other.colorTable);
    std::swap(texture.id, other.texture.id);
    std::swap(texture.width, other.texture.width);
    std::swap(texture.releaseName, other.texture.releaseName);
}

}  // namespace Orv
