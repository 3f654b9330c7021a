#pragma once

#include <cstdint>
#include <string>

namespace engine {

enum class DateTimeKind { Unspecified, Utc, Local };

// A calendar date and time with 100-nanosecond ticks counted from 0001-01-01 00:00:00 (proleptic
// Gregorian), the way the saved texts of the game express it. Plain value; no time zone database:
// local times carry the offset of the wall clock that made them (see WallClock).
struct DateTime {
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr int64_t TicksPerDay = TicksPerHour * 24;
    // Ticks of 1970-01-01 00:00:00.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000LL;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999LL;  // 9999-12-31 23:59:59.9999999

    int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;
    // For Local values: the offset from UTC in minutes that applied when the value was made.
    int offsetMinutes = 0;

    // Returns false (and leaves out untouched) when a component is out of range.
    static bool FromParts(int year, int month, int day, int hour, int minute, int second, int millisecond,
                          DateTimeKind kind, DateTime& out);
    static DateTime FromUnixSeconds(double seconds);  // Utc
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    int DayOfWeek() const;  // 0 = Sunday
    int DayOfYear() const;
    int64_t FractionTicks() const { return ticks % TicksPerSecond; }

    // Seconds since 1970-01-01 UTC; Local values are moved to UTC by their offset first.
    double ToUnixSeconds() const;
    // Conversions stay within 0001-01-01 to 9999-12-31: an instant beyond either end becomes that end.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime(int offsetMinutes) const;
    DateTime AddTicks(int64_t t) const;
    DateTime AddSeconds(double s) const;
    DateTime AddDays(double d) const { return AddSeconds(d * 86400.0); }
    DateTime Date() const;  // midnight of the same day, same kind

    // Difference a - b in seconds, both taken as UTC instants.
    static double SecondsBetween(const DateTime& a, const DateTime& b);

    bool operator==(const DateTime& o) const { return ticks == o.ticks && kind == o.kind; }
};

}  // namespace engine
