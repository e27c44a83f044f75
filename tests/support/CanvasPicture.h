// The main window's canvas as it paints, read back, with the place of the domain's picture in
// it (annotations take part of the canvas): checks name pixels as the window shows them.
#pragma once

#include "figure/FigureLayout.h"
#include "render/CameraViewport.h"

#include <array>
#include <vector>

namespace Orv {
class GLCanvas;
}

namespace Orv::Testing {

using Rgb = std::array<float, 3>;

struct CanvasPicture {
    int width = 0;
    int height = 0;
    std::vector<float> rgba;  // as GL reads it: the bottom row first
    PixelRect domain;         // the domain's picture, from the top left
    CameraViewport view;      // the camera as it draws into domain

    // The pixel x from the left, y from the top.
    Rgb at(int x, int y) const;
    // The pixel showing the domain's point at fractions (u, v) of its width and height, from
    // its bottom left.
    Rgb atDomain(float u, float v) const;
};

// Paints the canvas once (its context made current) and reads the back buffer as floats.
CanvasPicture readCanvas(GLCanvas& canvas);

}  // namespace Orv::Testing
