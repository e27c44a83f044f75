/*
 * Reads each asked-for step's plane, at the level shown, and widens one ValueRange per channel
 * with that plane's own range. It then reselects the plane shown before, also when it stops early.
 * The one-channel form wraps the many-channel one and turns an empty span into noDataAtAnyStep.
 */
#include "flow/ChannelRangeOverSteps.h"

#include "flow/FlowData.h"

namespace Orv {

namespace {

// Widens span by one step's own range (the first of equal ends stays, as the steps come).
void take(ValueRange& span, float low, float high)
{
    if (span.empty) {
        span.min = low;
        span.max = high;
        span.empty = false;
        return;
    }
    if (span.min > low)
        span.min = low;
    if (span.max < high)
        span.max = high;
}

}  // namespace

bool channelRangesOverSteps(FlowData& data, const std::vector<int>& channels,
                            const std::vector<int>& steps, std::vector<ValueRange>& spans,
                            std::string& reason, const StepProgress& progress)
{
    // Remembered so every exit can put back the plane that was shown.
    const int shown = data.time.index;
    const int level = data.level.index;
    std::vector<ValueRange> found(channels.size());
    const int total = static_cast<int>(steps.size());
    for (int done = 0; done < total; ++done) {
        const int step = steps[static_cast<std::size_t>(done)];
        // Asked before each step is read, so done runs from 0 to total - 1.
        if (progress && !progress(done, total)) {
            reason = "stopped";
            data.selectPlane(shown, level);
            return false;
        }
        if (!data.selectPlane(step, level)) {
            reason = "time step " + std::to_string(step) + ": " + data.error;
            data.selectPlane(shown, level);
            return false;
        }
        for (std::size_t k = 0; k < channels.size(); ++k) {
            if (data.isScalarChannel(channels[k])) {
                // Taken afresh after each selectPlane, which replaces the channel objects; scalar
                // channel n is channels[n - 1], and any channel isScalarChannel rejects uses the
                // velocity's magnitude range.
                const ChannelData& values = *data.channels[static_cast<std::size_t>(channels[k] - 1)];
                if (values.hasRange)
                    take(found[k], values.minValue, values.maxValue);
            } else if (data.velocity->hasRange) {
                take(found[k], data.velocity->minMagnitude, data.velocity->maxMagnitude);
            }
        }
    }
    if (!data.selectPlane(shown, level)) {
        reason = "time step " + std::to_string(shown) + ": " + data.error;
        return false;
    }
    // Assigned only on success, so a failed call leaves spans as it was.
    spans = std::move(found);
    return true;
}

bool channelRangeOverSteps(FlowData& data, int channel, const std::vector<int>& steps, float& low,
                           float& high, std::string& reason, const StepProgress& progress)
{
    std::vector<ValueRange> spans;
    if (!channelRangesOverSteps(data, {channel}, steps, spans, reason, progress))
        return false;
    // found was sized to the one channel, so spans[0] exists whenever the call succeeds.
    if (spans[0].empty) {
        reason = noDataAtAnyStep;
        return false;
    }
    low = spans[0].min;
    high = spans[0].max;
    return true;
}

}  // namespace Orv
