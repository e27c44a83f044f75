/*
 * Holds indexed positions in a vertex buffer and an index buffer that are made at construction and
 * deleted at destruction, so both need a current context. Drawing binds once, issues any number of
 * draw calls over index ranges, then unbinds.
 */
#include "render/OpenGL.h"

#include "render/VertexBufferPA.h"

#include <cstdint>

namespace Orv {

static_assert(sizeof(VertexPA) == 12, "VertexPA is three packed floats");

VertexBufferPA::VertexBufferPA()
{
    glGenBuffers(2, buffers);
}

VertexBufferPA::~VertexBufferPA()
{
    glDeleteBuffers(2, buffers);
}

void VertexBufferPA::upload()
{
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(VertexPA)),
                 vertices.data(), GL_DYNAMIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void VertexBufferPA::bind()
{
    if (bound)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glEnableClientState(GL_VERTEX_ARRAY);
    // Null is byte offset 0 into the bound array buffer, read with the 12-byte stride.
    glVertexPointer(3, GL_FLOAT, sizeof(VertexPA), nullptr);
    bound = true;
}

void VertexBufferPA::draw(int first, int count)
{
    // first counts indices and the offset is in bytes: first = 6 starts at byte 24. bind() must
    // come first so the element buffer is bound and the pointer is read as an offset.
    const uintptr_t offset = static_cast<uintptr_t>(first) * sizeof(uint32_t);
    glDrawElements(mode, count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(offset));
}

void VertexBufferPA::unbind()
{
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // Clearing the flag lets the next bind() set the buffers and pointer again.
    bound = false;
}

}  // namespace Orv
