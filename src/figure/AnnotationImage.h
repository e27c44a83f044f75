// The annotation layer as a picture to composite over the GL picture: straight-alpha RGBA
// bytes, top row first, transparent inside the domain and wherever nothing is drawn. The last
// picture is kept and drawn again only when the annotations (compared by value) or the size
// change, so a window that repaints for every mouse move does not lay out text each time.
#pragma once

#include "figure/FigureAnnotations.h"
#include "figure/FigureLayout.h"

#include <cstdint>
#include <vector>

namespace Orv {

class AnnotationImage {
public:
    // Draws `annotations` into a width × height picture unless that is the picture already
    // held; true when it drew. A size that is not positive gives an empty picture.
    bool update(const FigureAnnotations& annotations, int width, int height);

    int width() const { return pictureWidth; }
    int height() const { return pictureHeight; }
    // width × height × 4 bytes, straight alpha, top row first.
    const std::vector<std::uint8_t>& rgba() const { return pixels; }
    // Where the parts went; the domain is where the GL picture belongs.
    const FigureLayout& layout() const { return placed; }

private:
    FigureAnnotations drawn;
    int pictureWidth = 0;
    int pictureHeight = 0;
    bool valid = false;
    std::vector<std::uint8_t> pixels;
    FigureLayout placed;
};

}  // namespace Orv
