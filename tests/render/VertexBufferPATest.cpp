/*
 * Checks that VertexBufferPA::draw(first, count) draws only that slice of its indices. Six points
 * are placed one per pixel in row 4, and only columns 2 to 4 may light. The test also tracks the
 * bound flag through upload, bind and unbind, and checks that unbind clears the array buffer
 * binding.
 */
#include "HeadlessGLTest.h"

#include "render/VertexBufferPA.h"

namespace Orv::Testing {
namespace {

using VertexBufferPATest = HeadlessGLTest;

TEST_F(VertexBufferPATest, DrawsTheIndexRangeItIsGiven)
{
    OffscreenTarget target(8, 8);
    target.bind();
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glPointSize(1.0f);

    VertexBufferPA buffer;
    EXPECT_EQ(buffer.mode, static_cast<GLenum>(GL_TRIANGLES));
    EXPECT_FALSE(buffer.bound);
    buffer.mode = GL_POINTS;
    // One point on the centre of each pixel of row 4, columns 0 … 5.
    for (int column = 0; column < 6; ++column) {
        // (2c + 1) / 8 − 1 is the clip-space centre of pixel column c on an 8-wide target (c = 0
        // gives −0.875), and 9 / 8 − 1 = 0.125 is the centre of row 4.
        buffer.vertices.push_back({(2.0f * column + 1.0f) / 8.0f - 1.0f, 9.0f / 8.0f - 1.0f, 0.0f});
        buffer.indices.push_back(static_cast<uint32_t>(column));
    }
    buffer.upload();
    EXPECT_FALSE(buffer.bound);
    buffer.bind();
    EXPECT_TRUE(buffer.bound);
    // Starts at index 2 and takes three indices: columns 2, 3 and 4.
    buffer.draw(2, 3);
    buffer.unbind();
    EXPECT_FALSE(buffer.bound);
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));  // left enabled by unbind
    // Client state is disabled here so it does not carry into later tests.
    glDisableClientState(GL_VERTEX_ARRAY);
    GLint arrayBuffer = -1;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    EXPECT_EQ(arrayBuffer, 0);

    const std::vector<float> pixels = target.readPixels();
    target.unbind();
    for (int column = 0; column < 8; ++column) {
        const bool drawn = column >= 2 && column <= 4;
        EXPECT_EQ(OffscreenTarget::pixel(pixels, 8, column, 4)[0], drawn ? 1.0f : 0.0f) << column;
    }
}

}  // namespace
}  // namespace Orv::Testing
