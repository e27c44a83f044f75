// The velocity field as a regular array of arrow glyphs over the channel picture, scaled to
// their grid as a quiver plot scales its arrows.
//
// The sample positions are the centres of a columns × rows tiling of the unit square, which
// the canvas maps onto the domain rectangle: rows = trunc(density × 50), columns =
// trunc(aspectRatio × density × 50), in double. Every arrow is one quad of the glyph's own
// footprint about its position; the effect "VelocityPlot.cgfx" (technique "ArrowPlot") reads
// the velocity texture there and turns, stretches and colours the glyph of the arrow texture.
//
// Length: at "Size" 100 the glyph reaches from tail to tip across one spacing of the grid (the
// smaller of a cell's width and height), and since no glyph texel lies farther than half its
// length from its centre, arrows never overlap at any angle at size 100 or less. "Size" 0 gives
// a third of that, the slider scaling linearly between (size × 0.4 + 20) / 60. The magnitude
// factor shortens slow arrows within that length. Arrows live in the domain: they grow with the
// zoom, as their grid does.
#pragma once

#include "render/VertexBufferPA.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace Orv {

class Effect;
struct Texture2D;

class ArrowPlot {
public:
    // Sets the defaults; GL work waits for initialize().
    explicit ArrowPlot(const std::string& texturePath);
    ~ArrowPlot();
    ArrowPlot(const ArrowPlot&) = delete;
    ArrowPlot& operator=(const ArrowPlot&) = delete;

    // Once per plot, with a current GL context: the arrow texture, the quads at density 1, the
    // effect. A second call does nothing.
    void initialize();
    // Rebuilds the quads for the density (0 .. 1, the "Density" slider / 100) and the current
    // aspectRatio; a density that gives no row or no column draws nothing.
    void setDensity(float newDensity);
    // Draws the arrows in the unit square of the current transform (mapped onto the domain
    // rectangle, aspectRatio domain heights wide), reading the dataset's velocity texture.
    // Does nothing before initialize(), without sample positions or without the arrow texture.
    void renderArrows(const Texture2D& velocityTexture);
    // The grid's spacing in domain heights: min(aspectRatio / columns, 1 / rows); 0 without
    // arrows.
    float gridSpacing() const;
    // Side of the glyph texture's square of a full-length arrow, in pixels when the domain is
    // pixelsPerDomainHeight pixels high (zoom included): the glyph reaches 0.82 of its half side
    // each way, so 0.82 of this is the full length.
    float glyphFrame(float pixelsPerDomainHeight) const;
    // Tail to tip of an arrow of the given |v| in pixels, as the arrow effect draws it: the
    // full length (one grid spacing at "Size" 100) times the arrow's length fraction (see
    // magnitudeFactor).
    float glyphLength(float magnitude, float pixelsPerDomainHeight) const;
    // How many arrows the grid has (0 while the density gives none).
    std::size_t arrowCount() const { return columns * rows; }

    bool initialized = false;
    // Whether initialize() read the arrow texture; without it renderArrows draws nothing.
    bool textureLoaded = false;
    // Written by the "Arrows" page: drawn by the canvas only while set.
    bool enabled = false;
    // extentX / extentY of the dataset; the canvas sets it, setDensity reads it.
    float aspectRatio = 1.0f;
    // 0: all arrows one length; 1: length follows the magnitude ("Magnitude factor" / 100).
    float magnitudeFactor = 0.0f;
    float density = 1.0f;  // as setDensity was last given it
    // "Size" slider value, 0 .. 100: the full length is (arrowSize × 0.4 + 20) / 60 grid spacings.
    float arrowSize = 100.0f;
    // Magnitude range of the dataset's velocity, set by the canvas with each dataset.
    float velocityMin = 0.0f;
    float velocityMax = 1.0f;
    std::array<float, 3> color = {0.0f, 1.0f, 0.0f};  // RGB 0 .. 1
    float opacity = 1.0f;
    std::string texturePath;
    Texture2D* arrowTexture = nullptr;     // owned
    Effect* effect = nullptr;              // owned
    // Four corners per arrow (the sample position with the corner number in z), two
    // triangles each; null while the density gives no arrows.
    VertexBufferPA* arrowQuads = nullptr;  // owned
    // The grid setDensity made: 0 × 0 without arrows.
    std::size_t columns = 0;
    std::size_t rows = 0;
};

// The sample positions of setDensity, row by row from the bottom (row i outer, column j
// inner): (j × stepX + halfX, i × stepY + halfY, 0) with the steps 1 / columns, 1 / rows and
// the half steps stored as floats. Empty when columns or rows is 0.
std::vector<VertexPA> arrowSamplePositions(float aspectRatio, float density);

}  // namespace Orv
