// Image files without a window toolkit: the formats pictures are exported in (BMP, JPEG, PNG,
// TIFF, chosen by the file name's extension) and the PNG reader the textures are loaded with.
// Each format is written with its encoder's defaults, as the window toolkit wrote them before
// (the same JPEG bytes, the same pixels in every format): 8-bit RGB, the top row first in the
// picture; JPEG at quality 75, TIFF uncompressed, PNG at the default compression, BMP as
// 24-bit rows from the bottom up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Orv {

enum class ImageFormat { None, Bmp, Jpeg, Png, Tiff };

// The format a file name's extension names, in any case: .bmp, .jpg or .jpeg, .png, .tif or
// .tiff; None for any other extension or none.
ImageFormat imageFormatOf(const std::string& fileName);

// The file name's extension in lower case, without the dot; empty when it has none (a dot in
// a folder name does not count).
std::string extensionOf(const std::string& fileName);

// Encodes width × height RGB bytes (top row first) into the open file fd, from where it is;
// fd stays open. False and the reason when the encoder or the write fails.
bool writeImage(int fd, ImageFormat format, const uint8_t* rgb, int width, int height,
                std::string& reason);

// Reads a PNG file of any colour type as RGBA bytes (top row first; opaque where the file has
// no alpha). False and the reason when the file cannot be read or is no PNG.
bool readPngFile(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba,
                 std::string& reason);

// The size of a PNG file from its header, without decoding its pixels; false and the reason
// (as readPngFile gives it) when the file cannot be read or is no PNG.
bool readPngSize(const std::string& path, int& width, int& height, std::string& reason);

}  // namespace Orv
