// A 1D texture record and the functions that set it up. The record owns its GL texture name
// once a texture function has made it (see Texture2D.h: the record itself needs no GL); the
// context must be current when a record with a name is destroyed.
#pragma once

namespace Orv {

struct Texture1D {
    Texture1D() = default;
    ~Texture1D()
    {
        if (id != 0 && releaseName != nullptr)
            releaseName(id);
    }
    Texture1D(const Texture1D&) = delete;
    Texture1D& operator=(const Texture1D&) = delete;

    unsigned int id = 0;  // 0 until a texture function binds it
    void (*releaseName)(unsigned int) = nullptr;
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
