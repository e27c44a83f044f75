// The particle overlay drawn by the scene into an offscreen target: trails appear in the
// particles' colour where the model puts them, bright at the particle and fading to the tail,
// and nothing is drawn while the particles are off.
#include "../features/AnalyticField.h"
#include "HeadlessGLTest.h"
#include "OutputCapture.h"

#include "flow/FlowData.h"
#include "scene/ParticleLayer.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace Orv::Testing {
namespace {

class ParticleRenderTest : public HeadlessGLTest {
protected:
    void SetUp() override
    {
        HeadlessGLTest::SetUp();
        // Flow to the right over a 512 × 512 raster: straight trails along raster rows.
        data = makeAnalyticDataset(1.0f, 1.0f, uniformFlow(1.0f, 0.0f));
        scene = std::make_unique<Scene>();
        ASSERT_TRUE(scene->initGL().empty());
        view = scene->view();
        // A black channel, so a pixel's red is the trail's opacity there.
        view.transferFunctions[0] = {{0, 0, 0.0f, 0.0f, 0.0f, 1.0f}, {350, 0, 0.0f, 0.0f, 0.0f, 1.0f}};
        view.particles.count = 100;
        view.particles.trail = 10;
        view.particles.speed = 2.0;  // 3.4 raster cells (pixels here) a frame
        view.particles.colour = {1.0, 0.0, 0.0};
        view.particles.opacity = 1.0;
        scene->setCanvasSize(size, size);
        StreamCapture placement(std::cout);
        scene->setDataset(data.get());
        target = std::make_unique<OffscreenTarget>(size, size);
    }
    void TearDown() override
    {
        target.reset();
        scene.reset();
        data.reset();
        HeadlessGLTest::TearDown();
    }

    std::vector<float> render()
    {
        scene->apply(view);
        scene->showParticlesAtStillAge();
        target->bind();
        scene->draw(size, size, false);
        std::vector<float> pixels = target->readPixels();
        target->unbind();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
        return pixels;
    }

    // The reddest pixel of the column at raster x, rows around raster y (a line is about two
    // pixels wide). The domain fills the target: raster (x, y) is pixel (x, 512 − y) from the
    // bottom.
    float redAt(const std::vector<float>& pixels, float x, float y) const
    {
        const int column = std::clamp(static_cast<int>(x), 0, size - 1);
        const int row = static_cast<int>(static_cast<float>(size) - y);
        float red = 0.0f;
        for (int r = std::max(row - 1, 0); r <= std::min(row + 1, size - 1); ++r)
            red = std::max(red, OffscreenTarget::pixel(pixels, size, column, r)[0]);
        return red;
    }

    static constexpr int size = 512;
    std::unique_ptr<FlowData> data;
    std::unique_ptr<Scene> scene;
    ViewSettings view;
    std::unique_ptr<OffscreenTarget> target;
};

TEST_F(ParticleRenderTest, TrailsAppearInTheParticleColourAndFadeTowardsTheTail)
{
    view.particles.enabled = true;
    const std::vector<float> pixels = render();
    size_t redPixels = 0;
    for (size_t k = 0; k < pixels.size(); k += 4)
        redPixels += pixels[k] > 0.5f && pixels[k + 1] < 0.01f && pixels[k + 2] < 0.01f ? 1 : 0;
    EXPECT_GT(redPixels, 1000u);

    // Along each whole trail: the first segment (alpha 1 to 8/9) bright, the last (1/9 to 0)
    // dim. Trails crossing another may break this for a few particles, never for most.
    const ParticleSystem& particles = scene->particles->system;
    int whole = 0;
    int fading = 0;
    for (int i = 0; i < particles.count(); ++i) {
        if (particles.trailSize(i) != particles.trailLength())
            continue;
        ++whole;
        float x0, y0, x1, y1, xt, yt, xu, yu;
        particles.trailPoint(i, 0, x0, y0);
        particles.trailPoint(i, 1, x1, y1);
        particles.trailPoint(i, 8, xt, yt);
        particles.trailPoint(i, 9, xu, yu);
        const float head = redAt(pixels, (x0 + x1) / 2.0f, y0);
        const float tail = redAt(pixels, (xt + xu) / 2.0f, yt);
        fading += head > 0.8f && tail < 0.25f ? 1 : 0;
    }
    ASSERT_GT(whole, 30);
    EXPECT_GE(fading, whole * 9 / 10) << fading << " of " << whole << " trails fade";
}

TEST_F(ParticleRenderTest, NothingIsDrawnWhileTheParticlesAreOff)
{
    view.particles.enabled = false;
    const std::vector<float> pixels = render();
    for (size_t k = 0; k < pixels.size(); k += 4)
        ASSERT_LT(pixels[k], 0.01f) << "pixel " << k / 4;
}

}  // namespace
}  // namespace Orv::Testing
