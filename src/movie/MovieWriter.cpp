/*
 * Writes RGB frames into an MP4, WebM or GIF movie through FFmpeg, onto a file descriptor it is
 * given. Free functions pick the format from the file name, round frame sizes, check a size
 * against the preferred encoder and estimate memory. MovieWriter::open sets up, in this order, the
 * container with custom I/O on the descriptor, the GIF's palette filter graph, the first encoder
 * that opens, the stream and header, and the frame and converter. addFrame then converts and
 * encodes each frame, and finish drains filters and encoder and writes the trailer. writeMovieFile
 * drives these three calls inside replaceFile.
 */
#include "movie/MovieWriter.h"

#include "base/ReplaceFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace Orv {

const char* const supportedMovieFormats = ".mp4 (H.264), .webm (VP9) and .gif";

// Only the text after the last dot counts, and only when that dot comes after the last slash:
// "dir.v2/movie" is unknown, while "clip.MP4" is mp4 because the extension is lower-cased.
MovieFormat movieFormatOf(const std::string& fileName)
{
    const std::size_t slash = fileName.rfind('/');
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return MovieFormat::unknown;
    std::string extension = fileName.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "mp4")
        return MovieFormat::mp4;
    if (extension == "webm")
        return MovieFormat::webm;
    if (extension == "gif")
        return MovieFormat::gif;
    return MovieFormat::unknown;
}

// Odd sides grow by one for MP4 and WebM, so 641 × 480 becomes 642 × 480; GIF keeps any size.
std::pair<int, int> movieFrameSize(MovieFormat format, int width, int height)
{
    if (format == MovieFormat::gif)
        return {width, height};
    return {width + width % 2, height + height % 2};
}

namespace {

// The zero-filled buffer keeps the result a terminated string of at most the buffer's size.
std::string avText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// The FFmpeg container name of a format, also used in messages; unknown gives an empty name.
const char* formatName(MovieFormat format)
{
    switch (format) {
    case MovieFormat::mp4:
        return "mp4";
    case MovieFormat::webm:
        return "webm";
    case MovieFormat::gif:
        return "gif";
    case MovieFormat::unknown:
        break;
    }
    return "";
}

// The encoders to try for a format, best first, each with the options that make it give a
// clear picture at a reasonable speed. A hardware encoder that FFmpeg lists but cannot open
// here is passed over for the next.
struct EncoderChoice {
    const AVCodec* codec;
    std::vector<std::pair<const char*, const char*>> options;
};

// An unknown format yields no choices.
std::vector<EncoderChoice> encoderChoices(MovieFormat format)
{
    std::vector<EncoderChoice> choices;
    // Encoders missing from this FFmpeg come back null and are skipped; a codec already listed, as
    // when a named encoder is also the one found for its id, keeps its first options.
    auto add = [&choices](const AVCodec* codec,
                          std::vector<std::pair<const char*, const char*>> options) {
        if (codec == nullptr)
            return;
        for (const EncoderChoice& choice : choices)
            if (choice.codec == codec)
                return;
        choices.push_back({codec, std::move(options)});
    };
    switch (format) {
    case MovieFormat::mp4:
        add(avcodec_find_encoder_by_name("libx264"), {{"preset", "medium"}, {"crf", "20"}});
        add(avcodec_find_encoder(AV_CODEC_ID_H264), {});
        add(avcodec_find_encoder(AV_CODEC_ID_MPEG4), {});
        break;
    case MovieFormat::webm:
        add(avcodec_find_encoder_by_name("libvpx-vp9"),
            {{"crf", "31"}, {"deadline", "good"}, {"cpu-used", "4"}, {"row-mt", "1"}});
        add(avcodec_find_encoder(AV_CODEC_ID_VP9), {});
        add(avcodec_find_encoder_by_name("libvpx"), {{"crf", "8"}, {"deadline", "good"}});
        add(avcodec_find_encoder(AV_CODEC_ID_VP8), {});
        break;
    case MovieFormat::gif:
        add(avcodec_find_encoder(AV_CODEC_ID_GIF), {});
        break;
    case MovieFormat::unknown:
        break;
    }
    return choices;
}

// The longest side the encoder's bitstream can state; FFmpeg's own rule on the area comes on
// top (see checkMovieFrameSize).
int longestSide(const AVCodec& codec)
{
    if (codec.id == AV_CODEC_ID_MPEG4)
        return 8191;  // 13 bits
    if (codec.id == AV_CODEC_ID_VP8)
        return 16383;  // 14 bits
    return 65535;
}

// Whether the encoder takes frames of width × height: its longest side and the check every
// encoder makes when it is opened (asked quietly: its complaint would be logged as an error).
bool encoderTakes(const AVCodec& codec, int width, int height)
{
    const int side = longestSide(codec);
    // INT64_MAX as the pixel limit leaves only FFmpeg's built-in size rule, and the log offset
    // moves its complaint from error level down to debug level.
    return width >= 1 && height >= 1 && width <= side && height <= side &&
           av_image_check_size2(static_cast<unsigned>(width), static_cast<unsigned>(height),
                                INT64_MAX, AV_PIX_FMT_NONE, AV_LOG_DEBUG - AV_LOG_ERROR,
                                nullptr) >= 0;
}

// The largest value from 1 to `limit` that `takes` holds for (it holds for every smaller one),
// a multiple of `multiple`; 0 when there is none.
int largestTaken(int limit, int multiple, const std::function<bool(int)>& takes)
{
    // Binary search keeping low taken (or 0) and high not taken until they are adjacent. For
    // example limit 10 with takes true up to 7: middles 5, 8, 6, 7 leave low at 7, and multiple 2
    // rounds it down to 6.
    int low = 0;  // taken, or nothing
    int high = limit + 1;  // not taken
    while (high - low > 1) {
        const int middle = low + (high - low) / 2;
        (takes(middle) ? low : high) = middle;
    }
    return low - low % multiple;
}

}  // namespace

bool checkMovieFrameSize(MovieFormat format, int width, int height, std::string& reason)
{
    // Only the first, preferred encoder is checked, and a size it takes passes at once.
    const std::vector<EncoderChoice> choices = encoderChoices(format);
    // Without an encoder, opening the movie says so.
    if (choices.empty() || encoderTakes(*choices.front().codec, width, height))
        return true;
    const AVCodec& codec = *choices.front().codec;
    // MP4 and WebM frames have even sides.
    const int multiple = format == MovieFormat::gif ? 1 : 2;
    const int side = longestSide(codec);
    // tallest is the greatest height allowed at the asked width, square the greatest equal sides;
    // both tell the user a size this encoder would take.
    const int tallest =
        largestTaken(side, multiple, [&](int h) { return encoderTakes(codec, width, h); });
    const int square =
        largestTaken(side, multiple, [&](int s) { return encoderTakes(codec, s, s); });
    reason = "frames of " + std::to_string(width) + " x " + std::to_string(height) +
             " are beyond the ." + formatName(format) + " encoder (" + codec.name + "): ";
    // When no height works at this width the width itself is too large, so the message gives the
    // widest frame one pixel high instead.
    if (tallest > 0)
        reason += "at " + std::to_string(width) + " wide it takes at most " +
                  std::to_string(tallest) + " high";
    else
        reason += "it takes at most " +
                  std::to_string(largestTaken(side, multiple, [&](int w) {
                      return encoderTakes(codec, w, 1);
                  })) +
                  " wide";
    reason += ", square frames up to " + std::to_string(square) + " x " + std::to_string(square);
    return false;
}

uint64_t movieMemoryBytes(MovieFormat format, int width, int height, int frameCount)
{
    // A rough budget in bytes: a per-pixel cost growing with the frame count, capped at 32 frames
    // for MP4 and 25 for WebM and uncapped for GIF, plus a fixed 32 MiB. For example 1920 × 1080
    // MP4 with 100 frames: 2073600 × (16 + 5 × 32) + 33554432 = 398508032.
    const auto pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    // A frame count below 1 is costed as one frame.
    const auto frames = static_cast<uint64_t>(std::max(frameCount, 1));
    uint64_t perPixel = 0;
    switch (format) {
    case MovieFormat::mp4:
        perPixel = 16 + 5 * std::min<uint64_t>(frames, 32);
        break;
    case MovieFormat::webm:
        perPixel = 110 + 2 * std::min<uint64_t>(frames, 25);
        break;
    case MovieFormat::gif:
        perPixel = 16 + 5 * frames;
        break;
    case MovieFormat::unknown:
        break;
    }
    return pixels * perPixel + 32 * 1024 * 1024;
}

// Everything an open movie owns, held in one place so that the destructor frees it whether open
// completed or stopped part-way.
struct MovieWriter::State {
    MovieSpec settings;
    // The descriptor written to; it belongs to the caller and is never closed here.
    int fd = -1;
    // The first write error of the file, which FFmpeg only sees as EIO.
    std::string fileError;
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVPacket* packet = nullptr;
    // The frame filled from the RGB bytes: YUV 4:2:0 through `scale`, or RGB for the GIF's
    // palette filters.
    AVFrame* frame = nullptr;
    SwsContext* scale = nullptr;
    AVFilterGraph* graph = nullptr;
    AVFilterContext* source = nullptr;
    AVFilterContext* sink = nullptr;
    AVFrame* paletted = nullptr;  // a frame out of the palette filters
    // Presentation time of the next frame in ticks of 1/fps, also used as the frame number in size
    // messages.
    int64_t nextPts = 0;

    ~State()
    {
        av_frame_free(&paletted);
        avfilter_graph_free(&graph);
        sws_freeContext(scale);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        // With custom I/O, avformat_free_context leaves pb alone, hence the separate release of io
        // below.
        avformat_free_context(format);
        if (io != nullptr) {
            // FFmpeg may have replaced the buffer it was given.
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }

    static int writePacket(void* opaque, uint8_t* bytes, int size)
    {
        // FFmpeg's write callback: all bytes go to the descriptor, and on failure the first reason
        // is kept for fail() while FFmpeg gets EIO.
        auto* state = static_cast<State*>(opaque);
        std::string reason;
        if (!writeAll(state->fd, reinterpret_cast<const char*>(bytes),
                      static_cast<std::size_t>(size), reason)) {
            if (state->fileError.empty())
                state->fileError = reason;
            return AVERROR(EIO);
        }
        return size;
    }

    // MP4 goes back to the start to write the sizes of what follows.
    static int64_t seekFile(void* opaque, int64_t offset, int whence)
    {
        auto* state = static_cast<State*>(opaque);
        if (whence == AVSEEK_SIZE) {
            struct stat info {};
            return fstat(state->fd, &info) == 0 ? static_cast<int64_t>(info.st_size)
                                                 : AVERROR(errno);
        }
        // AVSEEK_FORCE is an FFmpeg flag, not a whence value, so it is masked off before lseek.
        const off_t position = lseek(state->fd, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
        return position < 0 ? AVERROR(errno) : static_cast<int64_t>(position);
    }

    bool fail(const std::string& step, int code, std::string& reason) const
    {
        // The descriptor's own write error, when one occurred, replaces the step's FFmpeg message.
        reason = !fileError.empty() ? fileError : step + ": " + avText(code);
        return false;
    }

    bool openEncoder(std::string& reason)
    {
        const bool paletted = settings.format == MovieFormat::gif;
        // GIF frames reach the encoder from the buffersink and carry its time base, so the palette
        // graph must be configured before this runs.
        const AVRational timeBase = paletted ? av_buffersink_get_time_base(sink)
                                             : AVRational{1, settings.fps};
        std::string failures;
        for (const EncoderChoice& choice : encoderChoices(settings.format)) {
            // Each attempt starts from a fresh context, freeing the one a previous encoder failed
            // to open.
            avcodec_free_context(&codec);
            codec = avcodec_alloc_context3(choice.codec);
            if (codec == nullptr) {
                reason = "out of memory for the encoder";
                return false;
            }
            codec->width = settings.width;
            codec->height = settings.height;
            codec->time_base = timeBase;
            codec->framerate = AVRational{settings.fps, 1};
            codec->sample_aspect_ratio = AVRational{1, 1};
            codec->pix_fmt = paletted ? AV_PIX_FMT_PAL8 : AV_PIX_FMT_YUV420P;
            if (!paletted) {
                // What libswscale's RGB to YUV conversion produces.
                codec->colorspace = AVCOL_SPC_SMPTE170M;
                codec->color_range = AVCOL_RANGE_MPEG;
                // A key frame at least every two seconds.
                codec->gop_size = 2 * settings.fps;
            }
            // MPEG-4 encodes at a fixed quantiser of 3 instead of a target bit rate.
            if (choice.codec->id == AV_CODEC_ID_MPEG4) {
                codec->flags |= AV_CODEC_FLAG_QSCALE;
                codec->global_quality = FF_QP2LAMBDA * 3;
            }
            if (choice.codec->id == AV_CODEC_ID_VP8 || choice.codec->id == AV_CODEC_ID_VP9)
                codec->bit_rate = choice.codec->id == AV_CODEC_ID_VP9 ? 0 : 4000000;
            // Containers such as MP4 want codec headers in extradata rather than repeated in the
            // stream.
            if ((format->oformat->flags & AVFMT_GLOBALHEADER) != 0)
                codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
            AVDictionary* options = nullptr;
            for (const auto& [key, value] : choice.options)
                av_dict_set(&options, key, value, 0);
            // Options the encoder does not recognise stay in the dictionary and are simply freed
            // on the next line.
            const int opened = avcodec_open2(codec, choice.codec, &options);
            av_dict_free(&options);
            if (opened >= 0)
                return true;
            // Failures accumulate as "name (error)" joined by commas for the final reason.
            failures += std::string(failures.empty() ? "" : ", ") + choice.codec->name + " (" +
                        avText(opened) + ")";
        }
        avcodec_free_context(&codec);
        // No failures at all means the loop never ran: no candidate encoder exists in this FFmpeg.
        reason = failures.empty()
                     ? std::string("this FFmpeg has no encoder for ") + formatName(settings.format)
                     : "no encoder for " + std::string(formatName(settings.format)) +
                           " could be opened: " + failures;
        return false;
    }

    // split → palettegen (one palette from every frame) → paletteuse (each frame onto it).
    bool openPaletteFilters(std::string& reason)
    {
        graph = avfilter_graph_alloc();
        if (graph == nullptr) {
            reason = "out of memory for the GIF's palette filters";
            return false;
        }
        char arguments[160];
        // The buffer source takes RGB24 frames of the movie's size with time base 1/fps, matching
        // the frames addFrame fills.
        std::snprintf(arguments, sizeof arguments,
                      "video_size=%dx%d:pix_fmt=%d:time_base=1/%d:pixel_aspect=1/1", settings.width,
                      settings.height, static_cast<int>(AV_PIX_FMT_RGB24), settings.fps);
        int status = avfilter_graph_create_filter(&source, avfilter_get_by_name("buffer"), "in",
                                                  arguments, nullptr, graph);
        if (status < 0)
            return fail("GIF palette filters", status, reason);
        status = avfilter_graph_create_filter(&sink, avfilter_get_by_name("buffersink"), "out",
                                              nullptr, nullptr, graph);
        if (status < 0)
            return fail("GIF palette filters", status, reason);
        AVFilterInOut* outputs = avfilter_inout_alloc();
        AVFilterInOut* inputs = avfilter_inout_alloc();
        if (outputs == nullptr || inputs == nullptr) {
            avfilter_inout_free(&outputs);
            avfilter_inout_free(&inputs);
            reason = "out of memory for the GIF's palette filters";
            return false;
        }
        // Names are from the parser's side: outputs is the open "in" end fed by the source, inputs
        // the open "out" end drained by the sink.
        outputs->name = av_strdup("in");
        outputs->filter_ctx = source;
        inputs->name = av_strdup("out");
        inputs->filter_ctx = sink;
        // stats_mode=full builds one palette from the statistics of all frames together;
        // paletteuse maps each frame onto it with sierra2_4a error diffusion.
        status = avfilter_graph_parse_ptr(
            graph,
            "[in]split[frames][stats];[stats]palettegen=stats_mode=full[palette];"
            "[frames][palette]paletteuse=dither=sierra2_4a[out]",
            &inputs, &outputs, nullptr);
        avfilter_inout_free(&outputs);
        avfilter_inout_free(&inputs);
        if (status < 0)
            return fail("GIF palette filters", status, reason);
        status = avfilter_graph_config(graph, nullptr);
        if (status < 0)
            return fail("GIF palette filters", status, reason);
        paletted = av_frame_alloc();
        if (paletted == nullptr) {
            reason = "out of memory for the GIF's frames";
            return false;
        }
        return true;
    }

    // Encodes one frame (null: drains the encoder) and writes the packets it gives.
    bool encode(AVFrame* input, std::string& reason)
    {
        // A null frame puts the encoder into drain mode, after which it yields its remaining
        // packets and then EOF.
        int status = avcodec_send_frame(codec, input);
        if (status < 0)
            return fail("encode", status, reason);
        for (;;) {
            status = avcodec_receive_packet(codec, packet);
            // EAGAIN means the encoder needs more input and EOF that it is drained; both end this
            // call normally.
            if (status == AVERROR(EAGAIN) || status == AVERROR_EOF)
                return true;
            if (status < 0)
                return fail("encode", status, reason);
            // Packets carry the encoder's time base, while avformat_write_header may have changed
            // the stream's.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            status = av_interleaved_write_frame(format, packet);
            if (status < 0)
                return fail("write", status, reason);
        }
    }

    // Encodes every frame the palette filters give out now.
    bool encodePaletted(std::string& reason)
    {
        for (;;) {
            const int status = av_buffersink_get_frame(sink, paletted);
            if (status == AVERROR(EAGAIN) || status == AVERROR_EOF)
                return true;
            if (status < 0)
                return fail("GIF palette filters", status, reason);
            const bool encoded = encode(paletted, reason);
            // The reference is dropped whatever the outcome, so the same frame can receive the
            // next one.
            av_frame_unref(paletted);
            if (!encoded)
                return false;
        }
    }
};

MovieWriter::MovieWriter() = default;

MovieWriter::~MovieWriter() = default;

std::string MovieWriter::encoderName() const
{
    // The name of the encoder that actually opened, empty until open has reached it.
    return state && state->codec != nullptr ? state->codec->codec->name : "";
}

bool MovieWriter::open(int fd, const MovieSpec& settings, std::string& reason)
{
    if (settings.format == MovieFormat::unknown) {
        reason = std::string("movies are written as ") + supportedMovieFormats;
        return false;
    }
    if (settings.fps < 1 || settings.fps > maxMovieFps) {
        reason = "the frame rate must lie from 1 to " + std::to_string(maxMovieFps) +
                 " frames per second, not " + std::to_string(settings.fps);
        return false;
    }
    // Sizes must already be what movieFrameSize gives, so odd sides are refused for MP4 and WebM
    // rather than padded.
    if (settings.width < 1 || settings.height < 1 ||
        movieFrameSize(settings.format, settings.width, settings.height) !=
            std::make_pair(settings.width, settings.height)) {
        reason = "frames of " + std::to_string(settings.width) + " x " + std::to_string(settings.height) +
                 " cannot be encoded in " + formatName(settings.format) +
                 (settings.format == MovieFormat::gif ? "" : " (it needs even sides)");
        return false;
    }
    if (!checkMovieFrameSize(settings.format, settings.width, settings.height, reason))
        return false;
    // The encoders' own chatter (x264's statistics) would fill the user's terminal; failures
    // come back as reasons.
    av_log_set_level(AV_LOG_ERROR);
    state = std::make_unique<State>();
    State& s = *state;
    s.settings = settings;
    s.fd = fd;

    int status = avformat_alloc_output_context2(&s.format, nullptr, formatName(settings.format), nullptr);
    if (status < 0 || s.format == nullptr)
        return s.fail("container " + std::string(formatName(settings.format)), status, reason);
    // The buffer comes from av_malloc because the AVIO context owns it from here on.
    constexpr int ioBufferSize = 1 << 16;
    auto* ioBuffer = static_cast<unsigned char*>(av_malloc(ioBufferSize));
    if (ioBuffer != nullptr)
        s.io = avio_alloc_context(ioBuffer, ioBufferSize, 1, &s, nullptr, &State::writePacket,
                                  &State::seekFile);
    // When avio_alloc_context fails the buffer was never handed over and is freed here; av_free
    // also accepts null.
    if (s.io == nullptr) {
        av_free(ioBuffer);
        reason = "out of memory for the movie's output";
        return false;
    }
    s.format->pb = s.io;
    // Tells FFmpeg that pb is not its to open or close.
    s.format->flags |= AVFMT_FLAG_CUSTOM_IO;

    if (settings.format == MovieFormat::gif && !s.openPaletteFilters(reason))
        return false;
    if (!s.openEncoder(reason))
        return false;
    s.stream = avformat_new_stream(s.format, nullptr);
    if (s.stream == nullptr) {
        reason = "out of memory for the movie's stream";
        return false;
    }
    // Copies the opened encoder's parameters, including any global header, into the stream before
    // the header is written.
    status = avcodec_parameters_from_context(s.stream->codecpar, s.codec);
    if (status < 0)
        return s.fail("movie stream", status, reason);
    // Only a starting value: avformat_write_header may replace it, which is why encode rescales
    // every packet.
    s.stream->time_base = s.codec->time_base;
    s.stream->avg_frame_rate = AVRational{settings.fps, 1};
    s.stream->r_frame_rate = AVRational{settings.fps, 1};
    status = avformat_write_header(s.format, nullptr);
    if (status < 0)
        return s.fail("movie header", status, reason);

    s.packet = av_packet_alloc();
    s.frame = av_frame_alloc();
    if (s.packet == nullptr || s.frame == nullptr) {
        reason = "out of memory for the movie's frames";
        return false;
    }
    s.frame->format = settings.format == MovieFormat::gif ? AV_PIX_FMT_RGB24 : AV_PIX_FMT_YUV420P;
    s.frame->width = settings.width;
    s.frame->height = settings.height;
    // Alignment 0 lets FFmpeg choose, so linesize may exceed width × 3, which is why the GIF copy
    // in addFrame goes row by row.
    status = av_frame_get_buffer(s.frame, 0);
    if (status < 0)
        return s.fail("movie frame", status, reason);
    if (settings.format != MovieFormat::gif) {
        s.scale = sws_getContext(settings.width, settings.height, AV_PIX_FMT_RGB24, settings.width, settings.height,
                                 AV_PIX_FMT_YUV420P, SWS_BICUBIC | SWS_ACCURATE_RND, nullptr,
                                 nullptr, nullptr);
        if (s.scale == nullptr) {
            reason = "libswscale cannot convert the frames to YUV 4:2:0";
            return false;
        }
    }
    return true;
}

bool MovieWriter::addFrame(const std::vector<uint8_t>& rgb, std::string& reason)
{
    // A writer never opened, or whose open failed before the packet was allocated, counts as not
    // open.
    if (!state || state->packet == nullptr) {
        reason = "the movie is not open";
        return false;
    }
    State& s = *state;
    const std::size_t rowBytes = static_cast<std::size_t>(s.settings.width) * 3;
    // The bytes must be tightly packed RGB24, width × 3 per row: 642 × 480 needs 924480 bytes.
    if (rgb.size() != rowBytes * static_cast<std::size_t>(s.settings.height)) {
        reason = "frame " + std::to_string(s.nextPts) + " is not of the movie's size " +
                 std::to_string(s.settings.width) + " x " + std::to_string(s.settings.height);
        return false;
    }
    // The filters may still hold the previous frame's buffer: write into a buffer of our own.
    int status = av_frame_make_writable(s.frame);
    if (status < 0)
        return s.fail("movie frame", status, reason);
    if (s.scale != nullptr) {
        const uint8_t* planes[1] = {rgb.data()};
        const int strides[1] = {static_cast<int>(rowBytes)};
        sws_scale(s.scale, planes, strides, 0, s.settings.height, s.frame->data, s.frame->linesize);
    } else {
        for (int row = 0; row < s.settings.height; ++row)
            std::memcpy(s.frame->data[0] + static_cast<std::ptrdiff_t>(row) * s.frame->linesize[0],
                        rgb.data() + static_cast<std::size_t>(row) * rowBytes, rowBytes);
    }
    // Frame n gets pts n, one tick of 1/fps per frame.
    s.frame->pts = s.nextPts++;
    if (s.graph == nullptr)
        return s.encode(s.frame, reason);
    // KEEP_REF leaves the filters holding a reference to this frame's buffer as well, which
    // addFrame's make-writable call accounts for.
    status = av_buffersrc_add_frame_flags(s.source, s.frame, AV_BUFFERSRC_FLAG_KEEP_REF);
    if (status < 0)
        return s.fail("GIF palette filters", status, reason);
    return s.encodePaletted(reason);
}

bool MovieWriter::finish(std::string& reason)
{
    if (!state || state->packet == nullptr) {
        reason = "the movie is not open";
        return false;
    }
    State& s = *state;
    if (s.graph != nullptr) {
        // A null frame ends the filter input, letting palettegen emit its palette and paletteuse
        // give out every frame it held.
        const int status = av_buffersrc_add_frame_flags(s.source, nullptr, 0);
        if (status < 0)
            return s.fail("GIF palette filters", status, reason);
        if (!s.encodePaletted(reason))
            return false;
    }
    // Drains the encoder, writing the packets it held back.
    if (!s.encode(nullptr, reason))
        return false;
    const int status = av_write_trailer(s.format);
    if (status < 0)
        return s.fail("movie end", status, reason);
    // A write error may surface only on this flush, so the check comes after it.
    avio_flush(s.io);
    if (!s.fileError.empty() || s.io->error < 0)
        return s.fail("write", s.io->error, reason);
    return true;
}

bool writeMovieFile(const std::string& path, const MovieSpec& settings, int frameCount,
                    const MovieFrameSource& source, std::string& reason)
{
    if (frameCount < 1) {
        reason = "a movie needs at least one frame";
        return false;
    }
    // Everything is written inside the callback that replaceFile runs on a descriptor; a failing
    // step returns false with its text in writeReason.
    return replaceFile(
        path,
        [&](int fd, std::string& writeReason) {
            MovieWriter writer;
            if (!writer.open(fd, settings, writeReason))
                return false;
            std::vector<uint8_t> rgb;
            for (int index = 0; index < frameCount; ++index) {
                // The source fills rgb for each index in turn, and the first failure of either the
                // source or the writer stops the movie.
                if (!source(index, rgb, writeReason) || !writer.addFrame(rgb, writeReason))
                    return false;
            }
            return writer.finish(writeReason);
        },
        reason);
}

}  // namespace Orv
