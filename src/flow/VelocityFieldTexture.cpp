// The GL half of VelocityField: the texture the arrows and the velocity display sample.
#include "render/OpenGL.h"

#include "flow/VelocityField.h"

namespace Orv {

void VelocityField::createTexture()
{
    glEnable(GL_TEXTURE_2D);
    setTexture2DParameters(texture, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_LINEAR, GL_LINEAR);
    createTexture2D(texture, grid->rasterWidth, grid->rasterHeight, GL_RGBA16F_ARB, GL_RGBA,
                    GL_FLOAT);
    std::vector<float> rgba(vectors.size() * 4);
    for (size_t i = 0; i < vectors.size(); ++i) {
        const bool known = texelHasData(i);
        rgba[4 * i + 0] = known ? vectors[i].x : 0.0f;
        rgba[4 * i + 1] = known ? vectors[i].y : 0.0f;
        rgba[4 * i + 2] = known ? vectors[i].z : 0.0f;
        rgba[4 * i + 3] = known ? 1.0f : 0.0f;
    }
    uploadTexture2D(texture, GL_RGBA, GL_FLOAT, rgba.data());
}

}  // namespace Orv
