// The velocity channel: one vector per raster texel, its magnitude range, a float texture with
// the vectors in RGB, and its own transfer function. Sampling works in raster coordinates.
#pragma once

#include "flow/FlowGrid.h"
#include "flow/Point3.h"
#include "render/Texture2D.h"
#include "tf/TransferFunction.h"

#include <vector>

namespace Orv {

class VelocityField {
public:
    // rasterX/Y/Z: the resampled file components, rasterWidth · rasterHeight values each. The
    // y component is stored negated (the grid's y axis is reversed). Needs no GL: the texture is
    // made by createTexture.
    VelocityField(const FlowGrid& grid, const std::vector<float>& rasterX,
                  const std::vector<float>& rasterY, const std::vector<float>& rasterZ);
    VelocityField(const VelocityField&) = delete;
    VelocityField& operator=(const VelocityField&) = delete;

    // Bilinear velocity at raster position (p.x, p.y); p.z is ignored. Requires
    // 0 ≤ p.x ≤ rasterWidth − 1 and 0 ≤ p.y ≤ rasterHeight − 1; on the last column or row no
    // texel beyond is read.
    Point3 sampleVelocity(const Point3& p) const;
    // Unit velocity at p, or (0, 0, 0) where the velocity is not longer than 0.01 or not finite.
    Point3 sampleDirection(const Point3& p) const;
    // |v| of texel `texel` (row-major index), as the magnitude range is computed.
    float magnitude(size_t texel) const;
    // Whether the velocity at p is known: false where sampleVelocity(p) uses (with a weight
    // above 0) a texel whose vector is no data (not finite). Same precondition as
    // sampleVelocity.
    bool hasData(const Point3& p) const;
    // Whether texel `texel` (row-major index) holds a finite vector.
    bool texelHasData(size_t texel) const;

    const FlowGrid* grid;
    std::vector<Point3> vectors;  // row-major per texel, (vx, −vy, vz)
    float minMagnitude = 0.0f;    // over the finite entries of `vectors`
    float maxMagnitude = 0.0f;
    // false when no entry is finite: the magnitude range has no value (min and max 0).
    bool hasRange = false;
    // Texels whose vector is no data (NaN or infinite): the no-data area of the field.
    size_t noDataTexels = 0;
    // The vectors in RGB, and in alpha 1 where the texel has data and 0 where it has none
    // (its RGB then 0): filtering weighs in no data only through the alpha.
    // Empty until createTexture.
    Texture2D texture;
    TransferFunction transferFunction;

    // Fills `texture` from `vectors`; needs a current GL context.
    void createTexture();
};

}  // namespace Orv
