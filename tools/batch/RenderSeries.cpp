/*
 * Checks a series render in two rounds and then draws it. seriesAsked, checkMovieFps, checkSeries,
 * checkSeriesFrameSize and checkSeriesDataset look only at the option text and the output path, so
 * a bad request is refused before the dataset is read. seriesSteps needs the loaded FlowData to
 * resolve the step list and to confirm that the share fits it. renderSeries then hands the steps
 * and the share's frame range to exportSceneAnimation. framesOfPart is run by both seriesSteps and
 * renderSeries, so the share that was checked is the share that is drawn.
 */
#include "RenderSeries.h"

#include "BatchCommands.h"

#include "base/FramePattern.h"
#include "base/ReplaceFile.h"
#include "flow/FlowData.h"
#include "movie/MovieWriter.h"
#include "render/ImageExport.h"
#include "scene/SceneAnimation.h"

#include <iostream>

namespace Orv::Batch {

bool seriesAsked(const std::string& timeText, const std::string& out)
{
    // A colon in the --time text marks A:B[:STEP]; a single index with a movie or frame-pattern
    // output is still a series, of that one step.
    return timeText.find(':') != std::string::npos || looksLikeFramePattern(out) ||
           movieFormatOf(out) != MovieFormat::unknown;
}

bool checkMovieFps(int fps, std::string& reason)
{
    // This is applied to the merged ViewTime, so a frame rate read from a view file is held to the
    // same range as --fps.
    if (fps < 1 || fps > maxMovieFps) {
        reason = "--fps wants 1 to " + std::to_string(maxMovieFps) + " frames per second, not " +
                 std::to_string(fps);
        return false;
    }
    return true;
}

bool checkSeries(const ViewTime& time, const std::string& out, std::string& reason)
{
    if (!checkMovieFps(time.fps, reason))
        return false;
    // The reason is kept apart here so that the final message can wrap it with the output's name.
    std::string why;
    // The first frame's name stands for the folder every frame goes to.
    if (!checkAnimationOutput(out, why) ||
        !checkReplaceable(looksLikeFramePattern(out) ? frameFileName(out, 0) : out, why)) {
        reason = "cannot write '" + out + "': " + why;
        return false;
    }
    return true;
}

bool checkSeriesFrameSize(const std::string& out, int width, int height, std::string& reason)
{
    // A frame pattern is never read as a movie, whatever its extension; numbered images take any
    // size, so only a movie file meets the encoder's limit.
    const MovieFormat format =
        looksLikeFramePattern(out) ? MovieFormat::unknown : movieFormatOf(out);
    if (format == MovieFormat::unknown)
        return true;
    const auto [frameWidth, frameHeight] = movieFrameSize(format, width, height);
    return checkMovieFrameSize(format, frameWidth, frameHeight, reason);
}

bool checkSeriesDataset(const std::string& datasetPath, const std::string& timeText,
                        const std::string& out, std::string& reason)
{
    // A NetCDF path passes here; whether it has a time dimension is left to seriesSteps after
    // loading. Every other path is refused, and the first branch only changes the wording when a
    // non-image output was asked for without A:B or a pattern.
    if (FlowData::isNetCDFPath(datasetPath))
        return true;
    std::string imageReason;
    if (timeText.find(':') == std::string::npos && !looksLikeFramePattern(out) &&
        !checkImageFormat(out, imageReason)) {
        reason = "cannot write '" + out + "': " + imageReason +
                 "; a movie is made of the time steps of a NetCDF file";
        return false;
    }
    reason = "'" + datasetPath + "' has no time dimension: a series of steps needs one";
    return false;
}

bool seriesSteps(const FlowData& data, const ViewTime& time, const SeriesPart& part,
                 std::vector<int>& steps, std::string& reason)
{
    if (!data.time.present()) {
        reason = "'" + data.path + "' has no time dimension: a series of steps needs one";
        return false;
    }
    // With 5 steps, last is 4: a `to` of -1 becomes 4, and --time 2:7 is refused.
    const int last = data.time.count() - 1;
    const int to = time.to < 0 ? last : time.to;
    if (time.from > last || to > last) {
        reason = "--time " + std::to_string(time.from) + ":" + std::to_string(to) +
                 ": the file's time steps are 0 to " + std::to_string(last);
        return false;
    }
    // first and count are thrown away: the call only checks that N is no more than the steps, so 3
    // steps with --part 1/4 are refused here, before any drawing.
    steps = timeSteps(time.from, to, time.step);
    int first = 0;
    int count = 0;
    return framesOfPart(part, static_cast<int>(steps.size()), first, count, reason);
}

int renderSeries(Scene& scene, const std::vector<int>& steps, const SeriesPart& part, int fps,
                 int width, int height, const std::string& out)
{
    AnimationRequest request;
    request.steps = steps;
    std::string reason;
    // seriesSteps checked the share.
    framesOfPart(part, static_cast<int>(steps.size()), request.firstFrame, request.frameCount,
                 reason);
    request.width = width;
    request.height = height;
    request.out = out;
    request.fps = fps;
    // The callback prints one progress line per frame and always returns true.
    const bool written = exportSceneAnimation(
        scene, request,
        [](int done, int total) {
            standardError() << "frame " << done << "/" << total << std::endl;
            return true;
        },
        reason);
    if (!written)
        return refuse("render", out + ": " + reason);
    // The size that is reported is rounded as the export rounds a movie's frames; numbered images
    // keep the size asked for.
    const MovieFormat format = movieFormatOf(out);
    const auto [frameWidth, frameHeight] = format == MovieFormat::unknown
                                               ? std::make_pair(width, height)
                                               : movieFrameSize(format, width, height);
    // With one share, framesOfPart gave frame 0 and every step, so the plain count is reported.
    if (part.count == 1) {
        standardError() << "rendered " << steps.size() << " frames of " << frameWidth << " x "
                        << frameHeight << " to " << out << std::endl;
        return 0;
    }
    // For example, 10 steps with --part 2/3 report frames 3 to 5 of 10, share 2/3.
    standardError() << "rendered " << request.frameCount << " frames of " << frameWidth << " x "
                    << frameHeight << " to " << out << ": frames " << request.firstFrame
                    << " to " << request.firstFrame + request.frameCount - 1 << " of "
                    << steps.size() << ", share " << part.index << "/" << part.count
                    << std::endl;
    return 0;
}

}  // namespace Orv::Batch
