/*
 * Uploads a strip list into one array buffer and draws it back with a single multi-draw.
 * uploadStrips makes the buffer name on first use and gives the record its deleter, so drawStrips
 * finds a nonzero id only after an upload and draws from the stored firsts and counts, never from
 * the list.
 */
#include "render/OpenGL.h"

#include "render/StripBuffer.h"

#include <cstddef>

namespace Orv {

static_assert(sizeof(StripListVertex) == 40, "StripListVertex is ten packed floats");

namespace {

void deleteBuffer(unsigned int id)
{
    const GLuint name = id;
    glDeleteBuffers(1, &name);
}

}  // namespace

void uploadStrips(StripBuffer& buffer, const StripList& strips)
{
    // Only the first upload makes a name; later uploads reuse it and replace the whole data store.
    if (buffer.id == 0) {
        GLuint name = 0;
        glGenBuffers(1, &name);
        buffer.id = name;
        buffer.releaseName = deleteBuffer;
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffer.id);
    // An empty list uploads a zero-size store and leaves counts empty, which drawStrips then
    // skips.
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(strips.vertices.size() * sizeof(StripListVertex)),
                 strips.vertices.empty() ? nullptr : strips.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Copied, so the list can be dropped or rebuilt while the uploaded strips still draw.
    buffer.firsts = strips.firsts;
    buffer.counts = strips.counts;
}

void drawStrips(const StripBuffer& buffer, bool vertexColours)
{
    if (buffer.id == 0 || buffer.counts.empty())
        return;
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glBindBuffer(GL_ARRAY_BUFFER, buffer.id);
    const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableClientState(GL_VERTEX_ARRAY);
    // Pointers are byte offsets into the bound buffer: x at 0, s at 8, r at 24; with the 40-byte
    // stride, vertex 2's colour starts at byte 104.
    glVertexPointer(2, GL_FLOAT, sizeof(StripListVertex), at(offsetof(StripListVertex, x)));
    // Texture coordinate pointers belong to the client-active unit, so unit 0 is chosen before the
    // pointer is set.
    glClientActiveTexture(GL_TEXTURE0);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(4, GL_FLOAT, sizeof(StripListVertex), at(offsetof(StripListVertex, s)));
    if (vertexColours) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, sizeof(StripListVertex), at(offsetof(StripListVertex, r)));
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
    }
    glMultiDrawArrays(GL_TRIANGLE_STRIP, buffer.firsts.data(), buffer.counts.data(),
                      static_cast<GLsizei>(buffer.counts.size()));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glPopClientAttrib();
}

}  // namespace Orv
