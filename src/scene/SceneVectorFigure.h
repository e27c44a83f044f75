// The scene as an SVG or a PDF figure: the channel as one embedded picture at the figure's
// resolution, every streamline, custom line and arrow as a vector path in its colour, width and
// opacity (tapered lines as one path per width), and the annotations as paths and text. The
// geometry is the one the GL picture shows at the same size: the same camera, the same domain
// rectangle, the same widths scaled from the view's canvas.
#pragma once

#include <string>

namespace Orv {

class Scene;

// Writes the figure of width × height pixels to path (.svg or .pdf, by its extension) through
// a temporary file renamed over it. False and the reason when the picture cannot be drawn or
// the file written (an existing file is then left as it was); a figure that would take more
// memory than there is (its picture's pixels and its lines' points) is refused before
// anything is drawn, with both figures. Needs the scene's GL context current and a dataset
// shown.
bool writeSceneVectorFigure(Scene& scene, int width, int height, const std::string& path,
                            std::string& failure);

}  // namespace Orv
