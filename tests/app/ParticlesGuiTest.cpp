// The "Particles" page in the real main window: each control changes the particles the scene
// shows, the canvas moves them while they are on and not paused, and an opened view sets the
// controls.
#include "render/OpenGL.h"

#include "AnsweringFrame.h"
#include "GuiTestHelpers.h"
#include "OutputCapture.h"

#include "app/GLCanvas.h"
#include "app/MainFrameEvt.h"
#include "scene/ParticleLayer.h"

#include <gtest/gtest.h>

#include <wx/app.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace Orv::Testing {
namespace {

// Fixture that opens the real main window on the double-gyre dataset; the log capture lets tests
// check that no errors were logged.
class ParticlesGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new AnsweringFrame();
        frame->disableSettings();
        frame->Show(true);
        canvas = frame->canvas;
        // Loading needs an initialised canvas, so the window is pumped until its GL setup has run;
        // output printed by the load is captured.
        ASSERT_TRUE(pumpUntil([this] { return canvas->initialized; }));
        StreamCapture out(std::cout);
        ASSERT_TRUE(frame->loadDataset(std::string(ORVANEL_SOURCE_DIR) +
                                       "/data/flowdata/doubleGyre.gri"));
    }
    void TearDown() override { destroyAndWait(frame); }

    // Setting the value alone sends no event, so the scroll event is sent by hand to reach the
    // page's handler as a user's drag would.
    void slide(wxSlider* slider, int value)
    {
        slider->SetValue(value);
        wxScrollEvent event(wxEVT_SCROLL_CHANGED, slider->GetId(), value, wxHORIZONTAL);
        event.SetEventObject(slider);
        slider->ProcessWindowEvent(event);
    }

    // Flattens each particle into x, y pairs so that comparing two snapshots shows whether any
    // particle moved.
    std::vector<float> positions() const
    {
        const ParticleSystem& system = canvas->scene->particles->system;
        std::vector<float> all;
        for (int i = 0; i < system.count(); ++i) {
            all.push_back(system.x(i));
            all.push_back(system.y(i));
        }
        return all;
    }

    // Lets the window run for a while, as a user watching it.
    void watch(int milliseconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        // Pumps events every 2 ms so that the canvas's timed repaints, which advance the
        // particles, run during the wait.
        while (std::chrono::steady_clock::now() < end) {
            pumpEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    AnsweringFrame* frame = nullptr;
    GLCanvas* canvas = nullptr;
    LogCapture log;
};

TEST_F(ParticlesGuiTest, EachControlChangesTheParticlesAndItsLabel)
{
    tick(frame->particlesEnableCheck, true);
    EXPECT_TRUE(frame->viewSettings().particles.enabled);
    // Count slider steps are hundreds: 120 gives 12000 particles.
    slide(frame->particleCountSlider, 120);
    // Speed slider steps are tenths: 25 gives 2.5.
    slide(frame->particleSpeedSlider, 25);
    slide(frame->particleTrailSlider, 30);
    // Opacity slider is in percent: 40 gives 0.4.
    slide(frame->particleOpacitySlider, 40);
    // Queued before the press so the colour dialog answers red.
    frame->colourAnswers.push_back(wxColour(255, 0, 0));
    wxCommandEvent press(wxEVT_BUTTON, frame->particleColourButton->GetId());
    press.SetEventObject(frame->particleColourButton);
    frame->particleColourButton->ProcessWindowEvent(press);

    const ViewParticles particles = frame->viewSettings().particles;
    EXPECT_EQ(particles.count, 12000);
    EXPECT_EQ(particles.speed, 2.5);
    EXPECT_EQ(particles.trail, 30);
    EXPECT_EQ(particles.opacity, 0.4);
    EXPECT_EQ(particles.colour, (ViewColour{1.0, 0.0, 0.0}));
    const ParticleSystem& system = canvas->scene->particles->system;
    EXPECT_EQ(system.count(), 12000);
    EXPECT_EQ(system.trailLength(), 30);
    EXPECT_EQ(system.speed, 2.5f);
    EXPECT_EQ(frame->particleCountLabel->GetLabel(), "Count (12000)");
    EXPECT_EQ(frame->particleSpeedLabel->GetLabel(), "Speed (2.5)");
    EXPECT_EQ(frame->particleTrailLabel->GetLabel(), "Trail length (30)");
    // The colour dialog opened at the particles' colour, white.
    ASSERT_EQ(frame->colourOffers.size(), 1u);
    EXPECT_EQ(frame->colourOffers[0], wxColour(255, 255, 255));
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(ParticlesGuiTest, ParticlesMoveWhileShownAndStopWhenPausedOrOff)
{
    EXPECT_EQ(frame->particleCountLabel->GetLabel(), "Count (5000)");
    paintNow(canvas);
    // Particles start off, so a paint does not set them moving.
    EXPECT_FALSE(canvas->particlesMoving());

    tick(frame->particlesEnableCheck, true);
    paintNow(canvas);
    EXPECT_TRUE(canvas->particlesMoving());
    const std::vector<float> start = positions();
    watch(300);
    const std::vector<float> moved = positions();
    EXPECT_NE(moved, start);

    canvas->setParticlesPaused(true);
    EXPECT_TRUE(canvas->particlesPaused());
    // Waiting before the snapshot lets any frame already under way finish, so the later comparison
    // sees only what happens while paused.
    watch(100);
    EXPECT_FALSE(canvas->particlesMoving());
    const std::vector<float> paused = positions();
    watch(200);
    EXPECT_EQ(positions(), paused);
    // A step asked for while paused still moves them, once.
    canvas->advanceParticles(ParticleLayer::framePace);
    EXPECT_NE(positions(), paused);

    canvas->setParticlesPaused(false);
    // Resuming goes through the event loop, so the test pumps until the canvas reports motion
    // again.
    EXPECT_TRUE(pumpUntil([this] { return canvas->particlesMoving(); }));

    tick(frame->particlesEnableCheck, false);
    watch(100);
    EXPECT_FALSE(canvas->particlesMoving());
    const std::vector<float> off = positions();
    watch(200);
    EXPECT_EQ(positions(), off);
}

TEST_F(ParticlesGuiTest, AnOpenedViewSetsThePage)
{
    ViewSettings view = frame->viewSettings();
    // Fields in order: enabled, count, speed, trail, colour, opacity, seed.
    view.particles = {true, 12345, 0.7, 5, {0.0, 1.0, 0.0}, 0.5, 99};
    frame->applyView(view);
    frame->showSettings(view);
    EXPECT_TRUE(frame->particlesEnableCheck->GetValue());
    // The count slider holds hundreds, so 12345 shows as 123 while the label keeps the exact
    // count.
    EXPECT_EQ(frame->particleCountSlider->GetValue(), 123);
    // Speed 0.7 shows as 7 tenths; opacity 0.5 below shows as 50 percent.
    EXPECT_EQ(frame->particleSpeedSlider->GetValue(), 7);
    EXPECT_EQ(frame->particleTrailSlider->GetValue(), 5);
    EXPECT_EQ(frame->particleOpacitySlider->GetValue(), 50);
    EXPECT_EQ(frame->particleCountLabel->GetLabel(), "Count (12345)");
    // The scene keeps the view's own numbers (the seed has no control).
    const ViewParticles kept = frame->viewSettings().particles;
    EXPECT_EQ(kept.count, 12345);
    EXPECT_EQ(kept.seed, 99);
    EXPECT_EQ(canvas->scene->particles->system.count(), 12345);
}

}  // namespace
}  // namespace Orv::Testing
