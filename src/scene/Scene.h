// The picture of one dataset as OpenGL objects, built from ViewSettings: the channel effect,
// the arrow plot, the evenly spaced and the custom streamlines, and the camera. The window's
// canvas, its image export and orvanel-batch render all draw through it, and nothing else
// builds these objects, so each of them shows the same picture for the same settings.
//
// The settings are the scene's own: a change is a whole ViewSettings given to apply(), which
// changes only what differs and places the evenly spaced lines again only when a placement
// value (step, method, dsep, dtest factor) or the plane changed, and only while they are shown:
// hidden lines are placed when they are next shown. Each channel's transfer-function points
// live in the dataset (the editor works on them) and the custom lines in their own objects;
// view() reads both back.
//
// Every call but view() needs the GL context the scene draws in current.
#pragma once

#include "figure/AnnotationImage.h"
#include "figure/FigureAnnotations.h"
#include "figure/FigureLayout.h"
#include "flow/ChannelRangeOverSteps.h"
#include "render/CameraViewport.h"
#include "scene/SceneRenderer.h"
#include "view/ViewSettings.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Orv {

class ArrowPlot;
class CustomStreamlines;
class Effect;
class ParticleLayer;
class FlowData;
class OverlayLayer;
class StreamlineSet;
struct Point3;
struct Texture2D;

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Once per context: GL state, the channel effect, the arrow plot. What cannot be shown
    // (a texture or effect file missing) comes back as lines for the caller to report.
    std::vector<std::string> initGL();
    // Shows a loaded dataset (not owned; null is ignored): the camera is fitted to its domain
    // and starts at zoom 1 without pan, the streamline objects are made for it with the
    // settings in force and the lines placed when shown (blocking); the custom lines and the
    // transfer functions of the previous dataset go with it, every other setting stays.
    void setDataset(FlowData* data);
    // The dataset's velocity and channels were replaced (another time or level): the arrows
    // take the new magnitude range, shown lines are placed again and every custom line is traced
    // again from its seed; a range over all steps follows the level.
    void velocityReplaced();

    // The settings in force, with each channel's transfer function and the custom lines as
    // they are now, and the camera with its committed pan.
    ViewSettings view() const;
    // Makes next the settings in force (its dataset part is only kept: loading is the
    // caller's). Returns true when the evenly spaced lines were placed again (shown, and their
    // placement values, dataset or plane changed since they were last placed). A channel or a
    // transfer function beyond the dataset's channels is left out. A range over all steps is
    // read the first time a channel and level ask for it (every step's plane, reporting to
    // stepProgress) and kept with the dataset; its min and max in next are not used.
    bool apply(const ViewSettings& next);

    // The canvas the scene is shown on has the size given (pixels): the camera's projection
    // and the canvas size of the settings follow it.
    void setCanvasSize(int width, int height);
    // Seeds a custom line (raster units) with the look set for new lines.
    void addCustomLine(const Point3& seed);

    // Whether the particles are shown and so have to move (a dataset shown, particles on).
    bool particlesShown() const;
    // Moves the particles by `seconds` of display time (the caller's pace: the window's
    // frames, a movie's frame interval); nothing while they are not shown.
    void advanceParticles(double seconds);
    // Places the particles anew from their seed and moves them through
    // ParticleLayer::stillFrames frames at ParticleLayer::framePace: the particles a still
    // picture shows for these settings, the same every time.
    void showParticlesAtStillAge();
    // Moves the particles by `seconds` of display time in as many equal frames of at most
    // ParticleLayer::framePace as that takes: a movie's frame interval, their trails as a still's
    // (one position a frame); nothing while they are not shown.
    void advanceParticlesAtFramePace(double seconds);

    // The drawer for a target of width × height pixels: widths and sprites scaled from the
    // canvas size of the settings, the seeding frame only when asked for.
    SceneRenderer renderer(int width, int height, bool seedingFrame) const;
    // The window's paint: draws the scene into the current target of width × height pixels
    // through the camera (whose window size the caller keeps), the overlays through the
    // scene's overlay layer, so that paints which change only the channel's colours lay the
    // kept overlays over it.
    void draw(int width, int height, bool seedingFrame);
    // How much wider lines are drawn in a width × height target than on the settings' canvas:
    // the ratio of the domain's sides in pixels at the same zoom.
    float pixelScale(int width, int height) const;

    // Whether the settings ask for a title, legend, axes or arrow key (with a dataset shown).
    bool annotationsShown() const;
    // The dataset's file name, with the time and level shown where there are any.
    std::string defaultTitle() const;
    // The values the colour map spans: the fixed range or the span over all steps, or the shown
    // channel's own; none when that has no value (the channel has no data at the step shown).
    std::optional<std::pair<double, double>> colourRange() const;
    // The magnitudes the arrows scale their lengths and their key to: the span a series holds
    // while it is drawn, with the range over all steps the velocity's span over all steps, the
    // step's own otherwise; none when that has no value (no velocity data at all): no key then.
    std::optional<std::pair<float, float>> arrowMagnitudes() const;
    // Holds the arrows to a series' span of the velocity's magnitude (empty: no step has data),
    // so that arrow lengths compare between its frames; nullopt lets go.
    void holdArrowSpan(const std::optional<ValueRange>& span);
    // The annotations of a width × height picture seen through view (the axes follow its zoom
    // and pan); nothing shown when the settings ask for none.
    FigureAnnotations figureAnnotations(int width, int height, const CameraViewport& view) const;
    // Where the domain's picture goes in a width × height target through the scene's camera:
    // the whole target without annotations, the room they leave otherwise.
    PixelRect domainRect(int width, int height);
    // The scene's camera as it draws into domainRect(width, height), which it sets: pointer
    // positions relative to that rectangle map to the domain through it.
    CameraViewport domainCamera(int width, int height, PixelRect& domain);
    // Draws into the current target of width × height pixels whose matrices `view` has set:
    // without annotations the scene as renderer() draws it; with them the scene in the
    // domain's rectangle and the annotations around it (matrices and viewport come back).
    // With keepOverlays the overlays go through the overlay layer.
    void drawFigure(int width, int height, const CameraViewport& view, bool seedingFrame,
                    bool keepOverlays = false);

    CameraViewport camera;
    FlowData* flowData = nullptr;     // the dataset shown, not owned
    Effect* channelEffect = nullptr;  // owned; "FlowChannelValue.cgfx"
    ArrowPlot* arrowPlot = nullptr;   // owned; from initGL on
    // Owned; exist while a dataset is shown and belong to it.
    StreamlineSet* streamlines = nullptr;
    CustomStreamlines* customStreamlines = nullptr;
    ParticleLayer* particles = nullptr;
    // Told how the reading of every step for a range over all steps goes (the window shows a
    // progress dialog, which can stop it); none by default.
    StepProgress stepProgress;
    // Why the range over all steps asked for last could not be had (it was stopped, or a step
    // could not be read); the range is then the shown step's own. Empty when it could.
    std::string rangeProblem;

private:
    // A channel's own minimum and maximum at the step shown (0: the velocity's magnitude);
    // empty when it has no data there.
    ValueRange ownRange(int channel) const;
    // Sets the range's min and max to the span over all steps of the channel and level shown,
    // from what was read before or by reading every step now, through a second opening of the
    // file (the dataset shown is left as it is); the velocity's span is read with it, for the
    // arrows. On failure the mode becomes data and rangeProblem says why.
    void spanAllSteps();
    // Gives the arrow plot the magnitudes of arrowMagnitudes() (0 … 0 for none).
    void applyArrowMagnitudes();
    void applyArrows(const ViewArrows& next);
    // True when the lines were placed again.
    bool applyStreamlines(const ViewStreamlines& next, bool place);
    void applyTransferFunctions(const ViewSettings& next);
    void applyCustomLines(const std::vector<ViewCustomLine>& next);
    void applyCamera(const ViewCamera& next);
    void applyParticles(const ViewParticles& next);

    ViewSettings settings;
    // The annotations last drawn, and their texture in this context.
    AnnotationImage annotations;
    std::unique_ptr<Texture2D> annotationTexture;
    // The annotations were drawn anew since the texture was last filled.
    bool annotationTextureStale = true;
    // The lines of the set were not placed for the placement values and the plane in force:
    // they were hidden then, and are placed when next shown.
    bool placementPending = false;
    // The window's overlays between paints; made by the first draw().
    std::unique_ptr<OverlayLayer> overlayLayer;
    // Counts line placements and tracings, which the layer's key cannot see in the objects.
    unsigned overlayRevision = 0;
    // The span over all steps per (channel, level) of the dataset shown, once read (empty: no
    // step has data).
    std::map<std::pair<int, int>, ValueRange> stepSpans;
    // The span a series holds the arrows to while it is drawn.
    std::optional<ValueRange> heldArrowSpan;
};

}  // namespace Orv
