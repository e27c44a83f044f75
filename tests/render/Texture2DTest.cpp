/*
 * Checks the Texture2D and Texture1D helpers against a headless GL context. A texture record gets
 * its GL name only when a helper first binds it, and creation gives it a size while leaving no
 * texture bound. Uploads read back through GL unchanged, and PNG files load top row first, with or
 * without alpha. A missing file fails without logging and leaves the record empty. The 1D helpers
 * make a 4096-texel half-float texture that is filled with RGBA floats.
 */
#include "HeadlessGLTest.h"
#include "OutputCapture.h"
#include "TestFiles.h"

#include "render/Texture1D.h"
#include "render/Texture2D.h"

#include <wx/image.h>

namespace Orv::Testing {
namespace {

class Texture2DTest : public HeadlessGLTest {
protected:
    void SetUp() override
    {
        HeadlessGLTest::SetUp();
        // Handlers are registered for the whole process, so the check keeps each test from adding
        // another PNG handler.
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
            wxImage::AddHandler(new wxPNGHandler);
    }
    // Binds the texture, reads a level-0 parameter and then unbinds, so the 2D binding is back to
    // 0 for the checks that follow.
    static GLint level0(GLenum target, const Texture2D& t, GLenum parameter)
    {
        GLint value = 0;
        glBindTexture(target, t.id);
        glGetTexLevelParameteriv(target, 0, parameter, &value);
        glBindTexture(target, 0);
        return value;
    }
};

TEST_F(Texture2DTest, CreateConfigureUploadAndReadBack)
{
    Texture2D texture;
    // The record needs no GL until a function binds it: the name comes then.
    EXPECT_EQ(texture.id, 0u);
    EXPECT_EQ(texture.width, 0);
    EXPECT_FALSE(texture.bound);
    // The first binding call on a fresh record creates the GL name. The second wrap argument is
    // the T wrap, checked as GL_REPEAT below.
    setTexture2DParameters(texture, GL_CLAMP_TO_EDGE, GL_REPEAT, GL_NEAREST, GL_LINEAR);
    EXPECT_NE(texture.id, 0u);
    // A 3 × 1 texture stored as half-float RGBA but fed RGB floats. Afterwards neither the record
    // nor GL shows a bound texture.
    createTexture2D(texture, 3, 1, GL_RGBA16F_ARB, GL_RGB, GL_FLOAT);
    EXPECT_EQ(texture.width, 3);
    EXPECT_EQ(texture.height, 1);
    EXPECT_FALSE(texture.bound);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    EXPECT_EQ(level0(GL_TEXTURE_2D, texture, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA16F_ARB);
    GLint wrapT = 0;
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(wrapT, GL_REPEAT);

    const float pixels[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    uploadTexture2D(texture, GL_RGB, GL_FLOAT, pixels);
    const std::vector<uint8_t> bytes = readTexture2D(texture);
    // readTexture2D returns three 8-bit bytes per texel, so the float 1.0 becomes 255 and alpha is
    // absent.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{255, 0, 0, 0, 255, 0, 0, 0, 255}));
}

TEST_F(Texture2DTest, ReadingAOneTexelTextureGivesThreeBytes)
{
    Texture2D texture;
    createTexture2D(texture, 1, 1, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE);
    const uint8_t rgba[4] = {10, 20, 30, 40};
    uploadTexture2D(texture, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The alpha byte 40 is dropped from the read-back.
    EXPECT_EQ(readTexture2D(texture), (std::vector<uint8_t>{10, 20, 30}));
}

TEST_F(Texture2DTest, LoadsPngWithAndWithoutAlphaTopRowFirst)
{
    TempDir dir;
    wxImage withAlpha(2, 1);
    withAlpha.SetRGB(0, 0, 200, 10, 20);
    withAlpha.SetRGB(1, 0, 1, 2, 3);
    withAlpha.SetAlpha();
    // The first texel is half transparent and the second opaque, so both alpha values must survive
    // the load.
    withAlpha.SetAlpha(0, 0, 128);
    withAlpha.SetAlpha(1, 0, 255);
    ASSERT_TRUE(withAlpha.SaveFile(dir.file("rgba.png"), wxBITMAP_TYPE_PNG));
    wxImage opaque(3, 2);
    opaque.SetRGB(0, 0, 50, 60, 70);   // top left
    opaque.SetRGB(2, 1, 90, 91, 92);   // bottom right; 9-byte rows are not 4-byte aligned
    ASSERT_TRUE(opaque.SaveFile(dir.file("rgb.png"), wxBITMAP_TYPE_PNG));

    Texture2D rgba;
    EXPECT_TRUE(loadTexture2D(rgba, dir.file("rgba.png")));
    EXPECT_EQ(rgba.width, 2);
    EXPECT_EQ(rgba.height, 1);
    EXPECT_EQ(level0(GL_TEXTURE_2D, rgba, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA);
    std::vector<uint8_t> texels(2 * 4);
    glBindTexture(GL_TEXTURE_2D, rgba.id);
    // A raw RGBA read, because readTexture2D would drop the alpha being checked here.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(texels, (std::vector<uint8_t>{200, 10, 20, 128, 1, 2, 3, 255}));

    Texture2D rgb;
    EXPECT_TRUE(loadTexture2D(rgb, dir.file("rgb.png")));
    const std::vector<uint8_t> bytes = readTexture2D(rgb);
    // 3 × 2 texels × 3 bytes = 18. With the top row first, the bottom-right texel is the last one,
    // starting at byte (1 × 3 + 2) × 3 = 15, which also shows that the 9-byte rows carry no
    // padding.
    ASSERT_EQ(bytes.size(), 18u);
    EXPECT_EQ(bytes[0], 50);
    EXPECT_EQ(bytes[2], 70);
    EXPECT_EQ(bytes[15], 90);
    EXPECT_EQ(bytes[17], 92);
}

// A missing texture is a failure the caller reports in its own words (once): the load says
// so and logs nothing itself; the texture stays empty.
TEST_F(Texture2DTest, MissingFileLeavesAnEmptyTextureAndFails)
{
    LogCapture log;
    Texture2D texture;
    EXPECT_FALSE(loadTexture2D(texture, "no/such/file.png"));
    EXPECT_EQ(texture.width, 0);
    EXPECT_EQ(texture.height, 0);
    EXPECT_FALSE(texture.bound);
    EXPECT_TRUE(log.errors().empty());
    // A texture that was never created reads back as an empty vector.
    EXPECT_TRUE(readTexture2D(texture).empty());
}

using Texture1DTest = HeadlessGLTest;

TEST_F(Texture1DTest, CreatesA4096TexelHalfFloatTextureAndUploadsRGBA)
{
    Texture1D texture;
    setTexture1DParameters(texture);
    // createTexture1D takes no size: the width is always 4096, in half-float RGBA and clamped at
    // the edge.
    createTexture1D(texture);
    EXPECT_EQ(texture.width, 4096);
    EXPECT_FALSE(texture.bound);
    GLint width = 0;
    GLint format = 0;
    GLint wrap = 0;
    glBindTexture(GL_TEXTURE_1D, texture.id);
    glGetTexLevelParameteriv(GL_TEXTURE_1D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_1D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    glGetTexParameteriv(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, &wrap);
    glBindTexture(GL_TEXTURE_1D, 0);
    EXPECT_EQ(width, 4096);
    EXPECT_EQ(format, GL_RGBA16F_ARB);
    EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);

    // 0.5 and 0.25 are exact in half precision, so exact equality after the round trip is
    // expected.
    std::vector<float> rgba(4096 * 4, 0.5f);
    rgba[0] = 0.25f;
    uploadTexture1D(texture, rgba.data());
    std::vector<float> back(4096 * 4);
    glBindTexture(GL_TEXTURE_1D, texture.id);
    glGetTexImage(GL_TEXTURE_1D, 0, GL_RGBA, GL_FLOAT, back.data());
    glBindTexture(GL_TEXTURE_1D, 0);
    EXPECT_EQ(back, rgba);
}

}  // namespace
}  // namespace Orv::Testing
