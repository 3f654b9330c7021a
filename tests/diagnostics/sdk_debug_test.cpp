/*
 * Follows debug lines of third-party services from a queue to rows on a console page. Log puts a
 * line in the queue, and the page turns queued lines into rows when a frame runs while it is
 * shown. InitDebugService gives a service a switch, whose state is kept in the saved data and
 * decides whether that service's rows are visible. Queue and page each keep fifty lines, so the
 * tests fill them separately.
 */
#include "diagnostics/sdk_debug.h"

#include <gtest/gtest.h>

#include <regex>

#include "diagnostics/console_test_support.h"
#include "diagnostics/content_sdk_debugging.h"
#include "diagnostics/content_text.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/saved_data.h"

namespace Kelvanto::Utils::Debug {
namespace {

using Console::ContentSDKDebugging;
using Console::LogEntry;
using Console::SDKDebuggingEntry;
using diagtest::ConsoleTest;
using Service = SDKDebug::ServiceName;

class SDKDebugTest : public ConsoleTest {
protected:
    static Console::ContentText* LogPage() { return Pages()->content_sdk_debugging_logs.Get(); }
    // Returns a list because a service registered twice has two switches. The entries hold their
    // service as a plain int, hence the cast.
    static std::vector<SDKDebuggingEntry*> Switches(Service s) {
        std::vector<SDKDebuggingEntry*> out;
        for (SDKDebuggingEntry* e : SDKDebuggingEntry::Live())
            if (e->filter == static_cast<int>(s)) out.push_back(e);
        return out;
    }
    void ShowLogPage() {
        Unlock();
        Pages()->ShowSDKDebuggingLogsContent();
        // The frame is needed: opening the page alone does not create the rows the tests then
        // read.
        Step();
    }
};

TEST_F(SDKDebugTest, TheQueueKeepsTheNewestFiftyLinesOldestFirstAndNothingReachesTheLog) {
    // Counted before logging, since set-up may already have written lines; only a change would
    // show that a debug line leaked into the log.
    const size_t logged = lines().size();
    for (int i = 0; i < 120; ++i) SDKDebug::Log(Service::Kidoz, "line " + std::to_string(i));
    ASSERT_EQ(SDKDebug::logQueue.size(), SDKDebug::kQueueLimit);
    EXPECT_EQ(SDKDebug::logQueue.front().message, "line 70");
    EXPECT_EQ(SDKDebug::logQueue.back().message, "line 119");
    EXPECT_EQ(lines().size(), logged);
}

TEST_F(SDKDebugTest, ALineOfASwitchedOffServiceGetsAHiddenRowThatTheSwitchReveals) {
    SDKDebug::InitDebugService(Service::Kidoz);
    ASSERT_EQ(Switches(Service::Kidoz).size(), 1u) << "the page exists: its row at once";
    SDKDebuggingEntry* sw = Switches(Service::Kidoz).front();
    EXPECT_EQ(sw->textTitle->text, "Kidoz");
    EXPECT_EQ(sw->textButton->text, "Disabled");
    EXPECT_EQ(sw->img->color, engine::Color::Red());

    SDKDebug::Log(Service::Kidoz, "first");
    SDKDebug::Log(Service::Chartboost, "never registered");
    SDKDebug::Log(Service::Kidoz, "second");
    ClearLog();
    ShowLogPage();
    std::vector<LogEntry*> rows = LogPage()->Rows();
    // All three lines get a row, also the one of the service that was never registered. Hidden
    // rows are kept rather than left out, so a switch can reveal them later.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(SDKDebug::logQueue.empty());
    // The second line of a row is a time stamp with milliseconds, which differs on each run, so
    // its form is matched and not its value.
    const std::regex form("first\n\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\n");
    EXPECT_TRUE(std::regex_match(rows[0]->full_text, form)) << rows[0]->full_text;
    EXPECT_EQ(rows[2]->full_text.rfind("second\n", 0), 0u);
    for (LogEntry* row : rows) EXPECT_FALSE(row->gameObject()->activeSelf());

    Pages()->ShowSDKDebuggingContent();
    Step();
    // Turning the switch on also reaches rows made while it was off: the first and third appear,
    // and the state is saved as 1.
    sw->btn->Press();
    EXPECT_EQ(sw->textButton->text, "Enabled");
    EXPECT_EQ(sw->img->color, engine::Color::Green());
    EXPECT_EQ(SavedData::GetInt("SDKDebugging_Kidoz_enabled", 0), 1);
    EXPECT_TRUE(rows[0]->gameObject()->activeSelf());
    EXPECT_TRUE(rows[2]->gameObject()->activeSelf());
    EXPECT_FALSE(rows[1]->gameObject()->activeSelf()) << "a service without a switch stays hidden";
    for (const std::string& line : lines()) EXPECT_EQ(line.find("first"), std::string::npos) << line;
}

TEST_F(SDKDebugTest, ASwitchStaysOnAfterARelaunchAndItsNewRowsShow) {
    SDKDebug::InitDebugService(Service::KelvAds);
    Switches(Service::KelvAds).front()->OnClick();
    RelaunchWithConsole();
    // Registration does not survive the relaunch and is repeated; the new switch takes its state
    // from the saved data.
    SDKDebug::InitDebugService(Service::KelvAds);
    SDKDebuggingEntry* sw = Switches(Service::KelvAds).front();
    EXPECT_TRUE(sw->isEnabled);
    EXPECT_EQ(sw->textButton->text, "Enabled");
    SDKDebug::Log(Service::KelvAds, "visible");
    ShowLogPage();
    ASSERT_EQ(LogPage()->Rows().size(), 1u);
    EXPECT_TRUE(LogPage()->Rows().front()->gameObject()->activeSelf());
}

TEST_F(SDKDebugTest, AServiceRegisteredBeforeThePageAndTwiceGetsRowsThatMoveTogether) {
    // The page is made with a row for each service registered so far, in order.
    Relaunch();
    SavedData::Init();
    // No console exists yet at this point, so both registrations have to wait for the page that
    // BuildConsole makes.
    SDKDebug::InitDebugService(Service::StatsTracker);
    SDKDebug::InitDebugService(Service::StatsTracker);
    BuildConsole();
    std::vector<SDKDebuggingEntry*> rows = Switches(Service::StatsTracker);
    ASSERT_EQ(rows.size(), 2u);
    // Both rows stand for one saved state, so a click on the first must also update the second's
    // flag and caption.
    rows[0]->OnClick();
    EXPECT_TRUE(rows[1]->isEnabled);
    EXPECT_EQ(rows[1]->textButton->text, "Enabled");
}

TEST_F(SDKDebugTest, ADamagedSwitchReadsOff) {
    SavedData::SetString("SDKDebugging_Kidoz_enabled", "on");
    EXPECT_FALSE(SDKDebug::IsServiceInTestMode(Service::Kidoz));
    SDKDebug::InitDebugService(Service::Kidoz);
    EXPECT_FALSE(Switches(Service::Kidoz).front()->isEnabled);
    // Replacing the text with a number takes effect without a new registration, so the state is
    // read from the saved data on each query.
    SavedData::SetInt("SDKDebugging_Kidoz_enabled", 1);
    EXPECT_TRUE(SDKDebug::IsServiceInTestMode(Service::Kidoz));
}

TEST_F(SDKDebugTest, ThePageKeepsFiftyRows) {
    ShowLogPage();
    for (int i = 0; i < 80; ++i) {
        SDKDebug::Log(Service::Kidoz, "n" + std::to_string(i));
        if (i % 10 == 0) Step();
    }
    Step();
    EXPECT_EQ(LogPage()->Rows().size(), 50u);
    EXPECT_EQ(LogPage()->Rows().back()->full_text.rfind("n79\n", 0), 0u);
}

}  // namespace
}  // namespace Kelvanto::Utils::Debug
