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
    ASSERT_TRUE(CommandLine::Parse({"--screenshot", "a.png", "--seconds", "1"}, cl, error));
    EXPECT_EQ(cl.screenshotFile, "a.png");
    EXPECT_FALSE(cl.headless);
}

TEST(CommandLineTest, RefusesBadArgumentsWithOneLine) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--seconds"}, "option --seconds needs a value"},
        {{"--seconds", "abc"}, "option --seconds needs a positive number of seconds, not 'abc'"},
        {{"--seconds", "-1"}, "option --seconds needs a positive number of seconds, not '-1'"},
        {{"--seconds", "0"}, "option --seconds needs a positive number of seconds, not '0'"},
        {{"--seconds", "2x"}, "option --seconds needs a positive number of seconds, not '2x'"},
        {{"--seconds", "inf"}, "option --seconds needs a positive number of seconds, not 'inf'"},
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
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

}  // namespace
}  // namespace engine
