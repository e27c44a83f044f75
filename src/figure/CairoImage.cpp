/*
 * Converts between tightly packed straight-alpha RGBA bytes (top row first) and cairo ARGB32 image
 * surfaces. Cairo holds these as premultiplied native 32-bit words with alpha in the top byte.
 */
#include "figure/CairoImage.h"

#include <cstddef>

namespace Orv {

cairo_surface_t* cairoImageFromRgba(const std::uint8_t* rgba, int width, int height)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // The caller owns the returned surface in every case; a failed surface or null rgba comes back
    // unfilled.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS || rgba == nullptr)
        return surface;
    // Cairo requires a flush before direct pixel access and mark_dirty after it.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        // Rows are addressed by stride, which may exceed width × 4.
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        const std::uint8_t* in = rgba + static_cast<std::size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x, in += 4) {
            const std::uint32_t a = in[3];
            // Premultiplied with rounding, as cairo itself rounds.
            auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            // Example: c = 255, a = 128 gives (32640 + 127) / 255 = 128.
            row[x] = a << 24 | pre(in[0]) << 16 | pre(in[1]) << 8 | pre(in[2]);
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

std::vector<std::uint8_t> rgbaFromCairoImage(cairo_surface_t* surface)
{
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    // A failed surface has no data; the result is then all zeros, which reads as transparent.
    if (data == nullptr)
        return rgba;
    std::uint8_t* out = rgba.data();
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < width; ++x, out += 4) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            auto straight = [a](std::uint32_t c) {
                // Rounds to nearest: c = 128, a = 128 gives (32640 + 64) / 128 = 255; a zero alpha
                // yields black.
                return static_cast<std::uint8_t>(a == 0 ? 0 : (c * 255 + a / 2) / a);
            };
            out[0] = straight((p >> 16) & 0xff);
            out[1] = straight((p >> 8) & 0xff);
            out[2] = straight(p & 0xff);
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
    return rgba;
}

}  // namespace Orv
