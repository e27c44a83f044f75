// Strict number reading for command-line options and typed values: the whole text is one
// finite decimal number, and a float is read as a float.
#include "base/NumberText.h"

#include <gtest/gtest.h>

#include <string>

namespace Orv {
namespace {

TEST(NumberTextTest, AcceptsDecimalNumbersOnly)
{
    struct Case {
        const char* text;
        bool accepted;
        double value;
    };
    const Case cases[] = {
        {"12.5", true, 12.5},  {"+3", true, 3.0},       {"-0.25", true, -0.25},
        {"1e-3", true, 1e-3},  {"2E2", true, 200.0},    {"1e300", true, 1e300},
        {"", false, 0.0},      {" 1", false, 0.0},      {"1 ", false, 0.0},
        {"1,5", false, 0.0},   {"0x10", false, 0.0},    {"inf", false, 0.0},
        {"nan", false, 0.0},   {"1e400", false, 0.0},   {"++1", false, 0.0},
        {"abc", false, 0.0},   {"3.0.1", false, 0.0},
    };
    for (const Case& c : cases) {
        double value = -7.0;
        EXPECT_EQ(parseFiniteNumber(std::string(c.text), value), c.accepted) << c.text;
        EXPECT_EQ(value, c.accepted ? c.value : -7.0) << c.text;  // untouched when refused
    }
}

TEST(NumberTextTest, AFloatIsReadAsAFloat)
{
    // Beyond float's range the text is refused as a float, not turned into infinity.
    float value = 0.0f;
    EXPECT_FALSE(parseFiniteNumber(std::string("1e39"), value));
    // The nearest float to the text, as a float literal gives it.
    EXPECT_TRUE(parseFiniteNumber(std::string("0.1"), value));
    EXPECT_EQ(value, 0.1f);
    EXPECT_TRUE(parseFiniteNumber(std::string("16777217"), value));
    EXPECT_EQ(value, 16777216.0f);
}

}  // namespace
}  // namespace Orv
