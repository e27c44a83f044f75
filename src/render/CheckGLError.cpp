/*
 * Turns one pending OpenGL error flag into an error-report line, using GLU's text for the code.
 */
#include "render/OpenGL.h"

#include "render/CheckGLError.h"

#include "base/ErrorReport.h"


namespace Orv {

bool checkGLError(const std::string& situation)
{
    GLenum code = glGetError();
    if (code == GL_NO_ERROR)
        return false;
    const auto* text = reinterpret_cast<const char*>(gluErrorString(code));
    // Without a text from GLU, only the situation is written.
    std::string message = "OpenGL error: " + situation + (text != nullptr ? text : "");
    reportError(message);
    return true;
}

}  // namespace Orv
