// The colour range over all time steps as the scene reads and keeps it: the span of every
// step's own range for the channel and level shown, read once, steady while the steps play,
// stopped on request, and the step's own range for a dataset without time.
#include "../features/AnalyticField.h"
#include "HeadlessGLTest.h"
#include "NetCDFTestFile.h"
#include "OutputCapture.h"
#include "TestFiles.h"

#include "flow/FlowData.h"
#include "scene/ArrowPlot.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Orv::Testing {
namespace {

using Range = std::pair<double, double>;

class SceneRangeOverStepsTest : public HeadlessGLTest {
protected:
    void SetUp() override
    {
        HeadlessGLTest::SetUp();
        // Eastward, faster to the north and turning north from step to step; "level" spans
        // 10 to 17 at the step shown and 0 to 37 over the series.
        ASSERT_TRUE(writeNetCDF(path, sixHourlySeries([](int, int j, int) { return 1.0 + 0.1 * j; },
                                                      [](int t, int, int) { return 0.2 * t; })));
        StreamCapture out(std::cout);
        NetCDFSelection selection;
        selection.time = 1;
        data = std::make_unique<FlowData>(path, selection);
        ASSERT_TRUE(data->loaded) << data->error;
        show(data.get());
    }
    void TearDown() override
    {
        scene.reset();
        data.reset();
        HeadlessGLTest::TearDown();
    }

    void show(FlowData* shown)
    {
        scene = std::make_unique<Scene>();
        ASSERT_TRUE(scene->initGL().empty());
        scene->setCanvasSize(64, 48);
        StreamCapture out(std::cout);
        scene->setDataset(shown);
        scene->stepProgress = [this](int done, int total) {
            reports.emplace_back(done, total);
            return done != stopBefore;
        };
    }

    // The span over all steps of a channel, asked for as the window's choice does.
    void spanAllSteps(int channel)
    {
        ViewSettings view = scene->view();
        view.channel = channel;
        view.range.mode = RangeMode::allSteps;
        StreamCapture out(std::cout);
        scene->apply(view);
    }

    TempDir dir;
    std::string path = dir.file("series.nc");
    std::unique_ptr<FlowData> data;
    std::unique_ptr<Scene> scene;
    std::vector<std::pair<int, int>> reports;
    int stopBefore = -1;
};

TEST_F(SceneRangeOverStepsTest, SpansEveryStepOnceAndStaysWhileTheStepsPlay)
{
    spanAllSteps(1);
    EXPECT_EQ(scene->rangeProblem, "");
    EXPECT_EQ(scene->colourRange(), Range(0.0, 37.0));
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{0, 4}, {1, 4}, {2, 4}, {3, 4}}));
    // The dataset shows the step it showed, with its own values; the view keeps the span.
    EXPECT_EQ(data->time.index, 1);
    EXPECT_EQ(data->channels[0]->minValue, 10.0f);
    EXPECT_EQ(scene->view().range.mode, RangeMode::allSteps);
    EXPECT_EQ(scene->view().range.max, 37.0);

    // Playing on: the span stays and nothing is read again.
    reports.clear();
    for (int step : {3, 0}) {
        StreamCapture out(std::cout);
        ASSERT_TRUE(data->selectPlane(step, data->level.index)) << data->error;
        scene->velocityReplaced();
        EXPECT_EQ(scene->colourRange(), Range(0.0, 37.0)) << step;
    }
    EXPECT_TRUE(reports.empty());

    // The velocity's span is its own (slowest at the first step's south edge, fastest at the
    // last step's north edge, as near as the raster samples them), read with the channel's
    // (the arrows keep it); the channel's is kept.
    spanAllSteps(0);
    EXPECT_TRUE(reports.empty());
    const auto [low, high] = scene->colourRange().value();
    EXPECT_NEAR(low, 1.0, 0.005);
    EXPECT_NEAR(high, std::hypot(1.5, 0.6), 0.005);
    reports.clear();
    spanAllSteps(1);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(scene->colourRange(), Range(0.0, 37.0));
}

TEST_F(SceneRangeOverStepsTest, TheArrowsKeepTheVelocitysSpanOverAllSteps)
{
    using Magnitudes = std::optional<std::pair<float, float>>;
    EXPECT_EQ(scene->arrowMagnitudes(),
              Magnitudes({data->velocity->minMagnitude, data->velocity->maxMagnitude}));
    // The channel's span is asked for; the velocity's is read with it, for the arrows.
    spanAllSteps(1);
    EXPECT_EQ(reports.size(), 4u);
    const Magnitudes span = scene->arrowMagnitudes();
    ASSERT_TRUE(span.has_value());
    EXPECT_NEAR(span->first, 1.0, 0.005);
    EXPECT_NEAR(span->second, std::hypot(1.5, 0.6), 0.005);
    EXPECT_EQ(scene->arrowPlot->velocityMin, span->first);
    EXPECT_EQ(scene->arrowPlot->velocityMax, span->second);
    for (int step : {3, 0}) {
        StreamCapture out(std::cout);
        ASSERT_TRUE(data->selectPlane(step, data->level.index)) << data->error;
        scene->velocityReplaced();
        EXPECT_EQ(scene->arrowMagnitudes(), span) << step;
        EXPECT_EQ(scene->arrowPlot->velocityMax, span->second) << step;
    }
    // The velocity's colours take the span read before: nothing is read again.
    spanAllSteps(0);
    EXPECT_EQ(reports.size(), 4u);
    EXPECT_EQ(scene->colourRange(), Range(span->first, span->second));
    // The step's own range: the arrows follow the step shown again.
    ViewSettings view = scene->view();
    view.range.mode = RangeMode::data;
    scene->apply(view);
    EXPECT_EQ(scene->arrowMagnitudes(),
              Magnitudes({data->velocity->minMagnitude, data->velocity->maxMagnitude}));
    EXPECT_EQ(scene->arrowPlot->velocityMax, data->velocity->maxMagnitude);
}

TEST_F(SceneRangeOverStepsTest, AStoppedReadingFallsBackToTheStepsOwnRange)
{
    stopBefore = 2;
    spanAllSteps(1);
    EXPECT_EQ(scene->rangeProblem, "stopped");
    EXPECT_EQ(scene->view().range.mode, RangeMode::data);
    EXPECT_EQ(scene->colourRange(), Range(10.0, 17.0));
    EXPECT_EQ(data->time.index, 1);
    // Nothing was kept: asked again, the reading starts over and completes.
    stopBefore = -1;
    reports.clear();
    spanAllSteps(1);
    EXPECT_EQ(scene->rangeProblem, "");
    EXPECT_EQ(reports.size(), 4u);
    EXPECT_EQ(scene->colourRange(), Range(0.0, 37.0));
}

TEST_F(SceneRangeOverStepsTest, WithoutTimeTheStepShownIsEveryStep)
{
    std::unique_ptr<FlowData> steady = makeAnalyticDataset(2.0f, 1.0f, uniformFlow(3.0f, 4.0f));
    show(steady.get());
    const Range own = scene->colourRange().value();
    spanAllSteps(0);
    EXPECT_EQ(scene->rangeProblem, "");
    EXPECT_EQ(scene->view().range.mode, RangeMode::allSteps);
    EXPECT_EQ(scene->colourRange(), own);
    EXPECT_TRUE(reports.empty());
    scene.reset();
}

}  // namespace
}  // namespace Orv::Testing
