// The scene over a dataset with a hole of no data, drawn offscreen: the hole in the no-data
// colour (dark grey unless set otherwise), the rest of the channel through its transfer
// function however large or small its values, and no arrow inside the hole.
#include "../flow/NoDataFixture.h"
#include "HeadlessGLTest.h"
#include "OutputCapture.h"
#include "TestFiles.h"

#include "base/Folders.h"
#include "flow/FlowData.h"
#include "render/EffectManager.h"
#include "scene/ArrowPlot.h"
#include "scene/SceneRenderer.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <array>
#include <memory>
#include <vector>

namespace Orv::Testing {
namespace {

class NoDataSceneTest : public HeadlessGLTest {
protected:
    void SetUp() override
    {
        HeadlessGLTest::SetUp();
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
            wxImage::AddHandler(new wxPNGHandler);
        writeDataset(dir.file("hole"), NoDataFixture::content(true));
        writeDataset(dir.file("whole"), NoDataFixture::content(false));
        {
            StreamCapture out(std::cout);
            hole = std::make_unique<FlowData>(dir.file("hole.gri"));
            whole = std::make_unique<FlowData>(dir.file("whole.gri"));
        }
        ASSERT_TRUE(hole->loaded);
        ASSERT_TRUE(whole->loaded);
        for (FlowData* data : {hole.get(), whole.get()}) {
            data->createTextures();
            redToBlue(data->velocity->transferFunction);
            for (ChannelData* channel : data->channels)
                redToBlue(channel->transferFunction);
        }
        channelEffect.reset(
            EffectManager::createEffect("FlowChannelValue.cgfx", EffectManager::getContext()));
        target = std::make_unique<OffscreenTarget>(size, size);
        scene.channelEffect = channelEffect.get();
    }
    void TearDown() override
    {
        target.reset();
        channelEffect.reset();
        hole.reset();
        whole.reset();
        HeadlessGLTest::TearDown();
    }

    static void redToBlue(TransferFunction& transfer)
    {
        transfer.points = {TFPoint{0, 0, 1.0f, 0.0f, 0.0f, 1.0f},
                           TFPoint{350, 0, 0.0f, 0.0f, 1.0f, 1.0f}};
        transfer.rebuildColorTable();
        transfer.uploadTexture();
    }

    // The world x and y in [−2.5, 2.5]: the domain [−2, 2] × [−1, 1] covers pixels 25.6 to
    // 230.4 across and 76.8 to 179.2 up; raster column u lies at world x −2 + u / 128.
    std::vector<float> render(FlowData& data)
    {
        scene.flowData = &data;
        target->bind();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-2.5, 2.5, -2.5, 2.5, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        SceneRenderer::setUpGLState();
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

    // The raster column a pixel column shows.
    static float columnOf(int x) { return ((x + 0.5f) / size * 5.0f - 2.5f + 2.0f) * 128.0f; }

    static constexpr int size = 256;
    // Pixels well inside the hole (columns 113 … 207, rows 49 … 207 of the raster) and well
    // outside it, in the rows of the domain.
    static constexpr int holeX = 89;
    static constexpr int holeY = 128;
    TempDir dir;
    std::unique_ptr<FlowData> hole;
    std::unique_ptr<FlowData> whole;
    std::unique_ptr<Effect> channelEffect;
    std::unique_ptr<OffscreenTarget> target;
    SceneRenderer scene;
    LogCapture log;
};

TEST_F(NoDataSceneTest, HoleShowsTheNoDataColourInEveryChannelThatHasNone)
{
    const float grey = 64.0f / 255.0f;
    struct Case {
        const char* name;
        int channel;
        std::array<float, 3> colour;  // set for the scene; empty: the default
        std::array<float, 3> expected;
        bool holeHasData;
    };
    const Case cases[] = {
        {"velocity, default colour", 0, {}, {grey, grey, grey}, false},
        {"pressure, default colour", 1, {}, {grey, grey, grey}, false},
        {"pressure, magenta", 1, {1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 1.0f}, false},
        {"velocity, pale green", 0, {0.5f, 1.0f, 0.5f}, {0.5f, 1.0f, 0.5f}, false},
        {"tiny channel with data everywhere", 2, {1.0f, 0.0f, 1.0f}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene.selectedChannel = c.channel;
        scene.noDataColour = c.colour == std::array<float, 3>{} ? SceneRenderer::defaultNoDataColour()
                                                                : c.colour;
        const std::vector<float> pixels = render(*hole);
        for (int dx : {-10, 0, 10}) {
            for (int dy : {-20, 0, 20}) {
                const std::array<float, 4> p = at(pixels, holeX + dx, holeY + dy);
                if (c.holeHasData) {
                    // The channel's own colour: red falling as blue rises.
                    EXPECT_NEAR(p[0] + p[2], 1.0f, 0.01f);
                    EXPECT_EQ(p[1], 0.0f);
                    continue;
                }
                EXPECT_NEAR(p[0], c.expected[0], 0.002f);
                EXPECT_NEAR(p[1], c.expected[1], 0.002f);
                EXPECT_NEAR(p[2], c.expected[2], 0.002f);
            }
        }
        // Outside the hole the channel's colours.
        const std::array<float, 4> outside = at(pixels, 200, holeY);
        EXPECT_NEAR(outside[0] + outside[2], 1.0f, 0.01f);
        EXPECT_EQ(outside[1], 0.0f);
    }
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

TEST_F(NoDataSceneTest, ChannelsOfAnySizeShowTheirWholeGradient)
{
    // Pressure from 100 000 to 102 000 Pa and values of 1e-6 … 5e-6 both grow linearly with
    // x, so both map column u to u / 512 of the colour table: red 1 − t, blue t.
    for (int channel : {1, 2}) {
        SCOPED_TRACE(channel);
        scene.selectedChannel = channel;
        const std::vector<float> pixels = render(*whole);
        for (int x = 30; x < 228; x += 11) {
            const float t = columnOf(x) / 512.0f;
            const std::array<float, 4> p = at(pixels, x, 100);
            EXPECT_NEAR(p[0], 1.0f - t, 0.01f) << "pixel column " << x;
            EXPECT_NEAR(p[2], t, 0.01f) << "pixel column " << x;
        }
    }
}

TEST_F(NoDataSceneTest, NoArrowInsideTheHole)
{
    ArrowPlot arrows(arrowTextureFile);
    arrows.initialize();
    arrows.aspectRatio = 2.0f;
    arrows.setDensity(0.2f);  // about 10 pixels apart
    // Arrows one grid spacing long: nothing reaches more than 6 pixels from its place.
    arrows.arrowSize = 100.0f;
    arrows.color = {0.0f, 1.0f, 0.0f};
    arrows.velocityMin = hole->velocity->minMagnitude;
    arrows.velocityMax = hole->velocity->maxMagnitude;
    arrows.enabled = true;
    scene.arrowPlot = &arrows;
    scene.selectedChannel = 1;
    auto greenPixels = [this](const std::vector<float>& pixels, int x0, int x1, int y0, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                count += at(pixels, x, y)[1] > 0.5f ? 1 : 0;
        return count;
    };
    // The hole covers pixels 71 … 108 across and 96 … 159 up; 11 pixels in from its edges no
    // arrow from outside reaches.
    const std::vector<float> withHole = render(*hole);
    EXPECT_EQ(greenPixels(withHole, 82, 98, 107, 149), 0);
    EXPECT_GT(greenPixels(withHole, 150, 220, 107, 149), 50) << "arrows where there is data";
    const std::vector<float> withoutHole = render(*whole);
    EXPECT_GT(greenPixels(withoutHole, 82, 98, 107, 149), 10) << "the same place with data";
    scene.arrowPlot = nullptr;
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

}  // namespace
}  // namespace Orv::Testing
