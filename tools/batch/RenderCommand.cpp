// orvanel-batch render FILE --out IMAGE: the picture the window shows, made without a window.
// The dataset's channel through its transfer function, optionally with the evenly spaced
// streamlines, custom lines from seeds and the arrow plot, drawn by the window's own scene code
// into an offscreen target of exactly the size asked for (the domain keeps its proportions,
// centred with a black margin where the shapes differ) and saved in the format of the
// extension through a file renamed over the target.
//
// Everything that decides the picture is gathered into one ViewSettings first: from a view
// file (--view), which may then stand in for FILE, and the options given on top of it.
//
// A series of time steps (--time A:B[:STEP], or an --out movie or frame pattern) is drawn by
// the same scene, one picture per step, into a movie or numbered images (RenderSeries).
#include "BatchCommands.h"
#include "DatasetChoice.h"
#include "NumberChecks.h"
#include "RenderSeries.h"
#include "StreamlineSettings.h"
#include "StreamRedirect.h"
#include "TimeChoice.h"

#include "base/Folders.h"
#include "base/MemoryReserve.h"
#include "base/NumberText.h"
#include "base/ReplaceFile.h"
#include "figure/VectorFigure.h"
#include "flow/FlowData.h"
#include "movie/MovieWriter.h"
#include "render/EffectManager.h"
#include "render/ImageExport.h"
#include "render/OpenGL.h"
#include "scene/ArrowPlot.h"
#include "scene/CustomStreamlines.h"
#include "scene/Scene.h"
#include "scene/SceneVectorFigure.h"
#include "tf/TFFile.h"
#include "view/ViewFile.h"


#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <iostream>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace Orv::Batch {

namespace {

struct RenderOptions {
    CLI::App* command = nullptr;  // to tell the options given from their defaults
    std::string viewPath;
    std::string path;
    DatasetChoice choice;
    std::string out;
    std::string size;  // "WxH"; empty: 1024 wide, the height following the domain
    int channel = 0;
    std::string tfPath;
    bool streamlines = false;
    bool taper = false;
    StreamlineSettings settings;
    bool arrows = false;
    float density = 1.0f;
    std::string noDataColour;  // "R,G,B", 0..255 each; empty: the window's default
    bool legend = false;
    bool axes = false;
    std::optional<std::string> title;  // given empty: the dataset's file name
    bool arrowKey = false;
    std::string range;  // "MIN,MAX"; empty: the channel's own range
    bool reverse = false;
    int fps = 10;  // a movie's frames per second
    int particles = 0;  // given: particles on, this many
    int particleSeed = 1;
    std::string part;  // "K/N"; empty: the whole series
};

// "MIN,MAX": two finite numbers, the first below the second, nothing else.
bool parseRange(const std::string& text, double& low, double& high)
{
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        return false;
    return parseFiniteNumber(text.substr(0, comma), low) &&
           parseFiniteNumber(text.substr(comma + 1), high) && low < high;
}

// "R,G,B": three whole numbers from 0 to 255, nothing else; into 0..1 as the colour dialog's
// colours are.
bool parseColour(const std::string& text, std::array<float, 3>& rgb)
{
    std::array<int, 3> parts{};
    std::size_t start = 0;
    for (int k = 0; k < 3; ++k) {
        const std::size_t end = k < 2 ? text.find(',', start) : text.size();
        if (end == std::string::npos || end == start || end - start > 3)
            return false;
        for (std::size_t c = start; c < end; ++c) {
            if (text[c] < '0' || text[c] > '9')
                return false;
        }
        parts[static_cast<std::size_t>(k)] = std::stoi(text.substr(start, end - start));
        if (parts[static_cast<std::size_t>(k)] > 255)
            return false;
        start = end + 1;
    }
    for (int k = 0; k < 3; ++k)
        rgb[static_cast<std::size_t>(k)] =
            static_cast<float>(parts[static_cast<std::size_t>(k)] / 255.0);
    return true;
}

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
    return refuse("render", text);
}

bool given(const RenderOptions& options, const char* name)
{
    return options.command->count(name) > 0;
}

// The view file's settings (or the window's start-up values without one) with the options
// given on top. False (the reason printed) when the view file is refused or an option is
// malformed; nothing has been drawn then.
bool gatherView(const RenderOptions& options, ViewSettings& view)
{
    if (!options.viewPath.empty()) {
        std::string warning;
        std::string reason;
        if (!readViewFile(options.viewPath, view, warning, reason)) {
            fail("view file '" + options.viewPath + "': " + reason);
            return false;
        }
        if (!warning.empty())
            standardError() << "orvanel-batch render: view file '" << options.viewPath
                            << "': " << warning << std::endl;
    }
    if (!options.path.empty())
        view.dataset.path = options.path;
    if (view.dataset.path.empty()) {
        fail("give the dataset FILE or a view file (--view)");
        return false;
    }
    const NetCDFSelection& selection = options.choice.selection;
    if (given(options, "--u"))
        view.dataset.u = selection.u;
    if (given(options, "--v"))
        view.dataset.v = selection.v;
    if (given(options, "--time")) {
        TimeChoice time;
        std::string reason;
        if (!parseTimeChoice(options.choice.timeText, time, reason)) {
            fail(reason);
            return false;
        }
        if (time.series) {
            view.time.from = time.from;
            view.time.to = time.to;
            view.time.step = time.step;
        } else {
            // One index is a still, or a movie of that one step.
            view.dataset.time = time.index;
            view.time.from = view.time.to = time.index;
            view.time.step = 1;
        }
    }
    if (given(options, "--fps"))
        view.time.fps = options.fps;
    if (given(options, "--level"))
        view.dataset.level = selection.level;
    if (given(options, "--channel"))
        view.channel = options.channel;
    if (!options.noDataColour.empty()) {
        std::array<float, 3> colour{};
        if (!parseColour(options.noDataColour, colour)) {
            fail("--nodata-colour wants R,G,B with three whole numbers from 0 to 255, not '" +
                 options.noDataColour + "'");
            return false;
        }
        for (std::size_t k = 0; k < 3; ++k)
            view.noDataColour[k] = colour[k];
    }

    ViewStreamlines& lines = view.streamlines;
    const StreamlineSettings& settings = options.settings;
    lines.enabled = lines.enabled || options.streamlines;
    lines.taper = lines.taper || options.taper;
    if (settings.rungeKutta)
        lines.method = StreamlineMethod::rk2;
    if (given(options, "--step"))
        lines.step = settings.stepSize;
    if (settings.dsep)
        lines.dsep = *settings.dsep;
    if (settings.dtestFactor)
        lines.dtestFactor = *settings.dtestFactor;
    // Seeds given replace the view's custom lines; they are drawn as the window draws a new line.
    if (!settings.seeds.empty()) {
        std::vector<Point3> seeds;
        std::string reason;
        if (!settings.parseSeeds(seeds, reason)) {
            fail(reason);
            return false;
        }
        view.customLines.clear();
        for (const Point3& seed : seeds) {
            ViewCustomLine line;
            line.seed = {seed.x, seed.y};
            view.customLines.push_back(line);
        }
    }

    view.arrows.enabled = view.arrows.enabled || options.arrows;
    if (given(options, "--density"))
        view.arrows.density = options.density;

    if (given(options, "--particles")) {
        view.particles.enabled = true;
        view.particles.count = options.particles;
    }
    if (given(options, "--particle-seed"))
        view.particles.seed = options.particleSeed;

    view.legend = view.legend || options.legend;
    view.axes = view.axes || options.axes;
    view.arrowKey = view.arrowKey || options.arrowKey;
    view.reverse = view.reverse || options.reverse;
    if (options.title) {
        view.title = true;
        view.titleText = *options.title;
    }
    if (!options.range.empty()) {
        if (!parseRange(options.range, view.range.min, view.range.max)) {
            fail("--range wants MIN,MAX with two finite numbers, MIN below MAX, not '" +
                 options.range + "'");
            return false;
        }
        view.range.mode = RangeMode::fixed;
    }
    return true;
}

int runRender(const RenderOptions& options)
{
    ViewSettings view;
    if (!gatherView(options, view))
        return 1;
    int width = 0;
    int height = 0;
    if (!options.size.empty() && !parseSize(options.size, width, height))
        return fail("--size wants WxH with two positive whole numbers, not '" + options.size +
                    "'");
    // The output is looked at before the dataset is read and the picture drawn: a refused
    // format or target costs nothing.
    std::string outputReason;
    const bool series = seriesAsked(options.choice.timeText, options.out);
    const bool vector = !series && vectorFormatOf(options.out) != VectorFormat::Unknown;
    if (series && (!checkSeriesDataset(view.dataset.path, options.choice.timeText, options.out,
                                       outputReason) ||
                   !checkSeries(view.time, options.out, outputReason)))
        return fail(outputReason);
    if (series && !options.size.empty() &&
        !checkSeriesFrameSize(options.out, width, height, outputReason))
        return fail("--size " + options.size + ": " + outputReason);
    if (!series && ((!vector && !checkImageFormat(options.out, outputReason)) ||
                    !checkReplaceable(options.out, outputReason)))
        return fail("cannot write '" + options.out + "': " + outputReason);
    SeriesPart part;
    if (given(options, "--part") &&
        !parseSeriesPart(options.part, series, options.out, part, outputReason))
        return fail(outputReason);
    // With --size the pictures' memory is known before the dataset is read: it is set aside
    // while the dataset loads, so that a dataset that would leave too little room for them is
    // refused before it is read instead of after.
    std::optional<MemoryReserve> pictures;
    if (!options.size.empty() && !vector) {
        const MovieFormat format = series ? movieFormatOf(options.out) : MovieFormat::unknown;
        const auto [pictureWidth, pictureHeight] = format == MovieFormat::unknown
                                                       ? std::make_pair(width, height)
                                                       : movieFrameSize(format, width, height);
        std::string failure;
        if (!checkExportMemory(pictureWidth, pictureHeight, failure))
            return fail(failure);
        pictures.emplace(exportMemoryBytes(pictureWidth, pictureHeight),
                         (series ? "frames of " : "an image of ") + std::to_string(pictureWidth) +
                             " x " + std::to_string(pictureHeight));
    }
    if (!startHeadlessGL())
        return 1;

    // What the program's code prints meanwhile goes nowhere: the loader's and the placement's
    // progress lines (once per step of a series) are not this command's to show, and each
    // failure comes in the command's own line. Standard output stays free for whatever a
    // script pipes.
    const StreamRedirect progress(std::cout, nullptr);
    const StreamRedirect errors(std::cerr, nullptr);

    const ViewDataset& dataset = view.dataset;
    const NetCDFSelection selection{dataset.u, dataset.v, dataset.time, dataset.level};
    auto data = std::make_unique<FlowData>(dataset.path, selection);
    pictures.reset();
    if (!data->loaded)
        return fail(loadFailure(dataset.path, data->error));
    std::vector<int> steps;
    if (series && !seriesSteps(*data, view.time, part, steps, outputReason))
        return fail(outputReason);
    if (view.channel > data->numChannels)
        return fail("--channel " + std::to_string(view.channel) + ": the dataset has " +
                    std::to_string(data->numChannels) + " scalar channels (0 is the velocity)");
    for (const auto& [channel, points] : view.transferFunctions)
        if (channel > data->numChannels)
            return fail("view file '" + options.viewPath + "': transferFunctions." +
                        std::to_string(channel) + ": the dataset has " +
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
        std::string reason;
        if (!readTransferFunctionFile(options.tfPath, view.transferFunctions[view.channel], reason))
            return fail("load transfer function: " + options.tfPath + ": " + reason);
    }

    // The window's scene, built from the settings as the window builds it.
    Scene scene;
    const std::string missingEffects = missingEffectFilesMessage();
    if (!missingEffects.empty())
        return fail(missingEffects);
    scene.initGL();
    if (view.arrows.enabled && !scene.arrowPlot->textureLoaded)
        return fail("the arrows' texture '" + scene.arrowPlot->texturePath + "' could not be read");
    if (!view.customLines.empty() && !CustomStreamlines(nullptr).textureLoaded)
        return fail("the custom streamlines' texture '" +
                    resourcePath(customStreamlineTextureFile) + "' could not be read");
    // The settings go in before the dataset, so lines that are drawn are placed once, with
    // the view's values.
    scene.apply(view);
    scene.setDataset(data.get());
    scene.apply(view);
    if (!scene.rangeProblem.empty())
        return fail("the range over all steps: " + scene.rangeProblem);
    std::size_t customPoints = 0;
    for (const auto& line : scene.customStreamlines->lines)
        customPoints += line->points.size();
    std::string budgetReason;
    if (!withinCustomLineBudget(customPoints, budgetReason))
        return fail(budgetReason);
    scene.customStreamlines->active = !view.customLines.empty();
    // A still shows its particles at one age, so the same settings give the same picture (a
    // series places them for its first step and moves them on from frame to frame).
    if (view.particles.enabled && !series)
        scene.showParticlesAtStillAge();

    if (series)
        return renderSeries(scene, steps, part, view.time.fps, width, height, options.out);
    if (vector) {
        std::string failure;
        if (!writeSceneVectorFigure(scene, width, height, options.out, failure))
            return fail(failure);
        standardError() << "rendered " << width << " x " << height << " to " << options.out
                        << std::endl;
        return 0;
    }

    // As the window's export does, but the effects' errors are looked at between the drawing
    // and the save, so a picture they spoiled is never written.
    std::string failure;
    if (!checkExportMemory(width, height, failure))
        return fail(failure);
    try {
        std::vector<uint8_t> rgb;
        if (!renderSceneImage(
                [&scene, width, height] { scene.drawFigure(width, height, scene.camera, false); },
                scene.camera, width, height, rgb, failure))
            return fail(failure);
        if (EffectManager::checkError("render: ", EffectManager::getContext()))
            return fail("the scene's effects reported an error (above)");
        if (!saveImageFile(rgb, width, height, options.out, failure))
            return fail("cannot write '" + options.out + "': " + failure);
    } catch (const std::bad_alloc&) {
        return fail("there was not enough memory for an image of " + std::to_string(width) +
                    " x " + std::to_string(height));
    }
    standardError() << "rendered " << width << " x " << height << " to " << options.out
                    << std::endl;
    return 0;
}

const CommandRegistration registration([](CLI::App& app) {
    auto options = std::make_shared<RenderOptions>();
    CLI::App* command = app.add_subcommand(
        "render",
        "Draw a dataset as the window shows it, without a window, and save the picture "
        "(format by extension: .bmp, .jpg, .png, .tif; .svg and .pdf as vector figures). "
        "A series of time steps (--time A:B[:STEP]) goes into a movie (.mp4, .webm, .gif) or "
        "numbered images (--out frames/name-%04d.png, numbered from 0). "
        "Exits with status 1 when anything "
        "fails.");
    options->command = command;
    command->add_option("FILE", options->path,
                        "Grid file (.gri) of the dataset, or a NetCDF file (.nc, .nc4, .cdf); "
                        "may be left out with --view");
    command->add_option("--view", options->viewPath,
                        "View file (.orv) with everything that decides the picture; options "
                        "given as well override it");
    options->choice.addOptions(*command, true);
    command
        ->add_option("--out", options->out,
                     "Image file to write (replaced if it exists); for a series a movie "
                     "(.mp4 H.264, .webm VP9, .gif) or an image name with %d for the frame "
                     "number (frames/name-%04d.png)")
        ->required();
    command->add_option("--part", options->part,
                        "K/N: draw only the K-th of N equal shares of the series' frames, "
                        "numbered as in the whole series (into numbered images, not a movie)");
    command
        ->add_option("--fps", options->fps,
                     "Frames per second of a movie, 1 to " + std::to_string(maxMovieFps) +
                         " (default 10, or the view file's)")
        ->check(wholeBetween(1, maxMovieFps));
    command->add_option("--size", options->size,
                        "Image size WxH in pixels, exactly as given; the domain keeps its "
                        "proportions (default: 1024 wide, the height of the domain's shape)");
    command->add_option("--channel", options->channel,
                        "Channel shown: 0 the velocity magnitude (default), K scalar channel K")
        ->check(wholeBetween(0, INT_MAX));
    command->add_option("--nodata-colour", options->noDataColour,
                        "R,G,B (0 to 255 each): the colour of the picture where the channel "
                        "shown has no data (default 64,64,64, dark grey)");
    command->add_option("--tf", options->tfPath,
                        "Transfer-function file (.tf) for the channel shown");
    command->add_flag("--streamlines", options->streamlines,
                      "Draw the evenly spaced streamlines (white, 2 pixels, unless the view "
                      "file says otherwise)");
    command->add_flag("--taper", options->taper,
                      "Taper the streamlines where they come close to each other");
    options->settings.addOptions(*command);
    command->add_flag("--arrows", options->arrows,
                      "Draw the arrow plot (green, unless the view file says otherwise)");
    command
        ->add_option("--density", options->density,
                     "Arrow density, 0 to 1 as the Density slider / 100 sets it (default 1)")
        ->check(finiteBetween(0.0, 1.0, "0 to 1"));
    command->add_flag("--legend", options->legend,
                      "Draw the colour legend of the channel shown beside the domain");
    command->add_flag("--axes", options->axes,
                      "Draw axes in the file's coordinates along the bottom and left edges");
    command->add_option("--title", options->title,
                        "Title above the domain (given empty: the dataset's file name)");
    command->add_flag("--arrow-key", options->arrowKey,
                      "Draw a reference arrow with its magnitude below the legend (with "
                      "--arrows)");
    command->add_option("--range", options->range,
                        "MIN,MAX: the colour map spans these values instead of the channel's "
                        "own range; values outside take its end colours");
    command->add_flag("--reverse", options->reverse, "Run the colour map from its last colour");
    command
        ->add_option("--particles", options->particles,
                     "Draw N particles (100 to 20000) moving with the flow, with their trails "
                     "as they are 60 frames of 1/30 s after being placed; a series starts them "
                     "so at its first step and moves them 1/fps s a frame")
        ->check(wholeBetween(100, 20000));
    command
        ->add_option("--particle-seed", options->particleSeed,
                     "Where the particles start (0 to 2147483647, default 1): the same seed "
                     "gives the same picture")
        ->check(wholeBetween(0, INT_MAX));
    command->callback([options] {
        const int status = runRender(*options);
        if (status != 0)
            throw CLI::RuntimeError(status);
    });
});

}  // namespace

}  // namespace Orv::Batch
