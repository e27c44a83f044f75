/*
 * Classifies coordinates by their CF units string and writes degree labels with hemisphere
 * letters. coordinateTicks takes niceTicks as its starting point. For a degree axis spanning at
 * least 10 it may swap in a map-style step. It then relabels every value through coordinateLabel,
 * which wraps longitudes and formats the magnitude with formatTickValue.
 */
#include "figure/CoordinateLabels.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace Orv {

namespace {

// Removes whitespace anywhere in the string, not only at its ends, and lowercases the rest, so
// "Degrees_E" and "degrees_e" compare equal.
std::string normalised(const std::string& units)
{
    std::string text;
    for (char c : units) {
        if (!std::isspace(static_cast<unsigned char>(c)))
            text += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Expects normalised input: the matches are degrees_east, degrees_e, degreese, degree_east,
// degree_e and degreee for word "east" and letter 'e'.
bool isDegreesToward(const std::string& units, const char* word, char letter)
{
    for (const char* degree : {"degrees", "degree"}) {
        const std::string d = degree;
        if (units == d + "_" + word || units == d + "_" + letter || units == d + letter)
            return true;
    }
    return false;
}

// −180 < result <= 180.
double wrappedLongitude(double value)
{
    // fmod keeps the sign of value: 190 gives −170, −190 gives 170, 360 gives 0, 540 gives 180 and
    // −180 gives 180.
    double wrapped = std::fmod(value, 360.0);
    if (wrapped > 180.0)
        wrapped -= 360.0;
    else if (wrapped <= -180.0)
        wrapped += 360.0;
    return wrapped;
}

}  // namespace

// East is tested before north; a string that matches neither is Plain.
CoordinateKind coordinateKindOfUnits(const std::string& units)
{
    const std::string u = normalised(units);
    if (isDegreesToward(u, "east", 'e'))
        return CoordinateKind::Longitude;
    if (isDegreesToward(u, "north", 'n'))
        return CoordinateKind::Latitude;
    return CoordinateKind::Plain;
}

std::string coordinateLabel(double value, CoordinateKind kind, double step)
{
    // Plain values keep the niceTicks style, with the value's own magnitude as formatTickValue's
    // third argument.
    if (kind == CoordinateKind::Plain)
        return formatTickValue(value, step, std::fabs(value));
    // Only longitudes wrap, so 190 is labelled as −170, which is "170°W"; a latitude is formatted
    // as given.
    double degrees = kind == CoordinateKind::Longitude ? wrappedLongitude(value) : value;
    // Degrees below 1e5 never take scientific notation; the step decides the decimals.
    std::string magnitude = formatTickValue(std::fabs(degrees), step, 0.0);
    // A value that rounds to zero at the step's digits is the zero line, without a hemisphere.
    if (std::strtod(magnitude.c_str(), nullptr) == 0.0)
        return magnitude + "\u00b0";
    // Both ±180 name the same meridian, so neither E nor W is attached.
    if (kind == CoordinateKind::Longitude && std::fabs(std::fabs(degrees) - 180.0) < 1e-9)
        return magnitude + "\u00b0";
    // A negative value takes W or S, and its magnitude has already dropped the sign.
    const char* hemisphere = kind == CoordinateKind::Longitude ? (degrees < 0.0 ? "W" : "E")
                                                               : (degrees < 0.0 ? "S" : "N");
    return magnitude + "\u00b0" + hemisphere;
}

Ticks coordinateTicks(double lo, double hi, CoordinateKind kind, int targetCount)
{
    // For Plain axes, and when niceTicks finds no values, its ticks and labels come back
    // unchanged.
    Ticks ticks = niceTicks(lo, hi, targetCount);
    if (kind == CoordinateKind::Plain || ticks.values.empty())
        return ticks;
    // Orders the bounds for counting multiples; niceTicks has already received them in the
    // caller's order.
    if (lo > hi)
        std::swap(lo, hi);
    if (hi - lo >= 10.0) {
        // Only counts from 4 to 8 are accepted, so the target is clamped to that range.
        const int target = std::clamp(targetCount, 4, 8);
        long long bestCount = 0;
        double bestStep = 0.0;
        for (double step : {90.0, 60.0, 45.0, 30.0, 20.0, 15.0, 10.0, 5.0}) {
            // Counts the multiples of step within [lo, hi]. For −180 … 180, step 90 gives 2 − (−2)
            // + 1 = 5 and step 60 gives 7.
            const long long count = static_cast<long long>(std::floor(hi / step)) -
                                    static_cast<long long>(std::ceil(lo / step)) + 1;
            // The strict < means a tie keeps the step found first, which is the larger one. With
            // target 6, 90 (5 ticks) and 60 (7 ticks) tie, and 90 wins.
            if (count >= 4 && count <= 8 &&
                (bestCount == 0 || std::llabs(count - target) < std::llabs(bestCount - target))) {
                bestCount = count;
                bestStep = step;
            }
        }
        // When no map step gives 4 to 8 ticks, the niceTicks values and step are kept.
        if (bestCount > 0) {
            ticks.values.clear();
            ticks.step = bestStep;
            for (double k = std::ceil(lo / bestStep); k * bestStep <= hi; k += 1.0)
                ticks.values.push_back(k * bestStep == 0.0 ? 0.0 : k * bestStep);
        }
    }
    // Every value is relabelled with the step actually used, whether the values came from
    // niceTicks or a map step.
    ticks.labels.clear();
    for (double value : ticks.values)
        ticks.labels.push_back(coordinateLabel(value, kind, ticks.step));
    return ticks;
}

}  // namespace Orv
