// The text header at the start of a grid file: "SN4DB dimX dimY dimZ numChannels value5 value6",
// five integers and a real separated by white space, ending at its first NUL or after 40 bytes.
#pragma once

#include <cstdint>
#include <string>

namespace Orv {

struct GridFileHeader {
    static constexpr int size = 40;  // bytes before the first point record

    int32_t dimX = 0;
    int32_t dimY = 0;
    int32_t dimZ = 0;
    int32_t numChannels = 0;
    int32_t headerValue5 = 0;
    float headerValue6 = 0.0f;

    // Reads the fields in order as "SN4DB %d %d %d %d %d %f" would: parsing stops at the first
    // mismatch and the fields after it keep 0 (a text without the magic word leaves dimZ 0).
    // Unlike sscanf, an integer beyond the int32 range is not wrapped: the result is then
    // false and `error` says which value it was. `text` must be NUL-terminated.
    bool parse(const char* text, std::string& error);
};

}  // namespace Orv
