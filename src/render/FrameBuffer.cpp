/*
 * Wraps one GL framebuffer object for offscreen drawing. The calls run in order: bind saves the
 * previous framebuffer and draw buffer, attachTexture sets the size, attachDepthStencil sizes its
 * storage from it, then selectDrawBuffers and status. detachAll and unbind follow. The depth +
 * stencil renderbuffer is reused by later attachDepthStencil calls and deleted only by the
 * destructor.
 */
#include "render/OpenGL.h"

#include "render/FrameBuffer.h"

#include "render/Texture2D.h"

namespace Orv {

FrameBuffer::FrameBuffer()
{
    glGenFramebuffersEXT(1, &id);
}

FrameBuffer::~FrameBuffer()
{
    glDeleteFramebuffersEXT(1, &id);
    if (depthStencil != 0)
        glDeleteRenderbuffersEXT(1, &depthStencil);
}

void FrameBuffer::bind()
{
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &previousFramebuffer);
    glGetIntegerv(GL_DRAW_BUFFER, &previousDrawBuffer);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, id);
}

void FrameBuffer::attachTexture(Texture2D& texture)
{
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                              texture.id, 0);
    // The viewport changes only with the size; a texture of the same size keeps the viewport as it
    // stands.
    if (texture.width != width || texture.height != height) {
        width = texture.width;
        height = texture.height;
        glViewport(0, 0, width, height);
    }
    // Each call appends one entry, so drawBuffers grows until detachAll or unbind empties it.
    drawBuffers.push_back(GL_COLOR_ATTACHMENT0_EXT);
}

void FrameBuffer::attachDepthStencil()
{
    if (depthStencil == 0)
        glGenRenderbuffersEXT(1, &depthStencil);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, depthStencil);
    // Storage takes the current width and height, so attachTexture must come first; before it both
    // are 0.
    glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH24_STENCIL8_EXT, width, height);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
    // One renderbuffer serves both the depth and the stencil attachment point, since its format
    // packs both.
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                 depthStencil);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_STENCIL_ATTACHMENT_EXT,
                                 GL_RENDERBUFFER_EXT, depthStencil);
}

void FrameBuffer::selectDrawBuffers() const
{
    glDrawBuffers(static_cast<GLsizei>(drawBuffers.size()), drawBuffers.data());
}

GLenum FrameBuffer::status() const
{
    return glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
}

void FrameBuffer::detachAll()
{
    for (GLenum attachment : drawBuffers)
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, attachment, GL_TEXTURE_2D, 0, 0);
    drawBuffers.clear();
    if (depthStencil != 0) {
        glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT,
                                     GL_RENDERBUFFER_EXT, 0);
        glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_STENCIL_ATTACHMENT_EXT,
                                     GL_RENDERBUFFER_EXT, 0);
    }
}

void FrameBuffer::unbind()
{
    // Only the list is emptied here; the attachments stay until detachAll.
    drawBuffers.clear();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(previousFramebuffer));
    glDrawBuffer(static_cast<GLenum>(previousDrawBuffer));
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The size now follows the viewport in force, e.g. 800 x 600 once renderSceneImage's
    // glPopAttrib restores the window's viewport.
    width = viewport[2];
    height = viewport[3];
}

}  // namespace Orv
