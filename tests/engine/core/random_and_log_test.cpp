/*
 * Checks the random ranges and seeding, and how log listeners behave when they change or use the
 * log from within their own call. Both fixtures add nothing to the engine fixture, whose listener
 * backs LogContains.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "support/engine_test.h"

namespace engine {
namespace {

class RandomTest : public testsupport::EngineTest {};

TEST_F(RandomTest, IntegerDrawsExcludeTheUpperBoundRealDrawsIncludeBoth) {
    std::set<int> ints;
    // Start at the opposite ends so that draws pull them apart. With 20000 draws, missing the
    // lowest or highest thousandth is practically impossible.
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        ints.insert(Random::Range(48, 52));
        float f = Random::Range(0.0f, 1.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    EXPECT_EQ(ints, (std::set<int>{48, 49, 50, 51}));
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed integer range returns its first argument, whereas reversed real bounds
    // are accepted as an interval.
    EXPECT_EQ(Random::Range(5, 3), 5);
    float swapped = Random::Range(2.0f, 1.0f);
    EXPECT_GE(swapped, 1.0f);
    EXPECT_LE(swapped, 2.0f);
}

TEST_F(RandomTest, SeedingRepeatsTheSequence) {
    Random::InitState(7);
    std::vector<int> a;
    for (int i = 0; i < 10; ++i) a.push_back(Random::Range(0, 1000));
    Random::InitState(7);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::Range(0, 1000), a[static_cast<size_t>(i)]);
}

class LogTest : public testsupport::EngineTest {};

TEST_F(LogTest, ListenersSeeEveryLineAndMayRemoveThemselves) {
    std::vector<std::string> seen;
    int id = 0;
    // The listener reads id by reference at call time, when AddListener has long since returned
    // it. Removal happens while the log is calling this very listener.
    id = Log::AddListener([&](LogLevel level, const std::string& text) {
        seen.push_back(std::string(LogLevelName(level)) + ":" + text);
        if (text == "stop") Log::RemoveListener(id);
    });
    Log::Info("a");
    Log::Warning("b");
    Log::Error("stop");
    Log::Info("after");
    EXPECT_EQ(seen, (std::vector<std::string>{"info:a", "warning:b", "error:stop"}));
    EXPECT_TRUE(LogContains("[info] after"));  // the fixture's own listener still runs
}

TEST_F(LogTest, AListenerThatLogsDoesNotRecurse) {
    int calls = 0;
    Log::AddListener([&](LogLevel, const std::string&) {
        ++calls;
        Log::Info("from inside");
    });
    Log::Info("outer");
    // The line logged from inside is not handed back to the listener, which would otherwise call
    // itself without end.
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine
