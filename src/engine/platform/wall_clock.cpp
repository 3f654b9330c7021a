/*
 * Supplies the calendar time through a replaceable source, falling back to the system clock when
 * none is set. Each read takes its own reference to the source under the lock and then queries it
 * with the lock released, so a slow source doesn't hold up other threads. UTC instants come
 * straight from the source; local ones are derived from the instant and the offset that applies to
 * it. The fake clock guards its own instant and offset with a second mutex.
 */
#include "engine/platform/wall_clock.h"

#include <chrono>
#include <ctime>

#include "engine/core/process_state.h"

namespace engine {
namespace {
struct WallClockState {
    std::mutex mutex;
    std::shared_ptr<IWallClockSource> source;  // null: the system clock
};

// The initialiser of the static runs once even when threads race to it, so the reset is registered
// a single time.
WallClockState& State() {
    // Not ResettableState: the mutex cannot be reassigned, so the reset clears the pointer in place.
    static WallClockState* s = [] {
        auto* state = new WallClockState();  // never destroyed: the clock may be read during exit
        ProcessState::RegisterReset([state] {
            std::lock_guard lock(state->mutex);
            state->source.reset();
        });
        return state;
    }();
    return *s;
}

SystemWallClockSource& SystemSource() {
    static SystemWallClockSource source;
    return source;
}

// Returning a shared_ptr by value keeps the source alive for the caller even if SetSource replaces
// it meanwhile.
std::shared_ptr<IWallClockSource> CurrentSource() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.source;
}

// Rounds toward negative infinity where plain division rounds toward zero: -5 / 10 is 0, but
// FloorDiv(-5, 10) is -1.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
}  // namespace

DateTime WallClock::UtcNow() {
    auto source = CurrentSource();
    return source ? source->UtcNow() : SystemSource().UtcNow();
}

DateTime WallClock::Now() {
    // One read of the source, so the instant and its offset belong together.
    auto source = CurrentSource();
    IWallClockSource& src = source ? *source : SystemSource();
    DateTime utc = src.UtcNow();
    return utc.ToLocalTime(src.LocalOffsetMinutesAt(utc));
}

int WallClock::LocalOffsetMinutes() {
    auto source = CurrentSource();
    IWallClockSource& src = source ? *source : SystemSource();
    return src.LocalOffsetMinutesAt(src.UtcNow());
}

void WallClock::SetSource(std::shared_ptr<IWallClockSource> source) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.source = std::move(source);
}

std::shared_ptr<IWallClockSource> WallClock::Source() { return CurrentSource(); }

DateTime SystemWallClockSource::UtcNow() {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, DateTime::TicksPerSecond>>;
    auto sinceEpoch = std::chrono::floor<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    DateTime d;
    d.ticks = DateTime::UnixEpochTicks + sinceEpoch.count();
    d.kind = DateTimeKind::Utc;
    return d;
}

int SystemWallClockSource::LocalOffsetMinutesAt(const DateTime& utc) {
    // Flooring matters before 1970: half a second before the epoch belongs to second -1, not to
    // second 0.
    std::time_t t =
        static_cast<std::time_t>(FloorDiv(utc.ticks - DateTime::UnixEpochTicks, DateTime::TicksPerSecond));
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;  // out of the C library's range: treat as UTC
    // tm_gmtoff is in seconds east of UTC with daylight saving included, so 19800 becomes 330;
    // leftover seconds are dropped.
    return static_cast<int>(local.tm_gmtoff / 60);
}

FakeWallClock::FakeWallClock() { DateTime::FromParts(2024, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc, utc_); }

FakeWallClock::FakeWallClock(const DateTime& utc, int localOffsetMinutes)
    : utc_(utc.ToUniversalTime()), offsetMinutes_(localOffsetMinutes) {}

DateTime FakeWallClock::UtcNow() {
    std::lock_guard lock(mutex_);
    return utc_;
}

int FakeWallClock::LocalOffsetMinutesAt(const DateTime&) {
    std::lock_guard lock(mutex_);
    return offsetMinutes_;
}

void FakeWallClock::SetUtcNow(const DateTime& instant) {
    std::lock_guard lock(mutex_);
    utc_ = instant.ToUniversalTime();
}

void FakeWallClock::SetLocalOffsetMinutes(int minutes) {
    std::lock_guard lock(mutex_);
    offsetMinutes_ = minutes;
}

// The read and the write share one lock, so concurrent advances add up instead of overwriting each
// other.
void FakeWallClock::Advance(double seconds) {
    std::lock_guard lock(mutex_);
    utc_ = utc_.AddSeconds(seconds);
}

}  // namespace engine
