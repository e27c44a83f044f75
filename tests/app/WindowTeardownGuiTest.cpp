// Closing a main window while another one is open, both with every overlay drawn: each
// window's GL objects go with their own context, the effects the other window draws with stay
// alive, and the last window to close takes the shared effect context with it, so a window
// opened afterwards draws as the first ones did.
#include "render/OpenGL.h"

#include "AnsweringFrame.h"
#include "CanvasPicture.h"
#include "GuiTestHelpers.h"
#include "OutputCapture.h"

#include "app/GLCanvas.h"
#include "flow/FlowData.h"
#include "flow/FlowGrid.h"
#include "render/EffectManager.h"
#include "scene/CustomStreamlines.h"

#include <gtest/gtest.h>

#include <wx/toplevel.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Orv::Testing {
namespace {

class WindowTeardownGuiTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        while (!open.empty())
            close(open.back());
    }

    // A window showing the double gyre with every overlay on, painted. The particles are held
    // still, so every paint shows them alike.
    AnsweringFrame* openWithEveryOverlay()
    {
        auto* frame = new AnsweringFrame();
        open.push_back(frame);
        frame->Show(true);
        EXPECT_TRUE(pumpUntil([frame] { return frame->canvas->initialized; }));
        StreamCapture out(std::cout);
        EXPECT_TRUE(frame->loadDataset(std::string(ORVANEL_SOURCE_DIR) +
                                       "/data/flowdata/doubleGyre.gri"));
        if (frame->dataset == nullptr)
            return frame;
        const FlowGrid& grid = *frame->dataset->grid;
        frame->canvas->setParticlesPaused(true);
        frame->changeView([&grid](ViewSettings& view) {
            view.arrows.enabled = true;
            view.streamlines.enabled = true;
            for (double u : {0.3, 0.7}) {
                ViewCustomLine line;
                line.seed = {grid.rasterWidth * u, grid.rasterHeight * 0.5};
                view.customLines.push_back(line);
            }
            view.particles.enabled = true;
            view.particles.count = 500;
            view.legend = view.axes = view.title = view.arrowKey = true;
        });
        frame->canvas->scene->customStreamlines->active = true;
        paintNow(frame->canvas);
        return frame;
    }

    // Destroys the window and waits until wx has deleted it (the others stay).
    void close(AnsweringFrame* frame)
    {
        open.erase(std::remove(open.begin(), open.end(), frame), open.end());
        const size_t before = wxTopLevelWindows.GetCount();
        frame->Destroy();
        EXPECT_TRUE(pumpUntil([before] { return wxTopLevelWindows.GetCount() < before; }));
    }

    std::vector<AnsweringFrame*> open;
    LogCapture log;
};

TEST_F(WindowTeardownGuiTest, ClosingOneWindowLeavesTheOtherDrawingAndTheLastTakesTheEffects)
{
    AnsweringFrame* first = openWithEveryOverlay();
    AnsweringFrame* second = openWithEveryOverlay();
    ASSERT_NE(first->dataset, nullptr);
    ASSERT_NE(second->dataset, nullptr);
    const CanvasPicture before = readCanvas(*second->canvas);

    close(first);
    // The second window's effects still live in the shared context (it used to be destroyed
    // with the first window's canvas, freeing them beneath the second window).
    ASSERT_NE(cgGetFirstEffect(*EffectManager::getContext()), nullptr);
    const CanvasPicture after = readCanvas(*second->canvas);
    EXPECT_TRUE(after.rgba == before.rgba)
        << "the second window draws otherwise after the first closed";

    close(second);
    // A window opened after every other has gone draws its overlays as they were drawn before.
    AnsweringFrame* third = openWithEveryOverlay();
    ASSERT_NE(third->dataset, nullptr);
    EXPECT_NE(third->canvas->scene->channelEffect->technique, nullptr);
    const CanvasPicture again = readCanvas(*third->canvas);
    EXPECT_TRUE(again.rgba == before.rgba) << "a new window draws otherwise";
    close(third);
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

}  // namespace
}  // namespace Orv::Testing
