#include "render/OpenGL.h"

#include "render/ImageExport.h"

#include "base/ReplaceFile.h"
#include "render/CameraViewport.h"
#include "render/FrameBuffer.h"
#include "render/SceneRenderer.h"
#include "render/Texture2D.h"

#include <wx/image.h>
#include <wx/mstream.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <sstream>

namespace Orv {

namespace {

// The decimal integer at the start of text (saturating far beyond any texture size), or
// fallback when text does not begin with a digit.
long long leadingInteger(const std::string& text, long long fallback)
{
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0])))
        return fallback;
    long long value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        value = std::min(value * 10 + (c - '0'), static_cast<long long>(std::numeric_limits<int>::max()));
    }
    return value;
}

int powerOfTwoAtMost(long long value, int maxSize)
{
    long long size = 1;
    while (size < value && size < maxSize)
        size *= 2;
    return static_cast<int>(std::min<long long>(size, maxSize));
}

// The projection and modelview of the caller, kept over the offscreen render.
class SavedMatrices {
public:
    SavedMatrices()
    {
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
    }
    ~SavedMatrices()
    {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glMatrixMode(static_cast<GLenum>(mode));
    }
    SavedMatrices(const SavedMatrices&) = delete;
    SavedMatrices& operator=(const SavedMatrices&) = delete;

private:
    GLint mode = GL_MODELVIEW;
};

wxString extensionOf(const std::string& fileName)
{
    // As the toolkit's own SaveFile(name) picks the handler.
    return wxString(fileName).AfterLast('.').Lower();
}

}  // namespace

std::pair<int, int> exportSize(const std::string& fileName, int clientWidth, int clientHeight,
                               int maxSize)
{
    long long width = clientWidth;
    long long height = clientHeight;
    // Only the file name may ask for a size: a folder such as "run-8x/" must not turn
    // "run-8x/shot.png" into an image 8 pixels wide.
    const size_t slash = fileName.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dash = fileName.rfind('-');
    const size_t cross = fileName.rfind('x');
    const size_t dot = fileName.rfind('.');
    if (dash != std::string::npos && cross != std::string::npos && dot != std::string::npos &&
        nameStart <= dash && dash < cross && cross < dot) {
        width = leadingInteger(fileName.substr(dash + 1, cross - dash - 1), width);
        height = leadingInteger(fileName.substr(cross + 1, dot - cross - 1), height);
    }
    return {powerOfTwoAtMost(width, maxSize), powerOfTwoAtMost(height, maxSize)};
}

bool renderSceneImage(const SceneRenderer& scene, const CameraViewport& view, int width,
                      int height, std::vector<uint8_t>& rgb, std::string& failure)
{
    FrameBuffer frameBuffer;
    Texture2D texture;
    createTexture2D(texture, width, height, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE);
    setTexture2DParameters(texture, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_NEAREST, GL_NEAREST);
    frameBuffer.bind();
    glPushAttrib(GL_VIEWPORT_BIT);
    frameBuffer.attachTexture(texture);
    frameBuffer.attachDepthStencil();
    frameBuffer.selectDrawBuffers();
    // An incomplete target would give a black or undefined picture: say so instead.
    const GLenum status = frameBuffer.status();
    const bool complete = status == GL_FRAMEBUFFER_COMPLETE_EXT;
    if (complete) {
        SavedMatrices saved;
        CameraViewport imageView = view;
        imageView.setWindowSize(width, height);
        glMatrixMode(GL_MODELVIEW);
        imageView.apply();
        scene.render();
    }
    frameBuffer.detachAll();
    glPopAttrib();
    frameBuffer.unbind();
    if (!complete) {
        std::ostringstream text;
        text << "the offscreen target of " << width << " x " << height
             << " cannot be drawn into (framebuffer status 0x" << std::hex << status << ")";
        failure = text.str();
        return false;
    }
    rgb = readTexture2D(texture);
    return true;
}

bool hasImageHandler(const std::string& fileName)
{
    return wxImage::FindHandler(extensionOf(fileName), wxBITMAP_TYPE_ANY) != nullptr;
}

bool saveImageFile(std::vector<uint8_t>& rgb, int width, int height, const std::string& fileName,
                   std::string& failure)
{
    // Over the bytes without copying them; the image does not free them.
    const wxImage readBack(width, height, rgb.data(), true);
    const wxImage picture = readBack.Mirror(false);
    wxImageHandler* handler = wxImage::FindHandler(extensionOf(fileName), wxBITMAP_TYPE_ANY);
    if (handler == nullptr) {
        // The toolkit's own message for an unknown extension; it writes no file.
        picture.SaveFile(wxString(fileName));
        failure.clear();
        return false;
    }
    wxMemoryOutputStream encoded;
    if (!picture.SaveFile(encoded, handler->GetType())) {
        failure = "the image could not be encoded as " + std::string(extensionOf(fileName).utf8_str());
        return false;
    }
    std::string bytes(encoded.GetLength(), '\0');
    encoded.CopyTo(bytes.data(), bytes.size());
    return replaceFile(fileName, bytes, failure);
}

}  // namespace Orv
