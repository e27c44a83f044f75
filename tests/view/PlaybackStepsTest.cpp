// Playback's walk through a series of time steps: forward and back, by a step, looping or
// stopping at the ends, and from a step the slider put outside the walk.
#include "view/PlaybackSteps.h"

#include <gtest/gtest.h>

#include <vector>

namespace Orv {
namespace {

ViewTime series(int from, int to, int step, bool loop)
{
    ViewTime time;
    time.from = from;
    time.to = to;
    time.step = step;
    time.loop = loop;
    return time;
}

// Every step a walk from `start` visits until it stops (at most 20).
std::vector<int> walk(const ViewTime& time, int count, int start, bool forward)
{
    std::vector<int> steps;
    int current = start;
    for (int k = 0; k < 20; ++k) {
        current = forward ? nextPlaybackStep(time, count, current)
                          : previousPlaybackStep(time, count, current);
        if (current < 0)
            break;
        steps.push_back(current);
    }
    return steps;
}

TEST(PlaybackStepsTest, TheWholeFileByDefaultStoppingAtTheEnd)
{
    const ViewTime time;
    EXPECT_EQ(walk(time, 5, 0, true), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(walk(time, 5, 4, false), (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(nextPlaybackStep(time, 5, 4), -1);
}

TEST(PlaybackStepsTest, ASeriesEveryStepThWithAnEndTheWalkDoesNotReach)
{
    // 2, 5, 8 of 0 … 9: the walk never lands on 9, the series' last step.
    const ViewTime time = series(2, 9, 3, false);
    EXPECT_EQ(walk(time, 64, 2, true), (std::vector<int>{5, 8}));
    EXPECT_EQ(walk(time, 64, 8, false), (std::vector<int>{5, 2}));
    // Outside the series: forward starts it over, back enters it at its last walked step.
    EXPECT_EQ(nextPlaybackStep(time, 64, 30), 2);
    EXPECT_EQ(nextPlaybackStep(time, 64, 0), 2);
    EXPECT_EQ(previousPlaybackStep(time, 64, 30), 8);
    // Off the walk inside the series: on to the walk's neighbours.
    EXPECT_EQ(nextPlaybackStep(time, 64, 6), 8);
    EXPECT_EQ(previousPlaybackStep(time, 64, 6), 5);
}

TEST(PlaybackStepsTest, ALoopStartsOverAtEitherEnd)
{
    const ViewTime time = series(1, 3, 1, true);
    EXPECT_EQ(walk(time, 10, 1, true).size(), 20u) << "never stops";
    EXPECT_EQ(nextPlaybackStep(time, 10, 3), 1);
    EXPECT_EQ(previousPlaybackStep(time, 10, 1), 3);
}

TEST(PlaybackStepsTest, SeriesBeyondTheFileAreCutToIt)
{
    struct Case {
        ViewTime time;
        int count;
        int from;
        int to;
        int step;
    };
    const Case cases[] = {
        {series(0, -1, 1, false), 64, 0, 63, 1},  // -1: the last step
        {series(0, 99, 1, false), 64, 0, 63, 1},  // beyond the file
        {series(70, 99, 1, false), 64, 63, 63, 1},
        {series(-3, 5, 0, false), 64, 0, 5, 1},  // a step below 1 is 1
    };
    for (const Case& c : cases) {
        const ViewTime cut = playbackSeries(c.time, c.count);
        EXPECT_EQ(cut.from, c.from);
        EXPECT_EQ(cut.to, c.to);
        EXPECT_EQ(cut.step, c.step);
    }
}

TEST(PlaybackStepsTest, NothingPlaysWithoutTwoSteps)
{
    EXPECT_EQ(nextPlaybackStep(ViewTime(), 1, 0), -1);
    EXPECT_EQ(previousPlaybackStep(ViewTime(), 0, 0), -1);
}

}  // namespace
}  // namespace Orv
