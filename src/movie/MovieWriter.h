// Videos of a series of pictures through FFmpeg's libraries: H.264 in MP4 (MPEG-4 Part 2 where
// this FFmpeg has no H.264 encoder), VP9 in WebM (VP8 without a VP9 encoder) and GIF.
//
// Frames are RGB bytes, top row first, all of the size the movie was opened with. MP4 and WebM
// store them as YUV 4:2:0 (BT.601, limited range, converted by libswscale), which needs even
// sides: movieFrameSize gives the size to draw the frames at. A GIF holds at most 256 colours:
// FFmpeg's palettegen filter finds the 256 that serve the whole series best and paletteuse maps
// every frame onto them with error diffusion, the way FFmpeg's own two-pass GIF recipe does.
// The palette can only be known once every frame was seen, so a GIF's frames are held (as the
// filters' RGB frames) until the movie is finished.
//
// Writing goes through replaceFile: the encoder writes into the temporary file beside the
// target, which is renamed over it only once the last frame is in. A movie that fails or is
// cancelled leaves no file behind and the old one as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Orv {

enum class MovieFormat { unknown, mp4, webm, gif };

// The format of a file name's extension (.mp4, .webm, .gif, any case); unknown otherwise.
MovieFormat movieFormatOf(const std::string& fileName);

// The extensions movies are written in, as a person reads them.
extern const char* const supportedMovieFormats;

// The size frames of a movie are drawn at for the size asked for: MP4 and WebM round an odd
// width or height up to the next even number (YUV 4:2:0 halves both), GIF keeps it.
std::pair<int, int> movieFrameSize(MovieFormat format, int width, int height);

// Whether the encoder this FFmpeg has for `format` takes frames of width × height (as
// movieFrameSize gives them); false and the reason otherwise, naming the largest frames it
// takes at that width and the largest square ones. FFmpeg's encoders all refuse frames with
// (width + 128) · (height + 128) of 2^28 or more (16384 x 16128 passes, 16384 x 16384 does not);
// MPEG-4 Part 2 stores sides below 8192, VP8 below 16384. The encoder itself would only say
// "Invalid argument" once the first frame is drawn.
bool checkMovieFrameSize(MovieFormat format, int width, int height, std::string& reason);

// The memory the encoder for `format` holds at its peak for frameCount frames of width ×
// height, in bytes, as measured with the settings used here: x264 keeps up to about 32 frames
// in its look-ahead (about 5 bytes a pixel each), libvpx's VP9 about 110 bytes a pixel and 2
// more for each of the 25 frames of its lag, a GIF every frame (5 bytes a pixel) until its
// palette is known. A 16384 x 16128 WebM would need some 40 GB.
uint64_t movieMemoryBytes(MovieFormat format, int width, int height, int frameCount);

// The highest frame rate accepted, in frames per second; the lowest is 1.
constexpr int maxMovieFps = 60;

struct MovieSpec {
    MovieFormat format = MovieFormat::mp4;
    int width = 0;  // as movieFrameSize gives them
    int height = 0;
    int fps = 10;  // 1 … maxMovieFps
};

// One movie being encoded into an open file. Not copyable; the destructor frees what FFmpeg
// holds, finished or not (the file itself is the caller's).
class MovieWriter {
public:
    MovieWriter();
    ~MovieWriter();
    MovieWriter(const MovieWriter&) = delete;
    MovieWriter& operator=(const MovieWriter&) = delete;

    // Starts a movie in fd (open for writing and seeking; it stays open). False and the
    // reason when the settings are unusable or no encoder for the format is available.
    bool open(int fd, const MovieSpec& settings, std::string& reason);
    // Adds one frame: settings.width · settings.height · 3 bytes, top row first.
    bool addFrame(const std::vector<uint8_t>& rgb, std::string& reason);
    // Encodes what is held back and writes the container's end; the file is complete then.
    bool finish(std::string& reason);
    // The encoder in use ("libx264", "libvpx-vp9", "gif" …), once open.
    std::string encoderName() const;

private:
    struct State;
    std::unique_ptr<State> state;
};

// Supplies frame `index` (0-based) as settings.width · settings.height · 3 RGB bytes; false with the
// reason ends the movie without a file (a failure, or the user cancelling).
using MovieFrameSource =
    std::function<bool(int index, std::vector<uint8_t>& rgb, std::string& reason)>;

// Writes a movie of frameCount frames (at least one) to path through a temporary file renamed
// over it (see replaceFile). False and the reason in one line when anything fails; the target
// is then as it was and no temporary file is left.
bool writeMovieFile(const std::string& path, const MovieSpec& settings, int frameCount,
                    const MovieFrameSource& source, std::string& reason);

}  // namespace Orv
