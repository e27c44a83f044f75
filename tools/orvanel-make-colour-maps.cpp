// orvanel-make-colour-maps [FOLDER]: writes the ready colour maps that ship in data/tf/ (or
// FOLDER; without it the data/tf/ the programs of this build read, from any working directory)
// as .tf files: viridis, magma and cividis (perceptually uniform sequential maps) and
// coolWarm (a blue-white-red diverging map). Every point is opaque (y 0, a 1), so the map shows
// the colours alone; the user lowers opacities in the editor where wanted.
//
// Sources:
// - viridis and magma: Stéfan van der Walt and Nathaniel Smith's maps as published in
//   matplotlib's listed colour map data (lib/matplotlib/_cm_listed.py, `_viridis_data`,
//   `_magma_data`), 256 sRGB entries each; released under CC0.
// - cividis: Jamie R. Nuñez, Christopher R. Anderton and Ryan S. Renslow, "Optimizing colormaps
//   with consideration for color vision deficiency to enable accurate interpretation of
//   scientific data", PLOS ONE 13(7), 2018; 256 entries as published in the same matplotlib
//   file (`_cividis_data`).
// - coolWarm: Kenneth Moreland, "Diverging Color Maps for Scientific Visualization", Advances in
//   Visual Computing (ISVC 2009), LNCS 5876: the map is computed here from its definition, an
//   interpolation in the paper's Msh colour space (polar CIELAB, D65 white) between the end
//   colours (59, 76, 192) and (180, 4, 38), passing through an unsaturated white in the middle.
//
// The three listed maps become 16 points at every 17th entry of their 256 (entries 0, 17, …,
// 255, i.e. value fractions k / 15), placed at x = round(350 k / 15); between points the
// program interpolates linearly, which stays within about 1/100 of the published colours.
// coolWarm gets 13 points at fractions k / 12, so that the white middle sits exactly at x 175.
#include "base/Folders.h"
#include "tf/TFFile.h"

#include <array>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

namespace {

using Orv::TFPoint;
using Rgb = std::array<double, 3>;

// Entries 0, 17, 34, …, 255 of the published 256-entry tables (sRGB, 0 … 1).
const std::array<Rgb, 16> viridisEntries = {{
    {0.267004, 0.004874, 0.329415},
    {0.282656, 0.100196, 0.422160},
    {0.277134, 0.185228, 0.489898},
    {0.253935, 0.265254, 0.529983},
    {0.221989, 0.339161, 0.548752},
    {0.190631, 0.407061, 0.556089},
    {0.163625, 0.471133, 0.558148},
    {0.139147, 0.533812, 0.555298},
    {0.120565, 0.596422, 0.543611},
    {0.134692, 0.658636, 0.517649},
    {0.208030, 0.718701, 0.472873},
    {0.327796, 0.773980, 0.406640},
    {0.477504, 0.821444, 0.318195},
    {0.647257, 0.858400, 0.209861},
    {0.824940, 0.884720, 0.106217},
    {0.993248, 0.906157, 0.143936},
}};

const std::array<Rgb, 16> magmaEntries = {{
    {0.001462, 0.000466, 0.013866},
    {0.043830, 0.033830, 0.141886},
    {0.123833, 0.067295, 0.295879},
    {0.232077, 0.059889, 0.437695},
    {0.341482, 0.080564, 0.492631},
    {0.445163, 0.122724, 0.506901},
    {0.550287, 0.161158, 0.505719},
    {0.658483, 0.196027, 0.490253},
    {0.767398, 0.233705, 0.457755},
    {0.868793, 0.287728, 0.409303},
    {0.944006, 0.377643, 0.365136},
    {0.981000, 0.498428, 0.369734},
    {0.994738, 0.624350, 0.427397},
    {0.997228, 0.747981, 0.516859},
    {0.993170, 0.870024, 0.626189},
    {0.987053, 0.991438, 0.749504},
}};

const std::array<Rgb, 16> cividisEntries = {{
    {0.000000, 0.135112, 0.304751},
    {0.000000, 0.181610, 0.421859},
    {0.117612, 0.225935, 0.434308},
    {0.208926, 0.272546, 0.424809},
    {0.279411, 0.318677, 0.423031},
    {0.342246, 0.364939, 0.428559},
    {0.401418, 0.411790, 0.440708},
    {0.458366, 0.459552, 0.460457},
    {0.517920, 0.508454, 0.472707},
    {0.582087, 0.558670, 0.468118},
    {0.648222, 0.610553, 0.454801},
    {0.716177, 0.664384, 0.432386},
    {0.785965, 0.720438, 0.399613},
    {0.857809, 0.778969, 0.353259},
    {0.932180, 0.840159, 0.285880},
    {0.995737, 0.909344, 0.217772},
}};

constexpr int areaWidth = 350;
constexpr double pi = 3.14159265358979323846;

TFPoint opaquePoint(double fraction, const Rgb& rgb)
{
    const int x = static_cast<int>(std::lround(areaWidth * fraction));
    return TFPoint{
        x,   0, static_cast<float>(rgb[0]), static_cast<float>(rgb[1]), static_cast<float>(rgb[2]),
        1.0f};
}

std::vector<TFPoint> listedMap(const std::array<Rgb, 16>& entries)
{
    std::vector<TFPoint> points;
    for (size_t k = 0; k < entries.size(); ++k)
        points.push_back(opaquePoint(static_cast<double>(k) / 15.0, entries[k]));
    return points;
}

// --- Moreland's Msh space: sRGB -> linear RGB -> XYZ (D65) -> CIELAB -> polar (M, s, h) ---

// The white point of the paper's conversions.
const Rgb whiteXYZ = {0.9505, 1.0, 1.089};

double toLinear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double fromLinear(double c)
{
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

double labF(double t)
{
    return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0;
}

double labFInverse(double f)
{
    const double t = f * f * f;
    return t > 0.008856 ? t : (f - 16.0 / 116.0) / 7.787;
}

Rgb rgbToMsh(const Rgb& srgb)
{
    const double r = toLinear(srgb[0]);
    const double g = toLinear(srgb[1]);
    const double b = toLinear(srgb[2]);
    const double x = 0.4124 * r + 0.3576 * g + 0.1805 * b;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = 0.0193 * r + 0.1192 * g + 0.9505 * b;
    const double fx = labF(x / whiteXYZ[0]);
    const double fy = labF(y / whiteXYZ[1]);
    const double fz = labF(z / whiteXYZ[2]);
    const double l = 116.0 * fy - 16.0;
    const double a = 500.0 * (fx - fy);
    const double bb = 200.0 * (fy - fz);
    const double m = std::sqrt(l * l + a * a + bb * bb);
    const double s = m > 0.001 ? std::acos(l / m) : 0.0;
    const double h = s > 0.001 ? std::atan2(bb, a) : 0.0;
    return {m, s, h};
}

Rgb mshToRgb(const Rgb& msh)
{
    const double l = msh[0] * std::cos(msh[1]);
    const double a = msh[0] * std::sin(msh[1]) * std::cos(msh[2]);
    const double bb = msh[0] * std::sin(msh[1]) * std::sin(msh[2]);
    const double fy = (l + 16.0) / 116.0;
    const double x = whiteXYZ[0] * labFInverse(fy + a / 500.0);
    const double y = whiteXYZ[1] * labFInverse(fy);
    const double z = whiteXYZ[2] * labFInverse(fy - bb / 200.0);
    const Rgb linear = {3.2406 * x - 1.5372 * y - 0.4986 * z, -0.9689 * x + 1.8758 * y + 0.0415 * z,
                        0.0557 * x - 0.2040 * y + 1.0570 * z};
    Rgb srgb{};
    for (size_t c = 0; c < 3; ++c)
        srgb[c] = std::fmin(std::fmax(fromLinear(linear[c]), 0.0), 1.0);
    return srgb;
}

// The hue an unsaturated colour takes next to a saturated one, so the interpolation does not
// turn through unrelated hues on its way to white.
double adjustHue(const Rgb& saturated, double unsaturatedM)
{
    const double m = saturated[0];
    const double s = saturated[1];
    const double h = saturated[2];
    if (m >= unsaturatedM)
        return h;
    const double spin = s * std::sqrt(unsaturatedM * unsaturatedM - m * m) / (m * std::sin(s));
    return h > -pi / 3.0 ? h + spin : h - spin;
}

Rgb divergingColour(const Rgb& low, const Rgb& high, double fraction)
{
    Rgb msh1 = rgbToMsh(low);
    Rgb msh2 = rgbToMsh(high);
    // Two saturated, distinct end colours: the middle is white, with M at least 88.
    if (msh1[1] > 0.05 && msh2[1] > 0.05 && std::fabs(msh1[2] - msh2[2]) > pi / 3.0) {
        const double middleM = std::fmax(std::fmax(msh1[0], msh2[0]), 88.0);
        if (fraction < 0.5) {
            msh2 = {middleM, 0.0, 0.0};
            fraction = 2.0 * fraction;
        } else {
            msh1 = {middleM, 0.0, 0.0};
            fraction = 2.0 * fraction - 1.0;
        }
    }
    if (msh1[1] < 0.05 && msh2[1] > 0.05)
        msh1[2] = adjustHue(msh2, msh1[0]);
    else if (msh2[1] < 0.05 && msh1[1] > 0.05)
        msh2[2] = adjustHue(msh1, msh2[0]);
    Rgb msh{};
    for (size_t c = 0; c < 3; ++c)
        msh[c] = (1.0 - fraction) * msh1[c] + fraction * msh2[c];
    return mshToRgb(msh);
}

std::vector<TFPoint> coolWarmMap()
{
    const Rgb cool = {59.0 / 255.0, 76.0 / 255.0, 192.0 / 255.0};
    const Rgb warm = {180.0 / 255.0, 4.0 / 255.0, 38.0 / 255.0};
    std::vector<TFPoint> points;
    for (int k = 0; k <= 12; ++k) {
        const double fraction = k / 12.0;
        points.push_back(opaquePoint(fraction, divergingColour(cool, warm, fraction)));
    }
    return points;
}

} // namespace

int main(int argc, char** argv)
{
    std::string folder = argc > 1 ? argv[1] : Orv::resourcePath(Orv::tfFolder);
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const std::vector<std::pair<std::string, std::vector<TFPoint>>> maps = {
        {"viridis", listedMap(viridisEntries)},
        {"magma", listedMap(magmaEntries)},
        {"cividis", listedMap(cividisEntries)},
        {"coolWarm", coolWarmMap()},
    };
    int status = 0;
    for (const auto& [name, points] : maps) {
        const std::string path = folder + "/" + name + ".tf";
        std::string reason;
        if (Orv::writeTransferFunctionFile(path, points, reason)) {
            std::cout << "wrote " << path << " (" << points.size() << " points)\n";
        } else {
            std::cerr << "orvanel-make-colour-maps: " << path << ": " << reason << "\n";
            status = 1;
        }
    }
    return status;
}
