/*
 * Parses the grid header text the way "SN4DB %d %d %d %d %d %f" would be scanned. After the magic
 * word, parseInt reads the five integers into the header's fields in order, then strtof reads the
 * optional real. A missing field ends parsing with success and leaves the later fields as they
 * were; only an integer outside the int32 range fails.
 */
#include "flow/GridFileHeader.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace Orv {

namespace {

enum class Field { Parsed, Missing, OutOfRange };

// One "%d": optional white space, sign and decimal digits. strtoll reads exactly that.
Field parseInt(const char*& text, int32_t& value)
{
    char* end = nullptr;
    // errno must be cleared first: strtoll sets ERANGE on overflow and otherwise leaves errno
    // untouched.
    errno = 0;
    const long long parsed = std::strtoll(text, &end, 10);
    if (end == text)
        return Field::Missing;
    // The position advances even when the value is out of range, so the caller's start to at spans
    // the offending digits for its message.
    text = end;
    if (errno == ERANGE || parsed < std::numeric_limits<int32_t>::min() ||
        parsed > std::numeric_limits<int32_t>::max())
        return Field::OutOfRange;
    value = static_cast<int32_t>(parsed);
    return Field::Parsed;
}

}  // namespace

bool GridFileHeader::parse(const char* text, std::string& error)
{
    static const char magic[] = "SN4DB";
    // Without the magic word nothing is read, and the result is still true.
    if (std::strncmp(text, magic, sizeof magic - 1) != 0)
        return true;
    const char* at = text + sizeof magic - 1;
    struct Named {
        const char* name;
        int32_t* value;
    };
    const Named integers[] = {{"dimX", &dimX},
                              {"dimY", &dimY},
                              {"dimZ", &dimZ},
                              {"numChannels", &numChannels},
                              {"header value 5", &headerValue5}};
    for (const Named& field : integers) {
        const char* start = at;
        switch (parseInt(at, *field.value)) {
        case Field::Missing:
            return true;
        case Field::OutOfRange:
            // Skips the white space strtoll accepted, so the message reads "dimX 3000000000"
            // rather than "dimX  3000000000".
            while (*start == ' ' || (*start >= '\t' && *start <= '\r'))
                ++start;
            error = std::string(field.name) + " " + std::string(start, at) +
                    " is beyond the range of a 32-bit integer";
            return false;
        case Field::Parsed:
            break;
        }
    }
    // "%f" is strtof's syntax; a value beyond the float range becomes infinite as with sscanf.
    char* end = nullptr;
    const float real = std::strtof(at, &end);
    // When end equals at, no number followed and headerValue6 keeps its value.
    if (end != at)
        headerValue6 = real;
    return true;
}

}  // namespace Orv
