/*
 * Gives the text for each index along an axis. Without coordinate values it is the index itself.
 * Otherwise it is a date, when the axis is time and its units parsed, or else the number followed
 * by the units.
 */
#include "flow/AxisLabels.h"

#include <cstdio>
#include <utility>

namespace Orv {

namespace {

// A number for a label: as short as it reads ("850", "0.5", "1e+05").
std::string numberText(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

AxisLabels::AxisLabels(int count) : entries(count) {}

AxisLabels::AxisLabels(std::vector<double> coordinateValues, const std::string& coordinateUnits,
                       const std::string& calendar, bool isTime)
    : entries(static_cast<int>(coordinateValues.size())),
      values(std::move(coordinateValues)),
      units(coordinateUnits)
{
    dates = isTime && time.parse(units, calendar);
}

std::string AxisLabels::label(int k) const
{
    if (values.empty())
        return std::to_string(k);
    // k must be a valid index into values.
    const double value = values[static_cast<size_t>(k)];
    std::string text = dates ? time.label(value) : std::string();
    // An empty date label falls back to the number.
    if (text.empty())
        text = numberText(value) + (units.empty() ? "" : " " + units);
    return text;
}

}  // namespace Orv
