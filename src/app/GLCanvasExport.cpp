// The canvas's image export: the scene drawn once more, offscreen, and written to a file.
#include "render/OpenGL.h"

#include "app/GLCanvas.h"

#include "render/CheckGLError.h"
#include "figure/VectorFigure.h"
#include "render/ImageExport.h"
#include "scene/SceneVectorFigure.h"

#include <wx/log.h>

namespace Orv {

bool GLCanvas::saveImage(const std::string& fileName)
{
    const std::string situation = "save image: " + fileName;
    if (scene->flowData == nullptr || !makeCurrent()) {
        wxLogError("%s", wxString::FromUTF8(situation + ": there is no dataset to export"));
        return false;
    }
    int clientWidth = 0;
    int clientHeight = 0;
    GetClientSize(&clientWidth, &clientHeight);
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    const auto [width, height] = exportSize(fileName, clientWidth, clientHeight, maxSize);

    // An error left by an earlier paint is reported as such, not blamed on the export.
    checkGLError("before the image export: ");
    std::string failure;
    if (vectorFormatOf(fileName) != VectorFormat::Unknown) {
        const bool written = writeSceneVectorFigure(*scene, width, height, fileName, failure);
        if (!written)
            wxLogError("%s", wxString::FromUTF8(situation + ": " + failure));
        return written;
    }
    // The window's picture at the export's resolution; the seeding frame is the window's
    // alone.
    const bool saved = exportSceneImage(
        [this, width = width, height = height] { scene->drawFigure(width, height, *camera, false); },
        *camera, width, height, fileName, failure);
    if (!saved)
        wxLogError("%s", wxString::FromUTF8(situation + ": " + failure));
    return saved;
}

}  // namespace Orv
