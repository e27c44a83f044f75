// orvanel-batch render FILE --out IMAGE: the picture the window shows, made without a window.
// The dataset's channel through its transfer function, optionally with the evenly spaced
// streamlines, custom lines from seeds and the arrow plot, drawn by the window's own scene code
// into an offscreen target of exactly the size asked for (the domain keeps its proportions,
// centred with a black margin where the shapes differ) and saved in the format of the
// extension through a file renamed over the target.
#include "BatchCommands.h"
#include "NumberChecks.h"
#include "StreamlineSettings.h"

#include "base/Folders.h"
#include "base/ReplaceFile.h"
#include "features/ArrowPlot.h"
#include "features/CustomStreamlines.h"
#include "features/StreamlineSet.h"
#include "flow/FlowData.h"
#include "render/CameraViewport.h"
#include "render/EffectManager.h"
#include "render/ImageExport.h"
#include "render/SceneRenderer.h"
#include "tf/TFFile.h"
#include "tf/TransferFunction.h"

#include <wx/image.h>
#include <wx/init.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace Orv::Batch {

namespace {

struct RenderOptions {
    std::string path;
    std::string out;
    std::string size;  // "WxH"; empty: 1024 wide, the height following the domain
    int channel = 0;
    std::string tfPath;
    bool streamlines = false;
    bool taper = false;
    StreamlineSettings settings;
    bool arrows = false;
    float density = 1.0f;
};

// "WxH" with two positive integers and nothing else.
bool parseSize(const std::string& text, int& width, int& height)
{
    const std::size_t cross = text.find('x');
    if (cross == std::string::npos || cross == 0 || cross + 1 == text.size())
        return false;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (k != cross && (text[k] < '0' || text[k] > '9'))
            return false;
    }
    if (cross > 9 || text.size() - cross - 1 > 9)
        return false;
    width = std::stoi(text.substr(0, cross));
    height = std::stoi(text.substr(cross + 1));
    return width > 0 && height > 0;
}

TransferFunction& shownTransferFunction(FlowData& data, int channel)
{
    if (channel == 0)
        return data.velocity->transferFunction;
    return data.channels[static_cast<size_t>(channel - 1)]->transferFunction;
}

// The size an image gets without --size.
std::pair<int, int> defaultImageSize(float aspect, int maxSize)
{
    const float height = 1024.0f / aspect;
    if (!(height <= static_cast<float>(maxSize)))
        return {std::clamp(static_cast<int>(std::lround(static_cast<float>(maxSize) * aspect)), 1,
                           1024),
                maxSize};
    return {1024, std::max(1, static_cast<int>(std::lround(height)))};
}

int fail(const std::string& text)
{
    std::cerr << "orvanel-batch render: " << text << std::endl;
    return 1;
}

int runRender(const RenderOptions& options)
{
    std::vector<Point3> seeds;
    if (!options.settings.parseSeeds(seeds))
        return 1;
    int width = 0;
    int height = 0;
    if (!options.size.empty() && !parseSize(options.size, width, height))
        return fail("--size wants WxH with two positive whole numbers, not '" + options.size +
                    "'");
    // The toolkit's image handlers write the file and read the arrow and strip textures.
    wxInitializer toolkit;
    wxInitAllImageHandlers();
    // The output is looked at before the dataset is read and the picture drawn: a refused
    // format or target costs nothing.
    std::string outputReason;
    if (!checkImageFormat(options.out, outputReason) || !checkReplaceable(options.out, outputReason))
        return fail("cannot write '" + options.out + "': " + outputReason);
    if (!startHeadlessGL())
        return 1;

    // Progress lines of the loader and the placement go to standard error: standard output
    // stays free for whatever a script pipes.
    std::streambuf* const stdoutBuffer = std::cout.rdbuf(std::cerr.rdbuf());
    struct RestoreStdout {
        std::streambuf* buffer;
        ~RestoreStdout() { std::cout.rdbuf(buffer); }
    } restore{stdoutBuffer};

    auto data = std::make_unique<FlowData>(options.path);
    if (!data->loaded)
        return fail("could not load '" + options.path + "': " + data->error);
    if (options.channel > data->numChannels)
        return fail("--channel " + std::to_string(options.channel) + ": the dataset has " +
                    std::to_string(data->numChannels) + " scalar channels (0 is the velocity)");
    const float aspect = data->grid->extentX / data->grid->extentY;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (options.size.empty()) {
        // 1024 wide and the domain's shape; a domain so tall that this would pass the OpenGL
        // limit is made as tall as the limit allows instead.
        const auto [defaultWidth, defaultHeight] = defaultImageSize(aspect, maxSize);
        width = defaultWidth;
        height = defaultHeight;
    } else if (width > maxSize || height > maxSize)
        return fail("--size " + std::to_string(width) + "x" + std::to_string(height) +
                    " is beyond the OpenGL limit of " + std::to_string(maxSize));

    if (!options.tfPath.empty()) {
        TransferFunction& transfer = shownTransferFunction(*data, options.channel);
        std::string reason;
        if (!readTransferFunctionFile(options.tfPath, transfer.points, reason))
            return fail("load transfer function: " + options.tfPath + ": " + reason);
        transfer.rebuildColorTable();
        transfer.uploadTexture();
    }

    SceneRenderer::setUpGLState();
    const std::string missingEffects = missingEffectFilesMessage();
    if (!missingEffects.empty())
        return fail(missingEffects);
    std::unique_ptr<Effect> channelEffect(
        EffectManager::createEffect("FlowChannelValue.cgfx", EffectManager::getContext()));
    SceneRenderer scene;
    scene.flowData = data.get();
    scene.channelEffect = channelEffect.get();
    scene.selectedChannel = options.channel;

    // The settings apply to the custom lines too (their step size and method), as in the
    // window, whether or not the evenly spaced lines are drawn.
    StreamlineSet streamlines(data.get());
    options.settings.applyTo(streamlines);
    if (options.streamlines) {
        streamlines.rebuildSampleGrid();
        streamlines.computeStreamlines();
        streamlines.enabled = true;
        streamlines.tapering = options.taper;
        scene.streamlines = &streamlines;
    }
    CustomStreamlines custom(&streamlines);
    if (!seeds.empty() && !custom.textureLoaded)
        return fail("the custom streamlines' texture '" +
                    resourcePath(customStreamlineTextureFile) + "' could not be read");
    std::vector<std::unique_ptr<CustomStreamline>> seeded;
    std::vector<const CustomStreamline*> seededLines;
    std::size_t seededPoints = 0;
    for (const Point3& seed : seeds) {
        seeded.emplace_back(custom.makeLine(seed));
        seededLines.push_back(seeded.back().get());
        seededPoints += seeded.back()->points.size();
        if (!withinCustomLineBudget(seededPoints))
            return 1;
    }
    custom.active = !seeds.empty();
    scene.customStreamlines = &custom;
    scene.customLines = &seededLines;

    ArrowPlot arrows(resourcePath(arrowTextureFile));
    if (options.arrows) {
        arrows.initialize();
        if (!arrows.textureLoaded)
            return fail("the arrows' texture '" + arrows.texturePath + "' could not be read");
        arrows.velocityMin = data->velocity->minMagnitude;
        arrows.velocityMax = data->velocity->maxMagnitude;
        arrows.aspectRatio = aspect;
        arrows.setDensity(options.density);
        arrows.enabled = true;
        scene.arrowPlot = &arrows;
    }

    CameraViewport view;
    view.datasetAspect = aspect;
    // As the window's export does, but the effects' errors are looked at between the drawing
    // and the save, so a picture they spoiled is never written.
    std::string failure;
    if (!checkExportMemory(width, height, failure))
        return fail(failure);
    try {
        std::vector<uint8_t> rgb;
        if (!renderSceneImage(scene, view, width, height, rgb, failure))
            return fail(failure);
        if (EffectManager::checkError("render: ", EffectManager::getContext()))
            return fail("the scene's effects reported an error (above)");
        if (!saveImageFile(rgb, width, height, options.out, failure))
            return fail("cannot write '" + options.out + "': " + failure);
    } catch (const std::bad_alloc&) {
        return fail("there was not enough memory for an image of " + std::to_string(width) +
                    " x " + std::to_string(height));
    }
    std::cerr << "rendered " << width << " x " << height << " to " << options.out << std::endl;
    return 0;
}

const CommandRegistration registration([](CLI::App& app) {
    auto options = std::make_shared<RenderOptions>();
    CLI::App* command = app.add_subcommand(
        "render",
        "Draw a dataset as the window shows it, without a window, and save the picture "
        "(format by extension: .bmp, .jpg, .png, .tif). Exits with status 1 when anything "
        "fails.");
    command->add_option("FILE", options->path, "Grid file (.gri) of the dataset")->required();
    command->add_option("--out", options->out, "Image file to write (replaced if it exists)")
        ->required();
    command->add_option("--size", options->size,
                        "Image size WxH in pixels, exactly as given; the domain keeps its "
                        "proportions (default: 1024 wide, the height of the domain's shape)");
    command->add_option("--channel", options->channel,
                        "Channel shown: 0 the velocity magnitude (default), K scalar channel K")
        ->check(finiteAtLeast(0.0, "0"));
    command->add_option("--tf", options->tfPath,
                        "Transfer-function file (.tf) for the channel shown");
    command->add_flag("--streamlines", options->streamlines,
                      "Draw the evenly spaced streamlines (white, 2 pixels)");
    command->add_flag("--taper", options->taper,
                      "Taper the streamlines where they come close to each other");
    options->settings.addOptions(*command);
    command->add_flag("--arrows", options->arrows, "Draw the arrow plot (green)");
    command
        ->add_option("--density", options->density,
                     "Arrow density, 0 to 1 as the Density slider / 100 sets it (default 1)")
        ->check(finiteBetween(0.0, 1.0, "0 to 1"));
    command->callback([options] {
        const int status = runRender(*options);
        if (status != 0)
            throw CLI::RuntimeError(status);
    });
});

}  // namespace

}  // namespace Orv::Batch
