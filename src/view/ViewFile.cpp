/*
 * Reads and writes view files: one JSON object holding a version number, the dataset's path and
 * the settings of the transfer functions, drawing layers, camera, colour range, labels and
 * playback. Writing builds an ordered object, stores the dataset path relative to the view file's
 * folder where it lies beneath it, and puts number arrays on one line. Reading first refuses text
 * nested too deep, then parses, checks the version and walks each known section with ViewReader;
 * the first refused value ends the read with one line naming its key, while unknown keys only
 * produce a warning. A read fills a fresh ViewSettings, so the caller's view changes only when
 * every section is accepted.
 */
#include "view/ViewFile.h"

#include "base/RegularFile.h"
#include "base/ReplaceFile.h"
#include "base/ShortText.h"
#include "tf/TFFile.h"
#include "view/JsonInput.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <sstream>

namespace Orv {

namespace {

namespace fs = std::filesystem;

// The word a range mode is written as, which range() maps back. Any value other than fixed or
// allSteps, data included, falls out of the switch to "data".
const char* rangeModeText(RangeMode mode)
{
    switch (mode) {
    case RangeMode::fixed:
        return "fixed";
    case RangeMode::allSteps:
        return "all steps";
    case RangeMode::data:
        break;
    }
    return "data";
}
// Written with the keys in the order of the table in docs/view-files.md; read into a map, whose
// keys go in and are found in logarithmic time (an ordered object searches its keys one by one,
// so a file of a hundred thousand keys took minutes to read).
using OrderedJson = nlohmann::ordered_json;
using Json = nlohmann::json;

// The transfer-function editor's area, the range of a point's x and y.
constexpr int tfAreaWidth = 350;
constexpr int tfAreaHeight = 150;
// Wider than any dataset's channel count; keeps the channel numbers plain ints.
constexpr int maximumChannel = 1000000;
// A canvas larger than any screen says the file is damaged.
constexpr int maxCanvasSide = 100000;
// A path in a message keeps its file name for paths as long as a person uses; longer ones are
// cut like every other value quoted.
constexpr std::size_t quotedPathCharacters = 240;
// The unknown keys the warning names; the rest are counted.
constexpr std::size_t namedUnknownKeys = 20;

// The JSON text with every array of plain numbers on one line ("[0.5, 1, 0]"), so a colour, a
// seed or a transfer-function point reads as one item, as a person writes it by hand. Text
// inside strings is copied as it is.
std::string numberArraysOnOneLine(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    // One pass over the dumped text, copying byte by byte except where a whole number array is
    // rewritten.
    for (size_t k = 0; k < text.size(); ++k) {
        const char ch = text[k];
        if (inString) {
            out += ch;
            // The byte after a backslash is copied at once, so an escaped quote never ends the
            // string and a "[" inside a string is never folded.
            if (ch == '\\' && k + 1 < text.size())
                out += text[++k];
            else if (ch == '"')
                inString = false;
            continue;
        }
        if (ch == '"')
            inString = true;
        if (ch == '[') {
            // The first "]" after this "[" closes the array only if nothing but number bytes lie
            // between, which the next check makes sure of. An array holding another array or a
            // string has a "[", "]" or quote first, so it stays as dump() wrote it.
            const size_t end = text.find(']', k);
            const bool numbers =
                end != std::string::npos &&
                text.find_first_not_of("0123456789.eE+-, \n", k + 1) == end;
            // Spaces and newlines are dropped and each comma becomes ", ": "[\n  0.5,\n  1\n]"
            // becomes "[0.5, 1]". An empty "[]" passes the check too and stays "[]".
            if (numbers) {
                std::string items;
                for (size_t c = k + 1; c < end; ++c) {
                    if (text[c] == ',')
                        items += ", ";
                    else if (text[c] != ' ' && text[c] != '\n')
                        items += text[c];
                }
                out += "[" + items + "]";
                // The loop's increment then moves past the closing "]", which was written above.
                k = end;
                continue;
            }
        }
        out += ch;
    }
    return out;
}

// A float as the shortest decimal that reads back to the same float, so 0.1f is written 0.1 and
// not 0.100000001490116.
double shortFloat(float value)
{
    char text[32];
    // Nine significant digits read back to any finite float exactly, so the loop ends by then. For
    // 0.1f the first try prints "0.1", strtod gives 0.1, and 0.1 cast to float equals 0.1f, so 0.1
    // is returned.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        const double shortest = std::strtod(text, nullptr);
        if (static_cast<float>(shortest) == value)
            return shortest;
    }
    // Reached only when no printed form casts back equal, as for NaN, which equals nothing.
    return static_cast<double>(value);
}

// A colour as the [r, g, b] array that ViewReader::colour reads back.
OrderedJson colourJson(const ViewColour& colour)
{
    return OrderedJson::array({colour[0], colour[1], colour[2]});
}

// The dataset path as written into a view in folder: relative when the dataset lies within the
// folder, absolute otherwise. An empty path stays empty.
std::string storedPath(const std::string& path, const std::string& folder)
{
    if (path.empty())
        return path;
    const fs::path target = fs::absolute(path).lexically_normal();
    const fs::path base = fs::absolute(folder).lexically_normal();
    // With folder /data/views, /data/views/run/a.nc gives "run/a.nc", kept; /data/b.nc gives
    // "../b.nc", whose first part is "..", so "/data/b.nc" is written.
    const fs::path relative = target.lexically_relative(base);
    // An empty relative path (no common root) or one starting with "." (the folder itself) also
    // falls back to the absolute path. generic_string() writes "/" as separator on every platform.
    if (!relative.empty() && *relative.begin() != ".." && *relative.begin() != ".")
        return relative.generic_string();
    return target.generic_string();
}

// Takes a view apart key by key; the first fault ends the reading with one line naming its key.
class ViewReader {
public:
    // The first fault as "key: what"; empty while every value read so far has been accepted. Set
    // only by fail().
    std::string reason;
    // The first namedUnknownKeys unknown keys, and how many there are.
    std::vector<std::string> unknown;
    // Counts every unknown key, also those beyond the named ones, for the warning's "and N more".
    std::size_t unknownCount = 0;

    // Records the fault and returns false, so each check can end its caller with "return fail(…)".
    bool fail(const std::string& key, const std::string& what)
    {
        reason = key + ": " + what;
        return false;
    }

    // The known keys of obj; every other key is noted as unknown.
    void noteUnknown(const Json& obj, const std::string& prefix,
                     std::initializer_list<const char*> known)
    {
        // Each key is compared with every known name in turn; the prefix places nested keys, as in
        // "arrows.size".
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            const bool isKnown = std::any_of(known.begin(), known.end(),
                                             [&](const char* name) { return it.key() == name; });
            if (isKnown)
                continue;
            if (unknownCount < namedUnknownKeys)
                unknown.push_back(prefix + shortText(it.key()));
            ++unknownCount;
        }
    }

    // Finds an optional section: absent leaves obj null and returns true; present but not an
    // object fails. Callers tell the two apart by obj and reason.
    bool section(const Json& parent, const char* key, const Json*& obj)
    {
        obj = nullptr;
        if (!parent.contains(key))
            return true;
        obj = &parent.at(key);
        if (!obj->is_object())
            return fail(key, "wants an object { … }");
        return true;
    }

    // Accepts any JSON number, integer or not, within low to high inclusive; NaN and infinities
    // are refused. out is changed only on success.
    bool number(const Json& value, const std::string& key, double low, double high, double& out)
    {
        if (!value.is_number())
            return fail(key, "wants a number, not " + quotedJson(value));
        const double number = value.get<double>();
        if (!std::isfinite(number) || number < low || number > high)
            return fail(key, quotedJson(value) + rangeText(low, high));
        out = number;
        return true;
    }

    // An absent name leaves out as it was, so the section's defaults or earlier values stand.
    bool number(const Json& obj, const char* name, const std::string& prefix, double low,
                double high, double& out)
    {
        if (!obj.contains(name))
            return true;
        return number(obj.at(name), prefix + name, low, high, out);
    }

    // 2, 2.0 and 2e0 are all read as 2; 2.5 or "2" are refused as not whole. Numbers beyond int64
    // arrive clamped and fail the range check below.
    bool integer(const Json& value, const std::string& key, int low, int high, int& out)
    {
        std::int64_t number = 0;
        if (!wholeNumber(value, number))
            return fail(key, "wants a whole number, not " + quotedJson(value));
        if (number < low || number > high)
            return fail(key, quotedJson(value) + " lies outside " + std::to_string(low) + " to " +
                                 std::to_string(high));
        // The range check above keeps the value within int, so the cast loses nothing.
        out = static_cast<int>(number);
        return true;
    }

    // key here is the full key for messages, not a prefix as in the other lookups, so callers pass
    // for example p + "count".
    bool integer(const Json& obj, const char* name, const std::string& key, int low, int high,
                 int& out)
    {
        if (!obj.contains(name))
            return true;
        return integer(obj.at(name), key, low, high, out);
    }

    bool boolean(const Json& obj, const char* name, const std::string& prefix, bool& out)
    {
        if (!obj.contains(name))
            return true;
        const Json& value = obj.at(name);
        if (!value.is_boolean())
            return fail(prefix + name, "wants true or false, not " + quotedJson(value));
        out = value.get<bool>();
        return true;
    }

    // Takes any string as it stands, empty included; the callers check the words they allow.
    bool text(const Json& obj, const char* name, const std::string& prefix, std::string& out)
    {
        if (!obj.contains(name))
            return true;
        const Json& value = obj.at(name);
        if (!value.is_string())
            return fail(prefix + name, "wants a string, not " + quotedJson(value));
        out = value.get<std::string>();
        return true;
    }

    bool colour(const Json& obj, const char* name, const std::string& prefix, ViewColour& out)
    {
        if (!obj.contains(name))
            return true;
        const Json& value = obj.at(name);
        const std::string key = prefix + name;
        if (!value.is_array() || value.size() != 3)
            return fail(key, "wants [r, g, b] with numbers from 0 to 1, not " + quotedJson(value));
        // Components go into a copy first, so a refused third component leaves out unchanged.
        ViewColour read{};
        for (std::size_t k = 0; k < 3; ++k)
            if (!number(value[k], key + "[" + std::to_string(k) + "]", 0.0, 1.0, read[k]))
                return false;
        out = read;
        return true;
    }

    // The only required section: a view without a dataset or its path is refused. u, v, time and
    // level are optional.
    bool dataset(const Json& root, const std::string& folder, ViewDataset& out)
    {
        const Json* obj = nullptr;
        if (!section(root, "dataset", obj))
            return false;
        if (obj == nullptr)
            return fail("dataset", "missing: a view names the dataset it shows");
        noteUnknown(*obj, "dataset.", {"path", "u", "v", "time", "level"});
        if (!obj->contains("path"))
            return fail("dataset.path", "missing");
        if (!text(*obj, "path", "dataset.", out.path) || !text(*obj, "u", "dataset.", out.u) ||
            !text(*obj, "v", "dataset.", out.v) ||
            !integer(*obj, "time", "dataset.time", 0, std::numeric_limits<int>::max(), out.time) ||
            !integer(*obj, "level", "dataset.level", 0, std::numeric_limits<int>::max(), out.level))
            return false;
        if (out.path.empty())
            return fail("dataset.path", "is empty");
        // A relative path is taken from the view file's folder, not from the working directory, so
        // a view and its dataset can move together.
        fs::path path(out.path);
        if (path.is_relative())
            path = fs::absolute(folder) / path;
        path = path.lexically_normal();
        // Only looked at: the load that follows opens it, after the same check.
        const std::string named = "'" + shortText(path.string(), quotedPathCharacters) + "'";
        // The error_code overload reports an unreadable path as absent instead of throwing.
        std::error_code error;
        if (!fs::exists(path, error))
            return fail("dataset.path", named + " is not a file");
        // notRegularFileReason returns an empty string for a path it accepts, otherwise the reason
        // that ends the read.
        const std::string notRegular = notRegularFileReason(path.string(), "a dataset");
        if (!notRegular.empty())
            return fail("dataset.path", named + ": " + notRegular);
        // The path kept is the absolute, normalised one, which formatViewText makes relative again
        // on writing.
        out.path = path.string();
        return true;
    }

    bool transferFunctions(const Json& root, std::map<int, std::vector<TFPoint>>& out)
    {
        const Json* obj = nullptr;
        // Absent gives true; a section that is not an object leaves reason set, and obj set, so
        // false.
        if (!section(root, "transferFunctions", obj) || obj == nullptr)
            return obj == nullptr && reason.empty();
        if (obj->size() > maxViewTransferFunctions)
            return fail("transferFunctions", std::to_string(obj->size()) +
                                                 " colour maps, a view holds at most " +
                                                 std::to_string(maxViewTransferFunctions));
        for (auto it = obj->begin(); it != obj->end(); ++it) {
            const std::string key = "transferFunctions." + shortText(it.key());
            const std::string& name = it.key();
            // Keys must be plain decimal digits, one to seven of them, without a leading zero: "0"
            // and "12" pass, "007", "-1" and "1a" fail. Seven digits stay below INT_MAX, so stoi
            // cannot overflow.
            if (name.empty() || name.size() > 7 ||
                !std::all_of(name.begin(), name.end(),
                             [](char c) { return c >= '0' && c <= '9'; }) ||
                (name.size() > 1 && name[0] == '0'))
                return fail(key, "a channel number (0, 1, 2 …) names each transfer function");
            const int channel = std::stoi(name);
            if (channel > maximumChannel)
                return fail(key, "channel number beyond " + std::to_string(maximumChannel));
            std::vector<TFPoint> points;
            if (!tfPoints(it.value(), key, points))
                return false;
            // The map is keyed by number, so "2" and "10" are held and written in numeric order.
            out[channel] = std::move(points);
        }
        return true;
    }

    // Points are read as [x, y, r, g, b, a] with x and y whole numbers inside the editor area.
    bool tfPoints(const Json& list, const std::string& key, std::vector<TFPoint>& out)
    {
        if (!list.is_array() || list.size() < 2)
            return fail(key, "wants a list of at least two points [x, y, r, g, b, a]");
        if (list.size() > maxTransferFunctionPoints)
            return fail(key, std::to_string(list.size()) + " points, a colour map holds at most " +
                                 std::to_string(maxTransferFunctionPoints) +
                                 " (the colour table's entries)");
        for (std::size_t k = 0; k < list.size(); ++k) {
            const Json& point = list[k];
            const std::string pointKey = key + "[" + std::to_string(k) + "]";
            if (!point.is_array() || point.size() != 6)
                return fail(pointKey, "wants [x, y, r, g, b, a], not " + quotedJson(point));
            TFPoint p;
            int x = 0;
            int y = 0;
            if (!integer(point[0], pointKey + "[0]", 0, tfAreaWidth, x) ||
                !integer(point[1], pointKey + "[1]", 0, tfAreaHeight, y))
                return false;
            p.x = x;
            p.y = y;
            // Colours and opacities are kept as a .tf file keeps them: the table clamps them.
            float* components[4] = {&p.r, &p.g, &p.b, &p.a};
            // Components take any finite float, negative included; the bound keeps the cast to
            // float finite.
            const double floatMax = std::numeric_limits<float>::max();
            for (std::size_t c = 0; c < 4; ++c) {
                double value = 0.0;
                if (!number(point[c + 2], pointKey + "[" + std::to_string(c + 2) + "]", -floatMax,
                            floatMax, value))
                    return false;
                *components[c] = static_cast<float>(value);
            }
            out.push_back(p);
        }
        // Stable sort by x keeps points of equal x in file order, so a step in the map keeps its
        // two sides.
        std::stable_sort(out.begin(), out.end(),
                         [](const TFPoint& p, const TFPoint& q) { return p.x < q.x; });
        // After sorting the map must cover the editor's whole width, first x 0 and last x 350
        // (tfAreaWidth).
        if (out.front().x != 0 || out.back().x != tfAreaWidth)
            return fail(key, "the points must run from x 0 to x 350, they run from " +
                                 std::to_string(out.front().x) + " to " +
                                 std::to_string(out.back().x));
        return true;
    }

    bool arrows(const Json& root, ViewArrows& out)
    {
        const Json* obj = nullptr;
        // Same pattern as the other optional sections: absent means true, a non-object section
        // means false.
        if (!section(root, "arrows", obj) || obj == nullptr)
            return reason.empty();
        const std::string p = "arrows.";
        noteUnknown(*obj, p,
                    {"enabled", "opacity", "density", "size", "magnitudeFactor", "colour"});
        // Each && stops at the first refusal, so reason names the first bad key in this order.
        return boolean(*obj, "enabled", p, out.enabled) &&
               number(*obj, "opacity", p, 0.0, 1.0, out.opacity) &&
               number(*obj, "density", p, 0.0, 1.0, out.density) &&
               number(*obj, "size", p, 0.0, 100.0, out.size) &&
               number(*obj, "magnitudeFactor", p, 0.0, 1.0, out.magnitudeFactor) &&
               colour(*obj, "colour", p, out.colour);
    }

    bool streamlines(const Json& root, ViewStreamlines& out)
    {
        const Json* obj = nullptr;
        if (!section(root, "streamlines", obj) || obj == nullptr)
            return reason.empty();
        const std::string p = "streamlines.";
        noteUnknown(*obj, p,
                    {"enabled", "method", "step", "dsep", "dtestFactor", "opacity", "width",
                     "colour", "taper"});
        // The current method is the default, so a view without "method" keeps the one already in
        // out.
        std::string method = out.method == StreamlineMethod::rk2 ? "rk2" : "euler";
        if (!boolean(*obj, "enabled", p, out.enabled) || !text(*obj, "method", p, method))
            return false;
        if (method != "euler" && method != "rk2")
            return fail(p + "method",
                        "wants \"euler\" or \"rk2\", not " + quotedJson(obj->at("method")));
        out.method = method == "rk2" ? StreamlineMethod::rk2 : StreamlineMethod::euler;
        // Any finite float is read first, so a non-number gets the number message; the tighter
        // rule follows.
        const double big = std::numeric_limits<float>::max();
        if (!number(*obj, "step", p, -big, big, out.step))
            return false;
        // Steps below the Stepsize slider's smallest make the densest placements take minutes;
        // 0 places no lines.
        if (out.step != 0.0 && (out.step < 0.1 || out.step > 10.0))
            return fail(p + "step", quotedJson(obj->at("step")) + " lies outside 0.1 to 10 (or 0)");
        // The remaining keys are optional; each keeps out's value when absent.
        return number(*obj, "dsep", p, 0.0, 25.0, out.dsep) &&
               number(*obj, "dtestFactor", p, 0.0, 1.0, out.dtestFactor) &&
               number(*obj, "opacity", p, 0.0, 1.0, out.opacity) &&
               number(*obj, "width", p, 0.1, 10.0, out.width) &&
               colour(*obj, "colour", p, out.colour) && boolean(*obj, "taper", p, out.taper);
    }

    // An absent list leaves out as it was; lines read are appended to out.
    bool customLines(const Json& root, std::vector<ViewCustomLine>& out)
    {
        if (!root.contains("customLines"))
            return true;
        const Json& list = root.at("customLines");
        if (!list.is_array())
            return fail("customLines", "wants a list of lines [{seed, colour, opacity, width}]");
        if (list.size() > maxViewCustomLines)
            return fail("customLines", std::to_string(list.size()) +
                                           " lines, a view holds at most " +
                                           std::to_string(maxViewCustomLines));
        for (std::size_t k = 0; k < list.size(); ++k) {
            const std::string p = "customLines[" + std::to_string(k) + "].";
            const Json& line = list[k];
            // The key in the message drops the trailing "." of the prefix, giving
            // "customLines[3]".
            if (!line.is_object())
                return fail(p.substr(0, p.size() - 1), "wants an object { seed, … }");
            noteUnknown(line, p, {"seed", "colour", "opacity", "width"});
            // Each line starts from ViewCustomLine's defaults; only seed is required, colour,
            // opacity and width are optional.
            ViewCustomLine read;
            if (!line.contains("seed"))
                return fail(p + "seed", "missing");
            const Json& seed = line.at("seed");
            if (!seed.is_array() || seed.size() != 2)
                return fail(p + "seed", "wants [x, y] in raster units, not " + quotedJson(seed));
            const double big = std::numeric_limits<float>::max();
            if (!number(seed[0], p + "seed[0]", -big, big, read.seed[0]) ||
                !number(seed[1], p + "seed[1]", -big, big, read.seed[1]) ||
                !colour(line, "colour", p, read.colour) ||
                !number(line, "opacity", p, 0.0, 1.0, read.opacity) ||
                !number(line, "width", p, 0.0, 6.0, read.width))
                return false;
            out.push_back(read);
        }
        return true;
    }

    bool particles(const Json& root, ViewParticles& out)
    {
        const Json* obj = nullptr;
        if (!section(root, "particles", obj) || obj == nullptr)
            return reason.empty();
        const std::string p = "particles.";
        noteUnknown(*obj, p,
                    {"enabled", "count", "speed", "trail", "colour", "opacity", "seed"});
        // count runs from 100 to 20000 and trail from 2 to 60; the seed may be any non-negative
        // int.
        return boolean(*obj, "enabled", p, out.enabled) &&
               integer(*obj, "count", p + "count", 100, 20000, out.count) &&
               number(*obj, "speed", p, 0.0, 10.0, out.speed) &&
               integer(*obj, "trail", p + "trail", 2, 60, out.trail) &&
               colour(*obj, "colour", p, out.colour) &&
               number(*obj, "opacity", p, 0.0, 1.0, out.opacity) &&
               integer(*obj, "seed", p + "seed", 0, std::numeric_limits<int>::max(), out.seed);
    }

    bool camera(const Json& root, ViewCamera& out)
    {
        const Json* obj = nullptr;
        if (!section(root, "camera", obj) || obj == nullptr)
            return reason.empty();
        const std::string p = "camera.";
        noteUnknown(*obj, p, {"zoom", "panX", "panY", "width", "height"});
        const double big = std::numeric_limits<float>::max();
        // Zoom has a floor of 0.1 and no ceiling beyond float range; the canvas is 1 to
        // maxCanvasSide pixels a side.
        return number(*obj, "zoom", p, 0.1, big, out.zoom) &&
               number(*obj, "panX", p, -big, big, out.panX) &&
               number(*obj, "panY", p, -big, big, out.panY) &&
               integer(*obj, "width", p + "width", 1, maxCanvasSide, out.width) &&
               integer(*obj, "height", p + "height", 1, maxCanvasSide, out.height);
    }

    bool range(const Json& root, ViewRange& out)
    {
        const Json* obj = nullptr;
        if (!section(root, "range", obj) || obj == nullptr)
            return reason.empty();
        const std::string p = "range.";
        noteUnknown(*obj, p, {"mode", "min", "max"});
        // Like the streamline method, the current mode is the default when "mode" is absent.
        std::string mode = rangeModeText(out.mode);
        const double big = std::numeric_limits<float>::max();
        // min and max are read whatever the mode, but only a fixed range needs min below max.
        if (!text(*obj, "mode", p, mode) || !number(*obj, "min", p, -big, big, out.min) ||
            !number(*obj, "max", p, -big, big, out.max))
            return false;
        if (mode != "data" && mode != "fixed" && mode != "all steps")
            return fail(p + "mode", "wants \"data\", \"fixed\" or \"all steps\", not " +
                                        quotedJson(obj->at("mode")));
        out.mode = mode == "fixed"       ? RangeMode::fixed
                   : mode == "all steps" ? RangeMode::allSteps
                                         : RangeMode::data;
        // min 5 with max 5 in fixed mode is refused; the same pair in data mode is accepted.
        if (out.mode == RangeMode::fixed && !(out.min < out.max))
            return fail("range", "a fixed range wants min below max");
        return true;
    }

    bool time(const Json& root, ViewTime& out)
    {
        const Json* obj = nullptr;
        if (!section(root, "time", obj) || obj == nullptr)
            return reason.empty();
        const std::string p = "time.";
        noteUnknown(*obj, p, {"from", "to", "step", "fps", "loop"});
        constexpr int most = std::numeric_limits<int>::max();
        // to may be −1, which playback takes as the dataset's last step; step and fps must be at
        // least 1.
        if (!integer(*obj, "from", p + "from", 0, most, out.from) ||
            !integer(*obj, "to", p + "to", -1, most, out.to) ||
            !integer(*obj, "step", p + "step", 1, most, out.step) ||
            !integer(*obj, "fps", p + "fps", 1, 60, out.fps) || !boolean(*obj, "loop", p, out.loop))
            return false;
        // from after to is refused only when to names a step; with to −1 the order is settled at
        // playback against the step count.
        if (out.to >= 0 && out.from > out.to)
            return fail("time", "from (" + std::to_string(out.from) + ") lies after to (" +
                                    std::to_string(out.to) + ")");
        return true;
    }

    // true or false for the title made from the dataset's name, or the title's own text.
    bool title(const Json& root, bool& shown, std::string& text)
    {
        // An absent title leaves both shown and text as they were.
        if (!root.contains("title"))
            return true;
        const Json& value = root.at("title");
        // true or false picks the title made from the dataset's name and clears any text of its
        // own.
        if (value.is_boolean()) {
            shown = value.get<bool>();
            text.clear();
            return true;
        }
        if (!value.is_string())
            return fail("title", "wants true, false or the title's text, not " + quotedJson(value));
        text = value.get<std::string>();
        shown = true;
        return true;
    }

private:
    static std::string rangeText(double low, double high)
    {
        const double big = std::numeric_limits<float>::max();
        std::ostringstream text;
        // The message depends on which bounds are real limits: both at float max gives " is too
        // large", only high gives " is below low" (for zoom " is below 0.1"), else both bounds are
        // named.
        if (high >= big && low <= -big)
            return " is too large";
        if (high >= big)
            text << " is below " << low;
        else
            text << " lies outside " << low << " to " << high;
        return text.str();
    }
};

} // namespace

// Compares the extension case-blind: "a.ORV" counts, "a.orv.bak" does not.
bool isViewFilePath(const std::string& path)
{
    std::string extension = fs::path(path).extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".orv";
}

std::string formatViewText(const ViewSettings& view, const std::string& folder)
{
    // An ordered object writes its keys in insertion order, so this sequence fixes the file's
    // layout.
    OrderedJson root;
    root["orvanelView"] = viewFileVersion;
    // The dataset path goes through storedPath, relative to the folder the view will be written
    // into.
    root["dataset"] = {{"path", storedPath(view.dataset.path, folder)},
                       {"u", view.dataset.u},
                       {"v", view.dataset.v},
                       {"time", view.dataset.time},
                       {"level", view.dataset.level}};
    root["channel"] = view.channel;
    OrderedJson functions = OrderedJson::object();
    // Colour components go through shortFloat; x and y are written as the whole numbers they are.
    for (const auto& [channel, points] : view.transferFunctions) {
        OrderedJson list = OrderedJson::array();
        for (const TFPoint& p : points)
            list.push_back(OrderedJson::array(
                {p.x, p.y, shortFloat(p.r), shortFloat(p.g), shortFloat(p.b), shortFloat(p.a)}));
        functions[std::to_string(channel)] = list;
    }
    root["transferFunctions"] = functions;
    const ViewArrows& a = view.arrows;
    root["arrows"] = {{"enabled", a.enabled},
                      {"opacity", a.opacity},
                      {"density", a.density},
                      {"size", a.size},
                      {"magnitudeFactor", a.magnitudeFactor},
                      {"colour", colourJson(a.colour)}};
    const ViewStreamlines& s = view.streamlines;
    root["streamlines"] = {{"enabled", s.enabled},
                           {"method", s.method == StreamlineMethod::rk2 ? "rk2" : "euler"},
                           {"step", s.step},
                           {"dsep", s.dsep},
                           {"dtestFactor", s.dtestFactor},
                           {"opacity", s.opacity},
                           {"width", s.width},
                           {"colour", colourJson(s.colour)},
                           {"taper", s.taper}};
    OrderedJson lines = OrderedJson::array();
    for (const ViewCustomLine& line : view.customLines)
        lines.push_back({{"seed", OrderedJson::array({line.seed[0], line.seed[1]})},
                         {"colour", colourJson(line.colour)},
                         {"opacity", line.opacity},
                         {"width", line.width}});
    root["customLines"] = lines;
    const ViewParticles& particles = view.particles;
    root["particles"] = {{"enabled", particles.enabled},
                         {"count", particles.count},
                         {"speed", particles.speed},
                         {"trail", particles.trail},
                         {"colour", colourJson(particles.colour)},
                         {"opacity", particles.opacity},
                         {"seed", particles.seed}};
    root["camera"] = {{"zoom", view.camera.zoom},
                      {"panX", view.camera.panX},
                      {"panY", view.camera.panY},
                      {"width", view.camera.width},
                      {"height", view.camera.height}};
    root["noDataColour"] = colourJson(view.noDataColour);
    root["range"] = {{"mode", rangeModeText(view.range.mode)},
                     {"min", view.range.min},
                     {"max", view.range.max}};
    root["reverse"] = view.reverse;
    root["legend"] = view.legend;
    root["axes"] = view.axes;
    root["arrowKey"] = view.arrowKey;
    // Title text is written only when the title is shown and has text; otherwise the flag is
    // written, so a hidden title's text is not kept.
    root["title"] = view.title && !view.titleText.empty() ? OrderedJson(view.titleText)
                                                          : OrderedJson(view.title);
    root["time"] = {{"from", view.time.from},
                    {"to", view.time.to},
                    {"step", view.time.step},
                    {"fps", view.time.fps},
                    {"loop", view.time.loop}};
    // Two-space indentation, then every number array folded onto one line, and a final newline.
    return numberArraysOnOneLine(root.dump(2)) + "\n";
}

// Parses a view's text; folder is where relative dataset paths are taken from. On failure reason
// holds one line and view and warning are untouched.
bool parseViewText(const std::string& text, const std::string& folder, ViewSettings& view,
                   std::string& warning, std::string& reason)
{
    std::string topKey;
    // Checked on the raw text, before the parser would build every nested level.
    if (nestsTooDeep(text, maxViewNesting, topKey)) {
        reason = (topKey.empty() ? std::string("not a view file") : shortText(topKey)) +
                 ": nested more than " + std::to_string(maxViewNesting) + " levels deep";
        return false;
    }
    Json root;
    try {
        // Parsed into the map-backed json, not the ordered one, so lookups by key stay fast.
        root = Json::parse(text);
    } catch (const Json::exception& error) {
        // A syntax error, or a number beyond the range of a double.
        reason = "not JSON: " + parseErrorText(error.what());
        return false;
    }
    if (!root.is_object()) {
        reason = "not a view file: the file holds no JSON object";
        return false;
    }
    if (!root.contains("orvanelView")) {
        reason = "orvanelView: missing, the file is no view file";
        return false;
    }
    const Json& version = root.at("orvanelView");
    std::int64_t versionNumber = 0;
    // wholeNumber accepts 1.0 as 1; 0, negative numbers, 1.5 or "1" are refused.
    if (!wholeNumber(version, versionNumber) || versionNumber < 1) {
        reason = "orvanelView: wants a version number (1), not " + quotedJson(version);
        return false;
    }
    // A version this program does not know is refused rather than read in part.
    if (versionNumber > viewFileVersion) {
        reason = "orvanelView: version " + quotedJson(version) +
                 " is newer than this program reads (" + std::to_string(viewFileVersion) + ")";
        return false;
    }

    ViewReader reader;
    // Root keys outside this list only reach the warning; nested sections note their own unknown
    // keys as they are read.
    reader.noteUnknown(root, "",
                       {"orvanelView", "dataset", "channel", "transferFunctions", "arrows",
                        "streamlines", "customLines", "particles", "camera", "noDataColour",
                        "range", "reverse", "legend", "axes", "arrowKey", "title", "time"});
    // A fresh ViewSettings, so absent keys take its defaults rather than whatever the caller's
    // view held.
    ViewSettings read;
    // The sections are read in file order and the chain stops at the first refusal, so later
    // sections are not even looked at.
    const bool ok =
        reader.dataset(root, folder, read.dataset) &&
        reader.integer(root, "channel", "channel", 0, maximumChannel, read.channel) &&
        reader.transferFunctions(root, read.transferFunctions) &&
        reader.arrows(root, read.arrows) && reader.streamlines(root, read.streamlines) &&
        reader.customLines(root, read.customLines) && reader.particles(root, read.particles) &&
        reader.camera(root, read.camera) &&
        reader.colour(root, "noDataColour", "", read.noDataColour) &&
        reader.range(root, read.range) && reader.boolean(root, "reverse", "", read.reverse) &&
        reader.boolean(root, "legend", "", read.legend) &&
        reader.boolean(root, "axes", "", read.axes) &&
        reader.boolean(root, "arrowKey", "", read.arrowKey) &&
        reader.title(root, read.title, read.titleText) && reader.time(root, read.time);
    if (!ok) {
        reason = reader.reason;
        return false;
    }
    // The warning is cleared only on success, so a failed read leaves the caller's previous
    // warning.
    warning.clear();
    if (reader.unknownCount > 0) {
        warning = "ignored unknown keys:";
        for (const std::string& key : reader.unknown)
            warning += " " + key;
        // With 25 unknown keys, 20 are named and " and 5 more" follows.
        if (reader.unknownCount > reader.unknown.size())
            warning +=
                " and " + std::to_string(reader.unknownCount - reader.unknown.size()) + " more";
    }
    view = std::move(read);
    return true;
}

bool readViewFile(const std::string& path, ViewSettings& view, std::string& warning,
                  std::string& reason)
{
    std::string text;
    // The file is refused if it is not a regular file or is larger than maxViewFileBytes.
    if (!readRegularFile(path, maxViewFileBytes, "a view file", text, reason))
        return false;
    // The view file's own folder, against which relative dataset paths are resolved.
    const std::string folder = fs::absolute(path).parent_path().string();
    return parseViewText(text, folder, view, warning, reason);
}

bool writeViewFile(const std::string& path, const ViewSettings& view, std::string& reason)
{
    // Writing to a path in another folder stores the dataset path relative to that folder, not the
    // one the view was read from.
    const std::string folder = fs::absolute(path).parent_path().string();
    return replaceFile(path, formatViewText(view, folder), reason);
}

} // namespace Orv
