// The values a channel takes over several time steps of a NetCDF dataset: the span of the
// ranges each step shows on its own (the velocity's magnitude range for channel 0, a scalar
// channel's value range otherwise), so that pictures of the steps share one colour scale. No
// data is left out, as in each step's own range; a step with no data at all adds nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Orv {

class FlowData;

// Told before each step is read how many of how many steps are done; false stops the work.
using StepProgress = std::function<bool(int done, int total)>;

// Reads each step's plane (at the level shown) and afterwards the plane shown before again,
// so the dataset ends as it was; its velocity and channels are new objects then (see
// FlowData::selectPlane: their textures are to be made again, everything pointing at them
// follows). False and the reason when a plane cannot be read, no step has data or progress
// said stop ("stopped"); low and high are then untouched.
bool channelRangeOverSteps(FlowData& data, int channel, const std::vector<int>& steps, float& low,
                           float& high, std::string& reason, const StepProgress& progress = {});

}  // namespace Orv
