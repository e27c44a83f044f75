// The figure half of Scene: the annotations (title, colour legend, axes, arrow key) made from
// the view settings and the dataset, laid out around the domain, and drawn over the picture,
// which goes into the domain's rectangle.
#include "render/OpenGL.h"

#include "scene/Scene.h"

#include "figure/FigureLayout.h"
#include "flow/FlowData.h"
#include "render/Texture2D.h"
#include "scene/ArrowPlot.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace Orv {

namespace {

struct FileBounds {
    double xMin = 0.0;
    double xMax = 1.0;
    double yMin = 0.0;
    double yMax = 1.0;
};

// The domain in the file's coordinates: the grid points' smallest and largest x and y.
FileBounds fileBounds(const FlowGrid& grid)
{
    FileBounds bounds;
    bool first = true;
    for (const Point3& p : grid.points) {
        const double x = p.x;
        const double y = static_cast<double>(grid.lastFileY) - p.y;
        if (first) {
            bounds = {x, x, y, y};
            first = false;
        }
        bounds.xMin = std::min(bounds.xMin, x);
        bounds.xMax = std::max(bounds.xMax, x);
        bounds.yMin = std::min(bounds.yMin, y);
        bounds.yMax = std::max(bounds.yMax, y);
    }
    return bounds;
}

bool hasNoData(const FlowData& data, int channel)
{
    if (!data.isScalarChannel(channel))
        return data.velocity->noDataTexels > 0;
    const std::vector<float>& raster = data.channels[static_cast<size_t>(channel - 1)]->raster;
    return std::any_of(raster.begin(), raster.end(), [](float v) { return std::isnan(v); });
}

FigureColour figureColour(const ViewColour& colour, double alpha = 1.0)
{
    return {static_cast<float>(colour[0]), static_cast<float>(colour[1]),
            static_cast<float>(colour[2]), static_cast<float>(alpha)};
}

}  // namespace

bool Scene::annotationsShown() const
{
    return flowData != nullptr &&
           (settings.legend || settings.axes || settings.title ||
            (settings.arrowKey && settings.arrows.enabled));
}

std::string Scene::defaultTitle() const
{
    if (flowData == nullptr)
        return "";
    std::string title = std::filesystem::path(flowData->path).filename().string();
    if (flowData->time.present())
        title += ", " + flowData->time.label();
    if (flowData->level.present())
        title += ", " + flowData->level.label();
    return title;
}

std::optional<std::pair<double, double>> Scene::colourRange() const
{
    if (settings.range.mode != RangeMode::data)
        return std::make_pair(settings.range.min, settings.range.max);
    if (flowData == nullptr)
        return std::make_pair(0.0, 1.0);
    const ValueRange own = ownRange(settings.channel);
    if (own.empty)
        return std::nullopt;
    return std::make_pair<double, double>(own.min, own.max);
}

ValueRange Scene::ownRange(int channel) const
{
    ValueRange own;
    if (!flowData->isScalarChannel(channel)) {
        own.empty = !flowData->velocity->hasRange;
        own.min = flowData->velocity->minMagnitude;
        own.max = flowData->velocity->maxMagnitude;
        return own;
    }
    const ChannelData& values = *flowData->channels[static_cast<size_t>(channel - 1)];
    own.empty = !values.hasRange;
    own.min = values.minValue;
    own.max = values.maxValue;
    return own;
}

FigureAnnotations Scene::figureAnnotations(int width, int height,
                                           const CameraViewport& view) const
{
    FigureAnnotations figure;
    if (!annotationsShown())
        return figure;
    const FlowGrid& grid = *flowData->grid;
    figure.domainAspect = static_cast<double>(grid.extentX) / grid.extentY;
    if (settings.title)
        figure.title = settings.titleText.empty() ? defaultTitle() : settings.titleText;

    if (settings.legend) {
        FigureLegend& legend = figure.legend;
        legend.shown = true;
        const std::vector<TFColor>& table =
            flowData->shownTransferFunction(settings.channel).colorTable;
        legend.table.reserve(table.size() * 4);
        for (const TFColor& c : table)
            legend.table.insert(legend.table.end(), {c.r, c.g, c.b, c.a});
        if (settings.reverse) {
            // Whole entries from the last to the first.
            std::vector<float> reversed(legend.table.size());
            for (size_t k = 0; k < table.size(); ++k)
                std::copy_n(legend.table.begin() + static_cast<std::ptrdiff_t>(4 * k), 4,
                            reversed.end() - static_cast<std::ptrdiff_t>(4 * (k + 1)));
            legend.table.swap(reversed);
        }
        const auto range = colourRange();
        legend.hasRange = range.has_value();
        if (range)
            std::tie(legend.min, legend.max) = *range;
        if (flowData->isScalarChannel(settings.channel)) {
            const ChannelData& channel =
                *flowData->channels[static_cast<size_t>(settings.channel - 1)];
            legend.name = channel.longName.empty() ? channel.name : channel.longName;
            legend.units = channel.units;
        } else {
            legend.name = "speed";
            legend.units = flowData->velocityUnits;
        }
        legend.noDataSwatch = hasNoData(*flowData, settings.channel);
        legend.noDataColour = figureColour(settings.noDataColour);
    }

    if (settings.axes) {
        FigureAxes& axes = figure.axes;
        axes.shown = true;
        // World x in [−a, a] and y in [−1, 1] is the domain; the camera shows
        // world = eye / zoom − pan of the eye rectangle its projection spans, which for a
        // target of the domain's own shape is the domain at zoom 1.
        const double a = figure.domainAspect;
        const double zoom = view.zoom;
        const double panX = static_cast<double>(view.panX) + view.dragX;
        const double panY = static_cast<double>(view.panY) + view.dragY;
        const FileBounds file = fileBounds(grid);
        const auto fileX = [&](double world) {
            return file.xMin + (world + a) / (2.0 * a) * (file.xMax - file.xMin);
        };
        const auto fileY = [&](double world) {
            return file.yMin + (world + 1.0) / 2.0 * (file.yMax - file.yMin);
        };
        axes.xMin = fileX(-a / zoom - panX);
        axes.xMax = fileX(a / zoom - panX);
        axes.yMin = fileY(-1.0 / zoom - panY);
        axes.yMax = fileY(1.0 / zoom - panY);
        axes.xKind = coordinateKindOfUnits(flowData->xUnits);
        axes.yKind = coordinateKindOfUnits(flowData->yUnits);
        axes.xName = flowData->xName;
        axes.xUnits = flowData->xUnits;
        axes.yName = flowData->yName;
        axes.yUnits = flowData->yUnits;
    }

    // Without a magnitude there is nothing for a reference arrow to stand for.
    if (settings.arrowKey && settings.arrows.enabled && arrowPlot != nullptr && arrowMagnitudes()) {
        FigureArrowKey& key = figure.arrowKey;
        key.shown = true;
        key.units = flowData->velocityUnits;
        // The largest round magnitude whose arrow fits the key's room; an arrow never drawn
        // shorter than the plot draws it, so where even the shortest does not fit it is cut.
        FigureLayoutInput room;
        room.width = width;
        room.height = height;
        room.domainAspect = figure.domainAspect;
        room.title = !figure.title.empty();
        room.legend = figure.legend.shown;
        room.noDataSwatch = figure.legend.noDataSwatch;
        room.axes = figure.axes.shown;
        room.arrowKey = true;
        const FigureLayout layout = layoutFigure(room);
        const double maxLength = layout.arrowKey.width;
        // The arrows belong to the domain: their size follows its height in pixels (the
        // picture's projection fits the whole domain into its rectangle at zoom 1) and the zoom.
        const float scale = view.zoom * std::min(static_cast<float>(layout.domain.height),
                                                 static_cast<float>(layout.domain.width) /
                                                     static_cast<float>(figure.domainAspect));
        key.value = niceArrowReference(arrowPlot->velocityMax);
        for (int k = 0; k < 40 && key.value > 0.0 &&
                        arrowPlot->glyphLength(static_cast<float>(key.value), scale) > maxLength;
             ++k) {
            const double smaller = niceArrowReference(key.value * 0.99);
            if (!(smaller > 0.0) || smaller < arrowPlot->velocityMin)
                break;
            key.value = smaller;
        }
        key.length = std::min<double>(
            arrowPlot->glyphLength(static_cast<float>(key.value), scale), maxLength);
        key.colour = figureColour(settings.arrows.colour, settings.arrows.opacity);
    }
    return figure;
}

PixelRect Scene::domainRect(int width, int height)
{
    if (!annotationsShown())
        return {0, 0, width, height};
    // A pointer move asks before the next paint: what it draws anew must still be uploaded.
    if (annotations.update(figureAnnotations(width, height, camera), width, height))
        annotationTextureStale = true;
    return annotations.layout().domain;
}

CameraViewport Scene::domainCamera(int width, int height, PixelRect& domain)
{
    domain = domainRect(width, height);
    CameraViewport view = camera;
    view.setWindowSize(domain.width, domain.height);
    view.updateProjectionBounds();
    return view;
}

void Scene::drawFigure(int width, int height, const CameraViewport& view, bool seedingFrame,
                       bool keepOverlays)
{
    SceneRenderer drawer = renderer(width, height, seedingFrame);
    if (keepOverlays)
        drawer.overlayLayer = overlayLayer.get();
    if (!annotationsShown()) {
        drawer.render();
        return;
    }
    if (annotations.update(figureAnnotations(width, height, view), width, height))
        annotationTextureStale = true;
    const PixelRect domain = annotations.layout().domain;

    // The picture in the domain's rectangle: a camera for a target of that size (GL counts
    // rows from the bottom). The caller's matrices and viewport come back afterwards.
    glPushAttrib(GL_VIEWPORT_BIT | GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(domain.x, height - domain.bottom(), domain.width, domain.height);
    CameraViewport domainView = view;
    domainView.setWindowSize(domain.width, domain.height);
    domainView.projectionDirty = true;
    domainView.apply();
    drawer.render();

    // The annotations over the whole target, one texel per pixel, top row first.
    glViewport(0, 0, width, height);
    if (annotationTexture == nullptr)
        annotationTexture = std::make_unique<Texture2D>();
    if (annotationTextureStale || annotationTexture->width != width ||
        annotationTexture->height != height) {
        createTexture2D(*annotationTexture, width, height, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE);
        setTexture2DParameters(*annotationTexture, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_NEAREST,
                               GL_NEAREST);
        uploadTexture2D(*annotationTexture, GL_RGBA, GL_UNSIGNED_BYTE, annotations.rgba().data());
        annotationTextureStale = false;
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, width, height, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, annotationTexture->id);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(static_cast<float>(width), 0.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(static_cast<float>(width), static_cast<float>(height));
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(0.0f, static_cast<float>(height));
    glEnd();
    glBindTexture(GL_TEXTURE_2D, 0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

}  // namespace Orv
