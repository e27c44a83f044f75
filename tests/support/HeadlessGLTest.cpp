/*
 * Gives GL tests one process-wide headless context and a float framebuffer to draw into. SetUp
 * obtains the context and clears stale errors, and TearDown fails on any error left. An
 * OffscreenTarget made after SetUp is bound while drawing, then read back with readPixels, and
 * pixel indexes the vector that returns.
 */
#include "HeadlessGLTest.h"

#include "render/HeadlessGLContext.h"

namespace Orv::Testing {

namespace {

HeadlessGLContext* sharedContext(std::string& error)
{
    // Created once and kept for the whole process: a fresh EGL display per test costs time
    // and gains nothing, the tests leave no GL state behind them.
    static HeadlessGLContext* context = nullptr;
    static std::string creationError;
    // A failure that comes with a reason stops further attempts: later calls get null and the same
    // reason.
    if (context == nullptr && creationError.empty()) {
        auto* candidate = new HeadlessGLContext();
        if (candidate->create())
            context = candidate;
        else {
            creationError = candidate->error();
            delete candidate;
        }
    }
    error = creationError;
    return context;
}

}  // namespace

void HeadlessGLTest::SetUp()
{
    std::string error;
    ASSERT_NE(sharedContext(error), nullptr) << "no headless OpenGL context: " << error;
    // Drains errors left by earlier code, since glGetError reports one flag per call, so TearDown
    // sees only this test's errors.
    while (glGetError() != GL_NO_ERROR) {
    }
}

void HeadlessGLTest::TearDown()
{
    GLenum code = glGetError();
    EXPECT_EQ(code, static_cast<GLenum>(GL_NO_ERROR))
        << "GL error left behind: " << reinterpret_cast<const char*>(gluErrorString(code));
}

OffscreenTarget::OffscreenTarget(int width, int height) : w(width), h(height)
{
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    // A 32-bit float colour store keeps the drawn values without 8-bit rounding.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, w, h, 0, GL_RGBA, GL_FLOAT, nullptr);
    // Nearest filtering, so a sampled texel is never blended with its neighbours.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              depthStencil);
    // A non-fatal check: an incomplete framebuffer fails the test but the default framebuffer is
    // still bound again below.
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER),
              static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

OffscreenTarget::~OffscreenTarget()
{
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &depthStencil);
    glDeleteTextures(1, &colour);
}

void OffscreenTarget::bind()
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glViewport(0, 0, w, h);
}

void OffscreenTarget::unbind()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<float> OffscreenTarget::readPixels() const
{
    std::vector<float> pixels(static_cast<size_t>(w) * h * 4);
    glBindTexture(GL_TEXTURE_2D, colour);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return pixels;
}

std::array<float, 4> OffscreenTarget::pixel(const std::vector<float>& pixels, int width, int x,
                                            int y)
{
    // Row-major from the bottom: in a 4-wide picture pixel (1, 2) starts at (2*4+1)*4 = 36.
    size_t at = (static_cast<size_t>(y) * width + x) * 4;
    return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

}  // namespace Orv::Testing
