#include "render/OpenGL.h"

#include "tf/TransferFunction.h"

#include "render/CheckGLError.h"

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
    glEnable(GL_TEXTURE_1D);
    setTexture1DParameters(texture);
    checkGLError("Error in TransferFunc Param - Create Texture1D: ");
    createTexture1D(texture);
    glDisable(GL_TEXTURE_1D);
    checkGLError("Error in TransferFunc Data - Create Texture1D: ");
    reset();
}

void TransferFunction::reset()
{
    points.clear();
    points.push_back(TFPoint{0, 150, 0.0f, 0.0f, 0.0f, 0.0f});
    points.push_back(TFPoint{areaWidth, 0, 1.0f, 1.0f, 1.0f, 1.0f});
}

namespace {

// Per-entry steps of one segment. A segment that does not advance the index (two points on one
// entry, or points out of x order) has no slope to divide out: it holds the previous entry.
TFColor segmentDelta(const TFPoint& prev, const TFPoint& cur)
{
    const int width = tableIndex(cur.x) - tableIndex(prev.x);
    if (width <= 0)
        return {};
    const float w = static_cast<float>(width);
    return {(cur.r - prev.r) / w, (cur.g - prev.g) / w, (cur.b - prev.b) / w, (cur.a - prev.a) / w};
}

float clampEntry(float entry)
{
    if (!(1.0f > entry))  // a NaN becomes 1
        entry = 1.0f;
    if (0.0f > entry)
        entry = 0.0f;
    return entry;
}

}  // namespace

void TransferFunction::rebuildColorTable()
{
    if (points.empty()) {
        colorTable.assign(tableSize, TFColor{});
        return;
    }
    // The table runs incrementally from entry 0 and is never re-anchored on a control point:
    // each entry continues from the previous, already clamped one.
    const TFPoint* prev = &points[0];
    const TFPoint* cur = points.size() > 1 ? &points[1] : &points[0];
    size_t next = 2;
    TFColor delta = segmentDelta(*prev, *cur);
    // Entry 0 is the first point's colour, clamped like every other entry: a .tf file may hold
    // components outside 0 … 1.
    colorTable[0] = {clampEntry(prev->r), clampEntry(prev->g), clampEntry(prev->b),
                     clampEntry(prev->a)};
    bool pastLastPoint = points.size() < 2;
    for (int i = 1; i < tableSize; ++i) {
        if (!pastLastPoint && i > tableIndex(cur->x)) {
            if (next < points.size()) {
                prev = cur;
                cur = &points[next];
                ++next;
                delta = segmentDelta(*prev, *cur);
            } else {
                // A last point left of the end of the table: the rest holds its colour.
                pastLastPoint = true;
                delta = {};
            }
        }
        const TFColor& before = colorTable[i - 1];
        const float r = before.r + delta.r;
        const float g = before.g + delta.g;
        const float b = before.b + delta.b;
        const float a = before.a + delta.a;
        colorTable[i] = {clampEntry(r), clampEntry(g), clampEntry(b), clampEntry(a)};
    }
}

void TransferFunction::uploadTexture()
{
    glEnable(GL_TEXTURE_1D);
    uploadTexture1D(texture, reinterpret_cast<const float*>(colorTable.data()));
    glDisable(GL_TEXTURE_1D);
}

void TransferFunction::exchange(TransferFunction& other)
{
    points.swap(other.points);
    colorTable.swap(other.colorTable);
    std::swap(texture.id, other.texture.id);
    std::swap(texture.width, other.texture.width);
}

}  // namespace Orv
