// A series exported through the scene, watched frame by frame through the export's progress
// report (told after each frame is drawn): the arrows keep one length scale and one key over
// the series, and the particles move from frame to frame with the flow of each step at the
// movie's frame rate, the same for the same settings.
#include "HeadlessGLTest.h"
#include "NetCDFTestFile.h"
#include "OutputCapture.h"
#include "TestFiles.h"

#include "figure/FigureAnnotations.h"
#include "flow/ChannelRangeOverSteps.h"
#include "flow/FlowData.h"
#include "scene/ArrowPlot.h"
#include "scene/ParticleLayer.h"
#include "scene/Scene.h"
#include "scene/SceneAnimation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Orv::Testing {
namespace {

// Eastward at even steps and westward at odd ones, faster from step to step (|v| 1 … 1.5 at
// the first step, 7 … 7.5 at the last) and a little faster to the north; no v.
double alternating(int t, int j, int)
{
    return (t % 2 == 0 ? 1.0 : -1.0) * (1.0 + 2.0 * t + 0.1 * j);
}

const std::vector<int> everyStep = {0, 1, 2, 3};
constexpr int width = 160;
constexpr int height = 120;

// What the scene shows once a frame is drawn.
struct Frame {
    float velocityMin = 0.0f;
    float velocityMax = 0.0f;
    FigureArrowKey key;
    std::vector<float> x;  // each particle's raster position
    std::vector<float> y;
    std::vector<int> trail;  // positions in its trail (1: placed anew by the last move)
};

class SeriesExportTest : public HeadlessGLTest {
protected:
    void SetUp() override
    {
        HeadlessGLTest::SetUp();
        ASSERT_TRUE(writeNetCDF(path, sixHourlySeries(alternating, [](int, int, int) {
                                    return 0.0;
                                })));
    }
    void TearDown() override
    {
        scene.reset();
        data.reset();
        HeadlessGLTest::TearDown();
    }

    // The dataset at step `time` shown with `view`, as orvanel-batch render shows it.
    void show(int time, const ViewSettings& view)
    {
        StreamCapture out(std::cout);
        scene.reset();
        NetCDFSelection selection;
        selection.time = time;
        data = std::make_unique<FlowData>(path, selection);
        ASSERT_TRUE(data->loaded) << data->error;
        scene = std::make_unique<Scene>();
        ASSERT_TRUE(scene->initGL().empty());
        scene->setCanvasSize(width, height);
        scene->apply(view);
        scene->setDataset(data.get());
        scene->apply(view);
    }

    Frame watch() const
    {
        Frame frame;
        frame.velocityMin = scene->arrowPlot->velocityMin;
        frame.velocityMax = scene->arrowPlot->velocityMax;
        frame.key = scene->figureAnnotations(width, height, scene->camera).arrowKey;
        const ParticleSystem& particles = scene->particles->system;
        for (int i = 0; i < particles.count(); ++i) {
            frame.x.push_back(particles.x(i));
            frame.y.push_back(particles.y(i));
            frame.trail.push_back(particles.trailSize(i));
        }
        return frame;
    }

    // Every step as numbered frames named after `pattern` (with %d), each frame watched.
    std::vector<Frame> exportSeries(const std::string& pattern, int fps)
    {
        AnimationRequest request;
        request.steps = everyStep;
        request.width = width;
        request.height = height;
        request.out = dir.file(pattern);
        request.fps = fps;
        std::vector<Frame> frames;
        std::string reason;
        StreamCapture out(std::cout);
        EXPECT_TRUE(exportSceneAnimation(
            *scene, request,
            [&](int, int) {
                frames.push_back(watch());
                return true;
            },
            reason))
            << reason;
        return frames;
    }

    TempDir dir;
    std::string path = dir.file("alternating.nc");
    std::unique_ptr<FlowData> data;
    std::unique_ptr<Scene> scene;
};

struct ArrowCase {
    const char* name;
    int channel;
    RangeMode mode;
};

class SeriesArrowsTest : public SeriesExportTest,
                         public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(SeriesArrowsTest, EveryFrameScalesTheArrowsAndTheKeyToTheSpanOverTheSteps)
{
    ViewSettings view;
    view.channel = GetParam().channel;
    view.range = {GetParam().mode, 0.0, 40.0};
    view.arrows.enabled = true;
    view.arrowKey = true;
    show(1, view);
    // The velocity's magnitude over the steps, read on its own.
    float low = 0.0f;
    float high = 0.0f;
    {
        StreamCapture out(std::cout);
        FlowData reader(path);
        std::string reason;
        ASSERT_TRUE(channelRangeOverSteps(reader, 0, everyStep, low, high, reason)) << reason;
    }
    ASSERT_GT(high, 7.0f);

    const std::vector<Frame> frames = exportSeries("arrows-%d.png", 10);
    ASSERT_EQ(frames.size(), everyStep.size());
    for (std::size_t k = 0; k < frames.size(); ++k) {
        SCOPED_TRACE("frame " + std::to_string(k));
        EXPECT_EQ(frames[k].velocityMin, low);
        EXPECT_EQ(frames[k].velocityMax, high);
        ASSERT_TRUE(frames[k].key.shown);
        EXPECT_EQ(frames[k].key.value, niceArrowReference(high));
        EXPECT_EQ(frames[k].key.length, frames[0].key.length);
    }

    // Afterwards the step shown has its own arrows again (the range over all steps keeps the
    // span, which here is the series').
    const bool allSteps = GetParam().mode == RangeMode::allSteps;
    const Frame still = watch();
    EXPECT_EQ(still.velocityMin, allSteps ? low : data->velocity->minMagnitude);
    EXPECT_EQ(still.velocityMax, allSteps ? high : data->velocity->maxMagnitude);
    EXPECT_EQ(still.key.value, niceArrowReference(still.velocityMax));
    EXPECT_LT(data->velocity->maxMagnitude, 3.6f);
}

const ArrowCase arrowCases[] = {
    {"VelocityOwnRange", 0, RangeMode::data},
    {"ChannelOwnRange", 1, RangeMode::data},
    {"FixedRange", 1, RangeMode::fixed},
    {"RangeOverAllSteps", 1, RangeMode::allSteps},
};

INSTANTIATE_TEST_SUITE_P(Cases, SeriesArrowsTest, ::testing::ValuesIn(arrowCases),
                         [](const ::testing::TestParamInfo<ArrowCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SeriesExportTest, ParticlesMoveWithEachStepsFlowAtTheFrameRate)
{
    ViewSettings view;
    view.particles.enabled = true;
    view.particles.count = 500;
    for (const int fps : {30, 10}) {
        SCOPED_TRACE(std::to_string(fps) + " frames per second");
        show(1, view);
        const std::vector<Frame> frames = exportSeries("particles-%d.png", fps);
        ASSERT_EQ(frames.size(), everyStep.size());
        // At speed 1 the fastest flow of a step crosses a tenth of the raster's longer side in
        // a second: 1 / fps seconds a frame, made of frames of at most 1/30 s, each adding one
        // position to a trail.
        const float longerSide = static_cast<float>(
            std::max(data->grid->rasterWidth, data->grid->rasterHeight));
        const double fastest = 0.1 * longerSide / fps;
        const int moves = (30 + fps - 1) / fps;
        for (std::size_t k = 1; k < frames.size(); ++k) {
            SCOPED_TRACE("frame " + std::to_string(k));
            const Frame& before = frames[k - 1];
            const Frame& now = frames[k];
            ASSERT_EQ(now.x.size(), 500u);
            const double east = k % 2 == 0 ? 1.0 : -1.0;
            int followed = 0;
            for (std::size_t i = 0; i < now.x.size(); ++i) {
                // A particle placed anew during the frame has no more positions than moves.
                if (now.trail[i] <= moves)
                    continue;
                ++followed;
                EXPECT_EQ(now.y[i], before.y[i]) << i;
                const double along = east * (now.x[i] - before.x[i]);
                EXPECT_GT(along, 0.8 * fastest) << i;
                EXPECT_LE(along, 1.001 * fastest) << i;
            }
            EXPECT_GT(followed, 400);
        }
    }
}

TEST_F(SeriesExportTest, TheSameSettingsGiveTheSameFramesAndTheFirstIsTheStillOfItsStep)
{
    ViewSettings view;
    view.particles.enabled = true;
    view.particles.count = 500;
    show(1, view);
    const std::vector<Frame> first = exportSeries("first-%d.png", 10);
    show(3, view);
    const std::vector<Frame> again = exportSeries("again-%d.png", 10);
    ASSERT_EQ(first.size(), everyStep.size());
    ASSERT_EQ(again.size(), everyStep.size());
    for (std::size_t k = 0; k < first.size(); ++k) {
        SCOPED_TRACE("frame " + std::to_string(k));
        EXPECT_EQ(again[k].x, first[k].x);
        EXPECT_EQ(again[k].y, first[k].y);
        const std::vector<uint8_t> picture = readBytes(dir.file("first-" + std::to_string(k) + ".png"));
        EXPECT_FALSE(picture.empty());
        EXPECT_EQ(readBytes(dir.file("again-" + std::to_string(k) + ".png")), picture);
        if (k > 0) {
            EXPECT_NE(first[k].x, first[k - 1].x);
        }
    }
    // The particles a still of the first step shows.
    show(0, view);
    scene->showParticlesAtStillAge();
    const Frame still = watch();
    EXPECT_EQ(first[0].x, still.x);
    EXPECT_EQ(first[0].y, still.y);
}

}  // namespace
}  // namespace Orv::Testing
