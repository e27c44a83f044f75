// Dates from CF time coordinates: "UNIT since REFERENCE" units (seconds, minutes, hours or
// days since a date such as "1996-01-05 00:00:00" or "1996-1-5T00:00Z") on the standard
// (proleptic Gregorian), "noleap"/"365_day", "all_leap"/"366_day" or "360_day" calendar.
#pragma once

#include <string>

namespace Orv {

class CFTime {
public:
    // Parses units and calendar; false when they are not a time this class can turn into
    // dates (no "since", months or years as the unit, an unknown calendar, a bad date).
    bool parse(const std::string& units, const std::string& calendar);
    // The date of a coordinate value, to the minute: "1996-01-08 00:00". Empty for a value
    // that is not finite or lies beyond year 9999.
    std::string label(double value) const;

private:
    enum class Calendar { Gregorian, NoLeap, AllLeap, Days360 };
    Calendar calendar = Calendar::Gregorian;
    double secondsPerUnit = 1.0;
    // The reference date in seconds from 0000-01-01 00:00 of the calendar.
    double referenceSeconds = 0.0;
};

}  // namespace Orv
