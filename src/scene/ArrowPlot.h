// The velocity field as a regular array of arrow glyphs over the channel picture.
//
// Every arrow is one point sprite at a fixed position of the unit square, which the canvas maps
// onto the domain rectangle; the effect "VelocityPlot.cgfx" (technique "ArrowPlot") reads the
// velocity texture at that position and turns, stretches and colours the glyph of the arrow
// texture. The sample positions are the centres of a columns × rows tiling of the unit square:
// rows = trunc(density × 50), columns = trunc(aspectRatio × density × 50), in double.
#pragma once

#include "render/VertexBufferPA.h"

#include <array>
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

    // Once per plot, with a current GL context: sprite state, the arrow texture, the sample
    // grid at density 1, the effect. A second call does nothing.
    void initialize();
    // Rebuilds the sample positions for the density (0 .. 1, the "Density" slider / 100) and
    // the current aspectRatio; a density that gives no row or no column draws nothing.
    void setDensity(float newDensity);
    // Draws the arrows in the unit square of the current transform, reading the dataset's
    // velocity texture, sprites pixelScale times their size. Does nothing before initialize(),
    // without sample positions or without the arrow texture.
    void renderArrows(const Texture2D& velocityTexture, float pixelScale = 1.0f);
    // Tail to tip of an arrow of the given |v| in pixels, as the arrow effect draws it: the
    // glyph reaches 0.82 of the sprite's half side each way, times the arrow's length fraction
    // (see magnitudeFactor).
    float glyphLength(float magnitude, float pixelScale = 1.0f) const;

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
    // Sprite size slider value: sprites are arrowSize × 0.4 + 20 pixels.
    float arrowSize = 100.0f;
    // Magnitude range of the dataset's velocity, set by the canvas with each dataset.
    float velocityMin = 0.0f;
    float velocityMax = 1.0f;
    std::array<float, 3> color = {0.0f, 1.0f, 0.0f};  // RGB 0 .. 1
    float opacity = 1.0f;
    std::string texturePath;
    Texture2D* arrowTexture = nullptr;      // owned
    Effect* effect = nullptr;               // owned
    VertexBufferPA* arrowPoints = nullptr;  // owned; null while the density gives no arrows
};

// The sample positions of setDensity, row by row from the bottom (row i outer, column j
// inner): (j × stepX + halfX, i × stepY + halfY, 0) with the steps 1 / columns, 1 / rows and
// the half steps stored as floats. Empty when columns or rows is 0.
std::vector<VertexPA> arrowSamplePositions(float aspectRatio, float density);

}  // namespace Orv
