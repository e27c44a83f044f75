// Text from a file quoted in a message: a value in a damaged or hostile file may be megabytes
// long, a message is one line a person reads. The cut never splits a character, and bytes that
// are no UTF-8 are shown as U+FFFD, so the window (which shows UTF-8 only) shows the line too.
#pragma once

#include <cstddef>
#include <string>

namespace Orv {

// How much of a value a message quotes.
constexpr std::size_t shortTextCharacters = 60;

// text as valid UTF-8, cut after `characters` characters with "…" after it where anything was
// cut.
std::string shortText(const std::string& text, std::size_t characters = shortTextCharacters);

} // namespace Orv
