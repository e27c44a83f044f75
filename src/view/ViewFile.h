// View files (.orv): one JSON object holding a ViewSettings, "orvanelView": 1 first, then
// dataset, channel, transferFunctions, arrows, streamlines, customLines, particles, camera and
// noDataColour, always all of them and in this order, so saving what was opened writes the
// same bytes. docs/view-files.md describes every key.
//
// The dataset path is stored relative to the view file's folder when the dataset lies below
// it (the folder can then move as a whole), absolute otherwise; reading resolves it against
// the view file's folder again.
//
// Reading checks the whole file before anything is handed back: a missing dataset, a value of
// the wrong type or out of its range, or a version newer than this program's is refused with
// one line naming the key. Keys left out keep their defaults; keys this program does not know
// are ignored and named in one warning line, so files of later versions stay readable. Numbers
// wanted whole may be written with a zero fraction (0.0, as Python's json writes a float).
//
// A view is a few kilobytes. Files far beyond any real view are refused before they cost time
// or memory: only a regular file of at most maxViewFileBytes is read, JSON nested deeper than
// maxViewNesting levels (a view needs 4) is refused while it is parsed, and the counts of
// colour maps, their points and custom lines are checked before any of them is read. A
// refusal quotes at most the first 60 characters of a value (a value may be megabytes long).
#pragma once

#include "view/ViewSettings.h"

#include <cstddef>
#include <string>

namespace Orv {

// The version this program writes and the newest it reads.
constexpr int viewFileVersion = 1;

// Limits of what is read as a view file (a colour map's points are limited as in a .tf file,
// to the colour table's 4096 entries).
constexpr std::size_t maxViewFileBytes = 4 * 1024 * 1024;
constexpr int maxViewNesting = 64;
constexpr std::size_t maxViewTransferFunctions = 10000;
constexpr std::size_t maxViewCustomLines = 10000;

// Whether a path names a view file (.orv, any case).
bool isViewFilePath(const std::string& path);

// The view as view-file text (ends with a newline); the dataset path is written relative to
// folder where it lies below it.
std::string formatViewText(const ViewSettings& view, const std::string& folder);

// Parses view-file text whose relative dataset path is meant from folder. On success fills view
// (the dataset path resolved) and returns true; warning is then empty or one line naming the
// ignored keys. Otherwise leaves view alone and sets reason to one line naming the key.
bool parseViewText(const std::string& text, const std::string& folder, ViewSettings& view,
                   std::string& warning, std::string& reason);

// Reads the view file at path as parseViewText does, from the file's folder.
bool readViewFile(const std::string& path, ViewSettings& view, std::string& warning,
                  std::string& reason);

// Writes the view to path through a temporary file renamed over it. False and the reason when
// any step fails; the old file is then untouched.
bool writeViewFile(const std::string& path, const ViewSettings& view, std::string& reason);

} // namespace Orv
