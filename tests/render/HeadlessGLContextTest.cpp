#include "HeadlessGLTest.h"

namespace Orv::Testing {
namespace {

using HeadlessGLContextTest = HeadlessGLTest;

TEST_F(HeadlessGLContextTest, GivesACompatibilityContextThatDrawsIntoAFramebuffer)
{
    GLint major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    EXPECT_GE(major, 3);
    // Entry points the program loads through GLEW are present.
    EXPECT_NE(glGenBuffers, nullptr);
    EXPECT_NE(glGenFramebuffersEXT, nullptr);

    OffscreenTarget target(8, 4);
    target.bind();
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Immediate mode works: the compatibility profile is what the program draws with.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, 8, 0, 4);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor4f(1, 0, 0, 1);
    glBegin(GL_QUADS);
    glVertex2f(0, 0);
    glVertex2f(4, 0);
    glVertex2f(4, 4);
    glVertex2f(0, 4);
    glEnd();
    auto pixels = target.readPixels();
    target.unbind();
    glClearColor(0, 0, 0, 0);

    auto left = OffscreenTarget::pixel(pixels, 8, 1, 2);
    auto right = OffscreenTarget::pixel(pixels, 8, 6, 2);
    EXPECT_EQ(left[0], 1.0f);
    EXPECT_EQ(left[1], 0.0f);
    EXPECT_EQ(right[0], 0.25f);
    EXPECT_EQ(right[2], 0.75f);
}

}  // namespace
}  // namespace Orv::Testing
