#include "flow/ClassicHeaderCheck.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace Orv {

namespace {

constexpr uint32_t dimensionTag = 0x0A;
constexpr uint32_t variableTag = 0x0B;
constexpr uint32_t attributeTag = 0x0C;
constexpr uint64_t longestName = 256;  // NC_MAX_NAME
// The header is read in pieces of this size: most headers are one piece.
constexpr size_t pieceBytes = 64 * 1024;
constexpr uint64_t most = std::numeric_limits<uint64_t>::max();

// Bytes per value of a type: byte, char, short, int, float, double, then (CDF-5) ubyte,
// ushort, uint, int64, uint64.
uint64_t typeBytes(uint64_t type)
{
    switch (type) {
    case 3:
    case 8: return 2;
    case 4:
    case 5:
    case 9: return 4;
    case 6:
    case 10:
    case 11: return 8;
    default: return 1;
    }
}

// Products and sums that stop at the largest number instead of wrapping: a header may claim
// lengths whose product no file holds.
uint64_t times(uint64_t a, uint64_t b)
{
    return a != 0 && b > most / a ? most : a * b;
}

uint64_t plus(uint64_t a, uint64_t b)
{
    return b > most - a ? most : a + b;
}

uint64_t paddedTo4(uint64_t bytes)
{
    return bytes > most - 3 ? most : (bytes + 3) / 4 * 4;
}

// Reads the header front to back. `ended` is set when the file ends inside it.
class HeaderWalk {
public:
    struct Variable {
        std::vector<uint64_t> dims;  // dimension ids
        uint64_t type = 0;
        uint64_t begin = 0;  // the offset of its values (of its first record's)
    };

    // version: 1 classic, 2 64-bit offset, 5 CDF-5.
    HeaderWalk(const FileBytes& bytes, uint64_t fileSize, uint8_t version)
        : bytes(bytes), fileSize(fileSize), wide(version == 5), wideOffsets(version != 1)
    {
    }

    bool ended = false;
    std::string reason;
    uint64_t records = 0;  // as the header gives it
    bool streaming = false;
    std::vector<uint64_t> dimensionLengths;  // in the order of their ids; 0: the record dimension
    std::vector<Variable> variables;

    bool walk()
    {
        if (!skip(4) || !count(records))
            return false;
        streaming = records == (wide ? most : 0xFFFFFFFFu);
        return list(dimensionTag, "dimensions", [this] {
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
    // What the file holds after the current position.
    uint64_t left() const { return fileSize > at ? fileSize - at : 0; }

    // Brings the bytes [at, at + size) into the piece at hand.
    bool fetch(size_t size)
    {
        if (at >= pieceStart && at - pieceStart + size <= piece.size())
            return true;
        if (size > left()) {
            ended = true;
            return false;
        }
        piece.resize(std::max(size, pieceBytes));
        piece.resize(bytes(at, piece.size(), piece.data()));
        pieceStart = at;
        if (piece.size() < size) {
            ended = true;
            return false;
        }
        return true;
    }

    bool skip(uint64_t size)
    {
        if (size > left()) {
            ended = true;
            return false;
        }
        at += size;
        return true;
    }

    bool word(uint64_t& value, bool eightBytes)
    {
        const size_t size = eightBytes ? 8 : 4;
        if (!fetch(size))
            return false;
        const uint8_t* data = piece.data() + (at - pieceStart);
        value = 0;
        for (size_t k = 0; k < size; ++k)
            value = value << 8 | data[k];
        at += size;
        return true;
    }

    // Element counts and lengths are 8 bytes in CDF-5, 4 otherwise.
    bool count(uint64_t& value) { return word(value, wide); }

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
        return skip(paddedTo4(length));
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
            if (values > left() / typeBytes(type))
                return tooMany("attribute values", values);
            return skip(paddedTo4(values * typeBytes(type)));
        });
    }

    bool variable()
    {
        Variable entry;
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
            entry.dims.push_back(id);
        }
        uint64_t size = 0;  // the header's own figure: not used, it is clipped for large ones
        if (!attributes("variable attributes") || !word(entry.type, false))
            return false;
        // The library sizes a variable's values by its type: a type it has no size for would
        // be divided by.
        if (entry.type < 1 || entry.type > (wide ? 11u : 6u)) {
            reason = "a variable has the unknown type " + std::to_string(entry.type);
            return false;
        }
        if (!count(size) || !word(entry.begin, wideOffsets))
            return false;
        variables.push_back(std::move(entry));
        return true;
    }

    const FileBytes& bytes;
    uint64_t fileSize;
    bool wide;         // CDF-5: counts and lengths in 8 bytes
    bool wideOffsets;  // a variable's data offset in 8 bytes
    uint64_t at = 0;
    std::vector<uint8_t> piece;  // the file's bytes from pieceStart
    uint64_t pieceStart = 0;
};

// Where the values of the walked header end: past every fixed variable's values and every
// record variable's values in the last record. Sets `streamedRecords` where the header leaves
// the record count open.
uint64_t valuesEnd(const HeaderWalk& walk, uint64_t fileSize,
                   std::optional<uint64_t>& streamedRecords)
{
    const auto isRecord = [&walk](const HeaderWalk::Variable& variable) {
        return !variable.dims.empty() && walk.dimensionLengths[variable.dims[0]] == 0;
    };
    // A variable's values in one record (all of them for a fixed variable).
    const auto slab = [&](const HeaderWalk::Variable& variable) {
        uint64_t size = typeBytes(variable.type);
        for (size_t k = isRecord(variable) ? 1 : 0; k < variable.dims.size(); ++k)
            size = times(size, walk.dimensionLengths[variable.dims[k]]);
        return size;
    };
    // A record holds every record variable's slab padded to 4 bytes, except that a single
    // record variable is packed without padding.
    uint64_t recordSize = 0;
    size_t recordVariables = 0;
    const HeaderWalk::Variable* firstRecord = nullptr;
    for (const HeaderWalk::Variable& variable : walk.variables) {
        if (!isRecord(variable))
            continue;
        firstRecord = firstRecord != nullptr ? firstRecord : &variable;
        recordSize = plus(recordSize, paddedTo4(slab(variable)));
        ++recordVariables;
    }
    if (recordVariables == 1)
        recordSize = slab(*firstRecord);
    uint64_t records = walk.records;
    if (walk.streaming) {
        records = recordSize > 0 && firstRecord != nullptr && fileSize > firstRecord->begin
                      ? (fileSize - firstRecord->begin) / recordSize
                      : 0;
        streamedRecords = records;
    }
    uint64_t end = 0;
    for (const HeaderWalk::Variable& variable : walk.variables) {
        if (!isRecord(variable))
            end = std::max(end, plus(variable.begin, slab(variable)));
        else if (records > 0)
            end = std::max(end, plus(plus(variable.begin, times(records - 1, recordSize)),
                                     slab(variable)));
    }
    return end;
}

}  // namespace

ClassicHeaderCheck ClassicHeaderCheck::of(const FileBytes& bytes, uint64_t fileSize)
{
    ClassicHeaderCheck check;
    uint8_t magic[4] = {};
    if (fileSize < 4 || bytes(0, 4, magic) < 4 || magic[0] != 'C' || magic[1] != 'D' ||
        magic[2] != 'F')
        return check;
    const uint8_t version = magic[3];
    if (version != 1 && version != 2 && version != 5)
        return check;
    HeaderWalk walk(bytes, fileSize, version);
    if (!walk.walk()) {
        check.problem = walk.ended ? "the file is " + std::to_string(fileSize) +
                                         " bytes and ends inside its header: it was cut short"
                                   : walk.reason;
        return check;
    }
    const uint64_t end = valuesEnd(walk, fileSize, check.streamedRecords);
    if (end > fileSize)
        check.problem = "the file is " + std::to_string(fileSize) + " bytes, its header needs " +
                        (end == most ? "more than " : "") + std::to_string(end) +
                        ": it was cut short";
    return check;
}

ClassicHeaderCheck ClassicHeaderCheck::of(const uint8_t* data, size_t size)
{
    return of(
        [data, size](uint64_t offset, size_t count, uint8_t* into) -> size_t {
            if (offset >= size)
                return 0;
            const size_t copied = std::min<uint64_t>(count, size - offset);
            std::memcpy(into, data + offset, copied);
            return copied;
        },
        size);
}

}  // namespace Orv
