// Text from a file quoted in a message: a value in a damaged or hostile file may be megabytes
// long, a message is one line a person reads. The cut never splits a character; control
// characters (a line break among them) and bytes that are no UTF-8 are shown as U+FFFD, so the
// text stays on its line and the window (which shows UTF-8 only) shows it too.
#pragma once

#include <cstddef>
#include <string>

namespace Orv {

// How much of a value a message quotes.
constexpr std::size_t shortTextCharacters = 60;

// text as valid UTF-8 without control characters, cut after `characters` characters with "…"
// after it where anything was cut.
std::string shortText(const std::string& text, std::size_t characters = shortTextCharacters);

} // namespace Orv
