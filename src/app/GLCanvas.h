// The main window's OpenGL drawing surface. It starts OpenGL on its first paint (the context
// can be made current only once the window is shown), draws its Scene, turns the mouse into
// pan, zoom and reset while navigation is on and into custom line seeds in seeding mode, and
// reports OpenGL errors after every paint (an effect error that every paint repeats only once).
#pragma once

#include "render/OpenGL.h"

#include "scene/Scene.h"

#include <wx/glcanvas.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace Orv {

class GLCanvas : public wxGLCanvas {
public:
    // attribList: 0-terminated wx pixel-format attributes.
    GLCanvas(wxWindow* parent, const int* attribList);
    ~GLCanvas() override;
    GLCanvas(const GLCanvas&) = delete;
    GLCanvas& operator=(const GLCanvas&) = delete;

    // First-paint set-up: GL entry points, the scene's GL objects; what cannot be shown is
    // logged.
    void initGL();
    // Shows a loaded dataset (null is ignored): see Scene::setDataset. The caller refreshes.
    void setDataset(FlowData* data);
    // One frame of the scene into the current draw buffer. Needs the context current,
    // initGL done and a dataset shown; neither swaps nor checks errors.
    void render();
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

    bool initialized = false;  // the first paint has run initGL()
    // Owned; its camera is the canvas's, its settings the window's.
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    CameraViewport* camera = &scene->camera;
    // true: the mouse pans, zooms and resets the view; false: seeding mode. Only the main
    // window switches it.
    bool navigationEnabled = true;
    int dragStartX = 0;  // pixels, where the pan drag in progress began
    int dragStartY = 0;
    // Called after a click in seeding mode added a custom line.
    std::function<void()> customLineAdded;

    // The particles move at the display's pace while the scene shows them: every paint
    // starts a short timer, whose tick moves them by the wall time since the last tick (so a
    // slow paint lowers the rate and never queues frames) and paints again. Paused, hidden,
    // iconised or without particles shown the ticks stop; the next paint starts them again.
    void setParticlesPaused(bool paused);
    bool particlesPaused() const { return paused; }
    // Whether a tick is pending (the particles are moving).
    bool particlesMoving() const { return particleTimer.IsRunning(); }
    // Moves the particles by `seconds` and repaints: a step for whoever paces them itself.
    void advanceParticles(double seconds);
    // Ticks come at most every particleFrameInterval milliseconds (60 a second), and at least
    // 1 ms after a paint, room for other events.
    static constexpr int particleFrameInterval = 16;

private:
    void OnMouseMotion(wxMouseEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnSize(wxSizeEvent& event);
    // Viewport and scene follow the client size (GTK may show a new size before its size event
    // has arrived). Needs the context current.
    void fitToClientSize(int width, int height);
    void OnPaint(wxPaintEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnParticleTick(wxTimerEvent& event);
    // Starts the timer for the next particle frame when the particles should move.
    void scheduleParticleFrame();

    // true while no pan drag is in progress. The program has one canvas, so one flag per
    // canvas is one for the program; as a member every new canvas starts idle.
    bool dragIdle = true;
    wxGLContext* context = nullptr;  // owned
    // The last effect error a paint reported, not repeated by later paints.
    std::string lastPaintEffectError;
    // A missing strip texture is said once, not with every dataset.
    bool stripTextureReported = false;
    // The client size viewport and scene were last fitted to.
    wxSize fittedSize;
    wxTimer particleTimer;
    bool paused = false;
    // When the particles last moved; unset (a first frame moves them by the frame pace) after a
    // stop.
    std::chrono::steady_clock::time_point lastParticleFrame;
    bool particleClockRunning = false;
};

}  // namespace Orv
