// The values a channel takes over several time steps of a NetCDF dataset: the span of the
// ranges each step shows on its own (the velocity's magnitude range for channel 0, a scalar
// channel's value range otherwise), so that pictures of the steps share one colour scale. No
// data is left out, as in each step's own range; a step with no data at all adds nothing.
#pragma once

#include "flow/ValueRange.h"

#include <functional>
#include <string>
#include <vector>

namespace Orv {

class FlowData;

// Told before each step is read how many of how many steps are done; false stops the work.
using StepProgress = std::function<bool(int done, int total)>;

// Why a span cannot be had for a channel without data at every step asked for.
inline constexpr const char* noDataAtAnyStep = "the channel has no data at any of the steps";

// The spans of several channels in one reading of the steps: spans[k] is the span of
// channels[k], empty when it has no data at any of the steps. Reads each step's plane (at the
// level shown) and afterwards the plane shown before again, so the dataset ends as it was;
// its velocity and channels are new objects then (see FlowData::selectPlane: their textures
// are to be made again, everything pointing at them follows). False and the reason when a
// plane cannot be read or progress said stop ("stopped"); spans is then untouched.
bool channelRangesOverSteps(FlowData& data, const std::vector<int>& channels,
                            const std::vector<int>& steps, std::vector<ValueRange>& spans,
                            std::string& reason, const StepProgress& progress = {});

// The span of one channel, as above; false (noDataAtAnyStep) as well when no step has data,
// low and high then untouched.
bool channelRangeOverSteps(FlowData& data, int channel, const std::vector<int>& steps, float& low,
                           float& high, std::string& reason, const StepProgress& progress = {});

}  // namespace Orv
