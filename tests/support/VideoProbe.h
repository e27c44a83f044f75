// What FFmpeg's own tools say about a video file: ffprobe's frame count, frame rate, codec and
// size, and a frame decoded by ffmpeg to RGB bytes. Tests use the real tools (Debian's ffmpeg
// package), so a file only passes when an ordinary player would read it. Header-only.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Orv::Testing {

inline std::string commandOutput(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return out;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

struct VideoFacts {
    bool read = false;
    std::string codec;
    int width = 0;
    int height = 0;
    int frames = 0;          // counted by decoding every frame
    std::string frameRate;   // "12/1"
};

inline VideoFacts probeVideo(const std::string& path)
{
    const std::string out = commandOutput(
        "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
        "stream=codec_name,width,height,nb_read_frames,r_frame_rate -of json '" + path + "'");
    VideoFacts facts;
    const nlohmann::json info = nlohmann::json::parse(out, nullptr, false);
    if (info.is_discarded() || !info.contains("streams") || info["streams"].empty())
        return facts;
    const nlohmann::json& stream = info["streams"][0];
    facts.read = true;
    facts.codec = stream.value("codec_name", "");
    facts.width = stream.value("width", 0);
    facts.height = stream.value("height", 0);
    facts.frames = std::stoi(stream.value("nb_read_frames", "0"));
    facts.frameRate = stream.value("r_frame_rate", "");
    return facts;
}

// Frame `index` of the video as RGB bytes, top row first (empty when it cannot be decoded).
inline std::vector<uint8_t> decodeFrame(const std::string& path, int index)
{
    const std::string out = commandOutput(
        "ffmpeg -v error -i '" + path + "' -vf 'select=eq(n\\," + std::to_string(index) +
        ")' -frames:v 1 -f rawvideo -pix_fmt rgb24 -");
    return std::vector<uint8_t>(out.begin(), out.end());
}

// Every frame of the video as RGB bytes, top row first, one frame after the other, each as the
// file holds it (none dropped or repeated to keep a rate).
inline std::vector<uint8_t> decodeAllFrames(const std::string& path)
{
    const std::string out = commandOutput("ffmpeg -v error -i '" + path +
                                          "' -fps_mode passthrough -f rawvideo -pix_fmt rgb24 -");
    return std::vector<uint8_t>(out.begin(), out.end());
}

}  // namespace Orv::Testing
