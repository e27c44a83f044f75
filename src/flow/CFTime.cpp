/*
 * Turns CF time units into seconds counted from the first day of year 0 of the chosen calendar,
 * and turns coordinate values back into dates to the minute. parse sets calendar, secondsPerUnit
 * and referenceSeconds, and label only reads them, so parse must succeed first. Both directions
 * count days the same way: whole years from year 0, then months from the monthDays table. As a
 * result, label(0) gives the reference date in UTC, to the nearest minute.
 */
#include "flow/CFTime.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace Orv {

namespace {

std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Only spaces and tabs are stripped; an all-blank string gives an empty one.
std::string trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool isLeap(long year)
{
    // The Gregorian rule is applied to every year back to 0, and year 0 counts as leap since 0 %
    // 400 == 0.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Days in month m (1-based) of year y for a calendar with leap years as `leap` says.
int monthDays(int m, bool leap)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Leap only changes February; m must be 1 to 12, which parse checks and label's month walk
    // keeps.
    return m == 2 && leap ? 29 : days[m - 1];
}

}  // namespace

bool CFTime::parse(const std::string& units, const std::string& calendarName)
{
    // Units are lowercased first, so "Days Since" matches and a 'T' separator becomes the 't'
    // replaced below.
    const std::string text = lower(trim(units));
    const size_t since = text.find(" since ");
    if (since == std::string::npos)
        return false;
    const std::string unit = trim(text.substr(0, since));
    // Months and years are not accepted: they fall through to false.
    if (unit == "seconds" || unit == "second" || unit == "secs" || unit == "sec" || unit == "s")
        secondsPerUnit = 1.0;
    else if (unit == "minutes" || unit == "minute" || unit == "mins" || unit == "min")
        secondsPerUnit = 60.0;
    else if (unit == "hours" || unit == "hour" || unit == "hrs" || unit == "hr" || unit == "h")
        secondsPerUnit = 3600.0;
    else if (unit == "days" || unit == "day" || unit == "d")
        secondsPerUnit = 86400.0;
    else
        return false;

    const std::string name = lower(trim(calendarName));
    // A variable with no calendar attribute gets the Gregorian calendar.
    if (name.empty() || name == "standard" || name == "gregorian" || name == "proleptic_gregorian")
        calendar = Calendar::Gregorian;
    else if (name == "noleap" || name == "365_day")
        calendar = Calendar::NoLeap;
    else if (name == "all_leap" || name == "366_day")
        calendar = Calendar::AllLeap;
    else if (name == "360_day")
        calendar = Calendar::Days360;
    else
        return false;

    // "1996-01-05 00:00:00", "1996-1-5", "1996-01-05T00:00:00Z", "1996-01-05 00:00:00.0 +1:00".
    std::string date = trim(text.substr(since + 7));
    std::replace(date.begin(), date.end(), 't', ' ');
    int year = 0;
    int month = 0;
    int day = 0;
    int consumed = 0;
    // %n records how far the date reached, so the time is read from there; "1996-1-5" gives 1996,
    // 1, 5.
    if (std::sscanf(date.c_str(), "%d-%d-%d%n", &year, &month, &day, &consumed) != 3)
        return false;
    if (year < 0 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    int hour = 0;
    int minute = 0;
    double second = 0.0;
    std::string rest = trim(date.substr(static_cast<size_t>(consumed)));
    // A time is optional: text not starting with a digit is taken as a time zone or nothing.
    if (!rest.empty() && std::isdigit(static_cast<unsigned char>(rest[0]))) {
        int timeConsumed = 0;
        // Hours and minutes are required, and seconds may follow with a fraction, as in
        // "00:00:00.0".
        if (std::sscanf(rest.c_str(), "%d:%d%n", &hour, &minute, &timeConsumed) != 2)
            return false;
        rest = rest.substr(static_cast<size_t>(timeConsumed));
        if (!rest.empty() && rest[0] == ':') {
            int secondConsumed = 0;
            if (std::sscanf(rest.c_str(), ":%lf%n", &second, &secondConsumed) != 1)
                return false;
            rest = rest.substr(static_cast<size_t>(secondConsumed));
        }
        rest = trim(rest);
    }
    // Hour 24 and seconds up to 60.x pass.
    if (hour < 0 || hour > 24 || minute < 0 || minute > 59 || !(second >= 0.0 && second < 61.0))
        return false;
    // A time zone: "Z", "UTC", "+h", "-h:mm"; the date is kept in UTC.
    double zoneSeconds = 0.0;
    if (rest == "z" || rest == "utc" || rest == "gmt")
        rest.clear();
    if (!rest.empty()) {
        int zoneHours = 0;
        int zoneMinutes = 0;
        const char sign = rest[0];
        if ((sign != '+' && sign != '-') ||
            std::sscanf(rest.c_str() + 1, "%d:%d", &zoneHours, &zoneMinutes) < 1)
            return false;
        // "+1:00" gives 3600 and "-5:30" gives -19800; both are subtracted at the end so the
        // reference is in UTC.
        zoneSeconds = (zoneHours * 3600.0 + zoneMinutes * 60.0) * (sign == '-' ? -1.0 : 1.0);
    }

    double days = 0.0;
    if (calendar == Calendar::Days360) {
        if (day > 30)
            return false;
        // Every month has 30 days: "1996-01-05" is 1996 · 360 + 4 = 718564 days.
        days = year * 360.0 + (month - 1) * 30.0 + (day - 1);
    } else {
        const bool leapYear = calendar == Calendar::AllLeap ||
                              (calendar == Calendar::Gregorian && isLeap(year));
        // 1997-02-29 fails on the Gregorian and noleap calendars but passes on all_leap.
        if (day > monthDays(month, leapYear))
            return false;
        // This loop runs once per year before the reference, at most 9999 times given the check
        // above.
        for (long y = 0; y < year; ++y)
            days += calendar == Calendar::NoLeap   ? 365
                    : calendar == Calendar::AllLeap ? 366
                                                    : (isLeap(y) ? 366 : 365);
        for (int m = 1; m < month; ++m)
            days += monthDays(m, leapYear);
        days += day - 1;
    }
    // For "days since 1996-01-05 00:00 +1:00" this is midnight less 3600 s, 1996-01-04 23:00 UTC.
    referenceSeconds = days * 86400.0 + hour * 3600.0 + minute * 60.0 + second - zoneSeconds;
    return true;
}

std::string CFTime::label(double value) const
{
    // With units "days since 1996-01-05", value 3 adds 259200 s and labels as "1996-01-08 00:00".
    const double seconds = referenceSeconds + value * secondsPerUnit;
    // A negative total lies before year 0, which has no date here.
    if (!std::isfinite(seconds) || seconds < 0.0)
        return {};
    // To the nearest minute.
    const double totalMinutes = std::floor(seconds / 60.0 + 0.5);
    // The floor splits whole days from the minute of the day, 0 to 1439.
    long days = static_cast<long>(std::floor(totalMinutes / 1440.0));
    const long minuteOfDay = static_cast<long>(totalMinutes - static_cast<double>(days) * 1440.0);
    long year = 0;
    int month = 1;
    if (calendar == Calendar::Days360) {
        year = days / 360;
        days %= 360;
        month = static_cast<int>(days / 30) + 1;
        days %= 30;
    } else {
        auto yearLength = [this](long y) {
            return calendar == Calendar::NoLeap    ? 365L
                   : calendar == Calendar::AllLeap ? 366L
                                                   : (isLeap(y) ? 366L : 365L);
        };
        // Whole 400-year cycles first, so far dates need no long loop.
        const long cycle = calendar == Calendar::Gregorian ? 146097L : yearLength(0) * 400L;
        // Leap years repeat every 400 years from year 0, so 146097 days are 400 Gregorian years
        // (146000 for noleap, 146400 for all_leap), and at most 400 single years remain to walk.
        year = 400 * (days / cycle);
        days %= cycle;
        while (days >= yearLength(year)) {
            days -= yearLength(year);
            ++year;
        }
        const bool leapYear = yearLength(year) == 366;
        // The days left are fewer than the year's length, so this stops by December.
        while (days >= monthDays(month, leapYear)) {
            days -= monthDays(month, leapYear);
            ++month;
        }
    }
    if (year > 9999)
        return {};
    char text[80];
    // The day is counted from 0 here, hence the +1.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", static_cast<int>(year), month,
                  static_cast<int>(days + 1), static_cast<int>(minuteOfDay / 60),
                  static_cast<int>(minuteOfDay % 60));
    return text;
}

}  // namespace Orv
