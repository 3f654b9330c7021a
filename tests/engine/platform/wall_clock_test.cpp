/*
 * Tests the process-wide clock against two sources: the machine's own clock with the C library's
 * time zone, and a fake whose time and offset the test controls. WallClock asks whichever source
 * is installed, and null stands for the system. Local time is the UTC instant shifted by an offset
 * in minutes, positive to the east. Both the source and the TZ variable outlive a test, so the
 * fixtures put them back afterwards.
 */
#include "engine/platform/wall_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/process_state.h"

namespace engine {
namespace {

// A bad date is reported but does not stop the test: the fatal ASSERT macros cannot be used in a
// function that returns a value.
DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    DateTime out;
    EXPECT_TRUE(DateTime::FromParts(y, mo, d, h, mi, s, 0, DateTimeKind::Utc, out));
    return out;
}

// One tick is 100 ns, so nanoseconds are divided by 100 and then moved from the Unix epoch to the
// epoch of DateTime.
int64_t SystemTicksNow() {
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    return DateTime::UnixEpochTicks + ns.count() / 100;
}

class WallClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProcessState::ResetAll();
        Log::SetEchoToStderr(false);
    }
    void TearDown() override { ProcessState::ResetAll(); }
};

TEST_F(WallClockTest, SystemClockReadsUtcWithSubMillisecondTicks) {
    int64_t before = SystemTicksNow() - 1;  // -1: the reference rounds down to 100 ns as well
    // The reading is bracketed by two reference readings, so the test needs no guess about how
    // long the calls take.
    DateTime now = WallClock::UtcNow();
    int64_t after = SystemTicksNow() + 1;
    EXPECT_EQ(now.kind, DateTimeKind::Utc);
    EXPECT_GE(now.ticks, before);
    EXPECT_LE(now.ticks, after);

    // A clock cut to milliseconds would give multiples of 10000 ticks every time.
    bool finerThanMilliseconds = false;
    // A single fine clock reading can fall on a whole millisecond by chance, about once in 10000.
    // Eight in a row practically cannot, so the loop stops at the first that does not.
    for (int i = 0; i < 8 && !finerThanMilliseconds; ++i) {
        finerThanMilliseconds = WallClock::UtcNow().ticks % DateTime::TicksPerMillisecond != 0;
    }
    EXPECT_TRUE(finerThanMilliseconds);
}

// The system source reads the C library's zone, so these tests set TZ for their duration.
class WallClockZoneTest : public WallClockTest {
protected:
    void SetZone(const char* tz) {
        // Only the first call saves TZ; a second one would save the value the test itself had set.
        if (!touched_) {
            touched_ = true;
            // The text is copied because setenv may invalidate the pointer that getenv returned.
            if (const char* old = std::getenv("TZ")) saved_ = old;
        }
        setenv("TZ", tz, 1);
        // Makes the C library read TZ again.
        tzset();
    }
    void TearDown() override {
        if (touched_) {
            // A variable that was not set is removed, not set to an empty text, because the C
            // library treats the two differently.
            if (saved_) setenv("TZ", saved_->c_str(), 1);
            else unsetenv("TZ");
            tzset();
        }
        WallClockTest::TearDown();
    }

private:
    bool touched_ = false;
    std::optional<std::string> saved_;  // empty: TZ was not set
};

TEST_F(WallClockZoneTest, SystemOffsetFollowsTheZoneEastIsPositive) {
    SetZone("XST-5:30");  // POSIX sign: 5 h 30 east of UTC
    EXPECT_EQ(WallClock::LocalOffsetMinutes(), 330);
    DateTime local = WallClock::Now();
    EXPECT_EQ(local.kind, DateTimeKind::Local);
    EXPECT_EQ(local.offsetMinutes, 330);

    // A second zone in the same test shows that the offset is not remembered from the first: 8 x
    // -60 = -480.
    SetZone("YST8");  // 8 h west
    EXPECT_EQ(WallClock::LocalOffsetMinutes(), -480);
}

TEST_F(WallClockZoneTest, SystemOffsetIsTakenAtTheGivenInstant) {
    // One hour east in winter and two in summer, from the last Sunday in March to the last Sunday
    // in October.
    SetZone("CET-1CEST,M3.5.0,M10.5.0/3");
    SystemWallClockSource source;
    // The offset belongs to the instant passed in, not to the day the test runs.
    EXPECT_EQ(source.LocalOffsetMinutesAt(Utc(2024, 1, 15, 12)), 60);
    EXPECT_EQ(source.LocalOffsetMinutesAt(Utc(2024, 7, 15, 12)), 120);
    // Daylight saving time starts at 01:00 UTC on 2024-03-31.
    EXPECT_EQ(source.LocalOffsetMinutesAt(Utc(2024, 3, 31, 0, 59, 59)), 60);
    EXPECT_EQ(source.LocalOffsetMinutesAt(Utc(2024, 3, 31, 1, 0, 0)), 120);
}

TEST_F(WallClockTest, FakeClockIsSetAndAdvanced) {
    // The test and WallClock share this object, so later changes through the pointer show up at
    // once.
    auto fake = std::make_shared<FakeWallClock>(Utc(2023, 12, 31, 23, 59, 30));
    WallClock::SetSource(fake);
    EXPECT_EQ(WallClock::UtcNow(), Utc(2023, 12, 31, 23, 59, 30));

    // 23:59:30 plus 45 s crosses midnight and the year, giving 00:00:15 on 1 January.
    fake->Advance(45);
    EXPECT_EQ(WallClock::UtcNow(), Utc(2024, 1, 1, 0, 0, 15));
    fake->Advance(-3600);  // the user moves the device clock back
    EXPECT_EQ(WallClock::UtcNow(), Utc(2023, 12, 31, 23, 0, 15));
    // A step this small must not be lost in the conversion from seconds.
    fake->Advance(1e-7);  // one tick
    EXPECT_EQ(WallClock::UtcNow().ticks, Utc(2023, 12, 31, 23, 0, 15).ticks + 1);

    fake->SetUtcNow(Utc(2030, 6, 1, 8));
    EXPECT_EQ(WallClock::UtcNow(), Utc(2030, 6, 1, 8));
}

TEST_F(WallClockTest, FakeClockTakesALocalInstantByItsOffset) {
    FakeWallClock fake;
    DateTime local = Utc(2024, 5, 1, 12).ToLocalTime(120);  // 14:00 at +2
    // The offset has to be taken off again: 14:00 minus 120 minutes is 12:00 UTC. Using the face
    // value would put the clock two hours ahead.
    fake.SetUtcNow(local);
    EXPECT_EQ(fake.UtcNow(), Utc(2024, 5, 1, 12));
}

TEST_F(WallClockTest, NowCarriesTheFakeLocalOffset) {
    struct Case { int offset; int hour; int day; };
    auto fake = std::make_shared<FakeWallClock>(Utc(2024, 3, 10, 22, 15));
    WallClock::SetSource(fake);
    // Starting at 22:15 on the 10th, +120 gives 00:15 on the 11th, -300 gives 17:15 on the 10th
    // and +345 gives 04:00 on the 11th.
    for (auto c : {Case{0, 22, 10}, Case{120, 0, 11}, Case{-300, 17, 10}, Case{345, 4, 11}}) {
        fake->SetLocalOffsetMinutes(c.offset);
        DateTime now = WallClock::Now();
        EXPECT_EQ(now.kind, DateTimeKind::Local) << c.offset;
        EXPECT_EQ(now.offsetMinutes, c.offset);
        EXPECT_EQ(WallClock::LocalOffsetMinutes(), c.offset);
        EXPECT_EQ(now.Hour(), c.hour) << c.offset;
        EXPECT_EQ(now.Day(), c.day) << c.offset;
        // The offset changes how the time is shown, never the instant itself.
        EXPECT_EQ(now.ToUniversalTime(), Utc(2024, 3, 10, 22, 15)) << c.offset;
    }
}

TEST_F(WallClockTest, SystemClockComesBackOnNullAndOnReset) {
    // The year lies far from the present, so the year checks below can tell the fake from the
    // machine's clock.
    auto fake = std::make_shared<FakeWallClock>(Utc(2001, 1, 1));
    WallClock::SetSource(fake);
    EXPECT_EQ(WallClock::Source(), fake);
    WallClock::SetSource(nullptr);
    // With the system clock in use Source gives null, so callers cannot call through it unchecked.
    EXPECT_EQ(WallClock::Source(), nullptr);
    EXPECT_GT(WallClock::UtcNow().Year(), 2020);

    WallClock::SetSource(fake);
    ProcessState::ResetAll();
    EXPECT_EQ(WallClock::Source(), nullptr);
    EXPECT_GT(WallClock::UtcNow().Year(), 2020);
}

}  // namespace
}  // namespace engine
