// View files made to hurt: nested without end, endless or waiting files, files and counts far
// beyond any view, values megabytes long. Each is refused in one short line (or read, where it
// is a view), and nothing of it is built first.
#include "TestFiles.h"
#include "WaitingFifo.h"

#include "view/ViewFile.h"

#include <gtest/gtest.h>

#include <wx/string.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

namespace Orv::Testing {
namespace {

const std::string viewStart = R"({"orvanelView": 1, "dataset": {"path": "field.gri"})";

// `times` copies of text, joined by ", ".
std::string repeated(const std::string& text, std::size_t times)
{
    std::string out;
    out.reserve((text.size() + 2) * times);
    for (std::size_t k = 0; k < times; ++k) {
        if (k > 0)
            out += ", ";
        out += text;
    }
    return out;
}

// `levels` arrays, one inside the other.
std::string nestedArrays(std::size_t levels)
{
    return std::string(levels, '[') + std::string(levels, ']');
}

// `levels` objects, one inside the other.
std::string nestedObjects(std::size_t levels)
{
    std::string out;
    for (std::size_t k = 0; k < levels; ++k)
        out += "{\"a\": ";
    return out + "0" + std::string(levels, '}');
}

// The transfer functions of `count` channels, each a plain ramp.
std::string colourMaps(std::size_t count)
{
    std::string out;
    for (std::size_t channel = 0; channel < count; ++channel)
        out += (channel > 0 ? ", \"" : "\"") + std::to_string(channel) +
               R"(": [[0, 0, 1, 1, 1, 1], [350, 0, 1, 1, 1, 1]])";
    return out;
}

std::string sizeReason(const std::string& path)
{
    return "the file has " + std::to_string(std::filesystem::file_size(path)) +
           " bytes, a view file has at most " + std::to_string(maxViewFileBytes);
}

// One line a person reads, which the window (UTF-8 only) can show.
void expectShortLine(const std::string& reason, std::size_t longest, const std::string& name)
{
    EXPECT_LE(reason.size(), longest) << name << ": " << reason.substr(0, 200);
    EXPECT_EQ(reason.find('\n'), std::string::npos) << name;
    EXPECT_FALSE(wxString::FromUTF8(reason).empty()) << name << ": not UTF-8";
}

class ViewFileLimitsTest : public ::testing::Test {
protected:
    void SetUp() override { writeText(dir.file("field.gri"), "x\n"); }

    // Reads `text` as a view; the view must stay as it was whenever the text is refused.
    bool parse(const std::string& text, std::string& warning, std::string& reason)
    {
        ViewSettings view;
        view.channel = 2;
        const bool read = parseViewText(text, dir.path(), view, warning, reason);
        EXPECT_TRUE(read || view.channel == 2) << "a refused view changed the view";
        return read;
    }

    TempDir dir;
};

// The files the window and orvanel-batch open; every one ends in one line, at once.
TEST_F(ViewFileLimitsTest, HostileFilesAreRefusedInOneShortLine)
{
    struct Case {
        const char* name;
        // Makes the file; returns its path and the reason it is refused for.
        std::function<std::pair<std::string, std::string>()> make;
    };
    const auto write = [this](const std::string& name, const std::string& text) {
        writeText(dir.file(name), text);
        return dir.file(name);
    };
    const std::size_t deep = 100000;
    const Case cases[] = {
        {"nested under orvanelView",
         [&] {
             return std::pair(write("a.orv", "{\"orvanelView\": " + nestedArrays(deep) + "}"),
                              std::string("orvanelView: nested more than 64 levels deep"));
         }},
        {"nested under channel",
         [&] {
             return std::pair(
                 write("b.orv", viewStart + ", \"channel\": " + nestedArrays(deep) + "}"),
                 std::string("channel: nested more than 64 levels deep"));
         }},
        {"nested under camera",
         [&] {
             return std::pair(
                 write("c.orv", viewStart + ", \"camera\": " + nestedObjects(deep) + "}"),
                 std::string("camera: nested more than 64 levels deep"));
         }},
        {"nested at the top",
         [&] {
             return std::pair(write("d.orv", nestedArrays(deep)),
                              std::string("not a view file: nested more than 64 levels deep"));
         }},
        {"endless device",
         [] {
             return std::pair(std::string("/dev/zero"),
                              std::string("not a regular file (a device, a pipe or a socket)"));
         }},
        {"folder", [&] { return std::pair(dir.path(), std::string("a folder, not a view file")); }},
        {"one byte beyond the size limit",
         [&] {
             std::string text = viewStart + ", \"title\": \"\"}";
             text.insert(text.size() - 2, maxViewFileBytes + 1 - text.size(), 't');
             const std::string path = write("big.orv", text);
             return std::pair(path, sizeReason(path));
         }},
        {"a title of 100 MB",
         [&] {
             const std::string path =
                 write("title.orv",
                       viewStart + ", \"title\": \"" + std::string(100 * 1024 * 1024, 't') + "\"}");
             return std::pair(path, sizeReason(path));
         }},
        {"1 000 000 custom lines",
         [&] {
             const std::string path =
                 write("lines.orv", viewStart + ", \"customLines\": [" +
                                        repeated(R"({"seed": [1, 2]})", 1000000) + "]}");
             return std::pair(path, sizeReason(path));
         }},
        {"200 000 colour maps",
         [&] {
             const std::string path = write("maps.orv", viewStart + ", \"transferFunctions\": {" +
                                                            colourMaps(200000) + "}}");
             return std::pair(path, sizeReason(path));
         }},
        {"6 000 000 unknown keys",
         [&] {
             std::string keys;
             for (int k = 0; k < 6000000; ++k)
                 keys += ", \"k" + std::to_string(k) + "\": 0";
             const std::string path = write("keys.orv", viewStart + keys + "}");
             return std::pair(path, sizeReason(path));
         }},
    };
    for (const Case& c : cases) {
        const auto [path, expected] = c.make();
        ViewSettings view;
        view.channel = 2;
        std::string warning;
        std::string reason;
        EXPECT_FALSE(readViewFile(path, view, warning, reason)) << c.name;
        EXPECT_EQ(reason, expected) << c.name;
        expectShortLine(reason, 100, c.name);
        EXPECT_EQ(view.channel, 2) << c.name;
        if (path != dir.path() && path.rfind(dir.path(), 0) == 0)
            std::filesystem::remove(path);
    }
}

// A FIFO would keep the reader waiting for a writer; here a writer comes once a reader opens
// it, so a reader that opened it sees an empty file instead of hanging.
TEST_F(ViewFileLimitsTest, FifoIsRefusedWithoutWaitingForAWriter)
{
    WaitingFifo fifo(dir.file("pipe.orv"));
    ASSERT_TRUE(fifo.created());
    ViewSettings view;
    std::string warning;
    std::string reason;
    EXPECT_FALSE(readViewFile(fifo.path(), view, warning, reason));
    EXPECT_EQ(reason, "not a regular file (a device, a pipe or a socket)");
}

// A view's dataset is only looked at here; the load that follows would open it.
TEST_F(ViewFileLimitsTest, DatasetThatIsNoRegularFileIsRefused)
{
    ASSERT_EQ(mkfifo(dir.file("pipe.nc").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.file("folder.nc"));
    for (const auto& [name, reason] :
         {std::pair<std::string, std::string>{"pipe.nc",
                                              "not a regular file (a device, a pipe or a socket)"},
          {"folder.nc", "a folder, not a dataset"}}) {
        std::string warning;
        std::string refusal;
        EXPECT_FALSE(
            parse(R"({"orvanelView": 1, "dataset": {"path": ")" + name + "\"}}", warning, refusal));
        EXPECT_EQ(refusal, "dataset.path: '" + dir.file(name) + "': " + reason);
    }
}

// Counts are checked before any colour map or line is read, and a view at each limit is still
// read.
TEST_F(ViewFileLimitsTest, CountsBeyondTheLimitsAreRefusedAndCountsAtThemRead)
{
    const std::string line = R"({"seed": [1, 2]})";
    const std::string point = "[175, 0, 1, 1, 1, 1]";
    const std::string ends = "[0, 0, 1, 1, 1, 1], [350, 0, 1, 1, 1, 1]";
    const std::string manyPoints = "\"transferFunctions\": {\"0\": [" + ends + ", ";
    struct Case {
        const char* name;
        std::string text;
        std::string reason; // empty: the view is read
    };
    const Case cases[] = {
        {"20 000 colour maps", viewStart + ", \"transferFunctions\": {" + colourMaps(20000) + "}}",
         "transferFunctions: 20000 colour maps, a view holds at most 10000"},
        {"10 000 colour maps", viewStart + ", \"transferFunctions\": {" + colourMaps(10000) + "}}",
         ""},
        {"100 000 custom lines", viewStart + ", \"customLines\": [" + repeated(line, 100000) + "]}",
         "customLines: 100000 lines, a view holds at most 10000"},
        {"10 000 custom lines", viewStart + ", \"customLines\": [" + repeated(line, 10000) + "]}",
         ""},
        {"a colour map of 5000 points",
         viewStart + ", " + manyPoints + repeated(point, 4998) + "]}}",
         "transferFunctions.0: 5000 points, a colour map holds at most 4096 (the colour table's "
         "entries)"},
        {"a colour map of 4096 points",
         viewStart + ", " + manyPoints + repeated(point, 4094) + "]}}", ""},
    };
    for (const Case& c : cases) {
        std::string warning;
        std::string reason;
        EXPECT_EQ(parse(c.text, warning, reason), c.reason.empty()) << c.name;
        EXPECT_EQ(reason, c.reason) << c.name;
    }
}

// Only the start of a value (or of a key, or of what the parser last read) is quoted, however
// long it is, and never half a character.
TEST_F(ViewFileLimitsTest, RefusalsQuoteOnlyTheStartOfAValue)
{
    // Beyond the size of a view file: what the reader is given is quoted alike at any size.
    const std::string huge(10 * 1024 * 1024, 'x');
    const std::string long1MB(1024 * 1024, 'x');
    const std::string start59(59, 'x');
    const std::string start60(60, 'x');
    std::string accents;
    for (int k = 0; k < 100000; ++k)
        accents += "\u00e9";
    std::string listStart = "[";
    while (listStart.size() < 60)
        listStart += "0,";
    listStart.resize(60);
    struct Case {
        const char* name;
        std::string text;
        std::string reason;
    };
    const Case cases[] = {
        {"10 MB string for a number", viewStart + ", \"channel\": \"" + huge + "\"}",
         "channel: wants a whole number, not \"" + start59 + "…"},
        {"accented string for a number", viewStart + ", \"channel\": \"" + accents + "\"}",
         "channel: wants a whole number, not \"" + std::string(accents, 0, 2 * 59) + "…"},
        {"long key", viewStart + ", \"transferFunctions\": {\"" + long1MB + "\": []}}",
         "transferFunctions." + start60 +
             "…: a channel number (0, 1, 2 …) names each transfer "
             "function"},
        {"key with a line break", viewStart + R"(, "transferFunctions": {"a\nb": []}})",
         "transferFunctions.a\uFFFDb: a channel number (0, 1, 2 …) names each transfer function"},
        {"long method", viewStart + ", \"streamlines\": {\"method\": \"" + long1MB + "\"}}",
         "streamlines.method: wants \"euler\" or \"rk2\", not \"" + start59 + "…"},
        {"long list for a colour",
         viewStart + ", \"arrows\": {\"colour\": [" + repeated("0", 1000000) + "]}}",
         "arrows.colour: wants [r, g, b] with numbers from 0 to 1, not " + listStart + "…"},
        {"nested within the limit",
         viewStart + ", \"camera\": {\"zoom\": " + nestedArrays(60) + "}}",
         "camera.zoom: wants a number, not " + std::string(60, '[') + "…"},
        {"string without its end", R"({"orvanelView": 1, "title": ")" + long1MB,
         "not JSON: parse error at line 1, column 1048606: syntax error while parsing value - "
         "invalid string: missing closing quote; last read: '\"" +
             start59 + "…'"},
        {"number beyond a double", viewStart + ", \"channel\": 1e999}",
         "not JSON: number overflow parsing '1e999'"},
        {"long number beyond a double",
         viewStart + ", \"channel\": " + std::string(1000000, '1') + "e999}",
         "not JSON: number overflow parsing '" + std::string(60, '1') + "…'"},
        {"bytes that are no UTF-8", "{\"orvanelView\": 1, \"title\": \"\xff\xfe\"}",
         "not JSON: parse error at line 1, column 30: syntax error while parsing value - "
         "invalid string: ill-formed UTF-8 byte; last read: '\"\uFFFD'"},
    };
    for (const Case& c : cases) {
        std::string warning;
        std::string reason;
        EXPECT_FALSE(parse(c.text, warning, reason)) << c.name;
        EXPECT_EQ(reason, c.reason) << c.name << ": " << reason.substr(0, 300);
        // The parser's own words take 140 characters.
        expectShortLine(reason, 250, c.name);
    }
}

TEST_F(ViewFileLimitsTest, LongDatasetPathIsCutInTheRefusal)
{
    const std::string name(100000, 'd');
    std::string warning;
    std::string reason;
    EXPECT_FALSE(
        parse(R"({"orvanelView": 1, "dataset": {"path": ")" + name + "\"}}", warning, reason));
    const std::string path = dir.file(name);
    EXPECT_EQ(reason, "dataset.path: '" + path.substr(0, 240) + "…' is not a file");
}

// Files of later versions stay readable however many keys they add; the warning names the
// first 20 (in the order of their names) and counts the rest.
TEST_F(ViewFileLimitsTest, WarningNamesTheFirstUnknownKeysAndCountsTheRest)
{
    const auto name = [](int k) {
        const std::string digits = std::to_string(k);
        return "k" + std::string(6 - digits.size(), '0') + digits;
    };
    std::string keys;
    for (int k = 0; k < 100000; ++k)
        keys += ", \"" + name(k) + "\": 0";
    std::string warning;
    std::string reason;
    ASSERT_TRUE(parse(viewStart + keys + "}", warning, reason)) << reason;
    std::string expected = "ignored unknown keys:";
    for (int k = 0; k < 20; ++k)
        expected += " " + name(k);
    EXPECT_EQ(warning, expected + " and 99980 more");
}

// Python's json writes a float for every number it got as one: 0.0, 350.0. Any number without
// a fraction is a whole number.
TEST_F(ViewFileLimitsTest, WholeNumbersMayBeWrittenWithAZeroFraction)
{
    const std::string text = R"({"orvanelView": 1.0, "dataset": {"path": "field.gri", "time": 2.0},
        "channel": 1.0,
        "transferFunctions": {"0": [[0.0, 0, 1, 1, 1, 1], [350.0, 150.0, 1, 1, 1, 1]]},
        "particles": {"count": 5e2, "trail": 30.0, "seed": -0.0},
        "camera": {"width": 800.0, "height": 6.0e2},
        "time": {"from": 1.0, "to": -1.0, "step": 2.0, "fps": 24.0}})";
    ViewSettings view;
    std::string warning;
    std::string reason;
    ASSERT_TRUE(parseViewText(text, dir.path(), view, warning, reason)) << reason;
    EXPECT_EQ(view.dataset.time, 2);
    EXPECT_EQ(view.channel, 1);
    const std::vector<TFPoint>& points = view.transferFunctions.at(0);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].x, 0);
    EXPECT_EQ(points[1].x, 350);
    EXPECT_EQ(points[1].y, 150);
    EXPECT_EQ(view.particles.count, 500);
    EXPECT_EQ(view.particles.trail, 30);
    EXPECT_EQ(view.particles.seed, 0);
    EXPECT_EQ(view.camera.width, 800);
    EXPECT_EQ(view.camera.height, 600);
    EXPECT_EQ(view.time.from, 1);
    EXPECT_EQ(view.time.to, -1);
    EXPECT_EQ(view.time.step, 2);
    EXPECT_EQ(view.time.fps, 24);
}

} // namespace
} // namespace Orv::Testing
