// The transfer-function editor driven with synthesised mouse events inside the real main
// window, its colour dialog answered through the window's seam and its point menu through the
// panel's menu hook.
#include "render/OpenGL.h"

#include "AnsweringFrame.h"
#include "GuiTestHelpers.h"
#include "OutputCapture.h"
#include "TestFiles.h"
#include "../flow/FlowTestData.h"

#include "app/MainFrameEvt.h"
#include "flow/FlowData.h"
#include "render/CameraViewport.h"
#include "app/GLCanvas.h"
#include "app/TFPanel.h"
#include "tf/TransferFunction.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace Orv::Testing {
namespace {

// A 32 × 16 grid over x 0..2, y 0..1 whose velocity magnitude grows with x (1 + x), with two
// scalar channels.
FlowDatasetContent rampDataset()
{
    // Thirty-two x positions stepping 2/31 from 0, so the last one is 31 · 2/31 = 2; the sixteen y
    // positions reach 1 the same way.
    std::vector<float> xs = evenly(32, 0.0f, 2.0f / 31.0f);
    std::vector<float> ys = evenly(16, 0.0f, 1.0f / 15.0f);
    // Component 0 gets 1 + x, so the value rises from 1 at the left edge to 3 at the right.
    // Components 3 and up get x times their index, which makes the two scalar channels differ from
    // each other. Every other component is 0.
    return datasetContent(xs, ys, false, 2, [&](int i, int, int e) {
        const float x = xs[static_cast<size_t>(i)];
        return e == 0 ? 1.0f + x : e >= 3 ? x * static_cast<float>(e) : 0.0f;
    });
}

class TFPanelGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts from a freshly loaded dataset, so point edits in one test never carry
        // into another.
        writeDataset(files.file("ramp"), rampDataset());
        frame = new AnsweringFrame();
        frame->disableSettings();
        frame->Show(true);
        // The load below goes through the canvas, so events are pumped until its GL setup has run.
        // If that never happens, the ASSERT ends the test before anything is loaded.
        ASSERT_TRUE(pumpUntil([this] { return frame->canvas->initialized; }));
        // The frame answers its file dialog with this path instead of asking. That lets the first
        // File menu item load the ramp without a modal dialog.
        frame->answer = files.file("ramp.gri");
        wxCommandEvent load(wxEVT_MENU, frame->fileMenu->FindItemByPosition(0)->GetId());
        load.SetEventObject(frame);
        {
            // The capture lives only for this block, so the load's console output is swallowed and
            // later captures in the tests start empty.
            StreamCapture out(std::cout);
            frame->ProcessWindowEvent(load);
        }
        ASSERT_NE(frame->dataset, nullptr);
        panel = frame->tfPanel;
        // This replaces the real popup, which would block. The hook records only how many items
        // each shown menu had, so a test can tell whether a menu appeared. The menu commands are
        // then sent by hand through menuCommand.
        panel->showMenu = [this](wxMenu& menu, const wxPoint&) {
            shownMenus.push_back(menu.GetMenuItemCount());
        };
    }
    void TearDown() override { destroyAndWait(frame); }

    // This is a reference into whichever transfer function the panel currently edits. After
    // selectChannel it names another channel's list, so a reference taken before the switch must
    // not be reused.
    std::vector<TFPoint>& points() { return panel->transferFunction->points; }

    void mouse(wxEventType type, int x, int y)
    {
        // The coordinates are panel-local editor pixels. Processing is synchronous, so the point
        // list reflects the event as soon as this returns.
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        event.SetEventObject(panel);
        panel->ProcessWindowEvent(event);
    }
    void menuCommand(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(panel);
        panel->ProcessWindowEvent(event);
    }
    // Press on (x, y), move through the given positions, release at the last one.
    void drag(int x, int y, const std::vector<wxPoint>& path)
    {
        // The path must hold at least one position, because the release uses path.back().
        mouse(wxEVT_LEFT_DOWN, x, y);
        for (const wxPoint& at : path)
            mouse(wxEVT_MOTION, at.x, at.y);
        mouse(wxEVT_LEFT_UP, path.back().x, path.back().y);
    }

    // The canvas colour at the horizontal fraction u of the domain, mid-height.
    std::array<float, 3> canvasColourAt(float u)
    {
        // The panel is painted first so the edit reaches the canvas's colour map. The canvas then
        // renders into its back buffer, and glFinish makes sure drawing is done before the read.
        paintNow(panel);
        GLCanvas* canvas = frame->canvas;
        int width = 0;
        int height = 0;
        canvas->GetClientSize(&width, &height);
        canvas->makeCurrent();
        canvas->render();
        glFinish();
        const CameraViewport& camera = *canvas->camera;
        const float a = canvas->camera->datasetAspect;
        // The domain spans world x from -a to a. For example, with a = 2 and u = 0.75, wx is 1,
        // and if the camera spans -2..2 over 400 pixels, px is 300.
        const float wx = -a + 2.0f * a * u;
        const int px = static_cast<int>((wx - camera.left) / (camera.right - camera.left) * width);
        // World y 0 is the domain's vertical middle, mapped through the camera's bottom/top
        // bounds. Measuring from the bottom matches glReadPixels, whose origin is the lower-left
        // corner.
        const int py =
            static_cast<int>((0.0f - camera.bottom) / (camera.top - camera.bottom) * height);
        float rgba[4] = {0, 0, 0, 0};
        glReadBuffer(GL_BACK);
        // A single pixel is read as floats, and only its RGB part is returned.
        glReadPixels(px, py, 1, 1, GL_RGBA, GL_FLOAT, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }

    TempDir files;
    AnsweringFrame* frame = nullptr;
    TFPanel* panel = nullptr;
    // One entry per menu shown through the hook, holding that menu's item count.
    std::vector<size_t> shownMenus;
    // Collects error-log lines for the whole test. Some tests check that it stays empty.
    LogCapture log;
};

TEST_F(TFPanelGuiTest, LoadPointsThePanelAtTheVelocityChannel)
{
    EXPECT_EQ(panel->canvas, frame->canvas);
    EXPECT_EQ(panel->flowData, frame->dataset);
    // Channel index 0 is the velocity. Later tests show index n ≥ 1 maps to channels[n - 1].
    EXPECT_EQ(panel->channelIndex, 0);
    EXPECT_EQ(panel->transferFunction, &frame->dataset->velocity->transferFunction);
    EXPECT_TRUE(panel->IsThisEnabled());
}

TEST_F(TFPanelGuiTest, ClickOnEmptySpaceAddsAPointInTheChosenColour)
{
    frame->colourAnswers = {wxColour(255, 0, 51)};
    // The press opens the colour dialog and adds the point. The release with no drag in progress
    // leaves dragIndex at -1.
    mouse(wxEVT_LEFT_DOWN, 100, 75);
    mouse(wxEVT_LEFT_UP, 100, 75);
    EXPECT_EQ(frame->colourRequests, 1);
    ASSERT_EQ(points().size(), 3u);
    // The new point sorts between the two default end points, at x 0 and 350, so it lands at index
    // 1.
    const TFPoint& added = points()[1];
    EXPECT_EQ(added.x, 100);
    EXPECT_EQ(added.y, 75);
    EXPECT_EQ(added.r, 1.0f);
    EXPECT_EQ(added.g, 0.0f);
    EXPECT_EQ(added.b, 51 / 255.0f);
    // Opacity comes from height: 1 - 75/150 = 0.5.
    EXPECT_EQ(added.a, 0.5f);
    EXPECT_EQ(panel->dragIndex, -1);

    // At the top the point is opaque; a cancelled dialog adds nothing.
    frame->colourAnswers = {wxColour(0, 0, 0)};
    mouse(wxEVT_LEFT_DOWN, 200, 0);
    ASSERT_EQ(points().size(), 4u);
    // At y 0 the opacity is 1 - 0/150 = 1.
    EXPECT_EQ(points()[2].a, 1.0f);
    mouse(wxEVT_LEFT_DOWN, 250, 40);
    EXPECT_EQ(points().size(), 4u);
    EXPECT_EQ(panel->dragIndex, -1);
}

TEST_F(TFPanelGuiTest, ClickOutsideTheFunctionAreaAddsAPointOnItsEdge)
{
    // Over the colour bar (y 165) and right of the area (x 360).
    frame->colourAnswers = {wxColour(10, 20, 30), wxColour(40, 50, 60)};
    mouse(wxEVT_LEFT_DOWN, 120, 165);
    mouse(wxEVT_LEFT_DOWN, 360, 20);
    ASSERT_EQ(points().size(), 4u);
    // A press below the function area, at y 165, is pulled up to the bottom edge, y 150, which
    // means opacity 0.
    EXPECT_EQ(points()[1].y, 150);
    EXPECT_EQ(points()[1].a, 0.0f);
    // Pulled in to x 350, the new point shares the last default point's x. Both are kept, so the
    // list holds four points.
    EXPECT_EQ(points()[3].x, 350);
    for (const TFPoint& p : points())
        EXPECT_TRUE(p.a >= 0.0f && p.x <= 350) << p.x;
}

TEST_F(TFPanelGuiTest, PressInASquareDragsAndOnePixelLeftAdds)
{
    // The inserted point's opacity matches its height, as an editor-made point would.
    points().insert(points().begin() + 1, TFPoint{100, 50, 1, 0, 0, 1 - 50 / 150.0f});
    // The square is [100, 106) × [50, 56).
    mouse(wxEVT_LEFT_DOWN, 105, 55);
    EXPECT_EQ(panel->dragIndex, 1);
    EXPECT_EQ(frame->colourRequests, 0);
    mouse(wxEVT_LEFT_UP, 105, 55);
    EXPECT_EQ(panel->dragIndex, -1);

    frame->colourAnswers = {wxColour(0, 255, 0)};
    // One pixel left of the square counts as empty space, so this press adds a point. At x 99 it
    // sorts in front of the existing point at 100.
    mouse(wxEVT_LEFT_DOWN, 99, 50);
    EXPECT_EQ(frame->colourRequests, 1);
    ASSERT_EQ(points().size(), 4u);
    EXPECT_EQ(points()[1].x, 99);
    EXPECT_EQ(points()[2].x, 100);
}

TEST_F(TFPanelGuiTest, DragMovesThePointAndPrintsItsPositionAndOpacity)
{
    points().insert(points().begin() + 1, TFPoint{100, 50, 1, 0, 0, 1 - 50 / 150.0f});
    StreamCapture out(std::cout);
    // Each motion prints the new position and the opacity. At (150, 90) that is 1 - 90/150 = 0.4.
    // At y 400 the point is clamped to y 150, so the opacity is 0 while x 170 is kept.
    drag(102, 52, {wxPoint(150, 90), wxPoint(170, 400)});
    EXPECT_EQ(out.lines(), (std::vector<std::string>{"down x:150 y:90", "alpha value: 0.4",
                                                     "down x:170 y:400", "alpha value: 0", "up"}));
    EXPECT_EQ(points()[1].x, 170);
    EXPECT_EQ(points()[1].y, 150);
    EXPECT_EQ(points()[1].a, 0.0f);
}

TEST_F(TFPanelGuiTest, DragPastANeighbourSwapsOncePerMovement)
{
    // Three inner points sit close together, at x 100, 120 and 140, so one motion can pass two of
    // them.
    points() = {TFPoint{0, 150, 0, 0, 0, 0}, TFPoint{100, 50, 1, 0, 0, 1},
                TFPoint{120, 50, 0, 1, 0, 1}, TFPoint{140, 50, 0, 0, 1, 1},
                TFPoint{350, 0, 1, 1, 1, 1}};
    mouse(wxEVT_LEFT_DOWN, 100, 50);
    // One movement past two neighbours: one swap now, the next on the following movement.
    mouse(wxEVT_MOTION, 150, 50);
    EXPECT_EQ(panel->dragIndex, 2);
    EXPECT_EQ(points()[2].x, 150);
    EXPECT_EQ(points()[3].x, 140);
    mouse(wxEVT_MOTION, 151, 50);
    EXPECT_EQ(panel->dragIndex, 3);
    mouse(wxEVT_LEFT_UP, 151, 50);
    std::vector<int> xs;
    for (const TFPoint& p : points())
        xs.push_back(p.x);
    // The dragged red point ends at index 3 and the list is back in x order.
    EXPECT_EQ(xs, (std::vector<int>{0, 120, 140, 151, 350}));
    EXPECT_EQ(points()[3].r, 1.0f);
}

TEST_F(TFPanelGuiTest, ReleaseOnANeighboursXMergesKeepingTheDraggedPoint)
{
    points() = {TFPoint{0, 150, 0, 0, 0, 0}, TFPoint{100, 50, 1, 0, 0, 1},
                TFPoint{200, 20, 0, 1, 0, 1}, TFPoint{350, 0, 1, 1, 1, 1}};
    // Releasing on x 200, the neighbour's x, removes the neighbour. The dragged point keeps its
    // own colour (r 1) and takes the release height.
    drag(100, 50, {wxPoint(200, 60)});
    ASSERT_EQ(points().size(), 3u);
    EXPECT_EQ(points()[1].x, 200);
    EXPECT_EQ(points()[1].y, 60);
    EXPECT_EQ(points()[1].r, 1.0f);

    // Dragged onto x 0 it replaces the first point, and from then on moves only vertically.
    drag(200, 60, {wxPoint(0, 30)});
    ASSERT_EQ(points().size(), 2u);
    EXPECT_EQ(points()[0].x, 0);
    EXPECT_EQ(points()[0].y, 30);
    EXPECT_EQ(points()[0].r, 1.0f);
    // Now the first point, it keeps x 0 and only its height follows the motion.
    drag(0, 30, {wxPoint(80, 100)});
    EXPECT_EQ(points()[0].x, 0);
    EXPECT_EQ(points()[0].y, 100);
}

TEST_F(TFPanelGuiTest, EndPointsMoveOnlyVerticallyAndPointsClampAtTheAreaEdges)
{
    // points()[1] is the last default point. Its x stays at 350 whatever the motion, and only y
    // follows.
    drag(350, 0, {wxPoint(200, 70)});
    EXPECT_EQ(points()[1].x, 350);
    EXPECT_EQ(points()[1].y, 70);
    drag(0, 150, {wxPoint(90, 10)});
    EXPECT_EQ(points()[0].x, 0);
    EXPECT_EQ(points()[0].y, 10);

    // An inner point dragged off the right edge stops at 350 and merges with the last point.
    points().insert(points().begin() + 1, TFPoint{100, 50, 1, 0, 0, 1});
    // (365, 169) lies past both edges, so the point is clamped to (350, 150). There it merges with
    // the last point, keeping the dragged red and taking opacity 0 from y 150.
    drag(100, 50, {wxPoint(365, 169)});
    ASSERT_EQ(points().size(), 2u);
    EXPECT_EQ(points()[1].x, 350);
    EXPECT_EQ(points()[1].y, 150);
    EXPECT_EQ(points()[1].a, 0.0f);
    EXPECT_EQ(points()[1].r, 1.0f);
}

TEST_F(TFPanelGuiTest, LeavingThePanelEndsTheDrag)
{
    points().insert(points().begin() + 1, TFPoint{100, 50, 1, 0, 0, 1});
    mouse(wxEVT_LEFT_DOWN, 100, 50);
    mouse(wxEVT_MOTION, 120, 60);
    StreamCapture out(std::cout);
    // Leaving during a drag ends it the same way a release does, printing "up" and clearing
    // dragIndex.
    mouse(wxEVT_LEAVE_WINDOW, 369, 60);
    EXPECT_EQ(out.lines(), std::vector<std::string>{"up"});
    EXPECT_EQ(panel->dragIndex, -1);
    // Movement afterwards moves nothing; leaving without a drag prints nothing.
    mouse(wxEVT_MOTION, 200, 60);
    mouse(wxEVT_LEAVE_WINDOW, 369, 60);
    // The point stays where the last motion before leaving put it.
    EXPECT_EQ(points()[1].x, 120);
    EXPECT_EQ(out.lines(), std::vector<std::string>{"up"});
}

TEST_F(TFPanelGuiTest, ContextMenuRecoloursAndDeletesInnerPointsOnly)
{
    points().insert(points().begin() + 1, TFPoint{100, 50, 1, 0, 0, 0.25f});
    // Right click on empty space: no menu.
    mouse(wxEVT_RIGHT_DOWN, 200, 100);
    EXPECT_TRUE(shownMenus.empty());
    EXPECT_EQ(panel->menuIndex, -1);

    // (103, 53) falls in the square [100, 106) × [50, 56). The menu shown has two items, the
    // colour and delete commands.
    mouse(wxEVT_RIGHT_DOWN, 103, 53);
    ASSERT_EQ(shownMenus, std::vector<size_t>{2});
    EXPECT_EQ(panel->menuIndex, 1);
    frame->colourAnswers = {wxColour(0, 0, 255)};
    // The recolour takes its answer from the frame's queued colours. It changes r, g and b but not
    // opacity.
    menuCommand(TFPanel::colorCommand);
    EXPECT_EQ(points()[1].b, 1.0f);
    EXPECT_EQ(points()[1].r, 0.0f);
    EXPECT_EQ(points()[1].a, 0.25f); // opacity kept

    // "&Delete" on either end does nothing.
    mouse(wxEVT_RIGHT_DOWN, 2, 150);
    EXPECT_EQ(panel->menuIndex, 0);
    menuCommand(TFPanel::deleteCommand);
    mouse(wxEVT_RIGHT_DOWN, 352, 3);
    EXPECT_EQ(panel->menuIndex, 2);
    menuCommand(TFPanel::deleteCommand);
    EXPECT_EQ(points().size(), 3u);

    // The square's top-left pixel is the point's own position, so this press hits it too.
    mouse(wxEVT_RIGHT_DOWN, 100, 50);
    menuCommand(TFPanel::deleteCommand);
    ASSERT_EQ(points().size(), 2u);
    EXPECT_EQ(points()[1].x, 350);
}

TEST_F(TFPanelGuiTest, ColourDialogsOpenAtTheColourTheyChange)
{
    // Blue up to x 175, then towards red.
    points() = {TFPoint{0, 150, 0, 0, 1, 0}, TFPoint{175, 75, 0, 0, 1, 0.5f},
                TFPoint{350, 0, 1, 0.2f, 0, 1}};
    // A new point: the map's colour where it goes.
    frame->colourAnswers = {wxColour(10, 20, 30)};
    mouse(wxEVT_LEFT_DOWN, 100, 100);
    mouse(wxEVT_LEFT_UP, 100, 100);
    ASSERT_EQ(points().size(), 4u);
    // A point's colour, exactly as chosen before.
    mouse(wxEVT_RIGHT_DOWN, 101, 101);
    menuCommand(TFPanel::colorCommand);
    mouse(wxEVT_RIGHT_DOWN, 352, 3);
    menuCommand(TFPanel::colorCommand);
    // The first offer is the map colour at the new point's x 100, which is blue. The second is the
    // recoloured point's own earlier choice. The third is the end point's colour: 0.2 · 255 = 51.
    EXPECT_EQ(frame->colourOffers, (std::vector<wxColour>{wxColour(0, 0, 255), wxColour(10, 20, 30),
                                                          wxColour(255, 51, 0)}));
}

TEST_F(TFPanelGuiTest, PaintDrawsPointsAndTheColourBarAndTheCanvasFollowsAnEdit)
{
    // Left half black → red, right half red → white, all opaque.
    points() = {TFPoint{0, 0, 0, 0, 0, 1}, TFPoint{175, 0, 1, 0, 0, 1},
                TFPoint{350, 0, 1, 1, 1, 1}};
    // At u 0.75 the canvas shows a colour from the red → white half, so green is still well above
    // 0.3.
    const std::array<float, 3> before = canvasColourAt(0.75f);
    // Dragging the middle point to the right edge of the domain makes most of it reddish.
    drag(175, 0, {wxPoint(340, 0)});
    const std::array<float, 3> after = canvasColourAt(0.75f);
    EXPECT_GT(before[1], 0.3f);
    EXPECT_LT(after[1], before[1] - 0.3f);
    EXPECT_GT(after[0], 0.5f);

    // The colour bar: column x shows table entry x · 4095 / 350.
    wxImage bar = panel->colorBar.ConvertToImage();
    // This mirrors the bar's float-to-byte conversion: values are truncated, and anything at or
    // above 1 becomes 255.
    auto byte = [](float c) { return c >= 1.0f ? 255 : static_cast<int>(c * 255.0f); };
    for (int x : {0, 170, 300, 349}) {
        const TFColor& c =
            panel->transferFunction->colorTable[static_cast<size_t>(x * 4095.0 / 350)];
        // Rows 0 and 9 are both checked because each bar column is one colour top to bottom.
        for (int y : {0, 9}) {
            EXPECT_EQ(bar.GetRed(x, y), byte(c.r)) << x;
            EXPECT_EQ(bar.GetGreen(x, y), byte(c.g)) << x;
            EXPECT_EQ(bar.GetBlue(x, y), byte(c.b)) << x;
        }
    }
    EXPECT_GT(bar.GetGreen(349, 0), 200); // nearly white at the end
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(TFPanelGuiTest, ColoursOutsideTheUnitRangeAreClampedForDrawing)
{
    // The expected values in the bar follow from clamping: -2 becomes 0, 7 becomes 255, 1.5
    // becomes 255 and -0.5 becomes 0.
    points() = {TFPoint{0, 150, -2.0f, 0.5f, 7.0f, 0}, TFPoint{350, 0, 1.5f, -0.5f, 1, 1}};
    paintNow(panel);
    wxImage bar = panel->colorBar.ConvertToImage();
    EXPECT_EQ(bar.GetRed(0, 0), 0);
    EXPECT_EQ(bar.GetBlue(0, 0), 255);
    EXPECT_EQ(bar.GetRed(349, 0), 255);
    EXPECT_EQ(bar.GetGreen(349, 0), 0);
    // The clamping shows in the table itself, not only in the drawing.
    for (const TFColor& c : panel->transferFunction->colorTable)
        ASSERT_TRUE(c.r >= 0 && c.r <= 1 && c.g >= 0 && c.g <= 1 && c.b >= 0 && c.b <= 1);
}

TEST_F(TFPanelGuiTest, EachChannelKeepsItsOwnEdits)
{
    // Channel index 2 edits channels[1]. The press below adds a point to that function only.
    panel->selectChannel(2);
    EXPECT_EQ(panel->channelIndex, 2);
    EXPECT_EQ(panel->transferFunction, &frame->dataset->channels[1]->transferFunction);
    frame->colourAnswers = {wxColour(255, 0, 0)};
    mouse(wxEVT_LEFT_DOWN, 100, 75);
    EXPECT_EQ(points().size(), 3u);

    panel->selectChannel(1);
    // Channel 1 (channels[0]) still has its two default points.
    EXPECT_EQ(points().size(), 2u);
    panel->selectChannel(0);
    EXPECT_EQ(panel->transferFunction, &frame->dataset->velocity->transferFunction);
    EXPECT_EQ(points().size(), 2u);
    panel->selectChannel(2);
    EXPECT_EQ(points().size(), 3u);
    // Selecting uploads at once: the texture holds the table before any panel paint.
    std::vector<float> texels(4096 * 4);
    frame->canvas->makeCurrent();
    // The texture is read back right after selectChannel with no paint in between. The 1e-3
    // tolerance allows for the texture's lower precision.
    glBindTexture(GL_TEXTURE_1D, panel->transferFunction->texture.id);
    glGetTexImage(GL_TEXTURE_1D, 0, GL_RGBA, GL_FLOAT, texels.data());
    glBindTexture(GL_TEXTURE_1D, 0);
    EXPECT_NEAR(texels[1000 * 4], panel->transferFunction->colorTable[1000].r, 1e-3f);
    EXPECT_GT(texels[1000 * 4], 0.2f);
}

TEST_F(TFPanelGuiTest, SavedFunctionLoadsBackIntoAnotherChannelOnly)
{
    points().insert(points().begin() + 1, TFPoint{120, 30, 0.5f, 0.25f, 1, 0.8f});
    const std::string path = files.file("edited.tf");
    {
        StreamCapture out(std::cout);
        std::string message;
        // The save prints the path on stdout. On failure, message carries the reason.
        ASSERT_TRUE(panel->saveTransferFunction(path, message)) << message;
        EXPECT_EQ(out.text(), "save transfer function: " + path + "\n");
    }
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    // One line per point, fields in order x y r g b a, with floats in the stream's shortest
    // default form (0.5, 0.25, 0.8).
    EXPECT_EQ(text.str(), "0 150 0 0 0 0\n120 30 0.5 0.25 1 0.8\n350 0 1 1 1 1\n");

    panel->selectChannel(2);
    {
        StreamCapture out(std::cout);
        // This overload takes no message; the one with a message is used by the refusal test
        // below.
        ASSERT_TRUE(panel->loadTransferFunction(path));
        EXPECT_EQ(out.text(), "load transfer function: " + path + "\n");
    }
    ASSERT_EQ(points().size(), 3u);
    EXPECT_EQ(points()[1].x, 120);
    EXPECT_EQ(points()[1].a, 0.8f);
    // The velocity keeps its edit, channel 1 its default.
    EXPECT_EQ(frame->dataset->velocity->transferFunction.points.size(), 3u);
    // channels[0] is channel index 1, which was never touched.
    EXPECT_EQ(frame->dataset->channels[0]->transferFunction.points.size(), 2u);
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(TFPanelGuiTest, RefusedLoadKeepsTheFunctionAndSaysWhy)
{
    points().insert(points().begin() + 1, TFPoint{120, 30, 0.5f, 0.25f, 1, 0.8f});
    writeText(files.file("short.tf"), "0 150 0 0 0 0\n175 40 1 0\n350 0 1 1 1 1\n");
    writeText(files.file("garbage.tf"), "0 150 0 0 0 0\n175 40 1 0 zero 1\n350 0 1 1 1 1\n");
    // Each case pairs a file with the reason text that follows the path in the refusal.
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {files.file("missing.tf"), "cannot open: No such file or directory"},
        {files.file("short.tf"), "line 2: 4 fields, a point needs 6 (x y r g b a)"},
        {files.file("garbage.tf"), "line 2: b 'zero' is not a number"},
    };
    for (const auto& c : cases) {
        log.clear();
        StreamCapture out(std::cout);
        StreamCapture err(std::cerr);
        std::string message;
        // A refused load still prints its "load transfer function" line on stdout. It also sends
        // the same one-line refusal to message, stderr and the error log.
        EXPECT_FALSE(panel->loadTransferFunction(c.path, message));
        const std::string line = "load transfer function: " + c.path + ": " + c.reason;
        EXPECT_EQ(message, line);
        EXPECT_EQ(err.text(), line + "\n");
        EXPECT_EQ(log.errors(), std::vector<std::string>{line});
        EXPECT_EQ(out.text(), "load transfer function: " + c.path + "\n");
        // The point list, with the inserted point at x 120, is unchanged by every refusal.
        ASSERT_EQ(points().size(), 3u);
        EXPECT_EQ(points()[1].x, 120);
    }
}

TEST_F(TFPanelGuiTest, FailedSaveIsReportedInOneLine)
{
    // The folder does not exist, so the save fails before writing anything.
    const std::string path = files.file("no-such-folder/out.tf");
    StreamCapture err(std::cerr);
    std::string message;
    EXPECT_FALSE(panel->saveTransferFunction(path, message));
    // The reason names a temporary file beside the target, so the save writes through such a file.
    // The same line goes to message, stderr and the error log.
    const std::string line =
        "save transfer function: " + path +
        ": cannot create a temporary file beside it: No such file or directory";
    EXPECT_EQ(message, line);
    EXPECT_EQ(err.text(), line + "\n");
    EXPECT_EQ(log.errors(), std::vector<std::string>{line});
}

} // namespace
} // namespace Orv::Testing
