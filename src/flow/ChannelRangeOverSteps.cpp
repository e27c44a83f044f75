#include "flow/ChannelRangeOverSteps.h"

#include "flow/FlowData.h"

#include <algorithm>
#include <cmath>

namespace Orv {

bool channelRangeOverSteps(FlowData& data, int channel, const std::vector<int>& steps, float& low,
                           float& high, std::string& reason, const StepProgress& progress)
{
    const int shown = data.time.index;
    const int level = data.level.index;
    bool found = false;
    float spanLow = 0.0f;
    float spanHigh = 0.0f;
    auto take = [&](float stepLow, float stepHigh) {
        spanLow = found ? std::min(spanLow, stepLow) : stepLow;
        spanHigh = found ? std::max(spanHigh, stepHigh) : stepHigh;
        found = true;
    };
    const int total = static_cast<int>(steps.size());
    for (int done = 0; done < total; ++done) {
        const int step = steps[static_cast<std::size_t>(done)];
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
        if (data.isScalarChannel(channel)) {
            const ChannelData& values = *data.channels[static_cast<std::size_t>(channel - 1)];
            if (std::any_of(values.values.begin(), values.values.end(),
                            [](float v) { return std::isfinite(v); }))
                take(values.minValue, values.maxValue);
        } else if (data.velocity->noDataTexels < data.velocity->vectors.size()) {
            take(data.velocity->minMagnitude, data.velocity->maxMagnitude);
        }
    }
    if (!data.selectPlane(shown, level)) {
        reason = "time step " + std::to_string(shown) + ": " + data.error;
        return false;
    }
    if (!found) {
        reason = "the channel has no data at any of the steps";
        return false;
    }
    low = spanLow;
    high = spanHigh;
    return true;
}

}  // namespace Orv
