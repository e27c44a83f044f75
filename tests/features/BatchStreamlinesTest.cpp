// orvanel-batch streamlines: what it refuses and how it says so, and the settings at the ends
// of the sliders, which must finish with lines.
#include "BatchRun.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Orv::Testing {
namespace {

const std::string dataset = std::string(ORVANEL_SOURCE_DIR) + "/data/flowdata/doubleGyre.gri";

TEST(BatchStreamlinesTest, RefusedArgumentsSayWhyInOneReadableLine)
{
    struct Case {
        std::string arguments;
        std::string message;  // a part of standard error
    };
    const std::vector<Case> cases = {
        {"streamlines " + dataset + " --dsep nan", "'nan' is not a number from 0 to 25"},
        {"streamlines " + dataset + " --dsep -1", "'-1' is not a number from 0 to 25"},
        {"streamlines " + dataset + " --step nan", "'nan' is neither 0 nor a number from 0.1 to 10"},
        {"streamlines " + dataset + " --step 0.01", "'0.01' is neither 0 nor a number from 0.1 to 10"},
        {"streamlines " + dataset + " --dtest-factor nan", "'nan' is not a number from 0 to 1"},
        {"streamlines " + dataset + " --repeat 0",
         "orvanel-batch streamlines: --repeat: '0' is not a whole number from 1 to 2147483647"},
        {"streamline " + dataset, "orvanel-batch: unknown subcommand 'streamline'"},
        {"streamlines " + dataset + " --json /nonexistent/lines.json",
         "could not write '/nonexistent/lines.json': No such file or directory"},
        {"streamlines /nonexistent/ds.gri",
         "orvanel-batch streamlines: Error loading grid file:/nonexistent/ds.gri (No such file or "
         "directory)"},
    };
    for (const Case& c : cases) {
        const BatchRun run = runBatch(c.arguments);
        EXPECT_NE(run.status, 0) << c.arguments;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << ": " << run.err;
        // No bound printed with every digit of the largest double.
        EXPECT_EQ(run.err.find("179769"), std::string::npos) << c.arguments << ": " << run.err;
    }
}

TEST(BatchStreamlinesTest, SlidersAtZeroFinishWithLines)
{
    // dtest 0 used to let no line stop near another: the placement ran for minutes.
    for (const std::string options : {"--dsep 0", "--dtest-factor 0", "--dsep 0 --dtest-factor 0"}) {
        const BatchRun run = runBatch("streamlines " + dataset + " " + options + " --json -");
        ASSERT_EQ(run.status, 0) << options << ": " << run.err;
        const nlohmann::json result = nlohmann::json::parse(run.out);
        EXPECT_GT(result.at("lines").size(), 10u) << options;
    }
}

}  // namespace
}  // namespace Orv::Testing
