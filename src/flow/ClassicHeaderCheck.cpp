#include "flow/ClassicHeaderCheck.h"

#include <vector>

namespace Orv {

namespace {

constexpr uint32_t dimensionTag = 0x0A;
constexpr uint32_t variableTag = 0x0B;
constexpr uint32_t attributeTag = 0x0C;
constexpr uint64_t longestName = 256;  // NC_MAX_NAME

// Reads the header front to back. `ended` is set when the data runs out: the rest is the
// library's to judge.
class HeaderWalk {
public:
    // version: 1 classic, 2 64-bit offset, 5 CDF-5.
    HeaderWalk(const uint8_t* data, size_t size, uint64_t fileSize, uint8_t version)
        : data(data), size(size), fileSize(fileSize), wide(version == 5), wideOffsets(version != 1)
    {
    }

    bool ended = false;
    std::string reason;

    bool walk()
    {
        uint64_t value = 0;
        return skip(4) && count(value) && list(dimensionTag, "dimensions", [this] {
                   uint64_t length = 0;
                   if (!name() || !count(length))
                       return false;
                   dimensionLengths.push_back(length);
                   return true;
               }) &&
               attributes("global attributes") &&
               list(variableTag, "variables", [this] { return variable(); });
    }

private:
    // What the file holds after the current position, and what of it is at hand.
    uint64_t left() const { return fileSize > at ? fileSize - at : 0; }
    uint64_t atHand() const { return size - at; }

    bool skip(uint64_t bytes)
    {
        if (bytes > atHand()) {
            ended = true;
            return false;
        }
        at += static_cast<size_t>(bytes);
        return true;
    }

    bool word(uint64_t& value, bool eightBytes)
    {
        const size_t bytes = eightBytes ? 8 : 4;
        if (atHand() < bytes) {
            ended = true;
            return false;
        }
        value = 0;
        for (size_t k = 0; k < bytes; ++k)
            value = value << 8 | data[at + k];
        at += bytes;
        return true;
    }

    // Element counts and lengths are 8 bytes in CDF-5, 4 otherwise.
    bool count(uint64_t& value) { return word(value, wide); }
    bool skipCount()
    {
        uint64_t value = 0;
        return count(value);
    }

    bool tooMany(const char* what, uint64_t declared)
    {
        reason = std::string("the header declares ") + std::to_string(declared) + " " + what +
                 ", more than the file's " + std::to_string(fileSize) + " bytes can hold";
        return false;
    }

    // A name: its length, then the characters padded to 4 bytes.
    bool name()
    {
        uint64_t length = 0;
        if (!count(length))
            return false;
        // The library copies a name into buffers of NC_MAX_NAME + 1 bytes without looking at
        // its length.
        if (length > longestName) {
            reason = "the header has a name of " + std::to_string(length) +
                     " characters (at most " + std::to_string(longestName) + ")";
            return false;
        }
        return skip((length + 3) / 4 * 4);
    }

    template <typename Entry>
    bool list(uint32_t tag, const char* what, Entry entry)
    {
        uint64_t listTag = 0;
        uint64_t elements = 0;
        if (!word(listTag, false) || !count(elements))
            return false;
        if (listTag != tag || elements == 0)
            return true;  // absent, or not what the format says: the library decides
        if (elements > left() / 4)
            return tooMany(what, elements);
        for (uint64_t k = 0; k < elements; ++k)
            if (!entry())
                return false;
        return true;
    }

    bool attributes(const char* what)
    {
        return list(attributeTag, what, [this] {
            uint64_t type = 0;
            uint64_t values = 0;
            if (!name() || !word(type, false) || !count(values))
                return false;
            const uint64_t typeSize = type == 3 || type == 8 ? 2
                                      : type == 4 || type == 5 || type == 9 ? 4
                                      : type == 6 || type == 10 || type == 11 ? 8
                                                                             : 1;
            if (values > left() / typeSize)
                return tooMany("attribute values", values);
            return skip((values * typeSize + 3) / 4 * 4);
        });
    }

    bool variable()
    {
        uint64_t dimensions = 0;
        if (!name() || !count(dimensions))
            return false;
        if (dimensions > left() / 4)
            return tooMany("variable dimensions", dimensions);
        for (uint64_t k = 0; k < dimensions; ++k) {
            uint64_t id = 0;
            if (!count(id))
                return false;
            if (id >= dimensionLengths.size()) {
                reason = "a variable names dimension " + std::to_string(id) + " of " +
                         std::to_string(dimensionLengths.size());
                return false;
            }
            // The record dimension (length 0) may only come first: elsewhere the library
            // divides by its length.
            if (k > 0 && dimensionLengths[id] == 0) {
                reason = "a variable has the record dimension in place " + std::to_string(k + 1) +
                         " instead of first";
                return false;
            }
        }
        uint64_t type = 0;
        if (!attributes("variable attributes") || !word(type, false))
            return false;
        // The library sizes a variable's values by its type: a type it has no size for would
        // be divided by.
        if (type < 1 || type > (wide ? 11u : 6u)) {
            reason = "a variable has the unknown type " + std::to_string(type);
            return false;
        }
        return skipCount() && skip(wideOffsets ? 8 : 4);
    }

    const uint8_t* data;
    size_t size;
    uint64_t fileSize;
    bool wide;         // CDF-5: counts and lengths in 8 bytes
    bool wideOffsets;  // a variable's data offset in 8 bytes
    size_t at = 0;
    std::vector<uint64_t> dimensionLengths;  // in the order of their ids
};

}  // namespace

bool classicHeaderFits(const uint8_t* data, size_t size, uint64_t fileSize, std::string& reason)
{
    if (size < 4 || data[0] != 'C' || data[1] != 'D' || data[2] != 'F')
        return true;
    const uint8_t version = data[3];
    if (version != 1 && version != 2 && version != 5)
        return true;
    HeaderWalk walk(data, size, fileSize, version);
    if (walk.walk() || walk.ended)
        return true;
    reason = walk.reason;
    return false;
}

}  // namespace Orv
