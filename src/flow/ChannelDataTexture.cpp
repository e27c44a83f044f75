// The GL half of ChannelData: the texture the channel effect samples.
#include "render/OpenGL.h"

#include "flow/ChannelData.h"

#include <cmath>

namespace Orv {

void ChannelData::createTexture()
{
    // Single precision keeps every value a float can hold (sea-level pressure in Pa, values
    // of 1e-6 or 1e30) as it is; a half float would clip them or round away their digits.
    // Alpha says where the texel has data (1) and where not (0, the value then 0), so the
    // display tells no data apart while filtering.
    std::vector<float> valueAndMask(raster.size() * 2);
    for (size_t k = 0; k < raster.size(); ++k) {
        const bool known = std::isfinite(raster[k]);
        valueAndMask[2 * k] = known ? raster[k] : 0.0f;
        valueAndMask[2 * k + 1] = known ? 1.0f : 0.0f;
    }
    glEnable(GL_TEXTURE_2D);
    setTexture2DParameters(texture, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_LINEAR, GL_LINEAR);
    createTexture2D(texture, grid->rasterWidth, grid->rasterHeight, GL_LUMINANCE_ALPHA32F_ARB,
                    GL_LUMINANCE_ALPHA, GL_FLOAT);
    uploadTexture2D(texture, GL_LUMINANCE_ALPHA, GL_FLOAT, valueAndMask.data());
}

}  // namespace Orv
