#include "flow/VelocityField.h"

#include <cmath>

namespace Orv {
namespace {

float length(const Point3& v)
{
    const float zz = v.z * v.z;
    const float yy = v.y * v.y;
    const float xx = v.x * v.x;
    const float zy = zz + yy;
    const float sum = zy + xx;
    return std::sqrt(sum);
}

Point3 blend(const Point3& a, float wa, const Point3& b, float wb)
{
    const float x0 = a.x * wa;
    const float x1 = b.x * wb;
    const float y0 = a.y * wa;
    const float y1 = b.y * wb;
    const float z0 = a.z * wa;
    const float z1 = b.z * wb;
    return {x0 + x1, y0 + y1, z0 + z1};
}

// Keeps a position inside the sampling box; a NaN lands on the low edge.
float clampToBox(float value, int last)
{
    if (!(value >= 0.0f))
        return 0.0f;
    const float high = static_cast<float>(last);
    return value > high ? high : value;
}

}  // namespace

VelocityField::VelocityField(const FlowGrid& grid, const std::vector<float>& rasterX,
                             const std::vector<float>& rasterY, const std::vector<float>& rasterZ)
    : grid(&grid)
{
    vectors.resize(rasterX.size());
    // The range leaves out non-finite vectors (NaN or infinite values in the data file): one of
    // them would otherwise make the range, and the colour mapping with it, meaningless.
    for (size_t i = 0; i < rasterX.size(); ++i) {
        const Point3 v{rasterX[i], -rasterY[i], rasterZ[i]};
        const float m = length(v);
        vectors[i] = v;
        if (!texelHasData(i))
            ++noDataTexels;
        if (!std::isfinite(m))
            continue;
        if (!hasRange) {
            minMagnitude = maxMagnitude = m;
            hasRange = true;
        }
        if (minMagnitude > m)
            minMagnitude = m;
        if (maxMagnitude < m)
            maxMagnitude = m;
    }
}

bool VelocityField::texelHasData(size_t texel) const
{
    const Point3& v = vectors[texel];
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool VelocityField::hasData(const Point3& p) const
{
    if (noDataTexels == 0)
        return true;
    // Bilinear sampling carries a NaN or infinite texel of weight above 0 into its result.
    const Point3 v = sampleVelocity(p);
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Point3 VelocityField::sampleVelocity(const Point3& p) const
{
    const int width = grid->rasterWidth;
    // Outside the box the nearest position on its edge is sampled: nothing outside the raster
    // is ever read.
    const float px = clampToBox(p.x, width - 1);
    const float py = clampToBox(p.y, grid->rasterHeight - 1);
    const int ix = static_cast<int>(px);
    const int iy = static_cast<int>(py);
    const float tx = px - static_cast<float>(ix);
    const float ty = py - static_cast<float>(iy);
    const size_t base = static_cast<size_t>(iy) * static_cast<size_t>(width) + ix;
    // The exact-zero cases keep the last column and row valid: no texel beyond them is read.
    if (tx == 0.0f && ty == 0.0f)
        return vectors[base];
    if (tx == 0.0f)
        return blend(vectors[base], 1.0f - ty, vectors[base + width], ty);
    if (ty == 0.0f)
        return blend(vectors[base], 1.0f - tx, vectors[base + 1], tx);
    const Point3 a = blend(vectors[base], 1.0f - tx, vectors[base + 1], tx);
    const Point3 b = blend(vectors[base + width], 1.0f - tx, vectors[base + width + 1], tx);
    return blend(a, 1.0f - ty, b, ty);
}

float VelocityField::magnitude(size_t texel) const
{
    return length(vectors[texel]);
}

Point3 VelocityField::sampleDirection(const Point3& p) const
{
    const Point3 v = sampleVelocity(p);
    // A non-finite velocity (an infinite or NaN value in the data file) is no flow: dividing
    // it by its length would give NaN positions.
    const float magnitude = length(v);
    if (!(static_cast<double>(magnitude) > 0.01) || !std::isfinite(magnitude))
        return {};
    const float yy = v.y * v.y;
    const float zz = v.z * v.z;
    const float xx = v.x * v.x;
    const float yz = yy + zz;
    const float sum = yz + xx;
    const float len = std::sqrt(sum);
    return {v.x / len, v.y / len, v.z / len};
}

}  // namespace Orv
