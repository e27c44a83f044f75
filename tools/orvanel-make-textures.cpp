// orvanel-make-textures [FOLDER]: writes the program's two sprite and strip pictures,
// arrowPlotTex.png and customStreamLineTex5.png, into FOLDER (default: the data/tex the
// programs of this build read, from any working directory).
//
// Both are white with the shape in the alpha channel, so the drawing colour tints them. Edges
// are anti-aliased by averaging 8 × 8 subsamples per pixel.
//
// - Arrow glyph, 64 × 64: pointing to the right (+x, the direction the arrow effect turns to
//   the velocity), centred, mirror-symmetric about the horizontal middle so the image's row
//   order does not matter, with a transparent margin so a rotated sprite never shows the
//   clamped edge texels.
// - Strip texture, 32 × 64: across the strip (x) a tube with soft edges, opaque in the middle;
//   along it (y, repeated every 5 raster cells of line length) a darker chevron pointing to the
//   top row, which is the way the strip's texture coordinate runs along the flow.
#include "base/Folders.h"

#include <wx/image.h>
#include <wx/init.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

namespace {

constexpr int subsamples = 8;

// Fraction of the pixel (x, y) for which inside(px, py) holds, px and py in pixel units.
double coverage(int x, int y, const std::function<bool(double, double)>& inside)
{
    int hits = 0;
    for (int j = 0; j < subsamples; ++j) {
        for (int i = 0; i < subsamples; ++i) {
            const double px = x + (i + 0.5) / subsamples;
            const double py = y + (j + 0.5) / subsamples;
            if (inside(px, py))
                ++hits;
        }
    }
    return static_cast<double>(hits) / (subsamples * subsamples);
}

unsigned char byte(double value)
{
    return static_cast<unsigned char>(std::lround(std::fmin(std::fmax(value, 0.0), 1.0) * 255.0));
}

// Shaft from x 8 to 40, 6 pixels thick; head from x 36 to 58, 30 pixels wide at its base.
bool insideArrow(double px, double py)
{
    const double centre = 32.0;
    const double dy = std::fabs(py - centre);
    const bool shaft = px >= 8.0 && px <= 40.0 && dy <= 3.0;
    const double headBase = 36.0;
    const double tip = 58.0;
    const bool head = px >= headBase && px <= tip && dy <= 15.0 * (tip - px) / (tip - headBase);
    return shaft || head;
}

wxImage arrowImage()
{
    const int size = 64;
    wxImage image(size, size);
    image.SetAlpha();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            image.SetRGB(x, y, 255, 255, 255);
            image.SetAlpha(x, y, byte(coverage(x, y, insideArrow)));
        }
    }
    return image;
}

wxImage stripImage()
{
    const int width = 32;
    const int height = 64;
    wxImage image(width, height);
    image.SetAlpha();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Across: s in 0..1; the strip is opaque over its middle 70 % and fades to the edges.
            const double alpha = coverage(x, y, [&](double px, double) {
                const double s = px / width;
                return s >= 0.15 && s <= 0.85;
            });
            const double s = (x + 0.5) / width;
            const double tube = 0.75 + 0.25 * std::cos((s - 0.5) * 3.14159265358979 / 0.7);
            // A chevron band a quarter of the period thick, its tip in the middle of the strip.
            const double chevron = coverage(x, y, [&](double px, double py) {
                const double phase = py / height - std::fabs(px / width - 0.5) * 0.6;
                return phase - std::floor(phase) < 0.25;
            });
            const double brightness = tube * (1.0 - 0.3 * chevron);
            const unsigned char grey = byte(brightness);
            image.SetRGB(x, y, grey, grey, grey);
            image.SetAlpha(x, y, byte(alpha));
        }
    }
    return image;
}

bool save(const wxImage& image, const std::string& path)
{
    if (!image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG)) {
        std::cerr << "orvanel-make-textures: could not write '" << path << "'" << std::endl;
        return false;
    }
    std::cout << path << std::endl;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    wxInitializer initializer(argc, argv);
    if (!initializer.IsOk()) {
        std::cerr << "orvanel-make-textures: wxWidgets did not start" << std::endl;
        return 1;
    }
    wxImage::AddHandler(new wxPNGHandler);
    const std::string shipped =
        std::filesystem::path(Orv::resourcePath(Orv::arrowTextureFile)).parent_path().string();
    const std::string folder = argc > 1 ? argv[1] : shipped;
    const bool arrow = save(arrowImage(), folder + "/arrowPlotTex.png");
    const bool strip = save(stripImage(), folder + "/customStreamLineTex5.png");
    return arrow && strip ? 0 : 1;
}
