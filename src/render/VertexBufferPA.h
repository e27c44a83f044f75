// Indexed geometry of plain positions in two GL buffer objects (vertices and indices). The owner
// fills `vertices` and `indices`, calls upload() once per rebuild, then bind/draw/unbind.
#pragma once

#include "render/OpenGL.h"
#include "render/VertexArray.h"

namespace Orv {

// A position: three packed floats (12 bytes).
struct VertexPA {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

class VertexBufferPA : public VertexArray<VertexPA> {
public:
    VertexBufferPA();
    ~VertexBufferPA() override;

    // Copies both arrays into the buffer objects (vertices dynamic, indices static); needs at
    // least one vertex and one index.
    void upload();
    void bind() override;
    void draw(int first, int count) override;
    // Unbinds the buffers; the vertex-array client state stays enabled.
    void unbind() override;

    GLuint buffers[2] = {0, 0};  // [0] vertices, [1] indices
    bool bound = false;
    // Primitive type drawn; the arrow plot sets GL_POINTS.
    GLenum mode = GL_TRIANGLES;
};

}  // namespace Orv
