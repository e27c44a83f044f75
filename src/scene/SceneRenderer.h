// One frame of a dataset's scene into the current draw target, with whatever projection and
// modelview the caller has set for the canvas world (the domain is x in [−a, a], y in [−1, 1],
// a = datasetAspect): the selected channel colour-mapped on the domain rectangle, then the
// enabled overlays in the fixed order streamlines, custom streamlines, arrows, particles,
// clipped to the domain where the target has stencil bits, and in seeding mode a white frame
// around the domain.
//
// Knows no window: the canvas fills it from its fields for each paint, and an offscreen target
// can draw the same scene. Null feature objects are skipped. Given an overlay layer, the
// overlays are drawn into it (or kept there from the last paint) and laid over the channel.
#pragma once

#include <array>
#include <string>

namespace Orv {

class ArrowPlot;
class CustomStreamlines;
class Effect;
class FlowData;
class OverlayLayer;
class ParticleLayer;
class StreamlineSet;

struct SceneRenderer {
    // (64, 64, 64) of 255.
    static std::array<float, 3> defaultNoDataColour()
    {
        const float grey = static_cast<float>(64.0 / 255.0);
        return {grey, grey, grey};
    }

    // The GL state every frame relies on, set once per context: black clear colour, stencil
    // cleared to 0, depth test GL_LEQUAL (all primitives lie at z = 0, later ones on top),
    // stencil test on.
    static void setUpGLState();
    // Clears colour, stencil and depth, then draws the channel, the overlays and the frame.
    void render() const;
    // The channel-value pass; marks the domain's pixels in the stencil buffer.
    void renderChannel() const;
    // The enabled overlays but the particles, clipped to the marked pixels.
    void renderOverlays() const;
    // The particles (when set), clipped to the marked pixels.
    void renderParticles() const;
    // Whether any overlay but the particles is enabled.
    bool overlaysShown() const;
    // Everything the overlays' picture depends on, as bytes: their objects and settings, the
    // scene's overlay revision and the current matrices. Equal keys, equal overlay pictures.
    std::string overlayKey() const;
    // The 3-pixel white frame along the domain border.
    void renderSeedingFrame() const;

    FlowData* flowData = nullptr;     // required
    Effect* channelEffect = nullptr;  // required: "FlowChannelValue.cgfx"
    // 0: velocity magnitude, k >= 1: channels[k − 1]; anything else shows the velocity.
    int selectedChannel = 0;
    // RGB (0..1) of the channel picture where the channel has no data: dark grey by default.
    std::array<float, 3> noDataColour = defaultNoDataColour();
    StreamlineSet* streamlines = nullptr;
    CustomStreamlines* customStreamlines = nullptr;
    ArrowPlot* arrowPlot = nullptr;
    ParticleLayer* particles = nullptr;  // drawn when set
    bool seedingFrame = false;  // true in seeding mode
    // The colour map over rangeMin … rangeMax instead of the channel's own range.
    bool fixedRange = false;
    float rangeMin = 0.0f;
    float rangeMax = 1.0f;
    // The colour map from its last colour (at the minimum) to its first.
    bool reverse = false;
    // Line widths and arrow sprites are multiplied by it: a picture larger than the canvas the
    // view was made on shows them as the canvas does, at its own resolution.
    float pixelScale = 1.0f;
    // Where the overlays are kept between paints (not owned); null: drawn onto the picture.
    OverlayLayer* overlayLayer = nullptr;
    // Counts the changes of the overlays' geometry that their objects' fields do not show
    // (lines placed or traced again for the same settings).
    unsigned overlayRevision = 0;
};

}  // namespace Orv
