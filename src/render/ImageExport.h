// Pictures of the scene as image files: the export size rule, the offscreen render of a scene
// into a framebuffer object, and the save through the image encoders of base/ImageFile (format by
// extension: .bmp, .jpg or .jpeg, .png, .tif or .tiff; any other extension is refused before
// anything is drawn).
//
// Memory: the picture is held once, as the RGB bytes read back (the driver holds its colour
// and depth buffers meanwhile); the rows are turned in place and the encoder writes straight
// into the file. An export that would need more memory than there is is refused with the
// figure before it starts, and one that runs short all the same fails with a message.
//
// The offscreen picture keeps the domain's proportions: the view (zoom and pan) is the one
// given, with its projection fitted to the image's own aspect instead of the window's, so an
// image of another shape shows the same view with more or less margin, never stretched.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Orv {

class CameraViewport;

// Draws the scene into the current target, the camera's matrices set (clearing it first).
using SceneDraw = std::function<void()>;

// The export size for a file name: the client size, or the size the name asks for with
// "-<width>x<height>." (the last "-", "x" and "." of the path, in that order, all within the
// file name; a part that does not begin with digits keeps the client value), each raised to
// the next power of two (at least 1) and limited to maxSize.
std::pair<int, int> exportSize(const std::string& fileName, int clientWidth, int clientHeight,
                               int maxSize);

// Renders the scene once into a width × height offscreen target with depth and stencil, seen
// through `view` with the projection fitted to width × height, and reads it back as RGB bytes,
// top row first. The viewport, matrices, framebuffer and draw buffer in use are given back.
// False and the reason when the target cannot be drawn into (nothing is rendered then) or
// OpenGL reports an error while drawing or reading back. Needs a current GL context.
bool renderSceneImage(const SceneDraw& draw, const CameraViewport& view, int width,
                      int height, std::vector<uint8_t>& rgb, std::string& failure);

// The extensions images are written in, as a person reads them.
extern const char* const rasterImageFormats;

// Whether images are written in the format of the file name's extension; false and the reason
// (naming the formats there are, the vector figures of scene/SceneVectorFigure too, which the
// window and the batch tool write before any image format is checked) otherwise.
bool checkImageFormat(const std::string& fileName, std::string& reason);

// Whether `needed` bytes of memory are available (see base/MemoryLimit); false and the reason
// "<what> would need about N MB of memory, M MB are available" otherwise.
bool checkMemoryFor(const std::string& what, uint64_t needed, std::string& reason);

// The memory an export of width × height takes at its peak, in bytes.
uint64_t exportMemoryBytes(int width, int height);
// Whether that memory is available; false and the reason with both figures otherwise.
bool checkExportMemory(int width, int height, std::string& reason);

// Writes RGB bytes (top row first) in the format of the file name's extension, encoded
// straight into a temporary file renamed over the target (see replaceFile: a read-only file
// is refused, a link written through, the mode kept). False and the reason when nothing was
// written.
bool saveImageFile(std::vector<uint8_t>& rgb, int width, int height, const std::string& fileName,
                   std::string& failure);

// The whole export: format, target (see checkReplaceable) and memory checked first, the scene rendered and saved, every
// buffer given back when it ends. Allocation failure anywhere in it is a failed export with a
// reason, never an exception.
bool exportSceneImage(const SceneDraw& draw, const CameraViewport& view, int width,
                      int height, const std::string& fileName, std::string& failure);

}  // namespace Orv
