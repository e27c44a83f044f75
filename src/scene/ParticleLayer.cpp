/*
 * Keeps a particle system on one dataset's velocity and draws its trails as coloured line segments
 * from a GL vertex buffer. Settings changes, velocity replacement and each advance only update the
 * system and set stale. render rebuilds the vertex list and uploads it only when stale is set, so
 * the CPU copy in vertices and the buffer's contents stay in step. The buffer is created on the
 * first render, so the constructor makes no GL call, but render and the destructor after it need
 * the context current.
 */
#include "render/OpenGL.h"

#include "scene/ParticleLayer.h"

#include "flow/FlowData.h"

#include <cstddef>

namespace Orv {

// glColorPointer below reads four unsigned bytes at r's offset with a 12-byte stride, so this
// layout must match it.
static_assert(sizeof(ParticleVertex) == 12, "ParticleVertex is two floats and four bytes");

ParticleLayer::ParticleLayer(const FlowData& data, const ViewParticles& next)
    : system(data.velocity), settings(next), flowData(data)
{
    system.speed = static_cast<float>(settings.speed);
    restart();
}

ParticleLayer::~ParticleLayer()
{
    // Zero means render never ran, so there is no buffer to delete.
    if (buffer != 0)
        glDeleteBuffers(1, &buffer);
}

void ParticleLayer::apply(const ViewParticles& next)
{
    // A change of count, seed or trail length needs a new particle population. Changes of speed,
    // colour or opacity only need the vertices rebuilt.
    const bool replace =
        next.count != settings.count || next.seed != settings.seed || next.trail != settings.trail;
    settings = next;
    system.speed = static_cast<float>(next.speed);
    stale = true;
    if (replace)
        restart();
}

void ParticleLayer::restart()
{
    system.reset(settings.count, static_cast<std::uint32_t>(settings.seed), settings.trail);
    stale = true;
}

void ParticleLayer::velocityReplaced()
{
    system.setVelocity(flowData.velocity);
    stale = true;
}

void ParticleLayer::advance(double seconds)
{
    system.advance(seconds);
    stale = true;
}

void ParticleLayer::render(float pixelScale)
{
    if (buffer == 0)
        glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (stale) {
        vertices.clear();
        const float colour[3] = {static_cast<float>(settings.colour[0]),
                                 static_cast<float>(settings.colour[1]),
                                 static_cast<float>(settings.colour[2])};
        const int segments = system.count() * (system.trailLength() - 1);
        // This is a rounded-up division, so stride is the smallest whole number with segments /
        // stride ≤ segmentBudget: 19000 segments with a budget of 8000 give stride 3.
        const int stride = (segments + segmentBudget - 1) / segmentBudget;
        system.appendTrailVertices(vertices, colour, static_cast<float>(settings.opacity), stride);
        // A new store each time: the driver need not wait for the frame still drawing the old.
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(vertices.size() * sizeof(ParticleVertex)),
                     vertices.data(), GL_STREAM_DRAW);
        stale = false;
    }
    if (!vertices.empty()) {
        // Raster units to the canvas world, as the streamlines are drawn: raster (x, y) lands at
        // (−a + s·x, 1 − s·y), s = 2 / rasterHeight.
        const FlowGrid& grid = *flowData.grid;
        const float halfWidth = grid.extentX / grid.extentY;
        const float scale = static_cast<float>(2.0 / grid.rasterHeight);
        glPushMatrix();
        glTranslatef(-halfWidth, 1.0f, 0.0f);
        glScalef(scale, -scale, 1.0f);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // The line width is given in pixels, so lineWidth is multiplied by pixelScale.
        glLineWidth(lineWidth * pixelScale);
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        // With a buffer bound, these pointers are offsets into it: positions at 0 and colours at
        // r's offset.
        glVertexPointer(2, GL_FLOAT, sizeof(ParticleVertex), nullptr);
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(ParticleVertex),
                       reinterpret_cast<const void*>(offsetof(ParticleVertex, r)));
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices.size()));
        glPopClientAttrib();
        glDisable(GL_BLEND);
        glPopMatrix();
        // Drawing from a colour array leaves the current colour undefined, so it is set back to
        // white.
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    // Unbinding makes later client-array draws take real pointers instead of offsets into this
    // buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace Orv
