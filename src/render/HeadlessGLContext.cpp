#include "render/OpenGL.h"

#include "render/HeadlessGLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace Orv {

HeadlessGLContext::~HeadlessGLContext()
{
    if (display == nullptr)
        return;
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context != nullptr)
        eglDestroyContext(display, context);
    eglTerminate(display);
}

bool HeadlessGLContext::create()
{
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) {
        errorText = "EGL has no eglGetPlatformDisplayEXT";
        return false;
    }
    display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        display = nullptr;
        errorText = "cannot open the surfaceless EGL display";
        return false;
    }
    if (!eglBindAPI(EGL_OPENGL_API)) {
        errorText = "EGL cannot bind the OpenGL API";
        return false;
    }
    context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT) {
        context = nullptr;
        errorText = "cannot create an EGL OpenGL context";
        return false;
    }
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        errorText = "cannot make the EGL context current";
        return false;
    }
    // Debian's GLEW is the GLX build: without a GLX display it loads every entry point and
    // then reports GLEW_ERROR_NO_GLX_DISPLAY, which is success for an EGL context.
    GLenum status = glewInit();
    if (status != GLEW_OK && status != GLEW_ERROR_NO_GLX_DISPLAY) {
        errorText = std::string("glewInit failed: ")
                    + reinterpret_cast<const char*>(glewGetErrorString(status));
        return false;
    }
    glGetError();  // glewInit may leave GL_INVALID_ENUM behind in a core-less query
    return true;
}

}  // namespace Orv
