// Text quoted in a message: cut after a number of characters, never inside one, always valid
// UTF-8 and on one line.
#include "base/ShortText.h"

#include <gtest/gtest.h>

#include <string>

namespace Orv {
namespace {

TEST(ShortTextTest, CutsAfterWholeCharactersAndShowsOtherBytesAsReplacements)
{
    struct Case {
        const char* name;
        std::string text;
        // The expected text for a limit of 5 characters.
        std::string shown; // with at most 5 characters
    };
    const Case cases[] = {
        {"short text is kept", "abc", "abc"},
        {"exactly the limit is kept", "abcde", "abcde"},
        {"one beyond is cut", "abcdef", "abcde…"},
        {"two-byte characters count once", "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9",
         "\u00e9\u00e9\u00e9\u00e9\u00e9…"},
        {"four-byte characters count once", "\U0001F30A\U0001F30Aabcd", "\U0001F30A\U0001F30Aabc…"},
        {"a stray byte", std::string("a\xff") + "b", "a\uFFFDb"},
        {"control characters", "a\nb\t\x7f", "a\uFFFDb\uFFFD\uFFFD"},
        {"a sequence cut short at the end", "ab\xe2\x80", "ab\uFFFD\uFFFD"},
        {"a sequence cut short in the middle", "a\xe2\x80z", "a\uFFFD\uFFFDz"},
        {"an overlong form", "\xc0\xaf", "\uFFFD\uFFFD"},
        {"a surrogate", "\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    // "…" is added only when characters remain past the limit; a replacement counts as one
    // character.
    for (const Case& c : cases)
        EXPECT_EQ(shortText(c.text, 5), c.shown) << c.name;
}

TEST(ShortTextTest, MessagesQuoteSixtyCharacters)
{
    // With no limit given, the cut comes after 60 characters, whatever the input length.
    EXPECT_EQ(shortText(std::string(1000000, 'x')), std::string(60, 'x') + "…");
    // Exactly 60 characters are shown whole, without "…".
    EXPECT_EQ(shortText(std::string(60, 'x')), std::string(60, 'x'));
}

} // namespace
} // namespace Orv
