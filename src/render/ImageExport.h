// Pictures of the scene as image files: the export size rule, the offscreen render of a scene
// into a framebuffer object, and the save through the toolkit's image handlers (format by
// extension: .bmp, .jpg, .png, .tif and whatever else a registered handler takes).
//
// The offscreen picture keeps the domain's proportions: the view (zoom and pan) is the one
// given, with its projection fitted to the image's own aspect instead of the window's, so an
// image of another shape shows the same view with more or less margin, never stretched.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Orv {

class CameraViewport;
struct SceneRenderer;

// The export size for a file name: the client size, or the size the name asks for with
// "-<width>x<height>." (the last "-", "x" and "." of the path, in that order, all within the
// file name; a part that does not begin with digits keeps the client value), each raised to
// the next power of two (at least 1) and limited to maxSize.
std::pair<int, int> exportSize(const std::string& fileName, int clientWidth, int clientHeight,
                               int maxSize);

// Renders the scene once into a width × height offscreen target with depth and stencil, seen
// through `view` with the projection fitted to width × height, and reads it back as RGB bytes,
// bottom row first. The viewport, matrices, framebuffer and draw buffer in use are given back.
// False and the reason when the target cannot be drawn into (nothing is rendered then).
// Needs a current GL context.
bool renderSceneImage(const SceneRenderer& scene, const CameraViewport& view, int width,
                      int height, std::vector<uint8_t>& rgb, std::string& failure);

// Whether a registered image handler takes the file name's extension.
bool hasImageHandler(const std::string& fileName);

// Writes RGB bytes (bottom row first, as read back) mirrored so that the file's first row is
// the top of the picture, in the format of the file name's extension, through a temporary file
// renamed over the target. An extension no handler takes is reported by the toolkit's own log
// message and writes nothing. False and the reason when nothing was written; the reason is
// empty when the toolkit has reported it already.
bool saveImageFile(std::vector<uint8_t>& rgb, int width, int height, const std::string& fileName,
                   std::string& failure);

}  // namespace Orv
