#include "render/OpenGL.h"

#include "scene/CustomStreamlines.h"

#include "base/Folders.h"
#include "features/StreamlineSet.h"
#include "flow/FlowData.h"
#include "render/OverlayBlending.h"
#include "render/Texture2D.h"

#include <algorithm>
#include <functional>

namespace Orv {

CustomStreamlines::CustomStreamlines(StreamlineSet* streamlines)
    : streamlines(streamlines), texture(new Texture2D())
{
    textureLoaded = loadTexture2D(*texture, resourcePath(customStreamlineTextureFile));
    setTexture2DParameters(*texture, GL_REPEAT, GL_REPEAT, GL_LINEAR, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, texture->id);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

CustomStreamlines::~CustomStreamlines()
{
    delete texture;
}

void CustomStreamlines::retraceAll()
{
    for (std::unique_ptr<CustomStreamline>& previous : lines) {
        auto traced = std::make_unique<CustomStreamline>(*streamlines, previous->seed);
        traced->width = previous->width;
        traced->opacity = previous->opacity;
        traced->color = previous->color;
        previous = std::move(traced);
    }
    ++changes;
}

int CustomStreamlines::addStreamline(const Point3& seed)
{
    addStreamline(seed, color, opacity, width);
    return static_cast<int>(lines.size()) - 1;
}

void CustomStreamlines::addStreamline(const Point3& seed, const std::array<float, 3>& lineColor,
                                      float lineOpacity, float lineWidth)
{
    auto made = std::make_unique<CustomStreamline>(*streamlines, seed);
    made->width = lineWidth + 1.5f;
    made->opacity = lineOpacity;
    made->color = lineColor;
    lines.push_back(std::move(made));
    ++changes;
}

void CustomStreamlines::remove(std::vector<int> indices)
{
    // From the highest index down, so the lower indices still name the same lines.
    std::sort(indices.begin(), indices.end(), std::greater<int>());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    for (int index : indices)
        if (index >= 0 && static_cast<size_t>(index) < lines.size())
            lines.erase(lines.begin() + index);
    ++changes;
}

CustomStreamline* CustomStreamlines::line(unsigned index) const
{
    return index < lines.size() ? lines[index].get() : nullptr;
}

void CustomStreamlines::renderCustomLines() const
{
    // Without the strip texture a line would be drawn in whatever texture is bound: none then.
    if (!textureLoaded)
        return;
    // Raster units to the canvas world, raster row 0 along the top edge as for every overlay:
    // raster (x, y) lands at world (−a + s·x, 1 − s·y).
    const FlowGrid& grid = *streamlines->flowData->grid;
    const float a = grid.extentX / grid.extentY;
    const float s = static_cast<float>(2.0 / grid.rasterHeight);
    glPushMatrix();
    glTranslatef(-a, 1.0f, 0.0f);
    glScalef(s, -s, 1.0f);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    overlayBlending();
    if (!stripsBuilt || stripsBuiltAt != changes) {
        StripList list;
        for (const std::unique_ptr<CustomStreamline>& customLine : lines)
            customLine->appendStrip(list);
        uploadStrips(strips, list);
        stripsBuilt = true;
        stripsBuiltAt = changes;
    }
    glBindTexture(GL_TEXTURE_2D, texture->id);
    // The texture modulated by each line's colour and opacity, carried by its vertices.
    drawStrips(strips, true);
    // After a draw from a colour array the current colour is undefined: white, as it starts.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
}

}  // namespace Orv
