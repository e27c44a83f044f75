// The figures of one raster texel, as the window's readout under the mouse and
// `orvanel-batch info --texel` both report them: the texel's position in the dataset file's own
// coordinates, the velocity magnitude and every scalar channel's value, read from the resampled
// rasters the picture is drawn from. No data is NaN.
#pragma once

#include <string>
#include <vector>

namespace Orv {

class FlowData;

struct TexelFigures {
    // The texel in column u, row v (row 0 at the largest file y); both within the raster.
    static TexelFigures of(const FlowData& data, int u, int v);

    int u = 0;
    int v = 0;
    float x = 0.0f;
    float y = 0.0f;
    float speed = 0.0f;
    std::vector<float> channels;  // channel k + 1 at k
};

// A figure in text: 9 significant digits, enough to read back the same float, or "no data".
std::string figureText(float value);

}  // namespace Orv
