// "sqrt(dx·dx + dy·dy) < bound", with the distance rounded to float as the placement defines
// it, decided without taking the square root.
//
// The float square root is correctly rounded and monotonic, so the squared distances s (also
// floats) whose root lies below a float F form the range [0, S), S being the smallest float
// with sqrtf(S) ≥ F; and a float lies below a double bound exactly when it lies below the
// smallest float not under that bound. Both are found once per bound, which leaves two
// multiplies, an add and a compare per sample, with results identical to the square-root
// comparison. Runs of samples are scanned four at a time where SSE2 is available (every
// x86-64); the vector operations round exactly like the scalar ones.
#pragma once

#include "features/Point2.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Orv {

class DistanceBound {
public:
    // bound in raster units, a double as the margins (d − 0.001) are formed in double.
    explicit DistanceBound(double bound);

    bool isBelow(float dx, float dy) const { return dx * dx + dy * dy < squaredBound; }
    // Raster units, far beyond the rounding error of any distance between raster positions.
    static constexpr float slack = 0.01f;
    // (bound + slack)²: a point farther than its root from p is certainly not below the bound.
    float squaredReach() const { return reach; }

    // Index of the first of samples[from], …, samples[count − 1] closer to p than the bound,
    // or count when there is none.
    std::size_t nextCloser(const Point2* samples, std::size_t count, const Point2& p,
                           std::size_t from) const
    {
        std::size_t i = from;
#if defined(__SSE2__)
        const __m128 px = _mm_set1_ps(p.x);
        const __m128 py = _mm_set1_ps(p.y);
        const __m128 limit = _mm_set1_ps(squaredBound);
        for (; i + 4 <= count; i += 4) {
            const __m128 ab = _mm_loadu_ps(&samples[i].x);      // x0 y0 x1 y1
            const __m128 cd = _mm_loadu_ps(&samples[i + 2].x);  // x2 y2 x3 y3
            const __m128 dx = _mm_sub_ps(_mm_shuffle_ps(ab, cd, _MM_SHUFFLE(2, 0, 2, 0)), px);
            const __m128 dy = _mm_sub_ps(_mm_shuffle_ps(ab, cd, _MM_SHUFFLE(3, 1, 3, 1)), py);
            const __m128 squared = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
            const int closer = _mm_movemask_ps(_mm_cmplt_ps(squared, limit));
            if (closer != 0)
                return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(closer)));
        }
#endif
        for (; i < count; ++i) {
            if (isBelow(samples[i].x - p.x, samples[i].y - p.y))
                return i;
        }
        return count;
    }

    // Lowers `least` to the smallest squared distance from p to samples[from], …,
    // samples[to − 1] below it, and points `nearest` at the first sample found at that distance.
    static void closest(const Point2* samples, std::size_t from, std::size_t to, const Point2& p,
                        float& least, const Point2*& nearest)
    {
        std::size_t i = from;
#if defined(__SSE2__)
        const __m128 px = _mm_set1_ps(p.x);
        const __m128 py = _mm_set1_ps(p.y);
        for (; i + 4 <= to; i += 4) {
            const __m128 ab = _mm_loadu_ps(&samples[i].x);
            const __m128 cd = _mm_loadu_ps(&samples[i + 2].x);
            const __m128 dx = _mm_sub_ps(_mm_shuffle_ps(ab, cd, _MM_SHUFFLE(2, 0, 2, 0)), px);
            const __m128 dy = _mm_sub_ps(_mm_shuffle_ps(ab, cd, _MM_SHUFFLE(3, 1, 3, 1)), py);
            const __m128 squared = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
            if (_mm_movemask_ps(_mm_cmplt_ps(squared, _mm_set1_ps(least))) == 0)
                continue;
            alignas(16) float lanes[4];
            _mm_store_ps(lanes, squared);
            for (std::size_t k = 0; k < 4; ++k) {
                if (lanes[k] < least) {
                    least = lanes[k];
                    nearest = &samples[i + k];
                }
            }
        }
#endif
        for (; i < to; ++i) {
            const float dx = samples[i].x - p.x;
            const float dy = samples[i].y - p.y;
            const float squared = dx * dx + dy * dy;
            if (squared < least) {
                least = squared;
                nearest = &samples[i];
            }
        }
    }

    float squaredLimit() const { return squaredBound; }

private:
    float squaredBound;
    float reach;
};

}  // namespace Orv
