// The scene pass into an offscreen target with a stencil buffer: the channel under the
// overlays, the overlays in the order streamlines, custom streamlines, arrows, all clipped to
// the domain, and the seeding frame only in seeding mode. Through an overlay layer the
// overlays kept from the last paint give the picture of a fresh one, and the layer is drawn
// anew for every change of the overlays or the view.
#include "../features/AnalyticField.h"
#include "HeadlessGLTest.h"
#include "OutputCapture.h"

#include "base/Folders.h"
#include "features/StreamlineSet.h"
#include "flow/FlowData.h"
#include "render/EffectManager.h"
#include "scene/ArrowPlot.h"
#include "scene/CustomStreamline.h"
#include "scene/OverlayLayer.h"
#include "scene/SceneRenderer.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace Orv {
namespace {

using Testing::OffscreenTarget;

class SceneRendererTest : public Testing::HeadlessGLTest {
protected:
    void SetUp() override
    {
        HeadlessGLTest::SetUp();
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
            wxImage::AddHandler(new wxPNGHandler);
        // A 512 × 256 raster (aspect 2) with a flow upwards in the picture.
        data = Testing::makeAnalyticDataset(4.0f, 2.0f, Testing::uniformFlow(0.0f, -1.0f));
        data->createTextures();
        // A dark grey channel, so every overlay colour stands out.
        TransferFunction& transfer = data->velocity->transferFunction;
        transfer.points = {TFPoint{0, 0, 0.2f, 0.2f, 0.2f, 1.0f},
                           TFPoint{350, 0, 0.2f, 0.2f, 0.2f, 1.0f}};
        transfer.rebuildColorTable();
        transfer.uploadTexture();
        channelEffect.reset(
            EffectManager::createEffect("FlowChannelValue.cgfx", EffectManager::getContext()));
        arrows = std::make_unique<ArrowPlot>(arrowTextureFile);
        arrows->initialize();
        arrows->aspectRatio = 2.0f;
        arrows->setDensity(0.1f);
        arrows->color = {0.0f, 0.0f, 1.0f};
        arrows->velocityMax = 1.0f;
        {
            Testing::StreamCapture quiet(std::cout);
            streamlines = std::make_unique<StreamlineSet>(data.get());
            streamlines->computeStreamlines();
        }
        streamlines->color = {1.0f, 0.0f, 0.0f, 1.0f};
        streamlines->lineWidth = 9.0f;
        target = std::make_unique<OffscreenTarget>(size, size);

        scene.flowData = data.get();
        scene.channelEffect = channelEffect.get();
        scene.streamlines = streamlines.get();
        scene.arrowPlot = arrows.get();
    }
    void TearDown() override
    {
        target.reset();
        arrows.reset();
        channelEffect.reset();
        streamlines.reset();
        data.reset();
        HeadlessGLTest::TearDown();
    }

    // The world x and y in [−2.5, 2.5]: the domain [−2, 2] × [−1, 1] covers pixels 25.6 to
    // 230.4 across and 76.8 to 179.2 up.
    std::vector<float> render()
    {
        target->bind();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-2.5, 2.5, -2.5, 2.5, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_DEPTH_TEST);
        scene.render();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
        glDepthFunc(GL_LESS);
        std::vector<float> pixels = target->readPixels();
        target->unbind();
        return pixels;
    }

    std::array<float, 4> at(const std::vector<float>& pixels, int x, int y) const
    {
        return OffscreenTarget::pixel(pixels, size, x, y);
    }

    static constexpr int size = 256;
    std::unique_ptr<FlowData> data;
    std::unique_ptr<Effect> channelEffect;
    std::unique_ptr<ArrowPlot> arrows;
    std::unique_ptr<StreamlineSet> streamlines;
    std::unique_ptr<OffscreenTarget> target;
    SceneRenderer scene;
    Testing::LogCapture log;
};

TEST_F(SceneRendererTest, ArrowsLieOverStreamlinesOverTheChannel)
{
    // The first evenly spaced line runs up through the raster centre, the middle of the
    // picture (128, 128), where the middle arrow row's sprites also pass.
    const int x = 128;
    const int y = 128;
    EXPECT_NEAR(at(render(), x, y)[0], 0.2f, 0.01f) << "channel only";
    streamlines->enabled = true;
    // Smoothed lines cover the centre of their width only partly on this renderer.
    std::array<float, 4> p = at(render(), x, y);
    EXPECT_GT(p[0], 0.6f);
    EXPECT_LT(p[2], 0.1f);
    // An arrow column sits on u = 0.45 and 0.55; the centre column is 0.05 beside them in u,
    // about 10 pixels: move onto the arrow at u = 0.55 (x = 25.6 + 0.55 × 204.8 = 138).
    arrows->enabled = true;
    p = at(render(), 138, y);
    EXPECT_GT(p[2], 0.9f) << "arrow over the line";
    EXPECT_LT(p[0], 0.1f);
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

TEST_F(SceneRendererTest, OverlaysEndAtTheDomainBorder)
{
    GLint stencilBits = 0;
    target->bind();
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    target->unbind();
    ASSERT_GT(stencilBits, 0);
    // Arrows of 60 pixels pointing up: the top row (v = 0.9, pixel 169) would reach 24 pixels
    // up, beyond the domain's top edge at 179.2.
    arrows->enabled = true;
    const std::vector<float> pixels = render();
    const int column = static_cast<int>(25.6f + 0.55f * 204.8f);
    EXPECT_GT(at(pixels, column, 176)[2], 0.9f) << "the arrow inside the domain";
    for (int y = 180; y < 200; ++y)
        EXPECT_EQ(at(pixels, column, y)[2], 0.0f) << "row " << y;
}

TEST_F(SceneRendererTest, WhiteFrameOnlyInSeedingMode)
{
    // Just above the top edge (179.2), inside the 3-pixel frame.
    std::array<float, 4> p = at(render(), 128, 180);
    EXPECT_EQ(p[0], 0.0f);
    scene.seedingFrame = true;
    const std::vector<float> pixels = render();
    for (auto [x, y] :
         {std::pair{128, 180}, std::pair{25, 128}, std::pair{230, 128}, std::pair{128, 77}}) {
        p = at(pixels, x, y);
        EXPECT_EQ(p[0], 1.0f) << x << ", " << y;
        EXPECT_EQ(p[1], 1.0f) << x << ", " << y;
        EXPECT_EQ(p[2], 1.0f) << x << ", " << y;
    }
    EXPECT_NEAR(at(pixels, 128, 128)[0], 0.2f, 0.01f) << "the frame leaves the inside alone";
}

// Half-transparent lines under half-transparent arrows, so that the layer has to gather
// coverage where they cross.
void seeThroughOverlays(StreamlineSet& lines, ArrowPlot& arrows)
{
    lines.enabled = true;
    lines.color = {1.0f, 0.0f, 0.0f, 0.5f};
    arrows.enabled = true;
    arrows.opacity = 0.6f;
}

void useTransferColour(TransferFunction& transfer, float r, float g, float b)
{
    transfer.points = {TFPoint{0, 0, r, g, b, 1.0f}, TFPoint{350, 0, r, g, b, 1.0f}};
    transfer.rebuildColorTable();
    transfer.uploadTexture();
}

TEST_F(SceneRendererTest, KeptOverlaysGiveTheFreshPictureAndTheDirectOneWithinRounding)
{
    seeThroughOverlays(*streamlines, *arrows);
    OverlayLayer layer;
    scene.overlayLayer = &layer;
    render();
    const std::string drawnWith = scene.overlayKey();

    // Another colour map: the overlays are laid over the new channel as they were kept.
    useTransferColour(data->velocity->transferFunction, 0.1f, 0.5f, 0.3f);
    const std::vector<float> kept = render();
    EXPECT_EQ(scene.overlayKey(), drawnWith) << "the colour map is no part of the overlays";
    layer.forget();
    const std::vector<float> fresh = render();
    ASSERT_EQ(kept.size(), fresh.size());
    EXPECT_TRUE(kept == fresh) << "a kept layer gives the very picture of a fresh one";

    // Drawn straight onto the picture the overlays differ by the layer's 8-bit rounding only.
    scene.overlayLayer = nullptr;
    const std::vector<float> direct = render();
    float largest = 0.0f;
    for (std::size_t k = 0; k < direct.size(); k += 4)
        for (std::size_t c = 0; c < 3; ++c)
            largest = std::max(largest, std::fabs(direct[k + c] - fresh[k + c]));
    EXPECT_LE(largest, 1.5f / 255.0f);
    // And the layer held something: lines and arrows show.
    EXPECT_GT(at(fresh, 128, 128)[0], 0.4f) << "a see-through line";
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

TEST_F(SceneRendererTest, TheLayerIsDrawnAnewForEveryChangeOfTheOverlaysOrTheView)
{
    seeThroughOverlays(*streamlines, *arrows);
    struct Change {
        const char* name;
        std::function<void()> make;
        bool drawsAnew;
    };
    const std::vector<Change> changes = {
        {"another colour map", [&] { useTransferColour(data->velocity->transferFunction, 0.5f, 0.5f, 0.5f); }, false},
        {"a fixed colour range", [&] { scene.fixedRange = true; scene.rangeMax = 3.0f; }, false},
        {"the no-data colour", [&] { scene.noDataColour = {1.0f, 1.0f, 1.0f}; }, false},
        {"the seeding frame", [&] { scene.seedingFrame = true; }, false},
        {"a pan", [&] { glTranslatef(0.25f, 0.0f, 0.0f); }, true},
        {"a zoom", [&] { glMatrixMode(GL_PROJECTION); glScalef(1.5f, 1.5f, 1.0f); glMatrixMode(GL_MODELVIEW); }, true},
        {"a wider picture", [&] { scene.pixelScale = 2.0f; }, true},
        {"lines placed again", [&] { ++scene.overlayRevision; }, true},
        {"the line width", [&] { streamlines->lineWidth = 4.0f; }, true},
        {"the line colour", [&] { streamlines->color[3] = 0.7f; }, true},
        {"tapering", [&] { streamlines->tapering = true; }, true},
        {"lines hidden", [&] { streamlines->enabled = false; }, true},
        {"the arrow size", [&] { arrows->arrowSize = 50.0f; }, true},
        {"the arrow density", [&] { arrows->setDensity(0.2f); }, true},
        {"the arrow colour", [&] { arrows->color = {1.0f, 1.0f, 0.0f}; }, true},
        {"the arrow opacity", [&] { arrows->opacity = 0.9f; }, true},
        {"the magnitude factor", [&] { arrows->magnitudeFactor = 0.5f; }, true},
    };
    OverlayLayer layer;
    scene.overlayLayer = &layer;
    render();
    for (const Change& change : changes) {
        const std::string before = scene.overlayKey();
        change.make();
        EXPECT_EQ(scene.overlayKey() != before, change.drawsAnew) << change.name;
        // The layer's own answer, in the viewport of the picture.
        target->bind();
        EXPECT_EQ(layer.update(scene.overlayKey(), [] {}), change.drawsAnew) << change.name;
        target->unbind();
    }
}

}  // namespace
}  // namespace Orv
