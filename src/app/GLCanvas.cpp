#include "render/OpenGL.h"

#include "app/GLCanvas.h"

#include "base/Folders.h"
#include "flow/FlowData.h"
#include "render/CheckGLError.h"
#include "render/EffectManager.h"
#include "scene/CustomStreamlines.h"
#include "scene/ParticleLayer.h"

#include <wx/dcclient.h>
#include <wx/log.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <iostream>

namespace Orv {

GLCanvas::GLCanvas(wxWindow* parent, const int* attribList)
    : wxGLCanvas(parent, wxID_ANY, attribList, wxDefaultPosition, wxDefaultSize, 0, "GLCanvas",
                 wxNullPalette),
      context(new wxGLContext(this)), particleTimer(this)
{
    Bind(wxEVT_MOTION, &GLCanvas::OnMouseMotion, this);
    Bind(wxEVT_MOUSEWHEEL, &GLCanvas::OnMouseWheel, this);
    Bind(wxEVT_RIGHT_UP, &GLCanvas::OnRightUp, this);
    Bind(wxEVT_LEFT_UP, &GLCanvas::OnLeftUp, this);
    Bind(wxEVT_ERASE_BACKGROUND, &GLCanvas::OnEraseBackground, this);
    Bind(wxEVT_SIZE, &GLCanvas::OnSize, this);
    Bind(wxEVT_PAINT, &GLCanvas::OnPaint, this);
    Bind(wxEVT_KEY_DOWN, &GLCanvas::OnKeyDown, this);
    Bind(wxEVT_TIMER, &GLCanvas::OnParticleTick, this, particleTimer.GetId());
}

GLCanvas::~GLCanvas()
{
    particleTimer.Stop();
    // GL objects of the canvas are freed in its own context.
    if (initialized)
        makeCurrent();
    scene.reset();
    // Last: every effect of the program lives in the shared context, which goes with the
    // last window's effects (another window may still draw with its own).
    EffectManager::destroyContext();
    delete context;
}

bool GLCanvas::makeCurrent()
{
    // Before the window exists on the X server there is nothing to bind the context to (and
    // wx would assert).
    if (GetXWindow() == 0)
        return false;
    return context->SetCurrent(*this);
}

void GLCanvas::initGL()
{
    makeCurrent();
    // The entry points beyond OpenGL 1.1 (buffers, framebuffers, shaders) come from GLEW.
    GLenum glewStatus = glewInit();
    if (glewStatus != GLEW_OK)
        wxLogError("%s", wxString("OpenGL extensions not loaded: ") +
                             reinterpret_cast<const char*>(glewGetErrorString(glewStatus)));
    glEnable(GL_MULTISAMPLE);
    // The first paint comes at start-up. The last problem heads the message box, which also
    // lists each effect's own error; the paints after it repeat none of them.
    for (const std::string& problem : scene->initGL())
        wxLogError("%s", wxString::FromUTF8(problem));
}

void GLCanvas::setDataset(FlowData* data)
{
    if (data == nullptr)
        return;
    int width = 0;
    int height = 0;
    GetClientSize(&width, &height);
    scene->setCanvasSize(width, height);
    scene->setDataset(data);
    if (!scene->customStreamlines->textureLoaded && !stripTextureReported) {
        stripTextureReported = true;
        wxLogError("%s", wxString::FromUTF8("Custom streamlines cannot be shown: their texture '" +
                                            resourcePath(customStreamlineTextureFile) +
                                            "' could not be read."));
    }
}

void GLCanvas::render()
{
    int width = 0;
    int height = 0;
    GetClientSize(&width, &height);
    if (fittedSize != wxSize(width, height))
        fitToClientSize(width, height);
    scene->draw(width, height, !navigationEnabled);
}

bool GLCanvas::checkGLError(const std::string& situation)
{
    return Orv::checkGLError(situation);
}

void GLCanvas::OnMouseMotion(wxMouseEvent& event)
{
    // The camera takes the mouse from the first paint on.
    if (!navigationEnabled || !initialized)
        return;
    if (event.LeftIsDown()) {
        // The drag starts at the first motion seen with the button held, not at the press.
        if (dragIdle) {
            dragStartX = event.GetX();
            dragStartY = event.GetY();
            dragIdle = false;
        }
        // Screen y grows downwards, world y upwards.
        camera->setDrag(event.GetX() - dragStartX, dragStartY - event.GetY());
        Refresh();
    } else if (!dragIdle) {
        // The first motion without the button ends the drag; the picture does not move.
        dragIdle = true;
        camera->commitDrag();
    }
}

void GLCanvas::OnMouseWheel(wxMouseEvent& event)
{
    if (!navigationEnabled || !initialized)
        return;
    camera->zoomBy(event.GetWheelRotation());
    Refresh();
}

void GLCanvas::OnRightUp(wxMouseEvent&)
{
    if (!navigationEnabled || !initialized)
        return;
    // A drag in progress keeps its start point: the next motion goes on from there.
    camera->reset();
    Refresh();
}

void GLCanvas::OnLeftUp(wxMouseEvent& event)
{
    // A release seeds a custom streamline in seeding mode only, and only inside the domain.
    const FlowData* flowData = scene->flowData;
    if (navigationEnabled || flowData == nullptr)
        return;
    int width = 0;
    int height = 0;
    GetClientSize(&width, &height);
    // With annotations on, the domain has only part of the canvas.
    PixelRect domain;
    const CameraViewport view = scene->domainCamera(width, height, domain);
    const auto [u, v] = screenToDomain(view, domain.width, domain.height, event.GetX() - domain.x,
                                       event.GetY() - domain.y);
    if (!(u > 0.0f && u < 1.0f && v > 0.0f && v < 1.0f))
        return;
    // Raster row 0 is drawn along the top edge, so the domain's v (0 at the bottom) counts
    // raster rows from the other end.
    const FlowGrid& grid = *flowData->grid;
    const Point3 seed{u * static_cast<float>(grid.rasterWidth),
                      (1.0f - v) * static_cast<float>(grid.rasterHeight), 0.0f};
    scene->addCustomLine(seed);
    if (customLineAdded)
        customLineAdded();
    Refresh();
}

void GLCanvas::OnEraseBackground(wxEraseEvent&)
{
    // Consumed: the paint covers the whole canvas, erasing first would only flicker.
}

void GLCanvas::OnSize(wxSizeEvent&)
{
    int width = 0;
    int height = 0;
    GetClientSize(&width, &height);
    std::cout << "size w: " << width << " y: " << height << std::endl;
    // A size event may come while no context is current; the viewport belongs to ours.
    makeCurrent();
    fitToClientSize(width, height);
    Refresh();
}

void GLCanvas::fitToClientSize(int width, int height)
{
    glViewport(0, 0, width, height);
    scene->setCanvasSize(width, height);
    fittedSize = wxSize(width, height);
}

void GLCanvas::OnPaint(wxPaintEvent&)
{
    makeCurrent();
    {
        // Validates the damaged region; nothing is drawn through it.
        wxPaintDC dc(this);
    }
    if (!initialized) {
        initialized = true;
        initGL();
    }
    if (scene->flowData != nullptr) {
        render();
    } else {
        camera->apply();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    checkGLError("OpenGL render: ");
    // Effect errors of this frame. An effect that failed to load fails alike on every paint,
    // and each report is a message box in the window: the same text is shown only once.
    const std::string effectError =
        EffectManager::takeError("cgfx render: ", EffectManager::getContext());
    if (!effectError.empty() && effectError != lastPaintEffectError) {
        wxLogError("%s", wxString::FromUTF8(effectError));
        lastPaintEffectError = effectError;
    }
    SwapBuffers();
    scheduleParticleFrame();
}

void GLCanvas::setParticlesPaused(bool pause)
{
    paused = pause;
    if (paused) {
        particleTimer.Stop();
        particleClockRunning = false;
    } else {
        Refresh(false);
    }
}

void GLCanvas::advanceParticles(double seconds)
{
    scene->advanceParticles(seconds);
    Refresh(false);
}

void GLCanvas::scheduleParticleFrame()
{
    const auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(this));
    const bool iconised = top != nullptr && top->IsIconized();
    if (paused || !scene->particlesShown() || !IsShownOnScreen() || iconised) {
        particleClockRunning = false;
        return;
    }
    if (particleTimer.IsRunning())
        return;
    int delay = particleFrameInterval;
    if (particleClockRunning) {
        const auto since = std::chrono::steady_clock::now() - lastParticleFrame;
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
        delay = static_cast<int>(std::max<long long>(1, particleFrameInterval - elapsed));
    }
    particleTimer.StartOnce(delay);
}

void GLCanvas::OnParticleTick(wxTimerEvent&)
{
    if (paused || !scene->particlesShown() || !IsShownOnScreen()) {
        particleClockRunning = false;
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    const double seconds = particleClockRunning
                               ? std::chrono::duration<double>(now - lastParticleFrame).count()
                               : ParticleLayer::framePace;
    lastParticleFrame = now;
    particleClockRunning = true;
    advanceParticles(seconds);
}

void GLCanvas::OnKeyDown(wxKeyEvent& event)
{
    // The canvas has no keys of its own, but it holds the focus after start-up, every load and
    // every click: a key it consumed would never reach the menu shortcuts and mnemonics,
    // which GTK tries only after the focused window has passed the key on.
    event.Skip();
}

}  // namespace Orv
