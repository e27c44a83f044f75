// Between the straight-alpha RGBA bytes the program's pictures use (top row first, 4 bytes a
// pixel) and cairo's image surfaces (premultiplied ARGB in native-endian 32-bit words, rows
// `stride` bytes apart).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace Orv {

// A new ARGB32 surface holding the picture; the caller destroys it. rgba holds
// width × height × 4 bytes.
cairo_surface_t* cairoImageFromRgba(const std::uint8_t* rgba, int width, int height);

// The pixels of an ARGB32 image surface (flushed here) as straight RGBA, top row first.
std::vector<std::uint8_t> rgbaFromCairoImage(cairo_surface_t* surface);

}  // namespace Orv
