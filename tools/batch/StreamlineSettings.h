// The streamline settings that several subcommands take (streamlines, render): step size,
// method, separation and distance as the Streamlines page's sliders set them, and the seeds of
// custom lines.
#pragma once

#include "flow/Point3.h"

#include <CLI/CLI.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Orv {
class StreamlineSet;
}

namespace Orv::Batch {

// The points the custom lines of one command may hold together: each point costs about 90
// bytes once drawn (a line of step 0.1 has up to 41 000 points), so 4 million points stay
// below half a gigabyte whatever the seeds.
constexpr std::size_t maxCustomLinePoints = 4'000'000;

// Whether custom lines of totalPoints points stay within maxCustomLinePoints; otherwise
// false and the reason.
bool withinCustomLineBudget(std::size_t totalPoints, std::string& reason);

struct StreamlineSettings {
    float stepSize = 1.0f;
    std::optional<float> dsep;
    std::optional<float> dtestFactor;
    bool rungeKutta = false;
    std::vector<std::string> seeds;  // "X,Y" in raster units, in the order given

    // --step, --dsep, --dtest-factor, --rk2 and --seed on the command.
    void addOptions(CLI::App& command);
    // In the order of the main window's settings: step size, method, separation, distance. The
    // caller rebuilds the sample grid (or places with a fresh set).
    void applyTo(StreamlineSet& set) const;
    // The seeds as points; false and the reason for a malformed one.
    bool parseSeeds(std::vector<Point3>& points, std::string& reason) const;
};

}  // namespace Orv::Batch
