#pragma once

#include <memory>
#include <mutex>

#include "engine/core/date_time.h"

namespace engine {

// Where the wall clock gets the time from. Implementations must be safe to call from any thread:
// worker threads (web requests, logging) may read the clock while the main thread runs.
class IWallClockSource {
public:
    virtual ~IWallClockSource() = default;
    // The current instant, kind Utc.
    virtual DateTime UtcNow() = 0;
    // The local offset from UTC in minutes that applies at the given UTC instant (daylight saving
    // time makes it depend on the instant).
    virtual int LocalOffsetMinutesAt(const DateTime& utc) = 0;
};

// The device's calendar clock (not the game clock: it jumps when the user changes the device time,
// which is what the game's "time away" and countdown rules want). Reads the system clock unless a
// source was set; ProcessState::ResetAll goes back to the system clock. Callable from any thread.
class WallClock {
public:
    // Kind Utc, in 100 ns ticks as fine as the source gives them.
    static DateTime UtcNow();
    // Kind Local; offsetMinutes is the local offset at this instant.
    static DateTime Now();
    static int LocalOffsetMinutes();
    // nullptr goes back to the system clock.
    static void SetSource(std::shared_ptr<IWallClockSource> source);
    static std::shared_ptr<IWallClockSource> Source();
};

// The system clock: std::chrono::system_clock and the C library's local time zone.
class SystemWallClockSource : public IWallClockSource {
public:
    DateTime UtcNow() override;
    int LocalOffsetMinutesAt(const DateTime& utc) override;
};

// A clock that only moves when told to, for tests and the test harness. Thread-safe.
class FakeWallClock : public IWallClockSource {
public:
    // Starts at 2024-01-01 00:00:00 UTC with a local offset of 0.
    FakeWallClock();
    explicit FakeWallClock(const DateTime& utc, int localOffsetMinutes = 0);

    DateTime UtcNow() override;
    int LocalOffsetMinutesAt(const DateTime& utc) override;

    // A Local value is moved to UTC by its own offset first.
    void SetUtcNow(const DateTime& instant);
    void SetLocalOffsetMinutes(int minutes);
    // Moves the instant by seconds (negative moves it back, as a user changing the device time does).
    void Advance(double seconds);

private:
    std::mutex mutex_;
    DateTime utc_;
    int offsetMinutes_ = 0;
};

}  // namespace engine
