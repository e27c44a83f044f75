/*
 * Implements the viewport camera's pan and zoom arithmetic and its one OpenGL step. setDrag,
 * commitDrag, zoomBy and reset change the pan and zoom fields. setWindowSize only marks the
 * projection dirty, so apply() rebuilds the bounds on its next call. screenToDomain and
 * screenToWorld map client pixels back through the same state.
 */
#include "render/OpenGL.h"

#include "render/CameraViewport.h"

namespace Orv {

void CameraViewport::apply()
{
    if (projectionDirty) {
        updateProjectionBounds();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluOrtho2D(left, right, bottom, top);
        glMatrixMode(GL_MODELVIEW);
        projectionDirty = false;
    }
    // Identity, then scale, then translate gives zoom · (v + pan + drag) for each vertex v.
    // screenToWorld undoes exactly this by dividing by zoom and then subtracting the offsets.
    glLoadIdentity();
    glScalef(zoom, zoom, 1.0f);
    glTranslatef(panX + dragX, panY + dragY, 0.0f);
}

void CameraViewport::setDrag(int dxPixels, int dyPixels)
{
    dragX = static_cast<float>(dxPixels) / pixelsPerWorldUnit;
    dragY = static_cast<float>(dyPixels) / pixelsPerWorldUnit;
}

void CameraViewport::commitDrag()
{
    panX += dragX;
    panY += dragY;
    dragX = 0.0f;
    dragY = 0.0f;
}

void CameraViewport::zoomBy(int wheelRotation)
{
    zoom += static_cast<float>(wheelRotation) / wheelPerZoomUnit;
    if (zoom < minimumZoom)
        zoom = minimumZoom;
}

void CameraViewport::reset()
{
    panX = 0.0f;
    panY = 0.0f;
    dragX = 0.0f;
    dragY = 0.0f;
    zoom = 1.0f;
}

void CameraViewport::setWindowSize(int width, int height)
{
    projectionDirty = true;
    if (height > 0)
        windowAspect = static_cast<float>(width) / static_cast<float>(height);
}

void CameraViewport::updateProjectionBounds()
{
    // The rectangle with the wider aspect sets which bounds are stretched. Equal aspects take this
    // branch and fill the window exactly.
    if (datasetAspect <= windowAspect) {
        // The domain fills the height.
        left = -windowAspect;
        right = windowAspect;
        bottom = -1.0f;
        top = 1.0f;
    } else {
        // The domain fills the width.
        float scale = windowAspect / datasetAspect;
        left = -datasetAspect;
        right = datasetAspect;
        bottom = -1.0f / scale;
        top = 1.0f / scale;
    }
}

std::pair<float, float> screenToDomain(const CameraViewport& camera, int width, int height, int x,
                                       int y)
{
    float w = static_cast<float>(width);
    float h = static_cast<float>(height);
    float px = static_cast<float>(x);
    float py = static_cast<float>(y);
    float dA = camera.datasetAspect;
    float wA = camera.windowAspect;
    float halfW = w / 2.0f;
    float halfH = h / 2.0f;
    // With dA 1, wA 2 and width 200, pixel x 50 maps to 0 and pixel x 150 maps to 1. The domain
    // takes up the middle half.
    if (dA <= wA)
        return {((px - halfW) / halfW / dA * wA + 1.0f) * 0.5f, 1.0f - py / h};
    return {px / w, 1.0f - ((py - halfH) / halfH / (wA / dA) + 1.0f) * 0.5f};
}

std::pair<float, float> screenToWorld(const CameraViewport& camera, int width, int height, int x,
                                      int y)
{
    // The added 0.5 samples the pixel's centre.
    const float eyeX = camera.left + (static_cast<float>(x) + 0.5f) / static_cast<float>(width) *
                                         (camera.right - camera.left);
    const float eyeY = camera.top - (static_cast<float>(y) + 0.5f) / static_cast<float>(height) *
                                        (camera.top - camera.bottom);
    return {eyeX / camera.zoom - (camera.panX + camera.dragX),
            eyeY / camera.zoom - (camera.panY + camera.dragY)};
}

}  // namespace Orv
