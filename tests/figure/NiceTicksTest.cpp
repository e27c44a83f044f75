// Tick values and labels of value ranges: the steps are 1, 2 or 5 × 10^k (2.5 only where those
// give no 4 to 8 ticks), every tick lies in the range on a multiple of the step, and the labels
// carry the digits the step needs and no more.
#include "figure/NiceTicks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Orv::niceTicks;
using Orv::Ticks;

// One range with its expected step and labels; the name becomes the generated test name.
struct TickCase {
    const char* name;
    double lo;
    double hi;
    double step;
    std::vector<std::string> labels;
};

void PrintTo(const TickCase& c, std::ostream* out)
{
    *out << c.name;
}

class NiceTicksTest : public ::testing::TestWithParam<TickCase> {};

// Values and labels must run in parallel, one label per tick.
TEST_P(NiceTicksTest, StepAndLabels)
{
    const TickCase& c = GetParam();
    const Ticks ticks = niceTicks(c.lo, c.hi);
    EXPECT_DOUBLE_EQ(ticks.step, c.step);
    EXPECT_EQ(ticks.labels, c.labels);
    ASSERT_EQ(ticks.values.size(), ticks.labels.size());
}

// Properties every range with a span has, checked on the values themselves.
TEST_P(NiceTicksTest, TicksAreMultiplesOfTheStepInsideTheRange)
{
    const TickCase& c = GetParam();
    const Ticks ticks = niceTicks(c.lo, c.hi);
    // A zero span gives a single tick at the value itself. Otherwise the ends are ordered, as
    // niceTicks swaps a reversed range.
    if (c.lo == c.hi) {
        ASSERT_EQ(ticks.values.size(), 1u);
        EXPECT_EQ(ticks.values[0], c.lo);
        return;
    }
    const double lo = std::min(c.lo, c.hi);
    const double hi = std::max(c.lo, c.hi);
    ASSERT_GE(ticks.values.size(), 4u);
    ASSERT_LE(ticks.values.size(), 8u);
    // Slack of a billionth of a step absorbs floating error at the ends, where an end equals a
    // tick.
    const double slack = 1e-9 * ticks.step;
    for (size_t k = 0; k < ticks.values.size(); ++k) {
        const double v = ticks.values[k];
        EXPECT_GE(v, lo - slack) << k;
        EXPECT_LE(v, hi + slack) << k;
        const double multiple = v / ticks.step;
        // The tolerance is relative, so large multiples such as 2.5e7 / 5e6 are not held to an
        // absolute 1e-6.
        EXPECT_NEAR(multiple, std::round(multiple), 1e-6 * std::max(1.0, std::fabs(multiple))) << k;
        if (k > 0) {
            EXPECT_NEAR(v - ticks.values[k - 1], ticks.step, 1e-6 * ticks.step) << k;
        }
    }
    // No multiple of the step inside the range is left out at either end.
    EXPECT_LT(ticks.values.front() - ticks.step, lo - slack);
    // Together with the check above, the ticks must be the outermost multiples inside the range.
    // For -7.3 … 12.1 at step 5: -5 - 5 = -10 lies below -7.3 and 10 + 5 = 15 above 12.1.
    EXPECT_GT(ticks.values.back() + ticks.step, hi + slack);
}

// Exponent form appears at 1e-6, yet 0.0005 stays fixed with four decimals and a 2e-8 step keeps
// eight. For 0.1 … 19.9, step 2 gives nine ticks (2 … 18) and step 5 only three, so 2.5 is used,
// giving seven.
INSTANTIATE_TEST_SUITE_P(
    Ranges, NiceTicksTest,
    ::testing::Values(
        TickCase{"UnitRange", 0.0, 1.0, 0.2, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
        TickCase{"Micro", 1e-6, 5e-6, 1e-6, {"1e-06", "2e-06", "3e-06", "4e-06", "5e-06"}},
        TickCase{"MicroAcrossZero", -1e-5, 1e-5, 5e-6, {"-1e-05", "-5e-06", "0", "5e-06", "1e-05"}},
        TickCase{"Million", 0.0, 1e6, 2e5, {"0", "2e+05", "4e+05", "6e+05", "8e+05", "1e+06"}},
        TickCase{"HalfStepsInScientific", 0.0, 2.5e7, 5e6,
                 {"0", "5e+06", "1e+07", "1.5e+07", "2e+07", "2.5e+07"}},
        TickCase{"Negative", -3.0, -1.0, 0.5, {"-3.0", "-2.5", "-2.0", "-1.5", "-1.0"}},
        TickCase{"AcrossZeroEndsOffStep", -7.3, 12.1, 5.0, {"-5", "0", "5", "10"}},
        TickCase{"TenthsAreExact", 0.3, 0.7, 0.1, {"0.3", "0.4", "0.5", "0.6", "0.7"}},
        TickCase{"Kelvin", 270.0, 290.0, 5.0, {"270", "275", "280", "285", "290"}},
        TickCase{"SmallPlain", 0.0, 0.002, 5e-4, {"0.0000", "0.0005", "0.0010", "0.0015", "0.0020"}},
        TickCase{"TinySpanStaysPlain", 1.0, 1.0000001, 2e-8,
                 {"1.00000000", "1.00000002", "1.00000004", "1.00000006", "1.00000008",
                  "1.00000010"}},
        TickCase{"TwoAndAHalfWhereNoOtherStepFits", 0.1, 19.9, 2.5,
                 {"2.5", "5.0", "7.5", "10.0", "12.5", "15.0", "17.5"}},
        TickCase{"ReversedIsSwapped", 10.0, 0.0, 2.0, {"0", "2", "4", "6", "8", "10"}},
        TickCase{"ZeroSpan", 5.0, 5.0, 0.0, {"5"}},
        TickCase{"ZeroSpanAtZero", -0.0, -0.0, 0.0, {"0"}},
        TickCase{"ZeroSpanLarge", 2.5e7, 2.5e7, 0.0, {"2.5e+07"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Any NaN or infinite end gives neither values nor labels.
TEST(NiceTicksEdgeTest, NonFiniteEndsGiveNoTicks)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const auto& [lo, hi] : std::vector<std::pair<double, double>>{
             {nan, 1.0}, {0.0, nan}, {-inf, 1.0}, {0.0, inf}, {nan, nan}}) {
        const Ticks ticks = niceTicks(lo, hi);
        EXPECT_TRUE(ticks.values.empty()) << lo << " " << hi;
        EXPECT_TRUE(ticks.labels.empty()) << lo << " " << hi;
    }
}

// Over many ranges, from 1e-6 to 1e6 wide and placed anywhere: 4 to 8 ticks, and no label is
// "-0", has a long run of 0s or 9s from rounding noise, or repeats its neighbour.
TEST(NiceTicksEdgeTest, LabelsAreCleanOverManyRanges)
{
    // 13 decades × 4 widths × 5 offsets give 260 ranges.
    for (int decade = -6; decade <= 6; ++decade) {
        for (double width : {1.0, 1.7, 3.3, 7.9}) {
            for (double offset : {-3.7, -0.5, 0.0, 0.25, 11.0}) {
                const double span = width * std::pow(10.0, decade);
                const double lo = offset * span;
                const Ticks ticks = niceTicks(lo, lo + span);
                ASSERT_GE(ticks.values.size(), 4u) << lo << " + " << span;
                ASSERT_LE(ticks.values.size(), 8u) << lo << " + " << span;
                for (size_t k = 0; k < ticks.labels.size(); ++k) {
                    const std::string& label = ticks.labels[k];
                    // A "-0" label starts with a minus sign but parses to zero.
                    EXPECT_FALSE(label[0] == '-' && std::strtod(label.c_str(), nullptr) == 0.0)
                        << label;
                    // Long runs of 0s or 9s are the trace of printing floating error, such as 0.1
                    // * 3 at full precision.
                    EXPECT_EQ(label.find("00000000"), std::string::npos) << label;
                    EXPECT_EQ(label.find("99999"), std::string::npos) << label;
                    // Each label must parse back to its value within a millionth of a step.
                    EXPECT_NEAR(std::strtod(label.c_str(), nullptr), ticks.values[k],
                                1e-6 * ticks.step)
                        << label;
                    if (k > 0) {
                        EXPECT_NE(label, ticks.labels[k - 1]);
                    }
                }
            }
        }
    }
}

TEST(NiceTicksEdgeTest, TheTargetCountChoosesAmongFittingSteps)
{
    // 0 … 7: step 2 gives 4 ticks, step 1 gives 8.
    EXPECT_EQ(niceTicks(0.0, 7.0, 4).step, 2.0);
    // For 0 … 7 both steps fit the 4-to-8 rule: step 2 gives 0, 2, 4, 6 and step 1 gives 0 … 7.
    // The third argument, the target count, picks between them.
    EXPECT_EQ(niceTicks(0.0, 7.0, 8).step, 1.0);
}

}  // namespace
