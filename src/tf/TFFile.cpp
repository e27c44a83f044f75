/*
 * Reads and writes the .tf text of transfer-function control points. readTransferFunctionFile
 * loads a size-limited regular file into a string and passes it to parseTransferFunction. The
 * parser splits each line at single spaces, converts six numbers and stops at the first bad line,
 * naming its number. It then checks the point count and the x coverage before it moves the sorted
 * list into the caller's vector. Writing formats every point into a string in the classic locale
 * and passes the whole text to replaceFile.
 */
#include "tf/TFFile.h"

#include "base/RegularFile.h"
#include "base/ReplaceFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

namespace Orv {

namespace {

// These repeat the editor's 350 × 150 function area; fieldsPerPoint counts x y r g b a.
constexpr int areaWidth = 350;
constexpr int areaHeight = 150;
constexpr size_t fieldsPerPoint = 6;

// The pieces between single spaces: two adjacent spaces give an empty field, a leading space
// an empty first field, a space at the very end of the line nothing more.
std::vector<std::string> splitAtSpaces(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    for (char c : line) {
        if (c == ' ') {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    // Example: "1 2 " pushes "1" and "2" inside the loop and nothing here, while "1 2" pushes its
    // final "2" only here.
    if (!line.empty() && line.back() != ' ')
        fields.push_back(field);
    return fields;
}

// A whole field as a finite number; a leading '+' is allowed, anything after the number is not.
bool parseNumber(const std::string& field, double& value)
{
    const char* begin = field.data();
    const char* end = begin + field.size();
    // from_chars accepts no '+', so it is stepped over; a '-' is left for from_chars to read.
    if (begin != end && *begin == '+')
        ++begin;
    const std::from_chars_result result = std::from_chars(begin, end, value);
    // Example: "1e999" fails with an out-of-range error, "inf" and "nan" parse but are not finite,
    // and in "3x" the parse stops before the end.
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

// x and y are integers; a fractional part is dropped as integer extraction does (12.7 is 12).
bool parseCoordinate(const std::string& field, int32_t& value)
{
    double number = 0.0;
    // The range check comes before the cast because converting a double outside int32's range is
    // undefined.
    if (!parseNumber(field, number) || std::fabs(number) > std::numeric_limits<int32_t>::max())
        return false;
    // The conversion truncates toward zero, so −0.9 becomes 0 and then passes the x check below.
    value = static_cast<int32_t>(number);
    return true;
}

bool parseComponent(const std::string& field, float& value)
{
    double number = 0.0;
    // 1e39 is refused here: converting a double beyond float's range is undefined.
    if (!parseNumber(field, number) || std::fabs(number) > std::numeric_limits<float>::max())
        return false;
    value = static_cast<float>(number);
    return true;
}

std::string lineReason(int lineNumber, const std::string& what)
{
    return "line " + std::to_string(lineNumber) + ": " + what;
}

} // namespace

bool parseTransferFunction(std::istream& in, std::vector<TFPoint>& points, std::string& reason)
{
    // The names follow the field order and appear only in error messages.
    static const char* const names[fieldsPerPoint] = {"x", "y", "r", "g", "b", "a"};
    std::vector<TFPoint> read;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        // The length is checked before the '\r' is removed, so a CRLF line counts its carriage
        // return.
        if (line.size() > maxTransferFunctionLineLength) {
            reason = lineReason(lineNumber, "longer than " +
                                                std::to_string(maxTransferFunctionLineLength) +
                                                " characters: this is no transfer-function file");
            return false;
        }
        // This lets files with CRLF line ends parse; a line holding only "\r" then counts as
        // empty.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        const std::vector<std::string> fields = splitAtSpaces(line);
        if (fields.size() < fieldsPerPoint) {
            reason = lineReason(lineNumber, std::to_string(fields.size()) +
                                                " fields, a point needs 6 (x y r g b a)");
            return false;
        }
        TFPoint p;
        // Fields 2 to 5 go to r g b a, so field k is stored through components[k − 2].
        float* components[4] = {&p.r, &p.g, &p.b, &p.a};
        for (size_t k = 0; k < fieldsPerPoint; ++k) {
            const bool ok = k == 0   ? parseCoordinate(fields[k], p.x)
                            : k == 1 ? parseCoordinate(fields[k], p.y)
                                     : parseComponent(fields[k], *components[k - 2]);
            if (!ok) {
                reason = lineReason(lineNumber,
                                    std::string(names[k]) + " '" + fields[k] + "' is not a number");
                return false;
            }
        }
        // Right of 350 is allowed: the table is defined for points beyond its end (it stops
        // part way along their segment), and files written elsewhere hold such points.
        if (p.x < 0) {
            reason = lineReason(lineNumber, "x " + std::to_string(p.x) + " lies left of 0");
            return false;
        }
        p.y = std::clamp(p.y, 0, areaHeight);
        // The check comes before the push: exactly maxTransferFunctionPoints points are accepted
        // and one more is refused. The message has no line number because the count is at fault,
        // not the line.
        if (read.size() == maxTransferFunctionPoints) {
            reason = "more than " + std::to_string(maxTransferFunctionPoints) +
                     " points: the colour table has 4096 entries and cannot show more";
            return false;
        }
        read.push_back(p);
    }
    // Only bad() counts as a failure: getline stopping at the end of input sets eof and fail,
    // which is the normal way out of the loop.
    if (in.bad()) {
        reason = "read error after line " + std::to_string(lineNumber);
        return false;
    }
    if (read.size() < 2) {
        reason = "a transfer function needs at least two points, the file holds " +
                 std::to_string(read.size());
        return false;
    }
    // The sort is stable so that points with equal x stay in file order; rebuildColorTable ends a
    // colour step on the last of them.
    std::stable_sort(read.begin(), read.end(),
                     [](const TFPoint& p, const TFPoint& q) { return p.x < q.x; });
    // After sorting, front has the smallest x and back the largest. Example: points at x 5 and 350
    // are refused because front is 5.
    if (read.front().x != 0 || read.back().x < areaWidth) {
        reason = "the points must run from x 0 to x 350, they run from " +
                 std::to_string(read.front().x) + " to " + std::to_string(read.back().x);
        return false;
    }
    // points is only assigned here, so on any failure the caller's list is unchanged.
    points = std::move(read);
    return true;
}

bool readTransferFunctionFile(const std::string& path, std::vector<TFPoint>& points,
                              std::string& reason)
{
    std::string text;
    if (!readRegularFile(path, maxTransferFunctionFileBytes, "a transfer-function file", text,
                         reason))
        return false;
    std::istringstream in(text);
    return parseTransferFunction(in, points, reason);
}

void formatTransferFunction(std::ostream& out, const std::vector<TFPoint>& points)
{
    for (const TFPoint& p : points)
        out << p.x << ' ' << p.y << ' ' << p.r << ' ' << p.g << ' ' << p.b << ' ' << p.a << '\n';
}

bool writeTransferFunctionFile(const std::string& path, const std::vector<TFPoint>& points,
                               std::string& reason)
{
    std::ostringstream text;
    // The classic locale writes numbers with '.' and no digit grouping, which is the form
    // from_chars reads back.
    text.imbue(std::locale::classic());
    formatTransferFunction(text, points);
    return replaceFile(path, text.str(), reason);
}

} // namespace Orv
