/*
 * Parses --part K/N and turns a share into a range of frames. parseSeriesPart looks only at the
 * text and the kind of output, so it can refuse before a dataset is read. framesOfPart needs the
 * series' frame count, which is known only after loading.
 */
#include "SeriesPart.h"

#include "movie/MovieWriter.h"

#include <cstdint>

namespace Orv::Batch {

namespace {

// Digits only, at most nine of them.
bool parseWhole(const std::string& text, int& value)
{
    // The nine-digit cap keeps stoi within int, at most 999999999. Empty text, signs and spaces
    // are refused, so "3/", "/2" and "+1/2" all fail.
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoi(text);
    return true;
}

std::string partText(const SeriesPart& part)
{
    return "--part " + std::to_string(part.index) + "/" + std::to_string(part.count);
}

}  // namespace

bool parseSeriesPart(const std::string& text, bool series, const std::string& out,
                     SeriesPart& part, std::string& reason)
{
    const std::size_t slash = text.find('/');
    SeriesPart parsed;
    if (slash == std::string::npos || !parseWhole(text.substr(0, slash), parsed.index) ||
        !parseWhole(text.substr(slash + 1), parsed.count)) {
        reason = "--part wants K/N, share K of N shares, with whole numbers from 1, not '" +
                 text + "'";
        return false;
    }
    // "0/0" parses, so N is checked first and the reason names N rather than K.
    if (parsed.count < 1) {
        reason = partText(parsed) + ": N, the number of shares, is at least 1, not 0";
        return false;
    }
    if (parsed.index < 1 || parsed.index > parsed.count) {
        reason = partText(parsed) + ": K, the share drawn, runs from 1 to " +
                 std::to_string(parsed.count) + ", not " + std::to_string(parsed.index);
        return false;
    }
    // A movie output is refused even for a series, since shares from separate runs would each need
    // their own movie.
    if (movieFormatOf(out) != MovieFormat::unknown) {
        reason = partText(parsed) +
                 ": a share goes into numbered images (--out with %d, e.g. frames/name-%06d.png), "
                 "not into a movie, which could not be merged; orvanel-batch movie makes the "
                 "movie of the frames";
        return false;
    }
    if (!series) {
        reason = partText(parsed) +
                 ": shares are of a series of time steps (--time A:B) written to numbered "
                 "images (--out with %d), not of one picture";
        return false;
    }
    part = parsed;
    return true;
}

bool framesOfPart(const SeriesPart& part, int frames, int& first, int& count, std::string& reason)
{
    // N may not be larger than F, so every share holds at least one frame; for example, 3 frames
    // with --part 1/4 are refused.
    if (part.count > frames) {
        reason = partText(part) + ": the series has " + std::to_string(frames) +
                 (frames == 1 ? " frame" : " frames") +
                 ", so N, the number of shares, runs from 1 to " + std::to_string(frames) +
                 ", not " + std::to_string(part.count);
        return false;
    }
    // Share K runs from ⌊(K − 1)·F/N⌋ up to ⌊K·F/N⌋: the shares tile the series and differ in
    // length by one frame at most.
    const auto boundary = [&](int k) {
        // The product is taken in 64 bits because K times F can pass the int range, with K up to
        // 999999999.
        return static_cast<int>(static_cast<std::int64_t>(k) * frames / part.count);
    };
    // With F = 10 and N = 3 the boundaries are 0, 3, 6 and 10, so share 2 is frames 3 to 5 and
    // share 3 is frames 6 to 9.
    first = boundary(part.index - 1);
    count = boundary(part.index) - first;
    return true;
}

}  // namespace Orv::Batch
