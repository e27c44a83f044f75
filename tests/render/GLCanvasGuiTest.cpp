/*
 * Drives the main window's GLCanvas with mouse and size events built by hand and processed at
 * once, then checks the camera and canvas state each one leaves. The fixture shows the window and
 * pumps events until the first paint has set up the canvas. The tests cover the GL state that
 * paint leaves, drag and pan arithmetic, the wheel's zoom floor, right-click reset, seeding mode
 * ignoring navigation input, one size line per resize and one log line per GL error. A last test
 * checks that input to a window never shown changes nothing.
 */
#include "render/OpenGL.h"

#include "GuiTestHelpers.h"
#include "OutputCapture.h"

#include "app/MainFrameEvt.h"
#include "render/CameraViewport.h"
#include "app/GLCanvas.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace Orv::Testing {
namespace {

// Fills the wxMouseEvent fields directly and processes the event synchronously on the canvas; with
// the wheel delta fixed at 120, a rotation of 120 is one notch.
void sendMouse(GLCanvas* canvas, wxEventType type, int x, int y, bool leftDown,
               int wheelRotation = 0)
{
    wxMouseEvent event(type);
    event.SetEventObject(canvas);
    event.m_x = x;
    event.m_y = y;
    event.m_leftDown = leftDown;
    event.m_wheelRotation = wheelRotation;
    event.m_wheelDelta = 120;
    canvas->ProcessWindowEvent(event);
}

void motion(GLCanvas* canvas, int x, int y, bool leftDown)
{
    sendMouse(canvas, wxEVT_MOTION, x, y, leftDown);
}

void wheel(GLCanvas* canvas, int rotation)
{
    sendMouse(canvas, wxEVT_MOUSEWHEEL, 10, 10, false, rotation);
}

void rightUp(GLCanvas* canvas)
{
    sendMouse(canvas, wxEVT_RIGHT_UP, 10, 10, false);
}

// The canvas inside the main window, after its first paint.
class GLCanvasGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new MainFrameEvt("Orvanel", wxSize(1024, 768));
        frame->Show(true);
        canvas = frame->canvas;
        ASSERT_TRUE(pumpUntil([this] { return canvas->initialized; }));
        camera = canvas->camera;
        ASSERT_NE(camera, nullptr);
    }
    void TearDown() override { destroyAndWait(frame); }

    MainFrameEvt* frame = nullptr;
    GLCanvas* canvas = nullptr;
    CameraViewport* camera = nullptr;
};

TEST_F(GLCanvasGuiTest, FirstPaintSetsUpGLAndTheCanvasIsBlack)
{
    EXPECT_TRUE(canvas->navigationEnabled);
    EXPECT_EQ(canvas->scene->flowData, nullptr);
    EXPECT_EQ(canvas->scene->view().channel, 0);
    EXPECT_EQ(canvas->camera->datasetAspect, 1.0f);
    EXPECT_EQ(canvas->GetName(), "GLCanvas");
    EXPECT_EQ(camera->zoom, 1.0f);
    EXPECT_EQ(camera->datasetAspect, 1.0f);

    ASSERT_TRUE(canvas->makeCurrent());
    // GLEW has loaded the entry points beyond OpenGL 1.1.
    EXPECT_NE(glGenBuffers, nullptr);
    EXPECT_NE(glBindFramebufferEXT, nullptr);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_TRUE(glIsEnabled(GL_MULTISAMPLE));
    GLint depthFunc = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    EXPECT_EQ(depthFunc, GL_LEQUAL);
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_GE(depthBits, 16);
    GLboolean doubleBuffered = GL_FALSE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    EXPECT_TRUE(doubleBuffered);

    paintNow(canvas);
    wxSize size = canvas->GetClientSize();
    // Filled with white beforehand, so a read that writes nothing cannot pass as black.
    float pixel[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // After paintNow the frame has been swapped to the front buffer, so it is read there.
    glReadBuffer(GL_FRONT);
    glReadPixels(size.x / 2, size.y / 2, 1, 1, GL_RGBA, GL_FLOAT, pixel);
    glReadBuffer(GL_BACK);
    EXPECT_EQ(pixel[0], 0.0f);
    EXPECT_EQ(pixel[1], 0.0f);
    EXPECT_EQ(pixel[2], 0.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLCanvasGuiTest, DragStartsAtTheFirstMotionWithTheButtonAndCommitsAtTheFirstWithout)
{
    // The first motion with the button only records the start point. The next one, 60 pixels right
    // and 60 up, gives dragX and dragY of 0.5.
    motion(canvas, 100, 100, true);
    EXPECT_EQ(canvas->dragStartX, 100);
    EXPECT_EQ(canvas->dragStartY, 100);
    EXPECT_EQ(camera->dragX, 0.0f);
    motion(canvas, 160, 40, true);
    EXPECT_EQ(camera->dragX, 0.5f);
    EXPECT_EQ(camera->dragY, 0.5f);  // screen y down, world y up
    EXPECT_EQ(camera->panX, 0.0f);
    // Button released: the next motion without it commits the drag.
    motion(canvas, 500, 500, false);
    // Committing adds the drag offset to the pan and zeroes the drag.
    EXPECT_EQ(camera->panX, 0.5f);
    EXPECT_EQ(camera->panY, 0.5f);
    EXPECT_EQ(camera->dragX, 0.0f);
    EXPECT_EQ(camera->dragY, 0.0f);
    // Idle again: a motion without the button changes nothing, a new drag starts afresh.
    motion(canvas, 10, 10, false);
    EXPECT_EQ(camera->panX, 0.5f);
    // A fresh start at 200; moving 60 pixels left gives -0.5, and committing it brings panX from
    // 0.5 back to 0.0.
    motion(canvas, 200, 200, true);
    motion(canvas, 140, 200, true);
    EXPECT_EQ(canvas->dragStartX, 200);
    EXPECT_EQ(camera->dragX, -0.5f);
    motion(canvas, 0, 0, false);
    EXPECT_EQ(camera->panX, 0.0f);
    EXPECT_EQ(camera->panY, 0.5f);
    paintNow(canvas);
}

TEST_F(GLCanvasGuiTest, WheelZoomStopsAtExactlyOneTenth)
{
    wheel(canvas, 120);
    // One notch of 120 adds 0.1, compared as an exact float sum.
    EXPECT_EQ(camera->zoom, 1.0f + 0.1f);
    rightUp(canvas);
    wheel(canvas, -1200);  // would be 0
    // Ten notches down from the reset zoom of 1 would reach 0; zoom is held at 0.1, and a further
    // notch down leaves it there.
    EXPECT_EQ(camera->zoom, 0.1f);
    wheel(canvas, -120);
    EXPECT_EQ(camera->zoom, 0.1f);
    wheel(canvas, 120);
    EXPECT_EQ(camera->zoom, 0.1f + 0.1f);
}

TEST_F(GLCanvasGuiTest, RightClickResetsAlsoInTheMiddleOfADrag)
{
    // Two notches give zoom 1.2, yet the 120-pixel drag still gives dragX 1.0.
    wheel(canvas, 240);
    motion(canvas, 100, 100, true);
    motion(canvas, 220, 100, true);
    EXPECT_EQ(camera->dragX, 1.0f);
    // Right-up resets zoom, drag and pan but keeps dragStartX, so the next motion with the button
    // measures 240 pixels from 100 and gives 2.0.
    rightUp(canvas);
    EXPECT_EQ(camera->zoom, 1.0f);
    EXPECT_EQ(camera->dragX, 0.0f);
    EXPECT_EQ(camera->panX, 0.0f);
    // The drag goes on from its old start point.
    motion(canvas, 340, 100, true);
    EXPECT_EQ(camera->dragX, 2.0f);
    motion(canvas, 340, 100, false);
    EXPECT_EQ(camera->panX, 2.0f);
}

TEST_F(GLCanvasGuiTest, SeedingModeIgnoresDragWheelAndRightClick)
{
    camera->zoom = 2.0f;
    camera->panX = 0.5f;
    // With navigation off, motion, wheel and right-up leave zoom, pan, drag and dragStartX
    // untouched.
    canvas->navigationEnabled = false;
    motion(canvas, 100, 100, true);
    motion(canvas, 300, 300, true);
    motion(canvas, 300, 300, false);
    wheel(canvas, -120);
    rightUp(canvas);
    EXPECT_EQ(camera->zoom, 2.0f);
    EXPECT_EQ(camera->panX, 0.5f);
    EXPECT_EQ(camera->dragX, 0.0f);
    EXPECT_EQ(canvas->dragStartX, 0);
    // Back in navigation mode no drag is pending.
    canvas->navigationEnabled = true;
    // No drag start was recorded while seeding, so this motion without the button commits nothing.
    motion(canvas, 50, 50, false);
    EXPECT_EQ(camera->panX, 0.5f);
}

TEST_F(GLCanvasGuiTest, EveryResizeWritesOneSizeLine)
{
    StreamCapture out(std::cout);
    // Cleared first, so the check below shows that the size event set it again.
    camera->projectionDirty = false;
    wxSizeEvent event(canvas->GetSize(), canvas->GetId());
    event.SetEventObject(canvas);
    canvas->ProcessWindowEvent(event);
    wxSize client = canvas->GetClientSize();
    EXPECT_EQ(out.lines(), std::vector<std::string>{"size w: " + std::to_string(client.x) +
                                                    " y: " + std::to_string(client.y)});
    EXPECT_TRUE(camera->projectionDirty);
    EXPECT_EQ(camera->windowAspect, static_cast<float>(client.x) / static_cast<float>(client.y));

    // A real resize of the window: one line per size event, the last one the new size.
    const wxSize before = canvas->GetClientSize();
    // A real resize can send several size events, each writing a line; only the last must match
    // the final size.
    frame->SetSize(frame->GetSize() + wxSize(40, 30));
    ASSERT_TRUE(pumpUntil([&] { return canvas->GetClientSize() != before; }));
    pumpEvents();
    std::vector<std::string> lines = out.lines();
    ASSERT_GE(lines.size(), 2u);
    const std::regex sizeLine("size w: [0-9]+ y: [0-9]+");
    for (const auto& line : lines)
        EXPECT_TRUE(std::regex_match(line, sizeLine)) << line;
    wxSize after = canvas->GetClientSize();
    EXPECT_EQ(lines.back(),
              "size w: " + std::to_string(after.x) + " y: " + std::to_string(after.y));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The viewport follows the last size event.
    EXPECT_EQ(viewport[2], after.x);
    EXPECT_EQ(viewport[3], after.y);
}

TEST_F(GLCanvasGuiTest, AGLErrorDuringAPaintIsLoggedOnce)
{
    LogCapture log;
    ASSERT_TRUE(canvas->makeCurrent());
    glEnable(0x1234);  // GL_INVALID_ENUM
    // The paint's error check logs the error left pending before it, using the prefix 'OpenGL
    // render: '.
    paintNow(canvas);
    EXPECT_EQ(log.errors(),
              std::vector<std::string>{"OpenGL error: OpenGL render: invalid enumerant"});
    // The first check read the error, so this paint logs nothing more.
    paintNow(canvas);
    EXPECT_EQ(log.errors().size(), 1u);
}

// Without a paint the canvas is never initialized: the mouse events change no camera or drag
// state, and the size event still writes its one line.
TEST(GLCanvasBeforePaintGuiTest, MouseAndSizeBeforeTheFirstPaintOnlySetTheViewport)
{
    // Never shown: no paint, the camera stays as it starts.
    auto* frame = new MainFrameEvt("Orvanel", wxSize(1024, 768));
    GLCanvas* canvas = frame->canvas;
    StreamCapture out(std::cout);
    motion(canvas, 10, 10, true);
    motion(canvas, 50, 50, true);
    motion(canvas, 50, 50, false);
    wheel(canvas, 120);
    rightUp(canvas);
    wxSizeEvent event(wxSize(300, 200), canvas->GetId());
    event.SetEventObject(canvas);
    canvas->ProcessWindowEvent(event);
    EXPECT_FALSE(canvas->initialized);
    EXPECT_EQ(canvas->camera->zoom, 1.0f);
    EXPECT_EQ(canvas->camera->panX, 0.0f);
    EXPECT_EQ(canvas->dragStartX, 0);
    EXPECT_EQ(out.lines().size(), 1u);
    destroyAndWait(frame);
}

}  // namespace
}  // namespace Orv::Testing
