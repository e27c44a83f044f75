// A channel's colour map: control points sampled into a 4096-entry RGBA table that is uploaded
// into a 1D half-float texture (bound as the channel effect's "SamplerTF").
#pragma once

#include "render/Texture1D.h"
#include "tf/TFPoint.h"

#include <vector>

namespace Orv {

struct TFColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

class TransferFunction {
public:
    static constexpr int tableSize = 4096;
    // Editor pixel width of the function area (x of the last point).
    static constexpr int areaWidth = 350;

    // Starts with the two default points; needs no GL (the texture is made by the first
    // uploadTexture).
    TransferFunction();
    TransferFunction(const TransferFunction&) = delete;
    TransferFunction& operator=(const TransferFunction&) = delete;

    // Back to a ramp from transparent black (x 0) to opaque white (x 350).
    void reset();
    // Samples `points` into `colorTable`. Any list is accepted (a .tf file may hold anything):
    // an empty list gives a transparent black table, one point a constant table.
    void rebuildColorTable();
    // Copies `colorTable` into `texture`, making the texture first if it has none yet; needs a
    // current GL context.
    void uploadTexture();
    // Trades points, table and texture with another function, so a rebuilt channel can take
    // over the colour map of the one it replaces.
    void exchange(TransferFunction& other);

    // Control points in ascending x (kept so by the editor, not by this class).
    std::vector<TFPoint> points;
    std::vector<TFColor> colorTable;  // tableSize entries
    Texture1D texture;
};

// The table index of an editor x: x · (4096 / 350 in single precision), truncated.
int tableIndex(int x);

}  // namespace Orv
