#include "render/OpenGL.h"

#include "scene/SceneVectorFigure.h"

#include "features/Streamline.h"
#include "features/StreamlineSet.h"
#include "features/StreamlineStrips.h"
#include "figure/VectorFigure.h"
#include "flow/FlowData.h"
#include "render/ImageExport.h"
#include "scene/ArrowPlot.h"
#include "scene/CustomStreamlines.h"
#include "scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace Orv {

namespace {

// Raster units to figure pixels as the GL picture maps them: raster (x, y) is world
// (−a + s·x, 1 − s·y), s = 2 / rasterHeight; the camera shows eye = zoom · (world + pan) of its
// projection's rectangle, which fills the domain's rectangle.
class FigureMapping {
public:
    FigureMapping(const FlowGrid& grid, const CameraViewport& view, const PixelRect& domain)
        : a(static_cast<double>(grid.extentX) / grid.extentY), s(2.0 / grid.rasterHeight),
          zoom(view.zoom), panX(static_cast<double>(view.panX) + view.dragX),
          panY(static_cast<double>(view.panY) + view.dragY), left(view.left), right(view.right),
          bottom(view.bottom), top(view.top), domain(domain)
    {
    }

    std::array<float, 2> pixel(double rasterX, double rasterY) const
    {
        const double eyeX = zoom * (-a + s * rasterX + panX);
        const double eyeY = zoom * (1.0 - s * rasterY + panY);
        return {static_cast<float>(domain.x + (eyeX - left) / (right - left) * domain.width),
                static_cast<float>(domain.y + (top - eyeY) / (top - bottom) * domain.height)};
    }
    // Figure pixels per raster unit.
    double pixelsPerRasterUnit() const { return zoom * s * domain.height / (top - bottom); }

private:
    double a, s, zoom, panX, panY, left, right, bottom, top;
    PixelRect domain;
};

FigureColour colourOf(const std::array<float, 3>& rgb, float alpha)
{
    return {rgb[0], rgb[1], rgb[2], alpha};
}

void addStreamlines(const StreamlineSet& set, const FigureMapping& map, float pixelScale,
                    std::vector<FigurePolyline>& out)
{
    const float width = set.lineWidth * pixelScale;
    for (const Streamline* line : set.lines) {
        FigurePolyline polyline;
        for (const Point3& p : line->points)
            polyline.points.push_back(map.pixel(p.x, p.y));
        polyline.colour = {set.color[0], set.color[1], set.color[2], set.color[3]};
        polyline.width = width;
        if (set.tapering)
            polyline.segmentWidths = taperedSegmentWidths(*line, width);
        out.push_back(std::move(polyline));
    }
}

void addCustomLines(const CustomStreamlines& custom, const FlowGrid& grid,
                    const FigureMapping& map, std::vector<FigurePolyline>& out)
{
    // The strip reaches width × q raster cells to either side of the line; its texture is a
    // tube whose opaque core is about 0.6 of that.
    const int q = stripScale(grid.rasterWidth, grid.rasterHeight);
    for (const auto& line : custom.lines) {
        FigurePolyline polyline;
        for (const Point3& p : line->points)
            polyline.points.push_back(map.pixel(p.x, p.y));
        polyline.colour = colourOf(line->color, line->opacity);
        polyline.width =
            static_cast<float>(1.2 * line->width * q * map.pixelsPerRasterUnit());
        out.push_back(std::move(polyline));
    }
}

void addArrows(const ArrowPlot& plot, const VelocityField& velocity, const FlowGrid& grid,
               const FigureMapping& map, std::vector<FigureArrow>& out)
{
    // The arrows belong to the domain: their size follows its height in pixels.
    const auto pixelsPerDomainHeight =
        static_cast<float>(map.pixelsPerRasterUnit() * grid.rasterHeight);
    for (const VertexPA& sample : arrowSamplePositions(plot.aspectRatio, plot.density)) {
        // The unit square's (x, y) reads the velocity texture at (x, 1 − y): raster texel
        // centres lie half a texel in.
        const float rasterX = std::clamp(sample.x * grid.rasterWidth - 0.5f, 0.0f,
                                         static_cast<float>(grid.rasterWidth - 1));
        const float rasterY = std::clamp((1.0f - sample.y) * grid.rasterHeight - 0.5f,
                                         0.0f, static_cast<float>(grid.rasterHeight - 1));
        const Point3 p{rasterX, rasterY, 0.0f};
        if (!velocity.hasData(p))
            continue;
        const Point3 v = velocity.sampleVelocity(p);
        const float magnitude = std::hypot(v.x, v.y);
        if (!(magnitude > 0.0f) || !std::isfinite(magnitude))
            continue;
        FigureArrow arrow;
        arrow.position = map.pixel(rasterX, rasterY);
        // Stored y is negated: in figure pixels (y down) the vector reads as stored.
        arrow.direction = {v.x, v.y};
        arrow.length = plot.glyphLength(magnitude, pixelsPerDomainHeight);
        // The glyph's shaft is about a fifth of its texture's square wide.
        arrow.width = 0.2f * plot.glyphFrame(pixelsPerDomainHeight);
        arrow.colour = colourOf(plot.color, 1.0f);
        arrow.opacity = plot.opacity;
        out.push_back(arrow);
    }
}

// What a figure takes at its peak, in bytes, measured with cairo 1.16 on figures up to
// 16384 × 16384: per pixel of the channel picture about 23 (the offscreen target and the
// bytes read back from it, the RGBA copy, cairo's image and the copy it keeps until the file
// is written), per point of a line about 200 (the figure's polyline, cairo's path, its
// recording and the text of the file). Memory that was never available makes such a figure
// end late in "out of memory" (a 16384 × 16384 PDF after 100 s): it is refused before
// anything is drawn.
uint64_t figureMemoryBytes(const PixelRect& picture, const std::vector<FigurePolyline>& lines)
{
    uint64_t points = 0;
    for (const FigurePolyline& line : lines)
        points += line.points.size();
    const uint64_t pixels =
        static_cast<uint64_t>(picture.width) * static_cast<uint64_t>(picture.height);
    return pixels * 23 + points * 200 + 16 * 1024 * 1024;
}

}  // namespace

bool writeSceneVectorFigure(Scene& scene, int width, int height, const std::string& path,
                            std::string& failure)
{
    if (scene.flowData == nullptr) {
        failure = "there is no dataset to draw";
        return false;
    }
    PixelRect domain;
    const CameraViewport view = scene.domainCamera(width, height, domain);
    const FlowData& data = *scene.flowData;
    const float pixelScale = scene.pixelScale(width, height);

    VectorFigureContent content;
    content.width = width;
    content.height = height;
    const FigureMapping map(*data.grid, view, domain);
    if (scene.streamlines != nullptr && scene.streamlines->enabled)
        addStreamlines(*scene.streamlines, map, pixelScale, content.polylines);
    if (scene.customStreamlines != nullptr && scene.customStreamlines->active)
        addCustomLines(*scene.customStreamlines, *data.grid, map, content.polylines);
    if (scene.arrowPlot != nullptr && scene.arrowPlot->enabled && scene.arrowPlot->textureLoaded)
        addArrows(*scene.arrowPlot, *data.velocity, *data.grid, map, content.arrows);
    const std::string what = (vectorFormatOf(path) == VectorFormat::Pdf ? "a PDF" : "an SVG") +
                             std::string(" figure of ") + std::to_string(width) + " x " +
                             std::to_string(height);
    if (!checkMemoryFor(what, figureMemoryBytes(domain, content.polylines), failure))
        return false;

    // The channel alone, drawn as the picture draws it into the domain's rectangle.
    SceneRenderer channelOnly = scene.renderer(width, height, false);
    channelOnly.streamlines = nullptr;
    channelOnly.customStreamlines = nullptr;
    channelOnly.arrowPlot = nullptr;
    std::vector<uint8_t> rgb;
    if (!renderSceneImage([&channelOnly] { channelOnly.render(); }, view, domain.width,
                          domain.height, rgb, failure))
        return false;
    content.pictureWidth = domain.width;
    content.pictureHeight = domain.height;
    content.picture.resize(rgb.size() / 3 * 4);
    for (size_t k = 0, n = rgb.size() / 3; k < n; ++k) {
        content.picture[4 * k + 0] = rgb[3 * k + 0];
        content.picture[4 * k + 1] = rgb[3 * k + 1];
        content.picture[4 * k + 2] = rgb[3 * k + 2];
        content.picture[4 * k + 3] = 255;
    }
    content.annotations = scene.figureAnnotations(width, height, scene.camera);
    return writeVectorFigure(path, content, failure);
}

}  // namespace Orv
