/*
 * Keeps a fixed-width 1D RGBA16F texture for a record that needs no GL of its own. Each function
 * opens a Binding1D, which makes the name on first use, binds it, and binds texture 0 again on
 * exit; createTexture1D fixes the width that uploadTexture1D later writes in full.
 */
#include "render/OpenGL.h"

#include "render/Texture1D.h"

#include <type_traits>

namespace Orv {
namespace {

// glGenTextures writes straight into the record's unsigned int id, which only works while GLuint
// is that type.
static_assert(std::is_same_v<GLuint, unsigned int> && std::is_same_v<GLenum, unsigned int> &&
                  std::is_same_v<GLint, int>,
              "the texture records and functions use the types GL defines its own as");

// Binds for the duration of one texture function; texture 0 is bound again afterwards.
void releaseTextureName(unsigned int id)
{
    glDeleteTextures(1, &id);
}

class Binding1D {
public:
    explicit Binding1D(Texture1D& t) : texture(t)
    {
        // The first function to run makes the name and leaves the record the deleter its
        // destructor calls.
        if (texture.id == 0) {
            glGenTextures(1, &texture.id);
            texture.releaseName = releaseTextureName;
        }
        if (!texture.bound) {
            glBindTexture(GL_TEXTURE_1D, texture.id);
            texture.bound = true;
        }
    }
    ~Binding1D()
    {
        // Runs even when the constructor skipped the bind, so every exit binds texture 0 and
        // clears the flag.
        glBindTexture(GL_TEXTURE_1D, 0);
        texture.bound = false;
    }
    Binding1D(const Binding1D&) = delete;
    Binding1D& operator=(const Binding1D&) = delete;

private:
    Texture1D& texture;
};

}  // namespace

void createTexture1D(Texture1D& texture)
{
    texture.width = 4096;
    Binding1D binding(texture);
    // Mipmap generation is turned off before the storage is defined, so level 0 stays the only
    // level.
    glTexParameteri(GL_TEXTURE_1D, GL_GENERATE_MIPMAP, GL_FALSE);
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA16F_ARB, texture.width, 0, GL_RGBA, GL_FLOAT, nullptr);
}

void setTexture1DParameters(Texture1D& texture)
{
    Binding1D binding(texture);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

void uploadTexture1D(Texture1D& texture, const float* rgba)
{
    Binding1D binding(texture);
    // Writes all 4096 texels from offset 0, reading 4 × 4096 = 16384 floats from rgba.
    glTexSubImage1D(GL_TEXTURE_1D, 0, 0, texture.width, GL_RGBA, GL_FLOAT, rgba);
}

}  // namespace Orv
