#include "render/OpenGL.h"

#include "scene/SceneAnimation.h"

#include "base/FramePattern.h"
#include "flow/ChannelRangeOverSteps.h"
#include "flow/FlowData.h"
#include "movie/MovieWriter.h"
#include "render/EffectManager.h"
#include "render/ImageExport.h"
#include "scene/Scene.h"

#include <new>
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
            reason = "frames are written as images: " + format;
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

// The scene with its range spanning the series while the export runs, its own settings and
// the dataset's plane shown before given back on every way out.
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
    }
    SeriesState(const SeriesState&) = delete;
    SeriesState& operator=(const SeriesState&) = delete;

    // With the shown step's own range: the span over the steps (kept as it is when the channel
    // has one value throughout, which a range cannot span). A fixed range or the span over all
    // steps stays.
    bool spanRange(const std::vector<int>& steps, std::string& reason)
    {
        if (before.range.mode != RangeMode::data)
            return true;
        float low = 0.0f;
        float high = 0.0f;
        planeChanged = true;
        if (!channelRangeOverSteps(*scene.flowData, before.channel, steps, low, high, reason))
            return false;
        if (!(low < high))
            return true;
        ViewSettings spanned = before;
        spanned.range = {RangeMode::fixed, low, high};
        scene.apply(spanned);
        rangeChanged = true;
        return true;
    }

    // The step's plane, drawn into rgb.
    bool draw(int step, int width, int height, std::vector<uint8_t>& rgb, std::string& reason)
    {
        FlowData& data = *scene.flowData;
        planeChanged = true;
        if (!data.selectPlane(step, data.level.index)) {
            reason = "time step " + std::to_string(step) + ": " + data.error;
            return false;
        }
        scene.velocityReplaced();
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
    if (!checkExportMemory(width, height, reason))
        return false;
    const int seriesFrames = static_cast<int>(request.steps.size());
    const int first = request.firstFrame;
    if (first < 0 || first >= seriesFrames || request.frameCount < 0 ||
        request.frameCount > seriesFrames - first) {
        reason = "the frames asked for are not all in the series of " +
                 std::to_string(seriesFrames);
        return false;
    }
    // Nothing carries over from one frame to the next (each step places its lines afresh and
    // the particles stay at the age they were given before the first frame), so a share starts
    // at its own first frame without going through the ones before it.
    const int total = request.frameCount == 0 ? seriesFrames - first : request.frameCount;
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
            return series.draw(request.steps[static_cast<std::size_t>(first + index)], width,
                               height, picture, why);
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
