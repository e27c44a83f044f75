// The evenly spaced streamlines are placed only while they are shown: a dataset, a time step
// or a change of the placement values with the lines off places nothing, and showing them
// places them then, exactly as lines shown all along. Custom lines follow the step and method
// in force whether the evenly spaced lines are shown or not.
#include "HeadlessGLTest.h"
#include "NetCDFTestFile.h"
#include "OutputCapture.h"
#include "TestFiles.h"

#include "features/StreamlineSet.h"
#include "flow/FlowData.h"
#include "scene/CustomStreamlines.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Orv::Testing {
namespace {

using Polylines = std::vector<std::vector<std::pair<float, float>>>;

Polylines pointsOf(const StreamlineSet& set)
{
    Polylines lines;
    for (const Streamline* line : set.lines) {
        lines.emplace_back();
        for (const Point3& p : line->points)
            lines.back().emplace_back(p.x, p.y);
    }
    return lines;
}

size_t occurrences(const std::string& text, const std::string& word)
{
    size_t count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++count;
    return count;
}

class SceneLinePlacementTest : public HeadlessGLTest {
protected:
    void SetUp() override
    {
        HeadlessGLTest::SetUp();
        // A flow that bends differently at every step, so each step has lines of its own.
        ASSERT_TRUE(writeNetCDF(
            path, sixHourlySeries([](int, int j, int) { return 1.0 + 0.1 * j; },
                                  [](int t, int, int i) { return 0.2 * t - 0.1 * i; })));
    }
    void TearDown() override
    {
        scenes.clear();
        datasets.clear();
        HeadlessGLTest::TearDown();
    }

    // A scene showing a dataset of its own at `step`, with the settings of `view` given before
    // the dataset, as the batch tool and a view file give them.
    Scene& show(const ViewSettings& view, int step)
    {
        StreamCapture out(std::cout);
        NetCDFSelection selection;
        selection.time = step;
        datasets.push_back(std::make_unique<FlowData>(path, selection));
        EXPECT_TRUE(datasets.back()->loaded) << datasets.back()->error;
        scenes.push_back(std::make_unique<Scene>());
        Scene& scene = *scenes.back();
        EXPECT_TRUE(scene.initGL().empty());
        scene.setCanvasSize(64, 48);
        scene.apply(view);
        scene.setDataset(datasets.back().get());
        return scene;
    }

    TempDir dir;
    std::string path = dir.file("series.nc");
    std::vector<std::unique_ptr<FlowData>> datasets;
    std::vector<std::unique_ptr<Scene>> scenes;
};

TEST_F(SceneLinePlacementTest, HiddenLinesArePlacedOnlyOnceShown)
{
    ViewSettings hidden;
    hidden.streamlines.step = 0.5;
    Scene& scene = show(hidden, 0);
    {
        // The load, a time step and new placement values with the lines off place nothing.
        StreamCapture out(std::cout);
        ASSERT_TRUE(datasets.back()->selectPlane(2, 0)) << datasets.back()->error;
        scene.velocityReplaced();
        hidden.streamlines.dsep = 6.0;
        EXPECT_FALSE(scene.apply(hidden));
        EXPECT_EQ(occurrences(out.text(), "process streamlines"), 0u) << out.text();
    }
    EXPECT_EQ(scene.streamlines->linesVersion, 0u);
    EXPECT_TRUE(scene.streamlines->lines.empty());
    // The controls read the values in force from the set all the same.
    EXPECT_EQ(scene.streamlines->stepSize, 0.5f);
    EXPECT_EQ(scene.streamlines->dsep, 6.0f);

    // Turned on: placed once, for the step and the values in force, as lines shown all along.
    ViewSettings shown = hidden;
    shown.streamlines.enabled = true;
    {
        StreamCapture out(std::cout);
        EXPECT_TRUE(scene.apply(shown));
        EXPECT_EQ(occurrences(out.text(), "process streamlines"), 1u) << out.text();
    }
    Scene& allAlong = show(shown, 2);
    ASSERT_FALSE(allAlong.streamlines->lines.empty());
    EXPECT_EQ(pointsOf(*scene.streamlines), pointsOf(*allAlong.streamlines));

    // Off and on again with nothing changed in between: the lines stay as they were placed.
    const uint64_t version = scene.streamlines->linesVersion;
    EXPECT_FALSE(scene.apply(hidden));
    EXPECT_FALSE(scene.apply(shown));
    EXPECT_EQ(scene.streamlines->linesVersion, version);
}

TEST_F(SceneLinePlacementTest, ShownLinesArePlacedAgainForEveryStep)
{
    ViewSettings shown;
    shown.streamlines.enabled = true;
    Scene& scene = show(shown, 0);
    const Polylines first = pointsOf(*scene.streamlines);
    {
        StreamCapture out(std::cout);
        ASSERT_TRUE(datasets.back()->selectPlane(3, 0)) << datasets.back()->error;
        scene.velocityReplaced();
        EXPECT_EQ(occurrences(out.text(), "process streamlines"), 1u) << out.text();
    }
    EXPECT_NE(pointsOf(*scene.streamlines), first);
    EXPECT_EQ(pointsOf(*scene.streamlines), pointsOf(*show(shown, 3).streamlines));
}

TEST_F(SceneLinePlacementTest, CustomLinesTakeTheStepInForceWhileTheOthersAreHidden)
{
    ViewSettings view;
    view.streamlines.step = 0.5;
    view.streamlines.method = StreamlineMethod::rk2;
    ViewCustomLine seeded;
    seeded.seed = {200.0, 150.0};
    view.customLines = {seeded};
    Scene& hidden = show(view, 1);
    hidden.apply(view);
    view.streamlines.enabled = true;
    Scene& shown = show(view, 1);
    shown.apply(view);
    ASSERT_EQ(hidden.customStreamlines->lines.size(), 1u);
    ASSERT_EQ(shown.customStreamlines->lines.size(), 1u);
    const PointList& traced = hidden.customStreamlines->lines[0]->points;
    const PointList& expected = shown.customStreamlines->lines[0]->points;
    ASSERT_GT(expected.size(), 2u);
    ASSERT_EQ(traced.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(traced[k].x, expected[k].x) << k;
        EXPECT_EQ(traced[k].y, expected[k].y) << k;
    }
}

}  // namespace
}  // namespace Orv::Testing
