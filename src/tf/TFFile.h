// The .tf text file of a transfer function: one line per control point, in list order, six
// fields separated by single spaces: x y r g b a (x and y decimal integers in editor pixels,
// the rest floats in the default stream formatting, up to 6 significant digits). No header.
//
// Reading checks the whole file before anything is handed back, so a caller replaces a
// function only with a usable one: every line must hold six numbers (a seventh field and
// beyond are ignored, empty lines skipped), there must be at least two points and at most
// maxTransferFunctionPoints, no x left of 0, and the points sorted by x must run from x 0 to
// x 350 or beyond (the table stops part way along a segment that ends beyond 350; the editor
// draws such points on its right edge). Points are sorted by x (stably); y is clamped into 0 … 150 (a click below the
// function area used to store y beyond 150); colours and opacities are kept as written (the
// table and the drawing clamp them).
//
// Writing goes to a temporary file beside the target that is renamed over it once complete:
// a failed save leaves the old file as it was.
#pragma once

#include "tf/TFPoint.h"

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace Orv {

// Limits of what is read as a .tf file: a colour map is a small text file. Only a regular file
// is read (a FIFO, a device or a folder is refused without waiting), of at most
// maxTransferFunctionFileBytes, no line longer than maxTransferFunctionLineLength characters,
// and no more points than the 4096-entry colour table has entries.
constexpr std::size_t maxTransferFunctionFileBytes = 1024 * 1024;
constexpr std::size_t maxTransferFunctionLineLength = 4096;
constexpr std::size_t maxTransferFunctionPoints = 4096;

// Parses .tf text. On success fills points and returns true; otherwise leaves points alone
// and sets reason (with the line number where a line is at fault).
bool parseTransferFunction(std::istream& in, std::vector<TFPoint>& points, std::string& reason);

// Reads the file at path as parseTransferFunction does; reason also covers an unreadable file.
bool readTransferFunctionFile(const std::string& path, std::vector<TFPoint>& points,
                              std::string& reason);

// Writes the points in the .tf format, each line ended by '\n'.
void formatTransferFunction(std::ostream& out, const std::vector<TFPoint>& points);

// Writes the points to path through a temporary file renamed over it. False and the reason
// when any step fails; the target is then untouched and the temporary file removed.
bool writeTransferFunctionFile(const std::string& path, const std::vector<TFPoint>& points,
                               std::string& reason);

} // namespace Orv
