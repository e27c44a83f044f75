// Test fixture for code that needs an OpenGL context: one headless EGL context per test
// process, current on the main thread, plus an offscreen target to draw into and read back.
#pragma once

#include "render/OpenGL.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace Orv::Testing {

class HeadlessGLTest : public ::testing::Test {
protected:
    // Fails the test (fatal) when no context can be had.
    void SetUp() override;
    // Fails the test when a GL error is pending: each test leaves the context clean.
    void TearDown() override;
};

// A framebuffer object with an RGBA32F colour texture and a depth + stencil renderbuffer.
// While bound it is the draw target and the viewport covers it.
class OffscreenTarget {
public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    void bind();
    void unbind();
    int width() const { return w; }
    int height() const { return h; }
    // All pixels as RGBA floats, row 0 at the bottom.
    std::vector<float> readPixels() const;
    // One pixel (x from the left, y from the bottom) of the last readPixels().
    static std::array<float, 4> pixel(const std::vector<float>& pixels, int width, int x, int y);

private:
    int w;
    int h;
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depthStencil = 0;
};

}  // namespace Orv::Testing
