#include "render/OpenGL.h"

#include "render/Texture2D.h"

#include "base/ImageFile.h"

#include <type_traits>

namespace Orv {
namespace {

static_assert(std::is_same_v<GLuint, unsigned int> && std::is_same_v<GLenum, unsigned int> &&
                  std::is_same_v<GLint, int>,
              "the texture records and functions use the types GL defines its own as");

// Binds for the duration of one texture function; texture 0 is bound again afterwards.
void releaseTextureName(unsigned int id)
{
    glDeleteTextures(1, &id);
}

class Binding2D {
public:
    explicit Binding2D(Texture2D& t) : texture(t)
    {
        if (texture.id == 0) {
            glGenTextures(1, &texture.id);
            texture.releaseName = releaseTextureName;
        }
        if (!texture.bound) {
            glBindTexture(GL_TEXTURE_2D, texture.id);
            texture.bound = true;
        }
    }
    ~Binding2D()
    {
        glBindTexture(GL_TEXTURE_2D, 0);
        texture.bound = false;
    }
    Binding2D(const Binding2D&) = delete;
    Binding2D& operator=(const Binding2D&) = delete;

private:
    Texture2D& texture;
};

// Rows of 3-byte pixels are not 4-byte aligned in general: transfer them tightly packed and
// give the previous alignment back.
class PixelAlignment {
public:
    explicit PixelAlignment(GLenum parameter) : name(parameter)
    {
        glGetIntegerv(name, &previous);
        glPixelStorei(name, 1);
    }
    ~PixelAlignment() { glPixelStorei(name, previous); }
    PixelAlignment(const PixelAlignment&) = delete;
    PixelAlignment& operator=(const PixelAlignment&) = delete;

private:
    GLenum name;
    GLint previous = 4;
};

}  // namespace

void createTexture2D(Texture2D& texture, int width, int height, GLint internalFormat, GLenum format,
                     GLenum type)
{
    texture.width = width;
    texture.height = height;
    Binding2D binding(texture);
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_FALSE);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, type, nullptr);
}

void setTexture2DParameters(Texture2D& texture, GLint wrapS, GLint wrapT, GLint magFilter,
                            GLint minFilter)
{
    Binding2D binding(texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
}

void uploadTexture2D(Texture2D& texture, GLenum format, GLenum type, const void* pixels)
{
    Binding2D binding(texture);
    PixelAlignment alignment(GL_UNPACK_ALIGNMENT);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width, texture.height, format, type, pixels);
}

bool loadTexture2D(Texture2D& texture, const std::string& fileName)
{
    // The caller reports a missing or broken file once, in its own words; the texture stays
    // empty.
    std::vector<uint8_t> rgba;
    int w = 0;
    int h = 0;
    std::string ignored;
    const bool read = readPngFile(fileName, w, h, rgba, ignored);
    texture.width = w;
    texture.height = h;
    Binding2D binding(texture);
    PixelAlignment alignment(GL_UNPACK_ALIGNMENT);
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 read ? rgba.data() : nullptr);
    return read;
}

std::vector<uint8_t> readTexture2D(const Texture2D& texture)
{
    // The record is read-only here, so its `bound` flag is left alone; the texture is bound
    // for this read only.
    std::vector<uint8_t> data(static_cast<size_t>(texture.width) *
                              static_cast<size_t>(texture.height) * 3);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    {
        PixelAlignment alignment(GL_PACK_ALIGNMENT);
        if (!data.empty())
            glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, data.data());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return data;
}

}  // namespace Orv
