#include "render/OpenGL.h"

#include "scene/OverlayLayer.h"

#include "render/FrameBuffer.h"

namespace Orv {

OverlayLayer::OverlayLayer() = default;

OverlayLayer::~OverlayLayer() = default;

bool OverlayLayer::update(const std::string& nextKey, const std::function<void()>& drawOverlays)
{
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int width = viewport[2];
    const int height = viewport[3];
    if (nextKey == key && texture.width == width && texture.height == height)
        return false;
    if (frameBuffer == nullptr)
        frameBuffer = std::make_unique<FrameBuffer>();
    if (texture.width != width || texture.height != height) {
        createTexture2D(texture, width, height, GL_RGBA16F, GL_RGBA, GL_FLOAT);
        setTexture2DParameters(texture, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_NEAREST,
                               GL_NEAREST);
    }
    glPushAttrib(GL_VIEWPORT_BIT | GL_COLOR_BUFFER_BIT);
    frameBuffer->bind();
    frameBuffer->attachTexture(texture);
    frameBuffer->selectDrawBuffers();
    // The layer has neither depth nor stencil: every overlay fragment passes those tests, as
    // on the picture, where all lie at z = 0 inside the domain; the domain is clipped when the
    // layer is laid over it.
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    drawOverlays();
    frameBuffer->detachAll();
    frameBuffer->unbind();
    glPopAttrib();
    key = nextKey;
    return true;
}

void OverlayLayer::composite() const
{
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_TEXTURE_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, 1.0, 0.0, 1.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    glDisable(GL_DEPTH_TEST);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_LESS, 0, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    // One texel per pixel (nearest, the quad exactly on the viewport): the layer's colours
    // arrive unchanged.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(1.0f, 0.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(0.0f, 1.0f);
    glEnd();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBindTexture(GL_TEXTURE_2D, 0);

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

}  // namespace Orv
