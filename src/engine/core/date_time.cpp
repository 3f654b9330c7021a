/*
 * Converts between calendar dates and a tick count that starts at 0001-01-01 00:00. FromParts
 * checks the fields and builds ticks through DaysFromCivil; the date getters go back through
 * CivilFromDays, while the time getters need only division and remainder. Ticks hold the
 * wall-clock reading of their kind, so a Local value must have its offset taken off before it is
 * compared with UTC. Shifts between zones and AddTicks hold results within 0 and MaxTicks.
 */
#include "engine/core/date_time.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Days from 0001-01-01 to y-m-d (civil calendar, Howard Hinnant's algorithm shifted to year 1).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March here, so January and February belong to the year before and a
    // leap day falls at the very end, where it shifts no later month.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day within the March-based year: March 1 gives 0, April 1 gives (153 + 2) / 5 = 31 and
    // January 1 gives 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 years. For 1970-01-01 the era is 4 and doe is 135080, so
    // 584388 + 135080 - 719468 + 719162 = 719162; for 0001-01-01 the sum is 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468 + 719162;  // 719162 days from 0001-01-01 to 1970-01-01
}
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 306;  // 0001-01-01 is day 0; move the origin to 0000-03-01 (719468 - 719162)
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Leap days are taken out before dividing by 365. On the last day of an era, 146096 - 100 + 4
    // - 1 = 145999 gives year 399, where a plain division would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Undoes the March-based year. Day 0 becomes 306 after the shift, which gives mp 10, so month
    // 1 and day 1, and the year goes from 0 to 1.
    y = static_cast<int>(yy + (m <= 2));
}
}  // namespace

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Returning 0 keeps a bad month from indexing the table and makes every day number invalid for
    // it.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, int millisecond,
                         DateTimeKind kind, DateTime& out) {
    // The month is tested before DaysInMonth is called, and 2023-02-29 fails because that month
    // has 28 days. On failure `out` is left untouched.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        return false;
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    out.ticks = days * TicksPerDay + hour * TicksPerHour + minute * TicksPerMinute + second * TicksPerSecond +
                millisecond * TicksPerMillisecond;
    out.kind = kind;
    out.offsetMinutes = 0;
    return true;
}

DateTime DateTime::FromUnixSeconds(double seconds) {
    DateTime d;
    // Rounded to the nearest tick instead of truncated, so times before 1970, which are negative
    // here, are not pulled towards the epoch.
    d.ticks = UnixEpochTicks + static_cast<int64_t>(std::llround(seconds * TicksPerSecond));
    d.kind = DateTimeKind::Utc;
    return d;
}

int DateTime::Year() const {
    int y, m, d;
    CivilFromDays(ticks / TicksPerDay, y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    CivilFromDays(ticks / TicksPerDay, y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    CivilFromDays(ticks / TicksPerDay, y, m, d);
    return d;
}
int DateTime::Hour() const { return static_cast<int>((ticks / TicksPerHour) % 24); }
int DateTime::Minute() const { return static_cast<int>((ticks / TicksPerMinute) % 60); }
int DateTime::Second() const { return static_cast<int>((ticks / TicksPerSecond) % 60); }
int DateTime::Millisecond() const { return static_cast<int>((ticks / TicksPerMillisecond) % 1000); }
// Sunday is 0: day 0 gives 1, and day 6, the first Sunday, gives 7 % 7 = 0.
int DateTime::DayOfWeek() const { return static_cast<int>((ticks / TicksPerDay + 1) % 7); }  // 0001-01-01 was a Monday
int DateTime::DayOfYear() const {
    int y = Year();
    // Both day numbers count from the same origin; adding 1 makes January 1 day 1.
    return static_cast<int>(ticks / TicksPerDay - DaysFromCivil(y, 1, 1)) + 1;
}

double DateTime::ToUnixSeconds() const {
    // 14:00 Local at an offset of 120 minutes counts as 12:00 UTC. Every other kind is used as it
    // stands.
    int64_t utc = kind == DateTimeKind::Local ? ticks - offsetMinutes * TicksPerMinute : ticks;
    return static_cast<double>(utc - UnixEpochTicks) / TicksPerSecond;
}

DateTime DateTime::ToUniversalTime() const {
    // Without a Local offset to remove, the ticks stay the same and only the kind changes.
    if (kind != DateTimeKind::Local) {
        DateTime d = *this;
        d.kind = DateTimeKind::Utc;
        return d;
    }
    DateTime d;
    // 0001-01-01 00:00 at +02:00 lies before the calendar starts: it stays at its first instant
    // (likewise at its end), so a converted value is always a valid date.
    d.ticks = std::clamp(ticks - offsetMinutes * TicksPerMinute, int64_t{0}, MaxTicks);
    d.kind = DateTimeKind::Utc;
    return d;
}

DateTime DateTime::ToLocalTime(int offset) const {
    // A value that is already Local keeps its own offset, even when another one is asked for.
    if (kind == DateTimeKind::Local) return *this;
    DateTime d;
    d.ticks = std::clamp(ticks + offset * TicksPerMinute, int64_t{0}, MaxTicks);
    d.kind = DateTimeKind::Local;
    d.offsetMinutes = offset;
    return d;
}

DateTime DateTime::AddTicks(int64_t t) const {
    DateTime d = *this;
    d.ticks += t;
    // Going past either end stops there: 5 ticks plus -10 gives 0. The kind and offset are kept.
    if (d.ticks < 0) d.ticks = 0;
    if (d.ticks > MaxTicks) d.ticks = MaxTicks;
    return d;
}

DateTime DateTime::AddSeconds(double s) const { return AddTicks(static_cast<int64_t>(std::llround(s * TicksPerSecond))); }

DateTime DateTime::Date() const {
    DateTime d = *this;
    // Drops the time of day in the value's own zone, so a Local value gives local midnight.
    d.ticks -= d.ticks % TicksPerDay;
    return d;
}

double DateTime::SecondsBetween(const DateTime& a, const DateTime& b) {
    // Going through Unix seconds lets kinds be mixed: 14:00 Local at +120 minutes and 12:00 UTC on
    // the same day differ by 0. The result is positive when a is later.
    return a.ToUnixSeconds() - b.ToUnixSeconds();
}

}  // namespace engine
