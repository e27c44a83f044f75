// The canvas's 2D camera. World space: the dataset's domain is the rectangle
// x in [-datasetAspect, datasetAspect], y in [-1, 1]. apply() fits that rectangle into the
// window with its aspect kept, then scales by `zoom` about the window centre and shifts by the
// pan offsets (world units). The arithmetic lives in small methods so it runs without a window;
// only apply() talks to OpenGL.
#pragma once

#include "render/Camera.h"

#include <utility>

namespace Orv {

class CameraViewport final : public Camera {
public:
    // A mouse drag of this many pixels pans by one world unit, whatever the zoom.
    static constexpr float pixelsPerWorldUnit = 120.0f;
    // One standard wheel notch (120) changes the zoom by 0.1.
    static constexpr float wheelPerZoomUnit = 1200.0f;
    static constexpr float minimumZoom = 0.1f;

    // Loads the orthographic projection when projectionDirty is set (the matrix mode is left at
    // GL_MODELVIEW), then always the modelview: scale by zoom, translate by pan + drag. Expects
    // GL_MODELVIEW as the matrix mode when the projection is not rebuilt.
    virtual void apply();

    // Pan offset of the drag in progress from the pixel distance moved since the drag began
    // (dxPixels to the right, dyPixels upwards on screen).
    void setDrag(int dxPixels, int dyPixels);
    // The drag has ended: its offset joins the committed pan.
    void commitDrag();
    // zoom += wheelRotation / 1200, never below 0.1; no upper limit.
    void zoomBy(int wheelRotation);
    // Zoom 1, no pan, no drag offset.
    void reset();
    // New client size: the projection is rebuilt on the next apply(). A zero height keeps the
    // previous aspect, an infinite or undefined one would break the projection for good.
    void setWindowSize(int width, int height);
    // left/right/bottom/top for the current aspects (what apply() hands to gluOrtho2D).
    void updateProjectionBounds();

    bool projectionDirty = true;
    float windowAspect = 1.0f;   // client width / height
    float datasetAspect = 1.0f;  // extentX / extentY of the dataset shown, copied from the canvas
    float zoom = 1.0f;
    float dragX = 0.0f;  // world units, drag in progress
    float dragY = 0.0f;
    float panX = 0.0f;  // world units, committed
    float panY = 0.0f;
    float left = 0.0f;  // bounds of the last projection built
    float right = 0.0f;
    float bottom = 0.0f;
    float top = 0.0f;
};

// Pixel (x, y) of a width x height client area (origin top left) to the domain's unit square:
// (0, 0) lower left, (1, 1) upper right. The exact inverse of apply() at zoom 1 without pan;
// zoom and pan are ignored (seeding happens only with both reset).
std::pair<float, float> screenToDomain(const CameraViewport& camera, int width, int height, int x,
                                       int y);

// Pixel (x, y) of a width x height client area (origin top left) to world coordinates through
// the last projection built and the zoom and pan that apply() sets; the pixel's centre counts.
std::pair<float, float> screenToWorld(const CameraViewport& camera, int width, int height, int x,
                                      int y);

}  // namespace Orv
