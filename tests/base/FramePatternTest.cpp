// Names of numbered frames: the one %d a pattern holds, its padding, and the patterns refused.
#include "base/FramePattern.h"

#include <gtest/gtest.h>

namespace Orv {
namespace {

// Each expectation matches what printf prints: the width is only a minimum, so 12345 under %04d
// keeps all five digits, %3d pads with spaces, and %% gives a single %.
TEST(FramePatternTest, NamesFramesAsPrintfWould)
{
    EXPECT_EQ(frameFileName("frames/storm-%04d.png", 7), "frames/storm-0007.png");
    EXPECT_EQ(frameFileName("frames/storm-%04d.png", 12345), "frames/storm-12345.png");
    EXPECT_EQ(frameFileName("f%d.png", 0), "f0.png");
    EXPECT_EQ(frameFileName("f%3d.png", 5), "f  5.png");
    EXPECT_EQ(frameFileName("100%%-%02d.tif", 3), "100%-03.tif");
}

// looksLikeFramePattern only notices a conversion other than %%, so %s counts as one;
// checkFramePattern then decides what is allowed and leaves its message in reason.
TEST(FramePatternTest, OnlyOneDecimalConversionIsAPattern)
{
    EXPECT_TRUE(looksLikeFramePattern("a%d.png"));
    EXPECT_TRUE(looksLikeFramePattern("a%s.png"));  // a pattern, refused below
    EXPECT_FALSE(looksLikeFramePattern("storm.png"));
    EXPECT_FALSE(looksLikeFramePattern("100%%.png"));

    std::string reason;
    EXPECT_TRUE(checkFramePattern("frames/name-%04d.png", reason));
    // A stray trailing % and a three-digit width get the same message as %s. A name with no %d
    // gets its own message, and so does a name with two.
    const std::pair<const char*, const char*> refused[] = {
        {"storm.png", "a frame series needs %d in the file name for the frame number "
                      "(e.g. frames/name-%04d.png)"},
        {"a%d-%d.png", "a frame name holds one %d, not 2"},
        {"a%s.png", "only %d (as %d, %4d or %04d) may follow a % in a frame name; write %% for "
                    "a % of the name"},
        {"a%123d.png", "only %d (as %d, %4d or %04d) may follow a % in a frame name; write %% "
                       "for a % of the name"},
        {"a%", "only %d (as %d, %4d or %04d) may follow a % in a frame name; write %% for a % "
               "of the name"},
    };
    // One reason string serves every case, so each exact comparison also checks that a refusal
    // replaces the text left by the case before.
    for (const auto& [pattern, why] : refused) {
        EXPECT_FALSE(checkFramePattern(pattern, reason)) << pattern;
        EXPECT_EQ(reason, why) << pattern;
    }
}

// Besides matching the text around the number, the digits must look exactly as the pattern prints
// them: 7 under %06d must read 000007, while 1234567 passes because it already exceeds the width.
// A sign or stray character is refused.
TEST(FramePatternTest, AFileNameGivesItsFrameIndexOnlyWhenThePatternNamesItSo)
{
    const struct {
        const char* pattern;
        const char* name;
        int index;  // -1: no frame of the pattern
    } cases[] = {
        {"frames/storm-%06d.png", "frames/storm-000007.png", 7},
        {"frames/storm-%06d.png", "frames/storm-1234567.png", 1234567},
        {"frames/storm-%06d.png", "frames/storm-000000.png", 0},
        {"f%d.png", "f0.png", 0},
        {"f%d.png", "f10.png", 10},
        {"f%3d.png", "f  5.png", 5},
        {"100%%-%02d.tif", "100%-03.tif", 3},
        {"frames/storm-%06d.png", "frames/storm-7.png", -1},       // padding missing
        {"f%d.png", "f007.png", -1},                               // padding not asked for
        {"f%3d.png", "f005.png", -1},                              // zeros where spaces pad
        {"frames/storm-%06d.png", "frames/storm-000007.jpg", -1},  // another ending
        {"frames/storm-%06d.png", "other/storm-000007.png", -1},   // another folder
        {"f%d.png", "f.png", -1},
        {"f%d.png", "f-1.png", -1},
        {"f%d.png", "f1x.png", -1},
        {"f%d.png", "f12345678901.png", -1},  // beyond a frame index
    };
    for (const auto& c : cases) {
        int index = -1;  // kept when the name is no frame of the pattern
        // The expected return comes from the expected index, so a -1 case must both return false
        // and leave index as set. 12345678901 fails because an int tops out at 2147483647.
        EXPECT_EQ(frameIndexOf(c.pattern, c.name, index), c.index >= 0)
            << c.pattern << " " << c.name;
        EXPECT_EQ(index, c.index) << c.pattern << " " << c.name;
    }
}

}  // namespace
}  // namespace Orv
