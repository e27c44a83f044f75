#include "render/OpenGL.h"

#include "render/CheckGLError.h"

#include <wx/log.h>

namespace Orv {

bool checkGLError(const std::string& situation)
{
    GLenum code = glGetError();
    if (code == GL_NO_ERROR)
        return false;
    const auto* text = reinterpret_cast<const char*>(gluErrorString(code));
    std::string message = "OpenGL error: " + situation + (text != nullptr ? text : "");
    // Literal text: the situation may hold a file name with '%' in it.
    wxLogError("%s", wxString::FromUTF8(message));
    return true;
}

}  // namespace Orv
