#include "render/OpenGL.h"

#include "scene/SceneAnimation.h"

#include "base/FramePattern.h"
#include "base/ImageFile.h"
#include "figure/VectorFigure.h"
#include "flow/ChannelRangeOverSteps.h"
#include "flow/FlowData.h"
#include "movie/MovieWriter.h"
#include "render/EffectManager.h"
#include "render/ImageExport.h"
#include "scene/Scene.h"

#include <new>
#include <optional>
#include <utility>

namespace Orv {

std::vector<int> timeSteps(int from, int to, int step)
{
    std::vector<int> steps;
    for (int index = from; index <= to; index += step)
        steps.push_back(index);
    return steps;
}

bool checkAnimationOutput(const std::string& out, std::string& reason)
{
    if (looksLikeFramePattern(out)) {
        std::string format;
        if (!checkFramePattern(out, reason))
            return false;
        if (!checkImageFormat(out, format)) {
            // Vector figures are made one picture at a time, each with its own file.
            const std::string extension = extensionOf(out);
            reason = std::string("frames are written as raster images (") + rasterImageFormats +
                     "); " +
                     (extension.empty() ? "the file name has no extension"
                      : vectorFormatOf(out) != VectorFormat::Unknown
                          ? "'." + extension + "' figures are made one picture at a time"
                          : "'." + extension + "' names none of them");
            return false;
        }
        return true;
    }
    std::string imageReason;
    if (checkImageFormat(out, imageReason))
        return checkFramePattern(out, reason);
    if (movieFormatOf(out) == MovieFormat::unknown) {
        reason = std::string("a series is written as a movie, ") + supportedMovieFormats +
                 ", or as numbered images named with %d (e.g. frames/name-%04d.png)";
        return false;
    }
    return true;
}

namespace {

// The scene with its range and its arrows spanning the series while the export runs, its own
// settings and the dataset's plane shown before given back on every way out.
class SeriesState {
public:
    explicit SeriesState(Scene& scene) : scene(scene), before(scene.view()) {}
    ~SeriesState()
    {
        FlowData& data = *scene.flowData;
        if (planeChanged && data.selectPlane(before.dataset.time, data.level.index))
            scene.velocityReplaced();
        if (rangeChanged)
            scene.apply(before);
        if (arrowsHeld)
            scene.holdArrowSpan(std::nullopt);
    }
    SeriesState(const SeriesState&) = delete;
    SeriesState& operator=(const SeriesState&) = delete;

    // With the shown step's own range: the span over the steps (kept as it is when the channel
    // has one value throughout, which a range cannot span). A fixed range or the span over all
    // steps stays. Arrows shown keep one length scale too: the velocity's span over the steps,
    // read with the colours' (the span over all steps holds them already).
    bool spanRange(const std::vector<int>& steps, std::string& reason)
    {
        const bool spanColours = before.range.mode == RangeMode::data;
        const bool spanArrows = before.arrows.enabled && before.range.mode != RangeMode::allSteps;
        std::vector<int> channels;
        if (spanColours)
            channels.push_back(before.channel);
        if (spanArrows && !(spanColours && before.channel == 0))
            channels.push_back(0);
        if (channels.empty())
            return true;
        planeChanged = true;
        std::vector<ValueRange> spans;
        if (!channelRangesOverSteps(*scene.flowData, channels, steps, spans, reason))
            return false;
        if (spanArrows) {
            scene.holdArrowSpan(spans.back());
            arrowsHeld = true;
        }
        if (!spanColours)
            return true;
        const ValueRange& colours = spans.front();
        if (colours.empty) {
            reason = noDataAtAnyStep;
            return false;
        }
        if (!(colours.min < colours.max))
            return true;
        ViewSettings spanned = before;
        spanned.range = {RangeMode::fixed, colours.min, colours.max};
        scene.apply(spanned);
        rangeChanged = true;
        return true;
    }

    // The plane of the series' frame-th step, drawn into rgb. Particles shown are placed for
    // the first frame as a still of its step shows them, and move on by one frame interval
    // (1 / fps seconds) in the flow of each later step.
    bool draw(int frame, int step, int fps, int width, int height, std::vector<uint8_t>& rgb,
              std::string& reason)
    {
        FlowData& data = *scene.flowData;
        planeChanged = true;
        if (!data.selectPlane(step, data.level.index)) {
            reason = "time step " + std::to_string(step) + ": " + data.error;
            return false;
        }
        scene.velocityReplaced();
        if (scene.particlesShown()) {
            if (frame == 0)
                scene.showParticlesAtStillAge();
            else
                scene.advanceParticlesAtFramePace(1.0 / fps);
        }
        if (!renderSceneImage(
                [this, width, height] { scene.drawFigure(width, height, scene.camera, false); },
                scene.camera, width, height, rgb, reason))
            return false;
        if (EffectManager::checkError("animation: ", EffectManager::getContext())) {
            reason = "the scene's effects reported an error at time step " + std::to_string(step);
            return false;
        }
        return true;
    }

private:
    Scene& scene;
    const ViewSettings before;
    bool planeChanged = false;
    bool rangeChanged = false;
    bool arrowsHeld = false;
};

}  // namespace

bool exportSceneAnimation(Scene& scene, const AnimationRequest& request,
                          const AnimationProgress& progress, std::string& reason)
{
    if (scene.flowData == nullptr || !scene.flowData->time.present()) {
        reason = "the dataset has no time dimension to animate";
        return false;
    }
    if (request.steps.empty()) {
        reason = "there are no time steps to draw";
        return false;
    }
    if (!checkAnimationOutput(request.out, reason))
        return false;
    const bool frames = looksLikeFramePattern(request.out);
    const MovieFormat format = frames ? MovieFormat::unknown : movieFormatOf(request.out);
    const std::pair<int, int> size = frames ? std::make_pair(request.width, request.height)
                                            : movieFrameSize(format, request.width, request.height);
    const int width = size.first;
    const int height = size.second;
    const int seriesFrames = static_cast<int>(request.steps.size());
    const int first = request.firstFrame;
    if (first < 0 || first >= seriesFrames || request.frameCount < 0 ||
        request.frameCount > seriesFrames - first) {
        reason = "the frames asked for are not all in the series of " +
                 std::to_string(seriesFrames);
        return false;
    }
    // Each step places its lines afresh, so a share of the series starts at its own first
    // frame; particles carry over from one frame to the next, so a share cannot hold them.
    if (first > 0 && scene.particlesShown()) {
        reason = "particles move on from frame to frame: a share of a series cannot start "
                 "without the frames before it; draw a series with particles in one run";
        return false;
    }
    const int total = request.frameCount == 0 ? seriesFrames - first : request.frameCount;
    // A movie's encoder holds frames of its own besides the picture drawn.
    if (frames ? !checkExportMemory(width, height, reason)
               : !checkMovieFrameSize(format, width, height, reason) ||
                     !checkMemoryFor("a movie of " + std::to_string(total) + " frames of " +
                                         std::to_string(width) + " x " + std::to_string(height),
                                     exportMemoryBytes(width, height) +
                                         movieMemoryBytes(format, width, height, total),
                                     reason))
        return false;
    try {
        SeriesState series(scene);
        if (!series.spanRange(request.steps, reason))
            return false;
        auto tell = [&](int done, std::string& why) {
            if (progress && !progress(done, total)) {
                why = "cancelled";
                return false;
            }
            return true;
        };
        auto drawFrame = [&](int index, std::vector<uint8_t>& picture, std::string& why) {
            return series.draw(index, request.steps[static_cast<std::size_t>(first + index)],
                               request.fps, width, height, picture, why);
        };
        if (frames) {
            std::vector<uint8_t> rgb;
            for (int index = 0; index < total; ++index) {
                const std::string name = frameFileName(request.out, first + index);
                if (!drawFrame(index, rgb, reason))
                    return false;
                if (!saveImageFile(rgb, width, height, name, reason)) {
                    reason = "cannot write '" + name + "': " + reason;
                    return false;
                }
                if (!tell(index + 1, reason))
                    return false;
            }
            return true;
        }
        // A cancel, even after the last frame, comes before the movie is complete: no file.
        const MovieSpec settings{format, width, height, request.fps};
        return writeMovieFile(
            request.out, settings, total,
            [&](int index, std::vector<uint8_t>& picture, std::string& why) {
                return drawFrame(index, picture, why) && tell(index + 1, why);
            },
            reason);
    } catch (const std::bad_alloc&) {
        reason = "there was not enough memory for frames of " + std::to_string(width) + " x " +
                 std::to_string(height);
        return false;
    }
}

}  // namespace Orv
