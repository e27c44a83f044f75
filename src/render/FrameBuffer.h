// One GL framebuffer object as an offscreen drawing target: a colour texture and a combined
// depth + stencil renderbuffer of the same size, so that a picture drawn into it is depth-tested
// and stencil-clipped exactly as on screen.
//
// bind() remembers the framebuffer and draw buffer in use and unbind() gives them back (the
// window's back buffer for the canvas, the caller's target elsewhere).
#pragma once

#include "render/OpenGL.h"

#include <vector>

namespace Orv {

struct Texture2D;

class FrameBuffer {
public:
    // Generates the framebuffer object; zero sizes, nothing attached.
    FrameBuffer();
    // Deletes the framebuffer object and its depth + stencil renderbuffer.
    ~FrameBuffer();
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;

    // Makes this the framebuffer drawn into, remembering the one bound before.
    void bind();
    // Attaches the texture as colour attachment 0; when its size differs from (width, height)
    // the size is taken over and the viewport set to it. Bound framebuffer only.
    void attachTexture(Texture2D& texture);
    // Attaches a new depth + stencil renderbuffer of (width, height). Bound framebuffer only.
    void attachDepthStencil();
    // glDrawBuffers over drawBuffers.
    void selectDrawBuffers() const;
    // GL_FRAMEBUFFER_COMPLETE_EXT when the attachments can be drawn into, otherwise the
    // reason's status code. Bound framebuffer only.
    GLenum status() const;
    // Detaches every attachment (colour and depth + stencil) and empties drawBuffers.
    void detachAll();
    // Empties drawBuffers and returns drawing to the framebuffer and draw buffer that were in
    // use before bind(); width and height become the viewport's size then.
    void unbind();

    GLuint id = 0;
    int width = 0;  // the attached texture's size, or the viewport's after unbind()
    int height = 0;
    std::vector<GLenum> drawBuffers;  // attachment points drawn into, in attachment order
    GLuint depthStencil = 0;          // renderbuffer, 0 until attachDepthStencil()

private:
    GLint previousFramebuffer = 0;
    GLint previousDrawBuffer = GL_BACK;
};

}  // namespace Orv
