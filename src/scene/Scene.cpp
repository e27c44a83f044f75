/*
 * Keeps one ViewSettings as the scene's own settings and pushes its values into the GL objects the
 * scene owns: arrow plot, evenly spaced and custom streamlines, particle layer and each channel's
 * transfer function. setDataset makes the objects that belong to one dataset. apply hands each
 * part of a new ViewSettings to its own apply function, which touches only what differs. view()
 * builds the settings back from those objects. Spans over all steps are read once per (channel,
 * level) into stepSpans. renderer() and draw() lend the objects, without ownership, to a
 * SceneRenderer built per frame.
 */
#include "render/OpenGL.h"

#include "scene/Scene.h"

#include "base/Folders.h"
#include "features/StreamlineSet.h"
#include "flow/FlowData.h"
#include "render/EffectManager.h"
#include "render/Texture2D.h"
#include "scene/ArrowPlot.h"
#include "scene/CustomStreamlines.h"
#include "scene/OverlayLayer.h"
#include "scene/ParticleLayer.h"

#include <algorithm>
#include <cmath>

namespace Orv {

namespace {

// View values are doubles (a view file reads back to the very numbers written); the objects
// hold the float each control has always stored.
float single(double value)
{
    return static_cast<float>(value);
}

std::array<float, 3> singleColour(const ViewColour& colour)
{
    return {single(colour[0]), single(colour[1]), single(colour[2])};
}

ViewColour viewColour(const std::array<float, 3>& colour)
{
    return {colour[0], colour[1], colour[2]};
}

bool samePoints(const std::vector<TFPoint>& a, const std::vector<TFPoint>& b)
{
    // The four-iterator std::equal is false when the lists differ in length; values compare
    // exactly, so any moved point or colour counts as a change.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const TFPoint& p, const TFPoint& q) {
                          return p.x == q.x && p.y == q.y && p.r == q.r && p.g == q.g &&
                                 p.b == q.b && p.a == q.a;
                      });
}

// The domain's height in pixels of a width × height target at zoom 1: the projection fits the
// whole domain, filling the height or, for a domain wider than the target, the width.
float domainHeightPixels(int width, int height, float datasetAspect)
{
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // Example: an 800 × 600 target with aspect 2 gives min(600, 400) = 400, so the domain fills
    // the width; with aspect 1 it gives min(600, 800) = 600.
    return std::min(h, w / datasetAspect);
}

}  // namespace

Scene::Scene() = default;

Scene::~Scene()
{
    // The custom lines hold a pointer to the streamline set and are deleted before it.
    delete particles;
    delete customStreamlines;
    delete streamlines;
    delete arrowPlot;
    delete channelEffect;
}

std::vector<std::string> Scene::initGL()
{
    std::vector<std::string> problems;
    SceneRenderer::setUpGLState();
    channelEffect =
        EffectManager::createEffect("FlowChannelValue.cgfx", EffectManager::getContext());
    arrowPlot = new ArrowPlot(resourcePath(arrowTextureFile));
    arrowPlot->initialize();
    if (!arrowPlot->textureLoaded)
        problems.push_back("The arrows cannot be shown: their texture '" +
                           arrowPlot->texturePath + "' could not be read.");
    // The plot is new, so arrowQuads is still null and setDensity runs even though the density
    // equals the one in settings: the settings in force reach the plot.
    applyArrows(settings.arrows);
    const std::string missingEffects = missingEffectFilesMessage();
    if (!missingEffects.empty())
        problems.push_back(missingEffects);
    // Empty when everything could be set up; at most two lines otherwise.
    return problems;
}

void Scene::setDataset(FlowData* data)
{
    // The previous dataset, its objects and its spans all stay as they were.
    if (data == nullptr)
        return;
    flowData = data;
    data->createTextures();
    ++overlayRevision;
    // Example: an extent of 360 by 180 gives aspect 2, which the camera, the arrow grid and
    // pixelScale all use.
    const float aspect = data->grid->extentX / data->grid->extentY;
    camera.datasetAspect = aspect;
    camera.projectionDirty = true;
    camera.reset();

    // The streamline objects belong to one dataset: the previous dataset's lines, evenly
    // spaced and custom, go with it; whether custom lines are shown and the look of new ones
    // stay.
    auto* custom = new CustomStreamlines(nullptr);
    // The first dataset has no previous object, so its custom lines start with CustomStreamlines'
    // own look.
    if (customStreamlines != nullptr) {
        custom->active = customStreamlines->active;
        custom->color = customStreamlines->color;
        custom->opacity = customStreamlines->opacity;
        custom->width = customStreamlines->width;
    }
    // The old custom lines point at the old set, so they are deleted first, and the new ones are
    // pointed at the new set.
    delete customStreamlines;
    customStreamlines = nullptr;
    delete streamlines;
    streamlines = new StreamlineSet(data);
    custom->streamlines = streamlines;
    customStreamlines = custom;
    // view() reads lines and transfer functions back from the new objects, so these entries of the
    // old dataset must not remain.
    settings.customLines.clear();
    settings.transferFunctions.clear();
    // Spans are keyed by channel and level of one dataset only and would be wrong for the next.
    stepSpans.clear();
    // place = true: the lines are placed now when shown, or marked pending when hidden.
    applyStreamlines(settings.streamlines, true);
    delete particles;
    particles = new ParticleLayer(*data, settings.particles);
    // The dataset's colour maps start as its own: uploaded now, so a channel is never drawn
    // through a texture that holds nothing.
    for (int channel = 0; channel <= data->numChannels; ++channel) {
        // Channels run from 0 (velocity) to numChannels inclusive: numChannels + 1 maps.
        TransferFunction& function = data->shownTransferFunction(channel);
        function.rebuildColorTable();
        function.uploadTexture();
    }
    // A channel the new dataset lacks falls back to the velocity.
    if (settings.channel > data->numChannels)
        settings.channel = 0;

    // Null before initGL; initGL then applies the arrow settings itself.
    if (arrowPlot != nullptr) {
        applyArrowMagnitudes();
        arrowPlot->aspectRatio = aspect;
        // The arrow grid follows the new dataset's extent ratio.
        arrowPlot->setDensity(single(settings.arrows.density));
    }
}

void Scene::velocityReplaced()
{
    // flowData is set only by setDataset, which also makes the custom lines and particles
    // dereferenced below, so these exist past this check.
    if (flowData == nullptr)
        return;
    flowData->createTextures();
    applyStreamlines(settings.streamlines, true);
    customStreamlines->retraceAll();
    ++overlayRevision;
    particles->velocityReplaced();
    // Cleared first so that only a failure of this call's spanAllSteps leaves a reason.
    rangeProblem.clear();
    if (settings.range.mode == RangeMode::allSteps)
        spanAllSteps();
    applyArrowMagnitudes();
}

ViewSettings Scene::view() const
{
    ViewSettings current = settings;
    current.camera.zoom = camera.zoom;
    current.camera.panX = camera.panX;
    current.camera.panY = camera.panY;
    if (flowData != nullptr) {
        current.dataset.path = flowData->path;
        current.dataset.u = flowData->uName;
        current.dataset.v = flowData->vName;
        // 0 stands for the single plane of a dataset without that dimension.
        current.dataset.time = flowData->time.present() ? flowData->time.index : 0;
        current.dataset.level = flowData->level.present() ? flowData->level.index : 0;
        for (int channel = 0; channel <= flowData->numChannels; ++channel)
            current.transferFunctions[channel] = flowData->shownTransferFunction(channel).points;
    }
    current.customLines.clear();
    if (customStreamlines != nullptr) {
        for (const auto& line : customStreamlines->lines) {
            ViewCustomLine entry;
            entry.seed = {line->seed.x, line->seed.y};
            entry.colour = viewColour(line->color);
            entry.opacity = line->opacity;
            // A line stores its strip setting, the width control's value + 1.5.
            entry.width = line->width - 1.5f;
            current.customLines.push_back(entry);
        }
    }
    return current;
}

bool Scene::apply(const ViewSettings& next)
{
    settings.dataset = next.dataset;
    settings.channel = next.channel;
    // Without a dataset the channel is kept as given; setDataset checks it later.
    if (flowData != nullptr && (next.channel < 0 || next.channel > flowData->numChannels))
        settings.channel = 0;
    settings.noDataColour = next.noDataColour;
    settings.range = next.range;
    settings.reverse = next.reverse;
    settings.legend = next.legend;
    settings.axes = next.axes;
    settings.arrowKey = next.arrowKey;
    settings.title = next.title;
    settings.titleText = next.titleText;
    settings.time = next.time;
    // The order matters at the end: spanAllSteps needs the channel set, and applyArrowMagnitudes
    // reads the range mode and the spans it leaves.
    applyCamera(next.camera);
    applyArrows(next.arrows);
    const bool placed = applyStreamlines(next.streamlines, false);
    applyTransferFunctions(next);
    applyCustomLines(next.customLines);
    applyParticles(next.particles);
    rangeProblem.clear();
    if (settings.range.mode == RangeMode::allSteps)
        spanAllSteps();
    applyArrowMagnitudes();
    return placed;
}

void Scene::spanAllSteps()
{
    if (flowData == nullptr)
        return;
    const int level = flowData->level.index;
    const std::pair<int, int> key{settings.channel, level};
    const std::pair<int, int> velocityKey{0, level};
    // Example: channel 3 at level 1 needs both {3, 1} and {0, 1}; if either is missing, both are
    // read again in one pass.
    if (stepSpans.count(key) == 0 || stepSpans.count(velocityKey) == 0) {
        // The channel shown and the velocity, whose span the arrows keep, in one reading.
        std::vector<int> channels{settings.channel};
        // For channel 0 the list holds only {0}, since the velocity is the channel shown.
        if (settings.channel != 0)
            channels.push_back(0);
        std::vector<ValueRange> spans;
        if (!flowData->time.present()) {
            // Without a time dimension the one plane is every step.
            for (int channel : channels)
                spans.push_back(ownRange(channel));
        } else {
            std::vector<int> steps;
            for (int step = 0; step < flowData->time.count(); ++step)
                steps.push_back(step);
            // The steps are read through a second opening of the file, so the dataset shown
            // keeps its objects: a progress report may let the window repaint meanwhile.
            const NetCDFSelection selection{flowData->uName, flowData->vName,
                                            flowData->time.index, flowData->level.index};
            FlowData reader(flowData->path, selection, flowData->rasterResolution);
            if (!reader.loaded) {
                rangeProblem = reader.error;
                // The fallback mode leaves min and max as they were; the colours then follow the
                // shown step.
                settings.range.mode = RangeMode::data;
                return;
            }
            if (!channelRangesOverSteps(reader, channels, steps, spans, rangeProblem,
                                        stepProgress)) {
                settings.range.mode = RangeMode::data;
                return;
            }
        }
        // spans[k] belongs to channels[k]: the reading keeps the order it was given.
        for (std::size_t k = 0; k < channels.size(); ++k)
            stepSpans[{channels[k], level}] = spans[k];
    }
    // The key was filled above or earlier, so at() finds it.
    const ValueRange& span = stepSpans.at(key);
    if (span.empty) {
        rangeProblem = noDataAtAnyStep;
        settings.range.mode = RangeMode::data;
        return;
    }
    settings.range.min = span.min;
    settings.range.max = span.max;
}

std::optional<std::pair<float, float>> Scene::arrowMagnitudes() const
{
    if (flowData == nullptr)
        return std::nullopt;
    ValueRange span = ownRange(0);
    // Precedence: a held series span first, then the velocity's kept span over all steps, then the
    // shown step's own.
    if (heldArrowSpan) {
        span = *heldArrowSpan;
    } else if (settings.range.mode == RangeMode::allSteps) {
        const auto kept = stepSpans.find({0, flowData->level.index});
        if (kept != stepSpans.end())
            span = kept->second;
    }
    if (span.empty)
        return std::nullopt;
    return std::make_pair(span.min, span.max);
}

void Scene::holdArrowSpan(const std::optional<ValueRange>& span)
{
    heldArrowSpan = span;
    applyArrowMagnitudes();
}

void Scene::applyArrowMagnitudes()
{
    if (arrowPlot == nullptr)
        return;
    // 0 … 0 when there is no velocity data, so the arrows get no scale.
    const auto magnitudes = arrowMagnitudes().value_or(std::make_pair(0.0f, 0.0f));
    arrowPlot->velocityMin = magnitudes.first;
    arrowPlot->velocityMax = magnitudes.second;
}

void Scene::applyArrows(const ViewArrows& next)
{
    // Compared before settings.arrows is overwritten, which would make the two equal.
    const bool densityChanged = next.density != settings.arrows.density;
    settings.arrows = next;
    if (arrowPlot == nullptr)
        return;
    // An arrow plot whose initialize() failed stays off whatever the settings ask.
    arrowPlot->enabled = arrowPlot->initialized && next.enabled;
    arrowPlot->opacity = single(next.opacity);
    arrowPlot->arrowSize = single(next.size);
    arrowPlot->magnitudeFactor = single(next.magnitudeFactor);
    arrowPlot->color = singleColour(next.colour);
    // The sample positions live in a vertex buffer: only rebuilt when the density moved.
    if (densityChanged || arrowPlot->arrowQuads == nullptr)
        arrowPlot->setDensity(single(next.density));
}

bool Scene::applyStreamlines(const ViewStreamlines& next, bool place)
{
    const ViewStreamlines& now = settings.streamlines;
    // A placement value differing from the settings in force forces placement even if the caller
    // did not ask for it.
    place = place || next.step != now.step || next.method != now.method ||
            next.dsep != now.dsep || next.dtestFactor != now.dtestFactor;
    settings.streamlines = next;
    if (streamlines == nullptr)
        return false;
    StreamlineSet& set = *streamlines;
    set.enabled = next.enabled;
    const std::array<float, 3> colour = singleColour(next.colour);
    set.color = {colour[0], colour[1], colour[2], single(next.opacity)};
    // The width control reaches 0, which a line cannot be drawn with.
    set.lineWidth = std::max(single(next.width), 0.1f);
    set.tapering = next.taper;
    if (place) {
        // The custom lines read step size and method too, and the controls show the values in
        // force: both hold whether or not the evenly spaced lines are shown.
        set.stepSize = single(next.step);
        set.useEuler = next.method == StreamlineMethod::euler;
        set.setSeparation(single(next.dsep));
        set.setDtestFactor(single(next.dtestFactor));
    }
    // Hidden lines are placed only once they are shown: a load, a time step or a movie frame
    // with the lines off costs no placement.
    placementPending = placementPending || place;
    if (!placementPending || !next.enabled)
        return false;
    placementPending = false;
    // The sample grid is rebuilt from the new separation before the lines are traced on it.
    set.rebuildSampleGrid();
    set.computeStreamlines();
    ++overlayRevision;
    return true;
}

void Scene::applyTransferFunctions(const ViewSettings& next)
{
    if (flowData == nullptr)
        return;
    for (const auto& [channel, points] : next.transferFunctions) {
        // Velocity is always taken; other channels only when the dataset has them as scalars.
        if (channel != 0 && !flowData->isScalarChannel(channel))
            continue;
        TransferFunction& function = flowData->shownTransferFunction(channel);
        // An unchanged function skips the table rebuild and texture upload.
        if (samePoints(function.points, points))
            continue;
        function.points = points;
        function.rebuildColorTable();
        function.uploadTexture();
    }
}

void Scene::applyCustomLines(const std::vector<ViewCustomLine>& next)
{
    if (customStreamlines == nullptr)
        return;
    // Compared in float after view()'s readback (width − 1.5), so a view written and read back as
    // doubles does not count as a change and retrace every line.
    const std::vector<ViewCustomLine> now = view().customLines;
    const bool same = std::equal(now.begin(), now.end(), next.begin(), next.end(),
                                 [](const ViewCustomLine& a, const ViewCustomLine& b) {
                                     return single(a.seed[0]) == single(b.seed[0]) &&
                                            single(a.seed[1]) == single(b.seed[1]) &&
                                            singleColour(a.colour) == singleColour(b.colour) &&
                                            single(a.opacity) == single(b.opacity) &&
                                            single(a.width) == single(b.width);
                                 });
    if (same)
        return;
    // Any difference clears and traces again every line, not just the changed ones.
    customStreamlines->clear();
    ++overlayRevision;
    for (const ViewCustomLine& line : next)
        customStreamlines->addStreamline({single(line.seed[0]), single(line.seed[1]), 0.0f},
                                         singleColour(line.colour), single(line.opacity),
                                         single(line.width));
}

void Scene::applyCamera(const ViewCamera& next)
{
    settings.camera = next;
    // Views are never made on a canvas of no size: such a value stands for the start-up one.
    if (next.width <= 0 || next.height <= 0) {
        settings.camera.width = ViewCamera::startCanvasWidth;
        settings.camera.height = ViewCamera::startCanvasHeight;
    }
    // Zoom is clamped below at CameraViewport::minimumZoom; pan is taken as given.
    camera.zoom = std::max(single(next.zoom), CameraViewport::minimumZoom);
    camera.panX = single(next.panX);
    camera.panY = single(next.panY);
}

void Scene::applyParticles(const ViewParticles& next)
{
    settings.particles = next;
    // Before a dataset there is no layer; the kept settings reach the layer made by setDataset.
    if (particles != nullptr)
        particles->apply(next);
}

bool Scene::particlesShown() const
{
    return particles != nullptr && settings.particles.enabled;
}

void Scene::advanceParticles(double seconds)
{
    if (particlesShown())
        particles->advance(seconds);
}

void Scene::showParticlesAtStillAge()
{
    if (particles == nullptr)
        return;
    particles->restart();
    for (int frame = 0; frame < ParticleLayer::stillFrames; ++frame)
        particles->advance(ParticleLayer::framePace);
}

void Scene::advanceParticlesAtFramePace(double seconds)
{
    // Written as !(seconds > 0) so that a NaN interval is rejected too.
    if (!particlesShown() || !(seconds > 0.0))
        return;
    // The tolerance keeps an interval of exactly three frames (1/10 s) from counting as four.
    const int frames =
        std::max(1, static_cast<int>(std::ceil(seconds / ParticleLayer::framePace - 1e-9)));
    for (int frame = 0; frame < frames; ++frame)
        particles->advance(seconds / frames);
}

void Scene::setCanvasSize(int width, int height)
{
    // The camera takes every size; the settings keep only positive ones, so a hidden or collapsed
    // canvas does not overwrite the size widths are scaled from.
    camera.setWindowSize(width, height);
    if (width > 0 && height > 0) {
        settings.camera.width = width;
        settings.camera.height = height;
    }
}

void Scene::addCustomLine(const Point3& seed)
{
    if (customStreamlines != nullptr)
        customStreamlines->addStreamline(seed);
    // Bumped even without a custom line object.
    ++overlayRevision;
}

float Scene::pixelScale(int width, int height) const
{
    const ViewCamera& canvas = settings.camera;
    const float aspect = camera.datasetAspect;
    const float scale = domainHeightPixels(width, height, aspect) /
                        domainHeightPixels(canvas.width, canvas.height, aspect);
    // Example: a settings canvas of 800 × 600 at aspect 2 gives 400; a 1600 × 1200 target gives
    // 800, scale 2. A zero-sized canvas or target gives 0, infinity or NaN, which fall back to 1.
    return scale > 0.0f && scale < 1.0e6f ? scale : 1.0f;
}

SceneRenderer Scene::renderer(int width, int height, bool seedingFrame) const
{
    SceneRenderer drawer;
    drawer.flowData = flowData;
    drawer.channelEffect = channelEffect;
    drawer.selectedChannel = settings.channel;
    drawer.noDataColour = singleColour(settings.noDataColour);
    drawer.streamlines = streamlines;
    drawer.customStreamlines = customStreamlines;
    drawer.arrowPlot = arrowPlot;
    // Hidden particles are not handed to the drawer, so they are not drawn.
    drawer.particles = settings.particles.enabled ? particles : nullptr;
    drawer.seedingFrame = seedingFrame;
    drawer.pixelScale = pixelScale(width, height);
    // Fixed and all-steps ranges both use min and max; only the data mode lets the drawer follow
    // the shown values.
    drawer.fixedRange = settings.range.mode != RangeMode::data;
    drawer.rangeMin = single(settings.range.min);
    drawer.rangeMax = single(settings.range.max);
    drawer.reverse = settings.reverse;
    drawer.overlayRevision = overlayRevision;
    return drawer;
}

void Scene::draw(int width, int height, bool seedingFrame)
{
    // The camera's matrices are set before drawFigure, which draws through them.
    camera.apply();
    if (overlayLayer == nullptr)
        overlayLayer = std::make_unique<OverlayLayer>();
    drawFigure(width, height, camera, seedingFrame, true);
}

}  // namespace Orv
