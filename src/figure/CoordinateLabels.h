// Labels of axis ticks by the kind of coordinate: degrees of longitude ("60°W", "0°", "180°",
// "45.5°E") and latitude ("30°N", "0°", "15°S"), or plain numbers through formatTickValue.
// Longitudes outside −180 … 180 are labelled as their equivalent inside (190 is "170°W",
// 360 is "0°"), so an axis across the date line reads 170°E, 180°, 170°W. The equator is "0°".
// The kind comes from a CF "units" attribute (degrees_east, degree_E, degreesE, … and the same
// for north).
#pragma once

#include "figure/NiceTicks.h"

#include <string>

namespace Orv {

enum class CoordinateKind { Plain, Longitude, Latitude };

// Longitude for the CF spellings of degrees east (degrees_east, degree_east, degrees_E,
// degree_E, degreesE, degreeE), Latitude for those of north; Plain for anything else. Case and
// surrounding blanks do not matter.
CoordinateKind coordinateKindOfUnits(const std::string& units);

// The label of a tick at `value` among ticks `step` apart (0: a lone tick).
std::string coordinateLabel(double value, CoordinateKind kind, double step);

// Ticks of [lo, hi] labelled for the kind. Degrees over a span of 10° or more prefer the steps
// a map uses (10, 15, 30, 45, 60, 90°; 5 and 20 as well) to 1-2-5 steps; otherwise, and for
// plain values, these are niceTicks with their labels replaced.
Ticks coordinateTicks(double lo, double hi, CoordinateKind kind, int targetCount = 6);

}  // namespace Orv
