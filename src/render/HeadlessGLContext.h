// An OpenGL 4.5 compatibility context without a window or an X display (EGL's surfaceless
// platform on Mesa). Used by the command-line tool and by the tests; it has no default
// framebuffer, so drawing goes into a framebuffer object.
#pragma once

#include <string>

namespace Orv {

class HeadlessGLContext {
public:
    HeadlessGLContext() = default;
    ~HeadlessGLContext();
    HeadlessGLContext(const HeadlessGLContext&) = delete;
    HeadlessGLContext& operator=(const HeadlessGLContext&) = delete;

    // Creates the context, makes it current and loads the GL entry points. On failure returns
    // false and leaves the reason in error().
    bool create();
    const std::string& error() const { return errorText; }

private:
    void* display = nullptr;
    void* context = nullptr;
    std::string errorText;
};

}  // namespace Orv
