// The main window's OpenGL drawing surface. It starts OpenGL on its first paint (the context
// can be made current only once the window is shown), owns the 2D camera, turns the mouse into
// pan, zoom and reset while navigation is on, and reports OpenGL errors after every paint
// (an effect error that every paint repeats only once).
#pragma once

#include "render/OpenGL.h"

#include "render/SceneRenderer.h"

#include <wx/glcanvas.h>

#include <array>
#include <string>

namespace Orv {

class ArrowPlot;
class CameraViewport;
class CustomStreamlines;
class Effect;
class FlowData;
class StreamlineSet;

class GLCanvas : public wxGLCanvas {
public:
    // attribList: 0-terminated wx pixel-format attributes.
    GLCanvas(wxWindow* parent, const int* attribList);
    ~GLCanvas() override;
    GLCanvas(const GLCanvas&) = delete;
    GLCanvas& operator=(const GLCanvas&) = delete;

    // First-paint set-up: GL entry points, GL state, the camera, the channel effect, the arrow
    // plot.
    void initGL();
    // Shows a loaded dataset (null is ignored): the camera is fitted to its domain, zoom and
    // pan start afresh, new evenly spaced streamlines are placed at once (blocking), the custom
    // streamlines start empty and the arrow plot takes the velocity range and aspect. The
    // caller refreshes.
    void setDataset(FlowData* data);
    // The shown dataset's velocity and channels were replaced (another time or level): the
    // arrow plot takes the new magnitude range, the evenly spaced streamlines are placed again
    // (blocking) and every custom streamline is traced again from its seed. Camera and
    // settings stay. The caller refreshes.
    void velocityReplaced();
    // One frame of the dataset into the current draw buffer: the selected channel colour-mapped
    // on the domain rectangle and the enabled overlays. Needs the context current, initGL done
    // and flowData set; neither swaps nor checks errors.
    void render();
    // The scene drawer filled from the canvas's fields, for this canvas or another target.
    SceneRenderer scene() const;
    // Writes the current view with every overlay to an image file, format by extension. The
    // size is the client size or the "-<width>x<height>." the name asks for, each raised to a
    // power of two and limited to the GL maximum; the domain keeps its proportions (more or
    // less margin than on screen). Rendered offscreen: the screen, the viewport and the camera
    // stay as they were. A failure is logged in one line ("save image: <path>: <reason>", or
    // the toolkit's own message for an unknown extension) and returns false.
    bool saveImage(const std::string& fileName);
    // The OpenGL error report (one error flag per call); true when an error was logged.
    bool checkGLError(const std::string& situation);
    // Makes the canvas's context current; false while the canvas has no window on screen yet.
    bool makeCurrent();

    bool initialized = false;          // the first paint has run initGL()
    CameraViewport* camera = nullptr;  // owned; exists from the first paint or dataset on
    // true: the mouse pans, zooms and resets the view; false: seeding mode. Only the main
    // window switches it.
    bool navigationEnabled = true;
    int dragStartX = 0;  // pixels, where the pan drag in progress began
    int dragStartY = 0;
    FlowData* flowData = nullptr;  // the dataset shown, owned by the main window
    float datasetAspect = 1.0f;    // extentX / extentY of the dataset shown
    // 0: velocity magnitude, k >= 1: the dataset's channels[k - 1]. The main window keeps it
    // within the dataset's channel count.
    int selectedChannel = 0;
    // RGB (0..1) of the channel picture where the channel has no data; the main window sets it.
    std::array<float, 3> noDataColour = SceneRenderer::defaultNoDataColour();
    Effect* channelEffect = nullptr;  // owned; "FlowChannelValue.cgfx", loaded by initGL
    // Feature objects, owned. The arrow plot exists from the first paint on; both streamline
    // objects exist while a dataset is shown and belong to it.
    StreamlineSet* streamlines = nullptr;
    ArrowPlot* arrowPlot = nullptr;
    CustomStreamlines* customStreamlines = nullptr;

private:
    void OnMouseMotion(wxMouseEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void deleteStreamlineObjects();

    // true while no pan drag is in progress. The program has one canvas, so one flag per
    // canvas is one for the program; as a member every new canvas starts idle.
    bool dragIdle = true;
    wxGLContext* context = nullptr;  // owned
    // The last effect error a paint reported, not repeated by later paints.
    std::string lastPaintEffectError;
    // A missing strip texture is said once, not with every dataset.
    bool stripTextureReported = false;
};

}  // namespace Orv
