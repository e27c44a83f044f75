#include "view/JsonInput.h"

#include "base/ShortText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Orv {

namespace {

using Json = nlohmann::json;

// Appends value's compact JSON text to out, stopping soon after out holds more than `enough`
// bytes. Each level of nesting adds to out, so the recursion ends within `enough` levels
// however deep the value goes.
void appendJson(const Json& value, std::size_t enough, std::string& out)
{
    if (out.size() > enough)
        return;
    // Past `enough` bytes of a string nothing is quoted: the rest may go (invalid UTF-8 from
    // the cut included).
    const auto appendString = [&](const std::string& text) {
        const std::string start = text.substr(0, enough + 1);
        out += Json(start).dump(-1, ' ', false, Json::error_handler_t::ignore);
    };
    if (value.is_object()) {
        out += '{';
        for (auto it = value.begin(); it != value.end() && out.size() <= enough; ++it) {
            if (it != value.begin())
                out += ',';
            appendString(it.key());
            out += ':';
            appendJson(it.value(), enough, out);
        }
        out += '}';
    } else if (value.is_array()) {
        out += '[';
        for (auto it = value.begin(); it != value.end() && out.size() <= enough; ++it) {
            if (it != value.begin())
                out += ',';
            appendJson(*it, enough, out);
        }
        out += ']';
    } else if (value.is_string()) {
        appendString(value.get_ref<const std::string&>());
    } else {
        out += value.dump();
    }
}

} // namespace

bool nestsTooDeep(const std::string& text, int maxNesting, std::string& key)
{
    // White space, or the byte order mark the parser skips as well.
    const std::size_t first = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    const bool rootObject = first != std::string::npos && text[first] == '{';
    // The last key directly in the root object (a string followed by ":"): once a value opens,
    // its key. The text may be no JSON at all; then the key may be none.
    std::size_t keyStart = 0;
    std::size_t keyEnd = 0;
    int depth = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char ch = text[k];
        if (ch == '"') {
            const std::size_t start = k + 1;
            for (++k; k < text.size() && text[k] != '"'; ++k)
                if (text[k] == '\\')
                    ++k;
            const std::size_t next = text.find_first_not_of(" \t\r\n", k + 1);
            if (depth == 1 && next != std::string::npos && text[next] == ':') {
                keyStart = start;
                keyEnd = k;
            }
        } else if (ch == '[' || ch == '{') {
            if (++depth > maxNesting) {
                key = rootObject ? text.substr(keyStart, keyEnd - keyStart) : std::string();
                return true;
            }
        } else if ((ch == ']' || ch == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

std::string parseErrorText(const std::string& what)
{
    const std::size_t tag = what.find("] ");
    const std::string text = tag == std::string::npos ? what : what.substr(tag + 2);
    // The text read follows one of these.
    std::size_t tokenStart = std::string::npos;
    for (const std::string mark : {"; last read: '", "number overflow parsing '"}) {
        const std::size_t start = text.find(mark);
        if (start != std::string::npos) {
            tokenStart = start + mark.size();
            break;
        }
    }
    if (tokenStart == std::string::npos)
        return text;
    // The library ends the text read with "'", then may say what it expected.
    std::size_t tokenEnd = text.rfind("'; expected ");
    if (tokenEnd == std::string::npos || tokenEnd < tokenStart)
        tokenEnd = std::max(tokenStart, text.size() - 1);
    return text.substr(0, tokenStart) + shortText(text.substr(tokenStart, tokenEnd - tokenStart)) +
           text.substr(tokenEnd);
}

std::string quotedJson(const Json& value)
{
    // A character takes at most 6 bytes of JSON text ("\u001f").
    std::string text;
    appendJson(value, 6 * shortTextCharacters, text);
    return shortText(text);
}

bool wholeNumber(const Json& value, std::int64_t& out)
{
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();
    if (value.is_number_unsigned()) {
        const std::uint64_t number = value.get<std::uint64_t>();
        out = number > static_cast<std::uint64_t>(most) ? most : static_cast<std::int64_t>(number);
        return true;
    }
    if (value.is_number_integer()) {
        out = value.get<std::int64_t>();
        return true;
    }
    if (!value.is_number_float())
        return false;
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::trunc(number) != number)
        return false;
    // 2^63 is the first double beyond the range.
    constexpr double beyond = 9223372036854775808.0;
    out = number >= beyond ? most : number < -beyond ? least : static_cast<std::int64_t>(number);
    return true;
}

} // namespace Orv
