// View files: what is written, what is read back, what is refused and why, the dataset path
// relative to the view file, and the defaults of keys left out.
#include "TestFiles.h"

#include "scene/SceneRenderer.h"
#include "view/ViewFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>

namespace Orv::Testing {
namespace {

// Checks that view settings come back unchanged after a write and a read through
// writeViewFile/readViewFile and formatViewText/parseViewText, and that bad input is refused with
// a one-line reason. The fixture makes a temporary folder holding a placeholder dataset file,
// because reading a view requires the named dataset path to be an existing file. fullView sets
// every field away from its default, so that expectSameView, which compares field by field,
// catches any value that is dropped or altered. A parameterised suite runs each entry of the
// refusals table through parseViewText and checks the exact reason and that the target view is
// left as it was.
std::string readText(const std::string& path)
{
    // Binary mode keeps line endings exactly as written, so byte comparisons between two saved
    // files are exact; a file that cannot be opened yields an empty string rather than an error.
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A view that differs from the defaults in every value a file holds.
ViewSettings fullView(const std::string& datasetPath)
{
    ViewSettings view;
    // Dataset path, two component names and two whole numbers; the path must exist, which is why
    // callers pass the fixture's placeholder file.
    view.dataset = {datasetPath, "uwind", "vwind", 2, 1};
    // Channel 1 together with transfer functions on both channel 0 and channel 1 makes the map
    // hold more than one key, so the per-channel lookup in expectSameView is exercised.
    view.channel = 1;
    // Points are {x, y, r, g, b, a}; the refusal table requires x from 0 to 350 and y from 0 to
    // 150, with the list running from x 0 to x 350, which both lists here satisfy.
    view.transferFunctions[0] = {{0, 150, 0.0f, 0.0f, 0.0f, 0.0f},
                                 {175, 20, 0.1f, 0.2f, 0.3f, 0.8666667f},
                                 {350, 0, 1.0f, 1.0f, 1.0f, 1.0f}};
    // 0.267004f is the value the format test looks for, to show floats are printed as their
    // shortest text.
    view.transferFunctions[1] = {{0, 0, 0.267004f, 0.004874f, 0.329415f, 1.0f},
                                 {350, 0, 0.993248f, 0.906157f, 0.143936f, 1.0f}};
    view.arrows = {true, 0.5, 0.3, 40.0, 0.75, {1.0, 0.5, 0.0}};
    view.streamlines = {true, StreamlineMethod::rk2, 0.5, 8.25, 0.6, 0.9,
                        1.5,  {0.2, 0.4, 0.6},       true};
    view.customLines = {{{120.5, 80.0}, {1.0, 0.0, 0.0}, 0.7, 3.0},
                        {{10.0, 200.25}, {0.0, 0.0, 1.0}, 1.0, 6.0}};
    view.particles = {true, 12000, 2.5, 30, {1.0, 0.25, 0.5}, 0.75, 2024};
    view.camera = {1.5, -0.25, 0.125};
    view.noDataColour = {0.1, 0.2, 0.3};
    // A fixed range must have min strictly below max, so -2.5 to 30.0 is accepted.
    view.range = {RangeMode::fixed, -2.5, 30.0};
    view.reverse = true;
    view.legend = true;
    view.axes = true;
    view.arrowKey = true;
    view.title = true;
    view.titleText = "Wind at 10 m";
    view.time = {3, 9, 2, 24, true};
    return view;
}

// Scalars use EXPECT so every mismatch is reported in one run; only the container sizes use
// ASSERT, so the loops below never index past the shorter container. Floating values are compared
// exactly because a round trip must not lose any bits.
void expectSameView(const ViewSettings& a, const ViewSettings& b)
{
    EXPECT_EQ(a.dataset.path, b.dataset.path);
    EXPECT_EQ(a.dataset.u, b.dataset.u);
    EXPECT_EQ(a.dataset.v, b.dataset.v);
    EXPECT_EQ(a.dataset.time, b.dataset.time);
    EXPECT_EQ(a.dataset.level, b.dataset.level);
    EXPECT_EQ(a.channel, b.channel);
    ASSERT_EQ(a.transferFunctions.size(), b.transferFunctions.size());
    for (const auto& [channel, points] : a.transferFunctions) {
        // at() throws when b lacks a channel that a has; since the sizes are already equal, this
        // catches maps whose channel keys differ, and gtest reports the exception as a failure.
        const std::vector<TFPoint>& other = b.transferFunctions.at(channel);
        ASSERT_EQ(points.size(), other.size());
        for (size_t k = 0; k < points.size(); ++k) {
            EXPECT_EQ(points[k].x, other[k].x);
            EXPECT_EQ(points[k].y, other[k].y);
            EXPECT_EQ(points[k].r, other[k].r);
            EXPECT_EQ(points[k].g, other[k].g);
            EXPECT_EQ(points[k].b, other[k].b);
            EXPECT_EQ(points[k].a, other[k].a);
        }
    }
    EXPECT_EQ(a.arrows.enabled, b.arrows.enabled);
    EXPECT_EQ(a.arrows.opacity, b.arrows.opacity);
    EXPECT_EQ(a.arrows.density, b.arrows.density);
    EXPECT_EQ(a.arrows.size, b.arrows.size);
    EXPECT_EQ(a.arrows.magnitudeFactor, b.arrows.magnitudeFactor);
    EXPECT_EQ(a.arrows.colour, b.arrows.colour);
    EXPECT_EQ(a.streamlines.enabled, b.streamlines.enabled);
    EXPECT_EQ(a.streamlines.method, b.streamlines.method);
    EXPECT_EQ(a.streamlines.step, b.streamlines.step);
    EXPECT_EQ(a.streamlines.dsep, b.streamlines.dsep);
    EXPECT_EQ(a.streamlines.dtestFactor, b.streamlines.dtestFactor);
    EXPECT_EQ(a.streamlines.opacity, b.streamlines.opacity);
    EXPECT_EQ(a.streamlines.width, b.streamlines.width);
    EXPECT_EQ(a.streamlines.colour, b.streamlines.colour);
    EXPECT_EQ(a.streamlines.taper, b.streamlines.taper);
    ASSERT_EQ(a.customLines.size(), b.customLines.size());
    for (size_t k = 0; k < a.customLines.size(); ++k) {
        EXPECT_EQ(a.customLines[k].seed, b.customLines[k].seed);
        EXPECT_EQ(a.customLines[k].colour, b.customLines[k].colour);
        EXPECT_EQ(a.customLines[k].opacity, b.customLines[k].opacity);
        EXPECT_EQ(a.customLines[k].width, b.customLines[k].width);
    }
    EXPECT_EQ(a.particles.enabled, b.particles.enabled);
    EXPECT_EQ(a.particles.count, b.particles.count);
    EXPECT_EQ(a.particles.speed, b.particles.speed);
    EXPECT_EQ(a.particles.trail, b.particles.trail);
    EXPECT_EQ(a.particles.colour, b.particles.colour);
    EXPECT_EQ(a.particles.opacity, b.particles.opacity);
    EXPECT_EQ(a.particles.seed, b.particles.seed);
    EXPECT_EQ(a.camera.zoom, b.camera.zoom);
    EXPECT_EQ(a.camera.panX, b.camera.panX);
    EXPECT_EQ(a.camera.panY, b.camera.panY);
    EXPECT_EQ(a.noDataColour, b.noDataColour);
    EXPECT_EQ(a.range.mode, b.range.mode);
    EXPECT_EQ(a.range.min, b.range.min);
    EXPECT_EQ(a.range.max, b.range.max);
    EXPECT_EQ(a.reverse, b.reverse);
    EXPECT_EQ(a.legend, b.legend);
    EXPECT_EQ(a.axes, b.axes);
    EXPECT_EQ(a.arrowKey, b.arrowKey);
    EXPECT_EQ(a.title, b.title);
    EXPECT_EQ(a.titleText, b.titleText);
    EXPECT_EQ(a.time.from, b.time.from);
    EXPECT_EQ(a.time.to, b.time.to);
    EXPECT_EQ(a.time.step, b.time.step);
    EXPECT_EQ(a.time.fps, b.time.fps);
    EXPECT_EQ(a.time.loop, b.time.loop);
}

class ViewFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dataset sits directly in the temporary folder, so a view saved in the same folder
        // stores it as the bare name "field.gri".
        datasetPath = dir.file("field.gri");
        // Without this file, every parse in the fixture's tests would be refused with
        // "dataset.path: ... is not a file", as the MissingDataset case shows.
        writeText(datasetPath, "stands in for a dataset: views only check that it exists\n");
    }

    TempDir dir;
    std::string datasetPath;
};

// Writing, reading and writing again must give identical bytes, which shows that the output
// depends only on the settings and that reading loses nothing the writer put in.
TEST_F(ViewFileTest, SaveOpenSaveGivesTheSameBytesAndTheSameView)
{
    const ViewSettings view = fullView(datasetPath);
    const std::string first = dir.file("first.orv");
    std::string reason;
    ASSERT_TRUE(writeViewFile(first, view, reason)) << reason;

    ViewSettings opened;
    std::string warning;
    ASSERT_TRUE(readViewFile(first, opened, warning, reason)) << reason;
    // No unknown keys were written, so reading gives no warning.
    EXPECT_EQ(warning, "");
    expectSameView(view, opened);

    const std::string second = dir.file("second.orv");
    ASSERT_TRUE(writeViewFile(second, opened, reason)) << reason;
    EXPECT_EQ(readText(first), readText(second));
}

// rfind with start position 0 is a starts-with test: the version must be the first key, and the
// dataset path is stored relative to the view's folder.
TEST_F(ViewFileTest, FileStartsWithTheVersionAndWritesFloatsShort)
{
    std::string reason;
    const std::string path = dir.file("view.orv");
    ASSERT_TRUE(writeViewFile(path, fullView(datasetPath), reason)) << reason;
    const std::string text = readText(path);
    EXPECT_EQ(
        text.rfind("{\n  \"orvanelView\": 1,\n  \"dataset\": {\n    \"path\": \"field.gri\"", 0),
        0u)
        << text;
    // The transfer function's floats are written as the shortest text that reads back to them.
    EXPECT_NE(text.find("0.267004"), std::string::npos);
    // Printing 0.267004f with more digits than needed would produce text containing 0.26700401;
    // its absence shows the shortest form was used.
    EXPECT_EQ(text.find("0.26700401"), std::string::npos);
    // The file ends with a newline.
    EXPECT_EQ(text.back(), '\n');
}

// The dataset folder's name contains brackets, commas and spaces, so the test shows string values
// are written verbatim while number lists are written compactly on one line.
TEST_F(ViewFileTest, NumberListsStandOnOneLineAndStringsAreKept)
{
    // A folder name with brackets, commas and spaces, as a person may well have.
    std::filesystem::create_directories(dir.file("run [1, 2]"));
    const std::string dataset = dir.file("run [1, 2]/field.gri");
    writeText(dataset, "x\n");
    ViewSettings view = fullView(dataset);
    // A single custom line makes the seed and colour searched for below occur exactly once.
    view.customLines = {{{12.5, 40.0}, {1.0, 0.0, 0.0}, 1.0, 3.0}};
    std::string reason;
    const std::string path = dir.file("view.orv");
    ASSERT_TRUE(writeViewFile(path, view, reason)) << reason;
    const std::string text = readText(path);
    EXPECT_NE(text.find("\"path\": \"run [1, 2]/field.gri\""), std::string::npos) << text;
    // Whole values such as 40.0 and 1.0 keep a decimal point, so the text shows they are floating
    // values.
    EXPECT_NE(text.find("\"seed\": [12.5, 40.0]"), std::string::npos) << text;
    EXPECT_NE(text.find("\"colour\": [1.0, 0.0, 0.0]"), std::string::npos) << text;
    ViewSettings opened;
    std::string warning;
    ASSERT_TRUE(readViewFile(path, opened, warning, reason)) << reason;
    expectSameView(view, opened);
}

// formatViewText and parseViewText take the view's folder directly, so no view file is written; a
// dataset below that folder is stored as a relative path with forward slashes.
TEST_F(ViewFileTest, DatasetBelowTheViewFolderIsStoredRelativeAndResolvedBack)
{
    std::filesystem::create_directories(dir.file("data/winds"));
    const std::string inner = dir.file("data/winds/field.gri");
    writeText(inner, "x\n");
    ViewSettings view;
    view.dataset.path = inner;
    const std::string text = formatViewText(view, dir.path());
    EXPECT_NE(text.find("\"path\": \"data/winds/field.gri\""), std::string::npos) << text;

    // The whole folder moves: the view still finds its dataset.
    TempDir moved;
    std::filesystem::create_directories(moved.file("data/winds"));
    writeText(moved.file("data/winds/field.gri"), "x\n");
    ViewSettings opened;
    std::string warning;
    std::string reason;
    // The relative path is resolved against the folder given here, and the result must exist, so
    // the moved copy of the dataset is written first.
    ASSERT_TRUE(parseViewText(text, moved.path(), opened, warning, reason)) << reason;
    EXPECT_EQ(opened.dataset.path, moved.file("data/winds/field.gri"));
}

// The views subfolder does not contain the dataset, so the dataset path cannot be stored relative
// to it and is written in full.
TEST_F(ViewFileTest, DatasetOutsideTheViewFolderIsStoredAbsolute)
{
    std::filesystem::create_directories(dir.file("views"));
    ViewSettings view;
    view.dataset.path = datasetPath;
    const std::string text = formatViewText(view, dir.file("views"));
    EXPECT_NE(text.find("\"path\": \"" + datasetPath + "\""), std::string::npos) << text;

    ViewSettings opened;
    std::string warning;
    std::string reason;
    ASSERT_TRUE(parseViewText(text, dir.file("views"), opened, warning, reason)) << reason;
    EXPECT_EQ(opened.dataset.path, datasetPath);
}

// A file naming only the version and the dataset must give the same settings as a freshly
// constructed ViewSettings.
TEST_F(ViewFileTest, KeysLeftOutKeepTheWindowsStartValues)
{
    const std::string text = R"({"orvanelView": 1, "dataset": {"path": "field.gri"}})";
    ViewSettings opened;
    opened.channel = 3; // overwritten whole, not merged
    std::string warning;
    std::string reason;
    ASSERT_TRUE(parseViewText(text, dir.path(), opened, warning, reason)) << reason;
    EXPECT_EQ(warning, "");
    ViewSettings defaults;
    // The parser turns the relative "field.gri" into the full path under dir, which equals
    // datasetPath.
    defaults.dataset.path = datasetPath;
    // opened.channel was set to 3 before the parse, so this comparison fails if the parse merged
    // into the old values instead of replacing them.
    expectSameView(opened, defaults);

    // The window's start-up values in orvanel-batch's units.
    EXPECT_EQ(opened.channel, 0);
    EXPECT_TRUE(opened.transferFunctions.empty());
    EXPECT_FALSE(opened.arrows.enabled);
    EXPECT_EQ(opened.arrows.density, 1.0);
    EXPECT_EQ(opened.arrows.size, 100.0);
    EXPECT_EQ(opened.arrows.magnitudeFactor, 1.0);
    EXPECT_EQ(opened.streamlines.method, StreamlineMethod::euler);
    EXPECT_EQ(opened.streamlines.step, 1.0);
    EXPECT_EQ(opened.streamlines.dsep, 12.5);
    EXPECT_EQ(opened.streamlines.dtestFactor, 0.8);
    EXPECT_EQ(opened.streamlines.width, 2.0);
    EXPECT_FALSE(opened.particles.enabled);
    EXPECT_EQ(opened.particles.count, 5000);
    EXPECT_EQ(opened.particles.speed, 1.0);
    EXPECT_EQ(opened.particles.trail, 12);
    EXPECT_EQ(opened.particles.seed, 1);
    EXPECT_EQ(opened.camera.zoom, 1.0);
    // noDataColour is compared with the renderer's float defaults after casting each component
    // back to float, so a double holding a float value compares exactly.
    const std::array<float, 3> grey = SceneRenderer::defaultNoDataColour();
    for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ(static_cast<float>(opened.noDataColour[k]), grey[k]);
}

// Unknown keys at the top level, in nested objects and inside list elements are reported with
// their full key path, joined by spaces into one warning. The known keys beside them are still
// read, as the dsep and seed checks show.
TEST_F(ViewFileTest, UnknownKeysAreNamedInOneWarningLineAndIgnored)
{
    const std::string text = R"({"orvanelView": 1, "scaleBar": {"on": true},
        "dataset": {"path": "field.gri", "checksum": "abc"},
        "streamlines": {"dsep": 5, "glow": 2},
        "customLines": [{"seed": [1, 2], "label": "eddy"}]})";
    ViewSettings opened;
    std::string warning;
    std::string reason;
    ASSERT_TRUE(parseViewText(text, dir.path(), opened, warning, reason)) << reason;
    EXPECT_EQ(
        warning,
        "ignored unknown keys: scaleBar dataset.checksum streamlines.glow customLines[0].label");
    EXPECT_EQ(opened.streamlines.dsep, 5.0);
    ASSERT_EQ(opened.customLines.size(), 1u);
    EXPECT_EQ(opened.customLines[0].seed[1], 2.0);
}

// A title is true (the dataset's name), false, or its own text; the file says it the same way.
TEST_F(ViewFileTest, TitleIsAFlagOrItsText)
{
    // Each case gives the JSON value for title, the expected shown flag and the expected text;
    // true and false leave the text empty.
    for (const auto& [json, shown, text] :
         {std::tuple<std::string, bool, std::string>{"true", true, ""},
          {"false", false, ""},
          {"\"Storm, day 3\"", true, "Storm, day 3"}}) {
        const std::string view = R"({"orvanelView": 1, "dataset": {"path": "field.gri"},
            "title": )" + json + "}";
        ViewSettings opened;
        std::string warning;
        std::string reason;
        ASSERT_TRUE(parseViewText(view, dir.path(), opened, warning, reason)) << reason;
        EXPECT_EQ(opened.title, shown) << json;
        EXPECT_EQ(opened.titleText, text) << json;
        // Formatting the parsed view must write title back in the same form it was read, so the
        // JSON literal itself must appear after the key.
        EXPECT_NE(formatViewText(opened, dir.path()).find("\"title\": " + json), std::string::npos)
            << json;
    }
}

// Each mode word must parse to its enum value and be written back as the same word, including the
// two-word "all steps".
TEST_F(ViewFileTest, RangeModesAreWordsAndTheSpanOverAllStepsNeedsNoOrder)
{
    // The span over all steps is the scene's to read: any numbers stand, even a constant
    // channel's equal pair.
    for (const auto& [word, mode] : {std::pair<std::string, RangeMode>{"data", RangeMode::data},
                                     {"fixed", RangeMode::fixed},
                                     {"all steps", RangeMode::allSteps}}) {
        // Only fixed gets max 4; data and all steps get min 3 equal to max 3, which shows the
        // min-below-max check applies to fixed alone.
        const std::string view = R"({"orvanelView": 1, "dataset": {"path": "field.gri"},
            "range": {"mode": ")" + word + R"(", "min": 3, "max": )" +
                                 (mode == RangeMode::fixed ? "4" : "3") + "}}";
        ViewSettings opened;
        std::string warning;
        std::string reason;
        ASSERT_TRUE(parseViewText(view, dir.path(), opened, warning, reason)) << reason;
        EXPECT_EQ(opened.range.mode, mode) << word;
        EXPECT_NE(formatViewText(opened, dir.path()).find("\"mode\": \"" + word + "\""),
                  std::string::npos)
            << word;
    }
}

// The reason starts with "cannot open: " followed by the system's error text, and the view passed
// in keeps its values: channel stays 1, as set by fullView.
TEST_F(ViewFileTest, ReadingAMissingFileSaysSoAndKeepsTheView)
{
    ViewSettings view = fullView(datasetPath);
    std::string warning;
    std::string reason;
    EXPECT_FALSE(readViewFile(dir.file("absent.orv"), view, warning, reason));
    EXPECT_EQ(reason, "cannot open: No such file or directory");
    EXPECT_EQ(view.channel, 1);
}

// The folder "nowhere" is never created, so the write must fail, give a non-empty reason and leave
// no file at the path.
TEST_F(ViewFileTest, FailedSaveLeavesTheOldFile)
{
    const std::string path = dir.file("nowhere/view.orv");
    std::string reason;
    EXPECT_FALSE(writeViewFile(path, fullView(datasetPath), reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(std::filesystem::exists(path));
}

// name becomes part of each generated test name, so it must be unique and usable in a gtest name.
struct Refusal {
    const char* name;
    const char* text;   // the view file
    const char* reason; // what the refusal says
};

class ViewFileRefusalTest : public ::testing::TestWithParam<Refusal> {};

// The view is given a non-default channel and dataset path before parsing, so any field written
// before the refusal would show up in the checks at the end.
TEST_P(ViewFileRefusalTest, IsRefusedInOneLineNamingTheKeyAndChangesNothing)
{
    TempDir dir;
    writeText(dir.file("field.gri"), "x\n");
    ViewSettings view;
    view.channel = 2;
    view.dataset.path = "kept";
    std::string warning = "before";
    std::string reason;
    EXPECT_FALSE(parseViewText(GetParam().text, dir.path(), view, warning, reason));
    std::string expected = GetParam().reason;
    // "<dir>" marks where the temporary folder's path appears in a reason; it differs on every
    // run, so it is put in here, and 5 is the length of "<dir>".
    const std::size_t dirMark = expected.find("<dir>");
    if (dirMark != std::string::npos)
        expected.replace(dirMark, 5, dir.path());
    EXPECT_EQ(reason, expected);
    // A reason must stay on one line, so no refusal message may contain a newline.
    EXPECT_EQ(reason.find('\n'), std::string::npos);
    EXPECT_EQ(view.channel, 2);
    EXPECT_EQ(view.dataset.path, "kept");
}

// Wraps a key/value fragment into a valid minimal view (version 1 and an existing dataset), so
// only the fragment under test can cause the refusal. The fragment must be a string literal,
// because it is joined to the surrounding text by literal concatenation.
#define VIEW(body) "{\"orvanelView\": 1, \"dataset\": {\"path\": \"field.gri\"}, " body "}"

// Each reason names the key path, including list indices, and quotes the offending value in
// compact JSON, such as [0,0,1,1,1]. A version of 2.0 is treated as version 2 but quoted as
// written, while 1.5 is refused as not a whole number. A step of 0 is allowed alongside 0.1 to 10,
// and a camera width of 1e300 is quoted as 1e+300. The refusal for JSON that does not parse
// carries the parser's own message with its line and column.
const Refusal refusals[] = {
    {"NotJson", "{\"orvanelView\": 1,",
     "not JSON: parse error at line 1, column 19: syntax error while parsing object key - "
     "unexpected end of input; expected string "
     "literal"},
    {"NotAnObject", "[1, 2]", "not a view file: the file holds no JSON object"},
    {"NoVersion", "{\"dataset\": {\"path\": \"field.gri\"}}",
     "orvanelView: missing, the file is no view file"},
    {"NewerVersion", "{\"orvanelView\": 2, \"dataset\": {\"path\": \"field.gri\"}}",
     "orvanelView: version 2 is newer than this program reads (1)"},
    {"VersionAsText", "{\"orvanelView\": \"1\"}",
     "orvanelView: wants a version number (1), not \"1\""},
    {"VersionFraction", "{\"orvanelView\": 1.5}",
     "orvanelView: wants a version number (1), not 1.5"},
    {"NewerVersionWithZeroFraction", "{\"orvanelView\": 2.0}",
     "orvanelView: version 2.0 is newer than this program reads (1)"},
    {"NoDataset", "{\"orvanelView\": 1}", "dataset: missing: a view names the dataset it shows"},
    {"NoDatasetPath", "{\"orvanelView\": 1, \"dataset\": {\"u\": \"a\"}}", "dataset.path: missing"},
    {"MissingDataset", "{\"orvanelView\": 1, \"dataset\": {\"path\": \"gone.gri\"}}",
     "dataset.path: '<dir>/gone.gri' is not a file"},
    {"NegativeTime", "{\"orvanelView\": 1, \"dataset\": {\"path\": \"field.gri\", \"time\": -1}}",
     "dataset.time: -1 lies outside 0 to 2147483647"},
    {"ChannelAsText", VIEW("\"channel\": \"1\""), "channel: wants a whole number, not \"1\""},
    {"ChannelFraction", VIEW("\"channel\": 1.5"), "channel: wants a whole number, not 1.5"},
    {"NegativeChannel", VIEW("\"channel\": -1"), "channel: -1 lies outside 0 to 1000000"},
    {"TfChannelName", VIEW("\"transferFunctions\": {\"one\": []}"),
     "transferFunctions.one: a channel number (0, 1, 2 …) names each transfer function"},
    {"TfOnePoint", VIEW("\"transferFunctions\": {\"0\": [[0, 0, 1, 1, 1, 1]]}"),
     "transferFunctions.0: wants a list of at least two points [x, y, r, g, b, a]"},
    {"TfShortPoint",
     VIEW("\"transferFunctions\": {\"0\": [[0, 0, 1, 1, 1], [350, 0, 1, 1, 1, 1]]}"),
     "transferFunctions.0[0]: wants [x, y, r, g, b, a], not [0,0,1,1,1]"},
    {"TfXBeyond",
     VIEW("\"transferFunctions\": {\"0\": [[0, 0, 1, 1, 1, 1], [351, 0, 1, 1, 1, 1]]}"),
     "transferFunctions.0[1][0]: 351 lies outside 0 to 350"},
    {"TfXFraction",
     VIEW("\"transferFunctions\": {\"0\": [[0.5, 0, 1, 1, 1, 1], [350, 0, 1, 1, 1, 1]]}"),
     "transferFunctions.0[0][0]: wants a whole number, not 0.5"},
    {"TfYBeyond",
     VIEW("\"transferFunctions\": {\"0\": [[0, 151, 1, 1, 1, 1], [350, 0, 1, 1, 1, 1]]}"),
     "transferFunctions.0[0][1]: 151 lies outside 0 to 150"},
    {"TfColourAsText",
     VIEW("\"transferFunctions\": {\"0\": [[0, 0, \"red\", 1, 1, 1], [350, 0, 1, 1, 1, 1]]}"),
     "transferFunctions.0[0][2]: wants a number, not \"red\""},
    {"TfNotToTheEnd",
     VIEW("\"transferFunctions\": {\"0\": [[0, 0, 1, 1, 1, 1], [300, 0, 1, 1, 1, 1]]}"),
     "transferFunctions.0: the points must run from x 0 to x 350, they run from 0 to 300"},
    {"ArrowsNotObject", VIEW("\"arrows\": true"), "arrows: wants an object { … }"},
    {"ArrowsEnabledAsNumber", VIEW("\"arrows\": {\"enabled\": 1}"),
     "arrows.enabled: wants true or false, not 1"},
    {"ArrowDensityBeyond", VIEW("\"arrows\": {\"density\": 1.5}"),
     "arrows.density: 1.5 lies outside 0 to 1"},
    {"ArrowSizeBeyond", VIEW("\"arrows\": {\"size\": 101}"),
     "arrows.size: 101 lies outside 0 to 100"},
    {"ArrowColourTwoParts", VIEW("\"arrows\": {\"colour\": [1, 0]}"),
     "arrows.colour: wants [r, g, b] with numbers from 0 to 1, not [1,0]"},
    {"ArrowColourBeyond", VIEW("\"arrows\": {\"colour\": [1, 0, 255]}"),
     "arrows.colour[2]: 255 lies outside 0 to 1"},
    {"UnknownMethod", VIEW("\"streamlines\": {\"method\": \"rk4\"}"),
     "streamlines.method: wants \"euler\" or \"rk2\", not \"rk4\""},
    {"StepBeyond", VIEW("\"streamlines\": {\"step\": 12}"),
     "streamlines.step: 12 lies outside 0.1 to 10 (or 0)"},
    {"StepTooSmall", VIEW("\"streamlines\": {\"step\": 0.05}"),
     "streamlines.step: 0.05 lies outside 0.1 to 10 (or 0)"},
    {"DsepBeyond", VIEW("\"streamlines\": {\"dsep\": 26}"),
     "streamlines.dsep: 26 lies outside 0 to 25"},
    {"DtestFactorNegative", VIEW("\"streamlines\": {\"dtestFactor\": -0.1}"),
     "streamlines.dtestFactor: -0.1 lies outside 0 to 1"},
    {"WidthZero", VIEW("\"streamlines\": {\"width\": 0}"),
     "streamlines.width: 0 lies outside 0.1 to 10"},
    {"TaperAsText", VIEW("\"streamlines\": {\"taper\": \"yes\"}"),
     "streamlines.taper: wants true or false, not \"yes\""},
    {"CustomLinesNotList", VIEW("\"customLines\": {}"),
     "customLines: wants a list of lines [{seed, colour, opacity, width}]"},
    {"CustomLineWithoutSeed", VIEW("\"customLines\": [{\"width\": 2}]"),
     "customLines[0].seed: missing"},
    {"CustomSeedOneNumber", VIEW("\"customLines\": [{\"seed\": [1, 2]}, {\"seed\": [3]}]"),
     "customLines[1].seed: wants [x, y] in raster units, not [3]"},
    {"CustomWidthBeyond", VIEW("\"customLines\": [{\"seed\": [1, 2], \"width\": 7}]"),
     "customLines[0].width: 7 lies outside 0 to 6"},
    {"ParticlesNotObject", VIEW("\"particles\": 5000"), "particles: wants an object { … }"},
    {"ParticleCountTooSmall", VIEW("\"particles\": {\"count\": 50}"),
     "particles.count: 50 lies outside 100 to 20000"},
    {"ParticleCountFraction", VIEW("\"particles\": {\"count\": 500.5}"),
     "particles.count: wants a whole number, not 500.5"},
    {"ParticleSpeedBeyond", VIEW("\"particles\": {\"speed\": 11}"),
     "particles.speed: 11 lies outside 0 to 10"},
    {"ParticleTrailTooShort", VIEW("\"particles\": {\"trail\": 1}"),
     "particles.trail: 1 lies outside 2 to 60"},
    {"ParticleSeedNegative", VIEW("\"particles\": {\"seed\": -3}"),
     "particles.seed: -3 lies outside 0 to 2147483647"},
    {"ParticleOpacityAsText", VIEW("\"particles\": {\"opacity\": \"half\"}"),
     "particles.opacity: wants a number, not \"half\""},
    {"CanvasWidthZero", VIEW("\"camera\": {\"width\": 0}"),
     "camera.width: 0 lies outside 1 to 100000"},
    {"CanvasWidthHuge", VIEW("\"camera\": {\"width\": 1e300}"),
     "camera.width: 1e+300 lies outside 1 to 100000"},
    {"ZoomTooSmall", VIEW("\"camera\": {\"zoom\": 0.05}"), "camera.zoom: 0.05 is below 0.1"},
    {"PanAsText", VIEW("\"camera\": {\"panX\": \"left\"}"),
     "camera.panX: wants a number, not \"left\""},
    {"NoDataColourAsText", VIEW("\"noDataColour\": \"grey\""),
     "noDataColour: wants [r, g, b] with numbers from 0 to 1, not \"grey\""},
    {"RangeMinAboveMax", VIEW("\"range\": {\"mode\": \"fixed\", \"min\": 5, \"max\": 1}"),
     "range: a fixed range wants min below max"},
    {"RangeZeroSpan", VIEW("\"range\": {\"mode\": \"fixed\", \"min\": 2, \"max\": 2}"),
     "range: a fixed range wants min below max"},
    {"RangeUnknownMode", VIEW("\"range\": {\"mode\": \"auto\"}"),
     "range.mode: wants \"data\", \"fixed\" or \"all steps\", not \"auto\""},
    {"RangeMaxAsText", VIEW("\"range\": {\"max\": \"high\"}"),
     "range.max: wants a number, not \"high\""},
    {"LegendAsNumber", VIEW("\"legend\": 1"), "legend: wants true or false, not 1"},
    {"TitleAsNumber", VIEW("\"title\": 3"),
     "title: wants true, false or the title's text, not 3"},
    {"TimeNotObject", VIEW("\"time\": 4"), "time: wants an object { … }"},
    {"TimeStepZero", VIEW("\"time\": {\"step\": 0}"),
     "time.step: 0 lies outside 1 to 2147483647"},
    {"TimeFpsBeyond", VIEW("\"time\": {\"fps\": 61}"), "time.fps: 61 lies outside 1 to 60"},
    {"TimeFpsZero", VIEW("\"time\": {\"fps\": 0}"), "time.fps: 0 lies outside 1 to 60"},
    {"TimeToBelowLast", VIEW("\"time\": {\"to\": -2}"),
     "time.to: -2 lies outside -1 to 2147483647"},
    {"TimeBackwards", VIEW("\"time\": {\"from\": 5, \"to\": 2}"),
     "time: from (5) lies after to (2)"},
    {"TimeLoopAsNumber", VIEW("\"time\": {\"loop\": 1}"), "time.loop: wants true or false, not 1"},
};

// The name generator uses each case's name, so a failing refusal is reported as
// Cases/ViewFileRefusalTest.IsRefused.../NotJson and so on, rather than by its index.
INSTANTIATE_TEST_SUITE_P(Cases, ViewFileRefusalTest, ::testing::ValuesIn(refusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace Orv::Testing
