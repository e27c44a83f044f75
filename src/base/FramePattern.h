// File names of a numbered frame series, printf style: "frames/storm-%04d.png" names frame 7
// "frames/storm-0007.png". The pattern holds exactly one %d, optionally with a zero flag and a
// width of at most two digits ("%d", "%4d", "%04d"); "%%" stands for a "%" of the name. Any
// other conversion is refused, so a name can never read memory that printf was not given.
#pragma once

#include <string>

namespace Orv {

// Whether text holds one "%", "%%" aside (a pattern rather than a plain file name).
bool looksLikeFramePattern(const std::string& text);

// Whether text is a usable pattern; false and the reason otherwise.
bool checkFramePattern(const std::string& pattern, std::string& reason);

// The name of frame `index` (≥ 0) of a pattern that checkFramePattern accepted.
std::string frameFileName(const std::string& pattern, int index);

// The frame index whose name under the pattern is exactly `name` (padding and all), for
// finding the frames of a pattern among a folder's files; false when no index is named so.
bool frameIndexOf(const std::string& pattern, const std::string& name, int& index);

}  // namespace Orv
