// orvanel-batch movie 'frames/name-%06d.png' --out name.mp4: a movie of numbered PNG frames
// through the movie writer render uses, so that the frames of a series drawn in shares
// (render --part K/N, on many machines) become the movie one render of the whole series makes.
//
// The frames are those files of the pattern's folder that the pattern names: from the lowest
// number found, every number up to the highest (a gap is refused), all of the first one's size.
// Both are checked from the folder and the PNG headers before anything is encoded; the pixels
// are then read one frame at a time as the writer takes them, so a long series never lies in
// memory at once (a GIF excepted: its palette needs every frame, as render's GIFs do).
#include "BatchCommands.h"
#include "RenderSeries.h"

#include "base/FramePattern.h"
#include "base/ImageFile.h"
#include "base/ReplaceFile.h"
#include "movie/MovieWriter.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace Orv::Batch {

namespace {

struct MovieOptions {
    std::string pattern;
    std::string out;
    int fps = 10;
};

// The numbered frames of the pattern, from the lowest number found: `first` and `count`. False
// and the reason when there is none or a number is missing between the lowest and the highest.
bool findFrames(const std::string& pattern, int& first, int& count, std::string& reason)
{
    // The number is in the file name (checked by the caller), so every frame's folder is the
    // one frame 0 would have.
    const std::string frame0 = frameFileName(pattern, 0);
    const std::size_t slash = frame0.rfind('/');
    const std::string folderText = slash == std::string::npos ? "" : frame0.substr(0, slash + 1);
    const std::string folder = folderText.empty() ? "." : folderText;
    std::vector<int> numbers;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        int index = 0;
        if (frameIndexOf(pattern, folderText + entry->path().filename().string(), index))
            numbers.push_back(index);
    }
    if (error) {
        reason = "cannot read frames '" + pattern + "': the folder '" + folder +
                 "' cannot be read: " + error.message();
        return false;
    }
    if (numbers.empty()) {
        reason = "cannot read frames '" + pattern + "': no file in '" + folder +
                 "' is named by it";
        return false;
    }
    std::sort(numbers.begin(), numbers.end());
    for (std::size_t k = 1; k < numbers.size(); ++k) {
        const int expected = numbers[0] + static_cast<int>(k);
        if (numbers[k] != expected) {
            reason = "frame " + std::to_string(expected) + " is missing: '" +
                     frameFileName(pattern, expected) + "' (the frames found run from " +
                     std::to_string(numbers.front()) + " to " + std::to_string(numbers.back()) +
                     ")";
            return false;
        }
    }
    first = numbers.front();
    count = static_cast<int>(numbers.size());
    return true;
}

// Every frame of first's size, from the PNG headers; false and the reason naming the first
// frame that differs or cannot be read.
bool frameSize(const std::string& pattern, int first, int count, int& width, int& height,
               std::string& reason)
{
    for (int index = first; index < first + count; ++index) {
        int frameWidth = 0;
        int frameHeight = 0;
        if (!readPngSize(frameFileName(pattern, index), frameWidth, frameHeight, reason)) {
            reason = "frame " + std::to_string(index) + ": " + reason;
            return false;
        }
        if (index == first) {
            width = frameWidth;
            height = frameHeight;
        } else if (frameWidth != width || frameHeight != height) {
            reason = "frame " + std::to_string(index) + " '" + frameFileName(pattern, index) +
                     "' is " + std::to_string(frameWidth) + " x " + std::to_string(frameHeight) +
                     ", not " + std::to_string(width) + " x " + std::to_string(height) +
                     " as frame " + std::to_string(first) + ": a movie's frames are of one size";
            return false;
        }
    }
    return true;
}

int runMovie(const MovieOptions& options)
{
    std::string reason;
    if (!checkMovieFps(options.fps, reason))
        return refuse("movie", reason);
    const MovieFormat format = movieFormatOf(options.out);
    if (format == MovieFormat::unknown)
        return refuse("movie", "cannot write '" + options.out + "': movies are written as " +
                    supportedMovieFormats);
    if (!checkReplaceable(options.out, reason))
        return refuse("movie", "cannot write '" + options.out + "': " + reason);
    if (!checkFramePattern(options.pattern, reason))
        return refuse("movie", "cannot read frames '" + options.pattern + "': " + reason);
    if (imageFormatOf(options.pattern) != ImageFormat::Png)
        return refuse("movie", "cannot read frames '" + options.pattern +
                    "': frames are read from PNG files (.png)");
    const std::string name0 = frameFileName(options.pattern, 0);
    const std::string name1 = frameFileName(options.pattern, 1);
    if (name0.substr(0, name0.rfind('/') + 1) != name1.substr(0, name1.rfind('/') + 1))
        return refuse("movie", "cannot read frames '" + options.pattern +
                    "': the frame number belongs in the file name, not in a folder's");

    int first = 0;
    int count = 0;
    int width = 0;
    int height = 0;
    if (!findFrames(options.pattern, first, count, reason) ||
        !frameSize(options.pattern, first, count, width, height, reason))
        return refuse("movie", reason);
    if (movieFrameSize(format, width, height) != std::make_pair(width, height))
        return refuse("movie", "cannot write '" + options.out + "': its format needs even sides and the "
                    "frames are " + std::to_string(width) + " x " + std::to_string(height) +
                    "; draw them at an even --size (a .gif takes any size)");

    const MovieSpec settings{format, width, height, options.fps};
    std::vector<uint8_t> rgba;
    const bool written = writeMovieFile(
        options.out, settings, count,
        [&](int index, std::vector<uint8_t>& rgb, std::string& why) {
            const int number = first + index;
            const std::string name = frameFileName(options.pattern, number);
            int frameWidth = 0;
            int frameHeight = 0;
            if (!readPngFile(name, frameWidth, frameHeight, rgba, why)) {
                why = "frame " + std::to_string(number) + ": " + why;
                return false;
            }
            if (frameWidth != width || frameHeight != height) {
                why = "frame " + std::to_string(number) + " '" + name + "' changed its size to " +
                      std::to_string(frameWidth) + " x " + std::to_string(frameHeight) +
                      " while the movie was written";
                return false;
            }
            // The movie has no transparency: the colours are taken as they are.
            rgb.resize(rgba.size() / 4 * 3);
            for (std::size_t pixel = 0; pixel < rgba.size() / 4; ++pixel)
                std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(pixel * 4), 3,
                            rgb.begin() + static_cast<std::ptrdiff_t>(pixel * 3));
            standardError() << "frame " << index + 1 << "/" << count << std::endl;
            return true;
        },
        reason);
    if (!written)
        return refuse("movie", options.out + ": " + reason);
    standardError() << "assembled " << count << " frames of " << width << " x " << height << " to "
              << options.out << ": frames " << first << " to " << first + count - 1 << " of '"
              << options.pattern << "'" << std::endl;
    return 0;
}

const CommandRegistration registration([](CLI::App& app) {
    auto options = std::make_shared<MovieOptions>();
    CLI::App* command = app.add_subcommand(
        "movie",
        "Make a movie (.mp4, .webm, .gif) of numbered PNG frames, such as the shares of a "
        "series drawn by render --part K/N, with render's movie writer: the frames the pattern "
        "names, from the lowest number found, every number up to the highest, all of one size. "
        "Exits with status 1 when anything fails.");
    command
        ->add_option("FRAMES", options->pattern,
                     "PNG frames named with %d for the frame number (frames/name-%06d.png)")
        ->required();
    command
        ->add_option("--out", options->out,
                     "Movie file to write (replaced if it exists): .mp4 H.264, .webm VP9, .gif")
        ->required();
    command->add_option("--fps", options->fps, "Frames per second, 1 to 60 (default 10)");
    command->callback([options] {
        const int status = runMovie(*options);
        if (status != 0)
            throw CLI::RuntimeError(status);
    });
});

}  // namespace

}  // namespace Orv::Batch
