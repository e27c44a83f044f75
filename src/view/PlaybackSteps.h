// Which time step playback shows next: the series of a ViewTime (from, to, every step-th)
// over a dataset of `count` steps. A step shown outside the series (the Time slider moved
// there) plays on from the series' first step.
#pragma once

#include "view/ViewSettings.h"

namespace Orv {

// The series within 0 … count − 1: `to` of −1 or beyond the file is the last step, `from`
// is kept at or below it and `step` at 1 or more.
ViewTime playbackSeries(const ViewTime& time, int count);
// The step after current, or −1 at the end of a series that does not loop (or has no steps).
int nextPlaybackStep(const ViewTime& time, int count, int current);
// The step before current, or −1 at the start of a series that does not loop.
int previousPlaybackStep(const ViewTime& time, int count, int current);

}  // namespace Orv
