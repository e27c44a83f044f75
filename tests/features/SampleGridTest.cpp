#include "features/SampleGrid.h"

#include <gtest/gtest.h>

namespace Orv {
namespace {

// A grid that was never built, or whose cells were freed, is one empty cell: a sample added
// then is kept and found, never written outside the cell table.
TEST(SampleGridTest, SamplesAddedBeforeARebuildOrAfterClearingGoToOneCell)
{
    SampleGrid grid;
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(grid.add(40.0f, 7.5f), 0u) << round;
        EXPECT_EQ(grid.add(-3.0f, 1e9f), 1u) << round;
        EXPECT_EQ(grid.cell(0, 0).size(), 2u) << round;
        EXPECT_TRUE(grid.holdsSampleAt(-3.0f, 1e9f, {0, 2})) << round;
        EXPECT_TRUE(grid.anyCloser({40.5f, 7.5f}, DistanceBound(1.0), {},
                                   [](const Point2&) { return true; }))
            << round;
        grid.clearCells();
    }
    grid.rebuild(100, 50, 10.0f);
    EXPECT_EQ(grid.columns, 11);
    EXPECT_EQ(grid.rows, 6);
    EXPECT_EQ(grid.add(40.0f, 7.5f), 0u);
    EXPECT_EQ(grid.cell(4, 0).size(), 1u);
}

}  // namespace
}  // namespace Orv
