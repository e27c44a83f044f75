// JSON written by people and by other programs, read with care: text nested without end is
// found before the parser builds anything, refusals quote only the start of a value however
// long it is, and a number without a fraction counts as whole however it is written.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace Orv {

// Whether text nests arrays and objects more than maxNesting levels deep. Everything that walks
// a value (copying, comparing, writing it out) goes down it level by level, and a file of a
// million "[" would build a million arrays: this is looked at before parsing. key is then the
// key of the root object under which the nesting goes too deep (as written, escapes and all),
// empty where the root is no object.
bool nestsTooDeep(const std::string& text, int maxNesting, std::string& key);

// The parser's message (a syntax error, or a number beyond a double's range) without its
// "[json.exception…] " tag; the text it last read, which may be a whole string of the file,
// cut as a quoted value is.
std::string parseErrorText(const std::string& what);

// The value as a refusal quotes it: its compact JSON text (as dump() writes it), at most
// shortTextCharacters characters of it, without ever writing the whole value out.
std::string quotedJson(const nlohmann::json& value);

// Whether value is a whole number: a JSON integer, or a number without a fraction (Python's
// json writes 0.0 for a float that is zero). Sets out to it, beyond the int64 range to the
// range's end.
bool wholeNumber(const nlohmann::json& value, std::int64_t& out);

} // namespace Orv
