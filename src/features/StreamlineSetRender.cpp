// Drawing of the evenly spaced streamlines, kept apart from placement so that placement needs
// no OpenGL.
#include "render/OpenGL.h"

#include "features/StreamlineSet.h"
#include "flow/FlowData.h"
#include "render/OverlayBlending.h"

namespace Orv {

void StreamlineSet::renderStreamlines(float pixelScale) const
{
    // Raster units to the canvas world: the domain spans [−a, a] × [−1, 1], a = extentX / extentY.
    // Raster row 0 is the grid row with the largest file y and is drawn along the top edge, like
    // the channel picture: raster (x, y) lands at world (−a + s·x, 1 − s·y).
    const FlowGrid& grid = *flowData->grid;
    const float halfWidth = grid.extentX / grid.extentY;
    const float scale = static_cast<float>(2.0 / grid.rasterHeight);
    glPushMatrix();
    glTranslatef(-halfWidth, 1.0f, 0.0f);
    glScalef(scale, -scale, 1.0f);

    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    overlayBlending();
    glHint(GL_LINE_SMOOTH_HINT, GL_DONT_CARE);
    for (const Streamline* line : lines)
        renderLine(*line, pixelScale);
    glDisable(GL_BLEND);
    glDisable(GL_LINE_SMOOTH);
    glPopMatrix();
}

void StreamlineSet::renderLine(const Streamline& line, float pixelScale) const
{
    if (!tapering) {
        glLineWidth(lineWidth * pixelScale);
        glBegin(GL_LINE_STRIP);
        glColor4fv(color.data());
        for (const Point3& point : line.points)
            glVertex3f(point.x, point.y, 0.0f);
        glEnd();
        return;
    }
    // One strip per width entry; consecutive strips share their joining point. Only the next
    // entry is compared, so an entry whose index has passed (the two ends of a short line
    // overlap) leaves the rest of the line at the current width.
    std::size_t j = 0;
    bool started = false;
    int32_t i = 0;
    for (const Point3& point : line.points) {
        if (j < line.taperIndices.size() && line.taperIndices[j] == i) {
            if (started) {
                glVertex3f(point.x, point.y, 0.0f);
                glEnd();
            }
            glLineWidth(line.taperWidths[j] * lineWidth * pixelScale);
            glColor4fv(color.data());
            glBegin(GL_LINE_STRIP);
            ++j;
            started = true;
        }
        glVertex3f(point.x, point.y, 0.0f);
        ++i;
    }
    if (started)
        glEnd();
}

}  // namespace Orv
