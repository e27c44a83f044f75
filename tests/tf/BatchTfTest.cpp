// orvanel-batch tf, run as a separate program on .tf files written by the test.
#include "BatchRun.h"
#include "HeadlessGLTest.h"
#include "TestFiles.h"

#include "tf/TransferFunction.h"

#include <nlohmann/json.hpp>

namespace Orv::Testing {
namespace {

using BatchTfTest = HeadlessGLTest;

TEST_F(BatchTfTest, JsonHoldsThePointsAndTheTableTheProgramBuilds)
{
    TempDir dir;
    const std::string path = dir.file("three.tf");
    // Three points in the six-field x y r g b a form, the middle one with opacity 0.733333.
    writeText(path, "0 150 0 0 0 0\n175 40 1 0 0 0.733333\n350 0 0.1 0.2 0.3 1\n");
    const BatchRun run = runBatch("tf --json " + path);
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json result = nlohmann::json::parse(run.out);

    // The same points built in this process: the program's JSON table must match this table
    // exactly, entry by entry.
    TransferFunction function;
    function.points = {TFPoint{0, 150, 0, 0, 0, 0}, TFPoint{175, 40, 1, 0, 0, 0.733333f},
                       TFPoint{350, 0, 0.1f, 0.2f, 0.3f, 1}};
    function.rebuildColorTable();
    ASSERT_EQ(result["points"].size(), 3u);
    EXPECT_EQ(result["points"][1][0], 175);
    EXPECT_EQ(result["points"][1][1], 40);
    // Compared as float, since 0.733333 has no exact float and the point stores the nearest one.
    EXPECT_EQ(result["points"][1][5].get<float>(), 0.733333f);
    EXPECT_EQ(result["points"][2][2].get<float>(), 0.1f);
    // 4096 entries, each an r g b a array.
    ASSERT_EQ(result["table"].size(), 4096u);
    for (size_t i = 0; i < 4096; ++i) {
        const TFColor& c = function.colorTable[i];
        const nlohmann::json& entry = result["table"][i];
        ASSERT_EQ(entry[0].get<float>(), c.r) << i;
        ASSERT_EQ(entry[1].get<float>(), c.g) << i;
        ASSERT_EQ(entry[2].get<float>(), c.b) << i;
        ASSERT_EQ(entry[3].get<float>(), c.a) << i;
    }
}

TEST_F(BatchTfTest, WithoutAFileItPrintsTheDefaultFunction)
{
    const BatchRun run = runBatch("tf");
    ASSERT_EQ(run.status, 0) << run.err;
    // rfind with position 0 can only match at the start, so this checks that the output begins
    // with this text while the rest of the table line may vary.
    EXPECT_EQ(run.out.rfind("default transfer function: 2 points\n"
                            "  x 0, y 150: r 0, g 0, b 0, a 0\n"
                            "  x 350, y 0: r 1, g 1, b 1, a 1\n"
                            "table: 4096 entries, opacity 0 ... 1; entry 0 (0, 0, 0, 0), ",
                            0),
              0u)
        << run.out;
    const nlohmann::json result = nlohmann::json::parse(runBatch("tf --json").out);
    EXPECT_EQ(result["points"], nlohmann::json::parse("[[0,150,0,0,0,0],[350,0,1,1,1,1]]"));
    // The last of the 4096 entries is the right-hand point's white at full opacity.
    EXPECT_EQ(result["table"][4095], nlohmann::json::parse("[1,1,1,1]"));
}

TEST_F(BatchTfTest, RefusedFileGivesItsReasonAndFails)
{
    TempDir dir;
    const std::string path = dir.file("short.tf");
    writeText(path, "0 150 0 0 0 0\n175 40 1\n350 0 1 1 1 1\n");
    // Both modes refuse alike: status 1, nothing on standard output, one line on standard error.
    for (const std::string arguments : {"tf ", "tf --json "}) {
        const BatchRun run = runBatch(arguments + path);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "orvanel-batch tf: load transfer function: " + path +
                               ": line 2: 3 fields, a point needs 6 (x y r g b a)\n");
    }
}

} // namespace
} // namespace Orv::Testing
