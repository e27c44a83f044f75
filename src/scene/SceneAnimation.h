// A series of time steps of a NetCDF dataset drawn through the scene, one picture per step, as
// numbered image files or as one movie (see movie/MovieWriter). The window's "Export
// animation…" and orvanel-batch render --time A:B both go through it.
//
// Each step reads only its plane and keeps every setting, colour map and custom seed: the
// evenly spaced lines are placed again and the custom lines traced again for it, as the Time
// slider does. When the colour map spans the channel's own range, a series spans the range
// over all its steps instead (computed once before the first frame), so a colour means the
// same value in every frame; the arrows likewise scale their lengths and key to the velocity's
// magnitude over all the steps drawn. Particles start as a still of the first step shows them
// and move from frame to frame by one frame interval of each step's flow, the same for the
// same settings. Afterwards the dataset shows the step it showed before and the scene its own
// settings.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Orv {

class Scene;

struct AnimationRequest {
    std::vector<int> steps;  // time indices, one frame each, in this order
    int width = 0;           // the picture's size; a movie rounds odd sides up (movieFrameSize)
    int height = 0;
    // A movie (.mp4, .webm, .gif) or a frame pattern with %d (see base/FramePattern): frames
    // numbered from 0.
    std::string out;
    int fps = 10;
    // The frames drawn: frameCount frames from frame firstFrame of the series (frameCount 0:
    // every frame from firstFrame). Such a share of the series keeps the frames' numbers and
    // the colour range spanning the whole series, so shares drawn apart (by other processes,
    // on other machines) give the frames of the series drawn at once.
    int firstFrame = 0;
    int frameCount = 0;
};

// Told after each frame is drawn (done of total); false cancels the export.
using AnimationProgress = std::function<bool(int done, int total)>;

// The time indices from `from` to `to` (both included, from ≤ to) every `step` (≥ 1) steps.
std::vector<int> timeSteps(int from, int to, int step);

// Whether `out` names a movie or a frame pattern the export can write; false and the reason
// (naming the formats there are) otherwise. Needs no GL and draws nothing.
bool checkAnimationOutput(const std::string& out, std::string& reason);

// Draws and writes the series. Needs the scene's GL context current and a NetCDF dataset with
// a time dimension shown. False and the reason in one line when it fails or is cancelled
// ("cancelled"): a movie is then not written at all (the old file stays), frames written
// before stay.
bool exportSceneAnimation(Scene& scene, const AnimationRequest& request,
                          const AnimationProgress& progress, std::string& reason);

}  // namespace Orv
