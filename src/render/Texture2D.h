// A 2D texture record and the functions that create, configure, fill, load and read it. The
// record owns its GL texture name; every function binds the texture for its own work only and
// leaves texture 0 bound.
//
// The record itself needs no GL: datasets hold their textures as members and are built,
// tested and taken apart without a context. The name is made by the first function that binds
// the texture, which also leaves the record the way to give it back; a record that never got
// a name frees nothing. The GL enumerations are passed as the plain integers GL defines them
// as (GLint, GLenum).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Orv {

struct Texture2D {
    Texture2D() = default;
    ~Texture2D()
    {
        if (id != 0 && releaseName != nullptr)
            releaseName(id);
    }
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    unsigned int id = 0;  // 0 until a texture function binds it
    void (*releaseName)(unsigned int) = nullptr;
    int width = 0;
    int height = 0;
    // True only while one of the texture functions has the texture bound.
    bool bound = false;
};

// Allocates width × height texels of internalFormat without data and without mipmaps.
void createTexture2D(Texture2D& texture, int width, int height, int internalFormat,
                     unsigned int format, unsigned int type);
void setTexture2DParameters(Texture2D& texture, int wrapS, int wrapT, int magFilter, int minFilter);
// Replaces the whole texture (as created) with tightly packed pixels of the given format/type.
void uploadTexture2D(Texture2D& texture, unsigned int format, unsigned int type,
                     const void* pixels);
// Loads a PNG file (top image row becomes texture row 0) with mipmaps. A file that cannot be
// read leaves a 0 × 0 texture and returns false, without a message of its own: the caller
// says once what goes missing.
bool loadTexture2D(Texture2D& texture, const std::string& fileName);
// The texture as width × height × 3 bytes, RGB, texture row 0 first.
std::vector<uint8_t> readTexture2D(const Texture2D& texture);

}  // namespace Orv
