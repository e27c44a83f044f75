#include "view/PlaybackSteps.h"

#include <algorithm>

namespace Orv {

ViewTime playbackSeries(const ViewTime& time, int count)
{
    ViewTime series = time;
    const int last = std::max(0, count - 1);
    series.to = time.to < 0 || time.to > last ? last : time.to;
    series.from = std::clamp(time.from, 0, series.to);
    series.step = std::max(1, time.step);
    return series;
}

namespace {

// The series' last step that a walk from `from` by `step` reaches.
int lastReached(const ViewTime& series)
{
    return series.from + (series.to - series.from) / series.step * series.step;
}

}  // namespace

int nextPlaybackStep(const ViewTime& time, int count, int current)
{
    if (count < 2)
        return -1;
    const ViewTime series = playbackSeries(time, count);
    if (current < series.from || current > series.to)
        return series.from;
    // A step off the series' walk (the slider put it there) goes on to the walk's next one.
    const int next = series.from + ((current - series.from) / series.step + 1) * series.step;
    if (next <= series.to)
        return next;
    return series.loop ? series.from : -1;
}

int previousPlaybackStep(const ViewTime& time, int count, int current)
{
    if (count < 2)
        return -1;
    const ViewTime series = playbackSeries(time, count);
    if (current < series.from || current > series.to)
        return lastReached(series);
    if (current == series.from)
        return series.loop ? lastReached(series) : -1;
    return series.from + (current - series.from - 1) / series.step * series.step;
}

}  // namespace Orv
