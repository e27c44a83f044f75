// A 1D texture record and the functions that set it up. The record owns its GL texture name
// from construction to destruction; the context must be current for both.
#pragma once

#include "render/OpenGL.h"

namespace Orv {

struct Texture1D {
    Texture1D();
    ~Texture1D();
    Texture1D(const Texture1D&) = delete;
    Texture1D& operator=(const Texture1D&) = delete;

    GLuint id = 0;
    int width = 0;
    // True only while one of the texture functions has the texture bound.
    bool bound = false;
};

// Allocates 4096 RGBA16F texels without data and without mipmaps; sets width to 4096.
void createTexture1D(Texture1D& texture);
// Clamp to edge, linear magnification and minification.
void setTexture1DParameters(Texture1D& texture);
// Replaces all `width` texels with RGBA floats (4 per texel).
void uploadTexture1D(Texture1D& texture, const float* rgba);

}  // namespace Orv
