// orvanel-make-samples FOLDER: writes the analytic sample datasets of data/flowdata into FOLDER.
//
// Each dataset is a <name>.gri / <name>.dat pair with at least one scalar channel:
// - vorticesSaddleDrift: four Lamb–Oseen vortices of both senses, a saddle and a uniform drift;
//   channels: vorticity, speed. Uniform 256 × 192 grid.
// - doubleGyre: the double gyre u = −πA sin(πx) cos(πy), v = πA cos(πx) sin(πy) on [0, 2] × [0, 1];
//   channel: stream function. Uniform 256 × 128 grid.
// - cylinderFlow: potential flow past a cylinder of radius 0.5 at the origin in a unit stream,
//   zero inside, on [−2, 6] × [−2, 2] with room downstream; channels: pressure coefficient
//   1 − |v|², fluid mask. Non-uniform rectilinear 240 × 160 grid, densest around the cylinder.
// - stuartVorticesYFastest: Stuart's row of cat's-eye vortices, u = sinh y / (cosh y − c cos x),
//   v = −c sin x / (cosh y − c cos x), c = 0.5, on x ∈ [1, 1 + 4π] (two cat's eyes, no
//   stagnation point at the domain's centre); channel: vorticity. 200 × 120 points stored
//   y-fastest (point dimX − 1 lies past the middle row, as the loader's storage-order test needs).
#include "flow/FlowDatasetWriter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

using Orv::FlowDatasetContent;
using Orv::Point3;

constexpr double pi = 3.14159265358979323846;

// Velocity and channel values at one point.
using Field = std::function<std::vector<double>(double x, double y)>;

std::vector<double> uniform(int count, double first, double last)
{
    std::vector<double> values(count);
    for (int k = 0; k < count; ++k)
        values[k] = first + (last - first) * k / (count - 1);
    return values;
}

// Points crowd towards `centre`: x = centre + scale · sinh(strength · s) for uniform s, with
// the scale chosen so the farther end lies at s = ±1.
std::vector<double> stretched(int count, double first, double last, double centre, double strength)
{
    const double scale = std::max(std::abs(first - centre), std::abs(last - centre)) / std::sinh(strength);
    const double lo = std::asinh((first - centre) / scale) / strength;
    const double hi = std::asinh((last - centre) / scale) / strength;
    std::vector<double> values(count);
    for (int k = 0; k < count; ++k)
        values[k] = centre + scale * std::sinh(strength * (lo + (hi - lo) * k / (count - 1)));
    values.front() = first;
    values.back() = last;
    return values;
}

FlowDatasetContent makeSample(const std::vector<double>& xs, const std::vector<double>& ys, bool yFastest,
                          int numChannels, const Field& field)
{
    FlowDatasetContent content;
    content.dimX = static_cast<int>(xs.size());
    content.dimY = static_cast<int>(ys.size());
    content.numChannels = numChannels;
    auto add = [&](int i, int j) {
        content.points.push_back(
            Point3{static_cast<float>(xs[i]), static_cast<float>(ys[j]), 0.0f});
        const std::vector<double> values = field(xs[i], ys[j]);
        for (double v : values)
            content.values.push_back(static_cast<float>(v));
    };
    if (yFastest) {
        for (int i = 0; i < content.dimX; ++i)
            for (int j = 0; j < content.dimY; ++j)
                add(i, j);
    } else {
        for (int j = 0; j < content.dimY; ++j)
            for (int i = 0; i < content.dimX; ++i)
                add(i, j);
    }
    return content;
}

std::vector<double> vorticesSaddleDrift(double x, double y)
{
    struct Vortex {
        double x, y, circulation, core;
    };
    const Vortex vortices[] = {
        {-1.2, 0.6, 2.0, 0.25}, {-0.9, -0.7, -1.6, 0.3}, {1.0, 0.5, -1.8, 0.2}, {1.3, -0.6, 1.4, 0.35}};
    double u = 0.25;  // drift
    double v = 0.05;
    double vorticity = 0.0;
    for (const Vortex& w : vortices) {
        const double dx = x - w.x;
        const double dy = y - w.y;
        const double r2 = dx * dx + dy * dy;
        const double e = std::exp(-r2 / (w.core * w.core));
        // Lamb–Oseen: tangential speed Γ / (2πr) (1 − e^(−r²/rc²)).
        const double factor = r2 > 1e-12 ? w.circulation / (2.0 * pi * r2) * (1.0 - e)
                                         : w.circulation / (2.0 * pi * w.core * w.core);
        u += -dy * factor;
        v += dx * factor;
        vorticity += w.circulation / (pi * w.core * w.core) * e;
    }
    // Saddle (strain) at the origin, fading away from it.
    const double fade = std::exp(-(x * x + y * y) / 0.5);
    u += 0.8 * x * fade;
    v += -0.8 * y * fade;
    return {u, v, 0.0, vorticity, std::sqrt(u * u + v * v)};
}

std::vector<double> doubleGyre(double x, double y)
{
    const double a = 0.1;
    const double u = -pi * a * std::sin(pi * x) * std::cos(pi * y);
    const double v = pi * a * std::cos(pi * x) * std::sin(pi * y);
    return {u, v, 0.0, a * std::sin(pi * x) * std::sin(pi * y)};
}

std::vector<double> cylinderFlow(double x, double y)
{
    const double radius = 0.5;
    const double r2 = x * x + y * y;
    if (r2 < radius * radius)
        return {0.0, 0.0, 0.0, 1.0, 0.0};
    const double a2 = radius * radius;
    const double r4 = r2 * r2;
    const double u = 1.0 - a2 * (x * x - y * y) / r4;
    const double v = -2.0 * a2 * x * y / r4;
    return {u, v, 0.0, 1.0 - (u * u + v * v), 1.0};
}

std::vector<double> stuartVortices(double x, double y)
{
    const double c = 0.5;
    const double d = std::cosh(y) - c * std::cos(x);
    return {std::sinh(y) / d, -c * std::sin(x) / d, 0.0, -(1.0 - c * c) / (d * d)};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        std::cerr << "usage: orvanel-make-samples FOLDER\n"
                     "Writes the analytic sample datasets (.gri/.dat pairs) into FOLDER.\n";
        return argc == 2 ? 0 : 2;
    }
    const std::string folder = argv[1];
    struct Dataset {
        const char* name;
        FlowDatasetContent content;
    };
    const Dataset datasets[] = {
        {"vorticesSaddleDrift",
         makeSample(uniform(256, -2.0, 2.0), uniform(192, -1.5, 1.5), false, 2, vorticesSaddleDrift)},
        {"doubleGyre", makeSample(uniform(256, 0.0, 2.0), uniform(128, 0.0, 1.0), false, 1, doubleGyre)},
        {"cylinderFlow", makeSample(stretched(240, -2.0, 6.0, 0.0, 2.0), stretched(160, -2.0, 2.0, 0.0, 1.5),
                                    false, 2, cylinderFlow)},
        {"stuartVorticesYFastest",
         makeSample(uniform(200, 1.0, 1.0 + 4.0 * pi), uniform(120, -pi, pi), true, 1, stuartVortices)},
    };
    for (const Dataset& dataset : datasets) {
        const std::string base = folder + "/" + dataset.name;
        std::string error;
        if (!Orv::writeFlowDataset(base, dataset.content, error)) {
            std::cerr << "orvanel-make-samples: " << error << std::endl;
            return 1;
        }
        std::cout << base << ".gri " << dataset.content.dimX << " x " << dataset.content.dimY << ", "
                  << dataset.content.numChannels << " channel(s)" << std::endl;
    }
    return 0;
}
