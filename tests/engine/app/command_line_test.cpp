/*
 * Checks how the program's arguments are read. Parse fills a CommandLine and returns true, or
 * returns false with a one-line message that the tests compare word for word. ParseInstant, tested
 * on its own as well, turns a time stamp into UTC milliseconds and an offset in minutes. The
 * tables hold values on both sides of the limits, so a change to a limit or a message has to be
 * made here too.
 */
#include "engine/app/command_line.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(CommandLineTest, AcceptsTheProgramsOptions) {
    CommandLine cl;
    std::string error;
    ASSERT_TRUE(CommandLine::Parse({"--headless", "--seconds", "2.5", "--data-dir", "/tmp/x", "--settings", "s.json"},
                                   cl, error));
    EXPECT_TRUE(cl.headless);
    EXPECT_DOUBLE_EQ(*cl.seconds, 2.5);
    EXPECT_EQ(cl.dataDir, "/tmp/x");
    EXPECT_EQ(cl.settingsFile, "s.json");
    // Parses into the object that already holds the first result. Options not given must fall back
    // to their defaults, which is why headless is expected to be false again below.
    ASSERT_TRUE(CommandLine::Parse({"--screenshot", "a.png", "--seconds", "1"}, cl, error));
    EXPECT_EQ(cl.screenshotFile, "a.png");
    EXPECT_FALSE(cl.headless);
    ASSERT_TRUE(CommandLine::Parse({"--input", "in.jsonl", "--seed", "4294967295", "--clock", "2026-03-01T10:00:00Z",
                                    "--seconds", "30"},
                                   cl, error));
    EXPECT_EQ(cl.inputFile, "in.jsonl");
    // 4294967295 is 2^32 - 1, the largest seed; the next number up is in the table of refused
    // arguments.
    EXPECT_EQ(*cl.seed, 4294967295u);
    EXPECT_EQ(cl.clock->unixMilliseconds, 1772359200000);
    EXPECT_EQ(cl.clock->offsetMinutes, 0);
}

TEST(CommandLineTest, ClockInstantsKeepTheirOffsetAsTheLocalZone) {
    struct Case {
        const char* text;
        int64_t unixMilliseconds;
        int offsetMinutes;
    };
    // The offset is subtracted to reach UTC: 12:00 at +02:00 is 10:00Z, the same instant as the
    // row above it, and 04:30 at -05:30 is 10:00Z as well, plus 250 ms for the .25. Digits beyond
    // milliseconds are cut off, not rounded: .9999999 gives 999, so the instant stays on 29
    // February.
    const Case cases[] = {
        {"1970-01-01T00:00:00Z", 0, 0},
        {"2026-03-01T10:00:00Z", 1772359200000, 0},
        {"2026-03-01T12:00:00+02:00", 1772359200000, 120},
        {"2026-03-01T04:30:00.25-05:30", 1772359200250, -330},
        {"2024-02-29T23:59:59.9999999Z", 1709251199999, 0},
    };
    for (const auto& c : cases) {
        CommandLine::Clock clock;
        ASSERT_TRUE(CommandLine::ParseInstant(c.text, clock)) << c.text;
        EXPECT_EQ(clock.unixMilliseconds, c.unixMilliseconds) << c.text;
        EXPECT_EQ(clock.offsetMinutes, c.offsetMinutes) << c.text;
    }
    CommandLine::Clock clock;
    // In order: 29 February outside a leap year, an instant before 1970, hour 24, an offset that
    // is too large, a dot without digits, trailing characters and an empty text.
    for (const char* bad : {"2025-02-29T00:00:00Z", "1969-12-31T23:59:59Z", "2026-03-01T24:00:00Z",
                            "2026-03-01T10:00:00+15:00", "2026-03-01T10:00:00.Z", "2026-03-01T10:00:00Zjunk", ""})
        EXPECT_FALSE(CommandLine::ParseInstant(bad, clock)) << bad;
}

TEST(CommandLineTest, RefusesBadArgumentsWithOneLine) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // A number must match as a whole, so a leading space, a trailing letter and a dot without
    // digits after it are refused. An option name or an empty string does not count as a value:
    // "--data-dir" followed by "--headless" reports the missing value instead of using
    // "--headless" as a folder. The screenshot rows check combinations, where each option is valid
    // by itself.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--seconds"}, "option --seconds needs a value"},
        {{"--seconds", "abc"}, "option --seconds needs a decimal number of seconds above 0 and at most 1000000, not 'abc'"},
        {{"--seconds", "-1"}, "option --seconds needs a decimal number of seconds above 0 and at most 1000000, not '-1'"},
        {{"--seconds", "0"}, "option --seconds needs a decimal number of seconds above 0 and at most 1000000, not '0'"},
        {{"--seconds", "2x"}, "option --seconds needs a decimal number of seconds above 0 and at most 1000000, not '2x'"},
        {{"--seconds", "inf"}, "option --seconds needs a decimal number of seconds above 0 and at most 1000000, not 'inf'"},
        // Only plain decimals whose frame count fits: strtod would read hex and exponents.
        {{"--seconds", "0x10"}, "option --seconds needs a decimal number of seconds above 0 and at most 1000000, not '0x10'"},
        {{"--seconds", "1e300"}, "option --seconds needs a decimal number of seconds above 0 and at most 1000000, not '1e300'"},
        {{"--seconds", "1000000.5"}, "option --seconds needs a decimal number of seconds above 0 and at most 1000000, not '1000000.5'"},
        {{"--seconds", " 5"}, "option --seconds needs a decimal number of seconds above 0 and at most 1000000, not ' 5'"},
        {{"--seconds", "5."}, "option --seconds needs a decimal number of seconds above 0 and at most 1000000, not '5.'"},
        {{"--seed", "-1"}, "option --seed needs a whole number from 0 to 4294967295, not '-1'"},
        {{"--seed", "4294967296"}, "option --seed needs a whole number from 0 to 4294967295, not '4294967296'"},
        {{"--seed", "7a"}, "option --seed needs a whole number from 0 to 4294967295, not '7a'"},
        {{"--clock", "2026-02-30T10:00:00Z"}, "option --clock needs an instant such as 2026-03-01T10:00:00Z, not '2026-02-30T10:00:00Z'"},
        {{"--clock", "2026-03-01T10:00:00"}, "option --clock needs an instant such as 2026-03-01T10:00:00Z, not '2026-03-01T10:00:00'"},
        {{"--clock", "2026-03-01 10:00Z"}, "option --clock needs an instant such as 2026-03-01T10:00:00Z, not '2026-03-01 10:00Z'"},
        {{"--input"}, "option --input needs a value"},
        {{"--data-dir", "--headless"}, "option --data-dir needs a value"},
        {{"--settings", ""}, "option --settings needs a value"},
        {{"--headless", "--screenshot", "a.png", "--seconds", "1"},
         "--screenshot needs the window; it cannot be combined with --headless"},
        {{"--screenshot", "a.png"}, "--screenshot needs --seconds"},
        {{"--x\nnew line"}, "unknown option '--x\\x0anew line'"},
    };
    for (const auto& c : cases) {
        CommandLine cl;
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(c.args, cl, error)) << c.args[0];
        EXPECT_EQ(error, c.error);
        // Matters for the last case, whose argument contains a line break: it has to appear as the
        // four characters \x0a, so the message still fits on one line.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

}  // namespace
}  // namespace engine
