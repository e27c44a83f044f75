#include "features/StreamlineStrips.h"

#include "features/Streamline.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace Orv {

namespace {

// A miter never reaches farther than this many half-widths, so a line that turns back on
// itself does not throw a spike.
constexpr float longestMiter = 2.0f;

struct Direction {
    float x = 0.0f;
    float y = 0.0f;
    bool known = false;
};

}  // namespace

std::vector<float> taperedSegmentWidths(const Streamline& line, float width)
{
    std::vector<float> widths;
    const size_t count = line.points.size();
    if (count < 2)
        return widths;
    widths.assign(count - 1, 0.0f);
    size_t j = 0;
    float current = 0.0f;
    for (size_t i = 0; i + 1 < count; ++i) {
        if (j < line.taperIndices.size() && line.taperIndices[j] == static_cast<int32_t>(i))
            current = line.taperWidths[j++] * width;
        widths[i] = current;
    }
    return widths;
}

void appendStreamlineStrips(const Streamline& line, bool tapering, StripList& strips)
{
    const std::size_t n = line.points.size();
    if (n < 2)
        return;
    const std::vector<float> widths =
        tapering ? taperedSegmentWidths(line, 1.0f) : std::vector<float>(n - 1, 1.0f);
    // Each segment's unit direction; a segment of no length has none.
    std::vector<Direction> segment(n - 1);
    for (std::size_t k = 0; k + 1 < n; ++k) {
        const float dx = line.points[k + 1].x - line.points[k].x;
        const float dy = line.points[k + 1].y - line.points[k].y;
        const float length = std::sqrt(dx * dx + dy * dy);
        if (length > 0.0f)
            segment[k] = {dx / length, dy / length, true};
    }
    // The direction arriving at point i and the one leaving it, over drawn segments only,
    // skipping segments of no length.
    std::vector<Direction> arriving(n);
    std::vector<Direction> leaving(n);
    for (std::size_t i = 1; i < n; ++i)
        arriving[i] = widths[i - 1] > 0.0f && segment[i - 1].known ? segment[i - 1]
                                                                    : arriving[i - 1];
    for (std::size_t i = n - 1; i-- > 0;)
        leaving[i] = widths[i] > 0.0f && segment[i].known ? segment[i] : leaving[i + 1];

    const auto emitPair = [&](std::size_t i, float width) {
        Direction in = arriving[i].known ? arriving[i] : leaving[i];
        Direction out = leaving[i].known ? leaving[i] : arriving[i];
        // Normals to the left of each direction; the miter halves the angle between them.
        float mx = -(in.y + out.y);
        float my = in.x + out.x;
        float length = std::sqrt(mx * mx + my * my);
        if (!(length > 0.0f)) {
            // The line turns straight back: the arriving segment's normal.
            mx = -in.y;
            my = in.x;
            length = 1.0f;
        }
        mx /= length;
        my /= length;
        const float cosine = mx * -in.y + my * in.x;
        const float reach = cosine > 1.0f / longestMiter ? 1.0f / cosine : longestMiter;
        const float x = line.points[i].x;
        const float y = line.points[i].y;
        strips.vertices.push_back({x, y, mx * reach, my * reach, -1.0f, width});
        strips.vertices.push_back({x, y, mx * reach, my * reach, 1.0f, width});
    };

    std::size_t k = 0;
    while (k + 1 < n) {
        const float width = widths[k];
        if (!(width > 0.0f)) {
            ++k;
            continue;
        }
        // A run of segments of one width: its points from k to the run's end.
        strips.beginStrip();
        if (arriving[k].known || leaving[k].known)
            emitPair(k, width);
        while (k + 1 < n && widths[k] == width) {
            if (segment[k].known)
                emitPair(k + 1, width);
            ++k;
        }
        strips.endStrip();
    }
}

}  // namespace Orv
