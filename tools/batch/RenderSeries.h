// orvanel-batch render of a series of time steps (--time A:B[:STEP], an --out movie or an
// --out pattern with %d): the checks made before anything is read or drawn, the steps within
// the file, and the frames written through the scene's animation export with progress lines
// on standard error: all of them, or one share of them (--part K/N, SeriesPart).
#pragma once

#include "SeriesPart.h"

#include "view/ViewSettings.h"

#include <string>
#include <vector>

namespace Orv {
class FlowData;
class Scene;
}  // namespace Orv

namespace Orv::Batch {

// Whether the render is a series: --time given as A:B[:STEP], a movie file or a frame pattern.
bool seriesAsked(const std::string& timeText, const std::string& out);

// A movie's frame rate, --fps: 1 to maxMovieFps; false and the reason in one line otherwise.
bool checkMovieFps(int fps, std::string& reason);

// The frame rate, the output's kind and its target, before the dataset is read; false and the
// reason in one line.
bool checkSeries(const ViewTime& time, const std::string& out, std::string& reason);

// Whether a movie's encoder takes frames of the size asked for (rounded as movieFrameSize
// rounds it); false and the reason naming the largest it takes. Numbered images take any size.
bool checkSeriesFrameSize(const std::string& out, int width, int height, std::string& reason);

// A .gri dataset has no time steps: a series of it is refused before it is read. A movie file
// asked for without --time A:B is refused as the still picture's output would be, saying what a
// movie needs.
bool checkSeriesDataset(const std::string& datasetPath, const std::string& timeText,
                        const std::string& out, std::string& reason);

// The steps of `time` in the loaded dataset (its `to` of -1: the last step); false and the
// reason when the file has no time dimension, the steps are not all in it or they are fewer
// than the shares `part` is one of.
bool seriesSteps(const FlowData& data, const ViewTime& time, const SeriesPart& part,
                 std::vector<int>& steps, std::string& reason);

// Draws and writes the series, or the share `part` of it; the exit status (1 after a failure,
// reported in one line).
int renderSeries(Scene& scene, const std::vector<int>& steps, const SeriesPart& part, int fps,
                 int width, int height, const std::string& out);

}  // namespace Orv::Batch
