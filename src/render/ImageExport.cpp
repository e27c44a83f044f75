#include "render/OpenGL.h"

#include "render/ImageExport.h"

#include "base/ImageFile.h"
#include "base/MemoryLimit.h"
#include "base/ReplaceFile.h"
#include "render/CameraViewport.h"
#include "render/FrameBuffer.h"
#include "render/Texture2D.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <new>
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

// Turns rows of RGB bytes upside down in place, one row of scratch space.
void flipRows(std::vector<uint8_t>& rgb, int width, int height)
{
    const size_t row = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> scratch(row);
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = rgb.data() + static_cast<size_t>(top) * row;
        uint8_t* b = rgb.data() + static_cast<size_t>(bottom) * row;
        std::copy(a, a + row, scratch.data());
        std::copy(b, b + row, a);
        std::copy(scratch.data(), scratch.data() + row, b);
    }
}

std::string glErrorText(GLenum code)
{
    const auto* text = reinterpret_cast<const char*>(gluErrorString(code));
    return text != nullptr ? text : "error " + std::to_string(code);
}

std::string megabytes(uint64_t bytes)
{
    const uint64_t mb = 1024 * 1024;
    return std::to_string((bytes + mb - 1) / mb) + " MB";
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

bool renderSceneImage(const SceneDraw& draw, const CameraViewport& view, int width,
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
        draw();
    }
    frameBuffer.detachAll();
    glPopAttrib();
    frameBuffer.unbind();
    // The first error of the draw and the read-back fails the picture; the rest are the
    // same failure's echoes (an incomplete target leaves those of its creation).
    const GLenum drawError = glGetError();
    while (drawError != GL_NO_ERROR && glGetError() != GL_NO_ERROR) {
    }
    if (!complete) {
        std::ostringstream text;
        text << "the offscreen target of " << width << " x " << height
             << " cannot be drawn into (framebuffer status 0x" << std::hex << status << ")";
        if (drawError != GL_NO_ERROR)
            text << ": " << glErrorText(drawError);
        failure = text.str();
        return false;
    }
    if (drawError != GL_NO_ERROR) {
        failure = "OpenGL error while drawing the image: " + glErrorText(drawError);
        return false;
    }
    rgb = readTexture2D(texture);
    const GLenum readError = glGetError();
    if (readError != GL_NO_ERROR) {
        while (glGetError() != GL_NO_ERROR) {
        }
        rgb = {};
        failure = "OpenGL error while reading the image back: " + glErrorText(readError);
        return false;
    }
    // Read back bottom row first; files hold the top row first.
    flipRows(rgb, width, height);
    return true;
}

const char* const rasterImageFormats = ".bmp, .jpg, .jpeg, .png, .tif, .tiff";

bool checkImageFormat(const std::string& fileName, std::string& reason)
{
    if (imageFormatOf(fileName) != ImageFormat::None)
        return true;
    const std::string extension = extensionOf(fileName);
    reason = (extension.empty() ? std::string("the file name has no extension: it")
                                : "'." + extension + "'") +
             " names no image format this program writes (" + rasterImageFormats +
             "; .svg and .pdf as vector figures)";
    return false;
}

uint64_t exportMemoryBytes(int width, int height)
{
    // Per pixel: the colour texture (4 bytes) and the depth and stencil buffer (4) in the
    // driver, and the RGB bytes read back (3). The encoder needs a few rows more.
    const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    return pixels * 11 + 16 * 1024 * 1024;
}

bool checkMemoryFor(const std::string& what, uint64_t needed, std::string& reason)
{
    const uint64_t available = availableMemoryBytes();
    if (needed <= available)
        return true;
    reason = what + " would need about " + megabytes(needed) + " of memory, " +
             megabytes(available) + " are available";
    return false;
}

bool checkExportMemory(int width, int height, std::string& reason)
{
    return checkMemoryFor("an image of " + std::to_string(width) + " x " + std::to_string(height),
                          exportMemoryBytes(width, height), reason);
}

bool saveImageFile(std::vector<uint8_t>& rgb, int width, int height, const std::string& fileName,
                   std::string& failure)
{
    if (!checkImageFormat(fileName, failure))
        return false;
    // The encoder writes straight into the temporary file: no encoded copy of the picture is
    // held in memory.
    return replaceFile(
        fileName,
        [&](int fd, std::string& reason) {
            return writeImage(fd, imageFormatOf(fileName), rgb.data(), width, height, reason);
        },
        failure);
}

bool exportSceneImage(const SceneDraw& draw, const CameraViewport& view, int width,
                      int height, const std::string& fileName, std::string& failure)
{
    bool saved = false;
    try {
        std::vector<uint8_t> rgb;
        saved = checkImageFormat(fileName, failure) && checkReplaceable(fileName, failure) &&
                checkExportMemory(width, height, failure) &&
                renderSceneImage(draw, view, width, height, rgb, failure) &&
                saveImageFile(rgb, width, height, fileName, failure);
    } catch (const std::bad_alloc&) {
        failure = "there was not enough memory for an image of " + std::to_string(width) + " x " +
                  std::to_string(height);
        saved = false;
    }
    // The read-back of a large picture is hundreds of megabytes: give them back to the system
    // now rather than keep them until the next export.
    malloc_trim(0);
    return saved;
}

}  // namespace Orv
