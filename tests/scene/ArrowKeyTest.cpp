// The figure's arrow key against the arrows the scene draws: the key's arrow for a magnitude
// is as long as a drawn arrow of that magnitude, at zoom 1 and when the zoom has shrunk the
// arrows with their grid.
#include "../features/AnalyticField.h"
#include "HeadlessGLTest.h"
#include "OutputCapture.h"

#include "flow/FlowData.h"
#include "render/EffectManager.h"
#include "scene/ArrowPlot.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <memory>
#include <vector>

namespace Orv {
namespace {

using Testing::OffscreenTarget;

class ArrowKeyTest : public Testing::HeadlessGLTest {
protected:
    void TearDown() override
    {
        scene.reset();
        data.reset();
        HeadlessGLTest::TearDown();
    }

    std::unique_ptr<FlowData> data;
    std::unique_ptr<Scene> scene;
    Testing::LogCapture log;
};

TEST_F(ArrowKeyTest, TheKeysArrowIsAsLongAsTheDrawnArrows)
{
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    // Speed 1 everywhere: every arrow has the full length, and the key shows 1.
    data = Testing::makeAnalyticDataset(4.0f, 2.0f, Testing::uniformFlow(1.0f, 0.0f));
    scene = std::make_unique<Scene>();
    Testing::StreamCapture quiet(std::cout);
    scene->initGL();
    ViewSettings view;
    view.arrows.enabled = true;
    view.arrows.density = 0.1;  // 10 × 5 arrows
    view.arrows.colour = {0.0, 1.0, 0.0};
    view.arrowKey = true;
    scene->apply(view);
    scene->setDataset(data.get());
    constexpr int width = 800;
    constexpr int height = 400;
    scene->setCanvasSize(width, height);
    OffscreenTarget target(width, height);
    for (const double zoom : {1.0, 0.8}) {
        SCOPED_TRACE(zoom);
        view = scene->view();
        view.camera.zoom = zoom;
        scene->apply(view);
        target.bind();
        scene->draw(width, height, false);
        // The scene's depth and stencil tests would hold back the next test's drawing.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
        glDepthFunc(GL_LESS);
        const std::vector<float> pixels = target.readPixels();
        target.unbind();
        const FigureArrowKey key = scene->figureAnnotations(width, height, scene->camera).arrowKey;
        ASSERT_TRUE(key.shown);
        EXPECT_EQ(key.value, 1.0);
        const PixelRect domain = scene->domainRect(width, height);
        // The arrow of the column left of the middle, on the middle row (zoom scales about
        // the centre); its glyph covers 0.95 of the length (texels from 0.75 behind to 0.81
        // ahead of its centre, in half sides of which 0.82 is half the length).
        const double centreX = domain.x + domain.width * (0.5 - 0.05 * zoom);
        const int row = height - 1 - (domain.y + domain.height / 2);
        const double cell = domain.height / 5.0 * zoom;
        int covered = 0;
        for (int x = static_cast<int>(centreX - cell / 2); x < centreX + cell / 2; ++x) {
            const auto p = OffscreenTarget::pixel(pixels, width, x, row);
            covered += p[1] - p[0] > 0.3f ? 1 : 0;
        }
        EXPECT_NEAR(covered, 0.953 * key.length, 2.0);
        EXPECT_NEAR(key.length, cell, 0.5) << "one grid spacing at size 100";
    }
    EXPECT_FALSE(EffectManager::checkError("arrow key test", EffectManager::getContext()));
}

}  // namespace
}  // namespace Orv
