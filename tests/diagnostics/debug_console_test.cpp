/*
 * Follows the debug console from the hidden tap target to the log export. Taps bring up the unlock
 * field, the entered text is checked against a digest setting, and the open state is saved for the
 * next launch. Further tests cover the log rows and their capture, the pages, the navigation
 * layout and the export file. The input helpers step the frames themselves, so the state can be
 * checked right after a press or an entry.
 */
#include "diagnostics/debug_console.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "diagnostics/console.h"
#include "diagnostics/console_test_support.h"
#include "diagnostics/content_text.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/settings.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/saved_data.h"
#include "scenes/debug_console_scene.h"

namespace Kelvanto::Utils::Debug::Console {
namespace {

using diagtest::ConsoleTest;

class DebugConsoleTest : public ConsoleTest {
protected:
    static bool FieldShown() { return Console()->input && Console()->input->activeSelf(); }
    // Needs both the console's flag and a page object that is really visible, so a console where
    // the two disagree does not count as open.
    static bool Open() { return Console()->console_active && Pages()->gameObject()->activeInHierarchy(); }
    std::string ReadExport(const std::string& name) const {
        // Binary mode keeps line ends as written, so the exports can be compared byte for byte.
        std::ifstream in(PathOf(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(DebugConsoleTest, SevenTapsInARowShowTheFieldAndATapOutsideStartsAgain) {
    Press(ActionButtonCentre(), 6);
    EXPECT_EQ(ActionButton::actions_couted, 6);
    Press({5, 5});  // outside
    EXPECT_EQ(ActionButton::actions_couted, 0);
    // Without the reset, the first of these six would have been the seventh tap and shown the
    // field.
    Press(ActionButtonCentre(), 6);
    EXPECT_FALSE(FieldShown()) << "six in a row after the reset";
    Press(ActionButtonCentre());
    EXPECT_TRUE(FieldShown());
    EXPECT_TRUE(Console()->input_active);
    EXPECT_FALSE(Open());
}

TEST_F(DebugConsoleTest, TheFieldClosesAfterFifteenSecondsWithoutText) {
    Press(ActionButtonCentre(), 7);
    ASSERT_TRUE(FieldShown());
    // Half a second short of the limit; the further second below ends at 15.5 s, just past it.
    StepSeconds(14.5f);
    EXPECT_TRUE(FieldShown());
    StepSeconds(1);
    EXPECT_FALSE(FieldShown());
    EXPECT_FALSE(Console()->input_active);
}

TEST_F(DebugConsoleTest, TheUnlockTextOpensItCloseClosesItAndBothAreStored) {
    Unlock();
    EXPECT_TRUE(Open());
    EXPECT_EQ(SavedOpenFlag(), 1);
    // Longer than the field's 15 s limit, which must not close a console that is already open.
    StepSeconds(20);
    EXPECT_TRUE(Open()) << "no time-out while open";

    FocusField();
    // While locked, a wrong text closes the field; once open, it is ignored.
    Type("something else");
    EXPECT_TRUE(Open()) << "only \"close\" does anything while open";
    FocusField();
    Type("close");
    EXPECT_FALSE(Open());
    EXPECT_FALSE(FieldShown());
    EXPECT_EQ(SavedOpenFlag(), 0);
    // The unlock text must not reach the log, because log lines are shown in the console and
    // written to the export.
    for (const std::string& line : lines()) EXPECT_EQ(line.find(kUnlockText), std::string::npos) << line;
}

TEST_F(DebugConsoleTest, AWrongTextClosesTheFieldAndTheTapsStartAgain) {
    // Differs from the unlock text only in the case of its last letter, so the comparison has to
    // be exact.
    Unlock("open the consolE");
    EXPECT_FALSE(Open());
    EXPECT_FALSE(FieldShown());
    EXPECT_EQ(ActionButton::actions_couted, 0);
}

// An unset digest opens nothing, not even for an empty entry or the digest of an empty text.
TEST_F(DebugConsoleTest, AnEmptyDigestSettingUnlocksNothing) {
    engine::Settings::Set(DebugConsole::KEY_SETTING, "");
    for (const std::string& text : {std::string(kUnlockText), std::string(" "), DebugConsole::Digest("")}) {
        Unlock(text);
        EXPECT_FALSE(Open()) << text;
    }
    Press(ActionButtonCentre(), 7);
    // Handed straight to the handler, because Type would add a line end and go through the input
    // system.
    Console()->OnInputEnd("");
    EXPECT_FALSE(Open());
}

TEST_F(DebugConsoleTest, AnOpenConsoleReopensAtTheNextLaunchAndAClosedOneDoesNot) {
    Unlock();
    RelaunchWithConsole();
    // No unlock text was entered after the relaunch, so only the saved flag can have opened it.
    EXPECT_TRUE(Open());
    EXPECT_TRUE(FieldShown()) << "so that \"close\" can be typed";
    FocusField();
    Type("close");
    RelaunchWithConsole();
    EXPECT_FALSE(Open());
}

TEST_F(DebugConsoleTest, ADamagedOpenFlagReadsAsClosed) {
    // Puts text where a number is expected: the value is reported once and the console stays
    // closed, rather than opening on a flag it cannot read.
    SavedData::SetString(DebugConsole::KEY_SAVED_STATE, "yes please");
    RelaunchWithConsole();
    EXPECT_FALSE(Open());
    EXPECT_EQ(CountLines("the saved \"debug_console_enabled\" is not a number"), 1);
}

TEST_F(DebugConsoleTest, SaveLogsWritesTheExportAndSaysWhere) {
    Unlock();
    engine::Log::Info("a line for the export");
    ASSERT_TRUE(Pages()->SaveLogs());
    // The fixture's clock: 10:00 UTC with a local offset of one hour.
    const std::string name = "_com.kelvanto.partyhouse_11:00_logs.txt";
    EXPECT_EQ(CountLines("[info] Logs were saved in: " + PathOf(name)), 1);
    const std::string text = ReadExport(name);
    EXPECT_NE(text.find("a line for the export\n"), std::string::npos);
    EXPECT_NE(text.find("AdServices.state: "), std::string::npos);
    // The scratch file must be gone after a successful export, leaving just the finished one.
    EXPECT_FALSE(Has(name + ".tmp"));
}

TEST_F(DebugConsoleTest, AFailedExportIsAnErrorAndKeepsThePreviousOne) {
    Unlock();
    ASSERT_TRUE(Pages()->SaveLogs());
    // Both exports fall in the same minute of the fixture's clock and so share one name, which is
    // what puts the first at risk.
    const std::string name = "_com.kelvanto.partyhouse_11:00_logs.txt";
    const std::string before = ReadExport(name);
    // Something in the way of the scratch file: nothing can be written.
    std::filesystem::create_directory(PathOf(name + ".tmp"));
    ClearLog();
    engine::Log::Info("a line after the first export");
    EXPECT_FALSE(Pages()->SaveLogs());
    // Since the text goes to the scratch file first, a failure there never touches the finished
    // export.
    EXPECT_EQ(ReadExport(name), before);
    EXPECT_EQ(CountLines("[error] Logs could not be saved in: " + PathOf(name)), 1);
    EXPECT_EQ(CountLines("Logs were saved in:"), 1) << "only the first export";
}

TEST_F(DebugConsoleTest, TheExportNameKeepsOnlySafeCharactersOfTheBundleId) {
    // Hour and minute are padded to two digits: 9 and 5 become 09:05.
    EXPECT_EQ(Console::ExportFileName("com.kelvanto.partyhouse", 9, 5),
              "_com.kelvanto.partyhouse_09:05_logs.txt");
    // Slashes and the space are dropped while dots, hyphens and underscores stay. With no slash
    // left, the two leading dots are just part of a file name and cannot lead out of the folder.
    EXPECT_EQ(Console::ExportFileName("../com/evil app-1_x", 23, 59), "_..comevilapp-1_x_23:59_logs.txt");
}

TEST_F(DebugConsoleTest, ALongLineShowsItsFirstHundredCharactersUntilTapped) {
    Unlock();
    ContentText* logs = Pages()->content_logs.Get();
    LogEntry* row = logs->AddLog(std::string(150, 'x'), 3);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text->text, std::string(100, 'x') + "...");
    row->Toggle();
    EXPECT_EQ(row->text->text, std::string(150, 'x'));
    // Characters, not bytes: 120 two-byte letters are cut after 100 letters.
    std::string umlauts;
    for (int i = 0; i < 120; ++i) umlauts += "\xC3\xA4";
    // 100 letters of two bytes each are 200 bytes; a cut counted in bytes would have stopped after
    // 50 letters.
    EXPECT_EQ(LogEntry::ShortText(umlauts, true), umlauts.substr(0, 200) + "...");
    // A short text is still cut at its first line break, and no dots are added for the lines left
    // out.
    EXPECT_EQ(LogEntry::ShortText("first\nsecond", true), "first");
}

TEST_F(DebugConsoleTest, TheFiftyFirstRowDropsTheOldest) {
    ContentText* logs = Pages()->content_logs.Get();
    // Rows 0 to 50 are 51 rows, one over the limit of 50, so row 0 goes and row 1 becomes the
    // oldest.
    for (int i = 0; i < 51; ++i) logs->AddLog("row " + std::to_string(i), 3);
    std::vector<LogEntry*> rows = logs->Rows();
    ASSERT_EQ(rows.size(), 50u);
    EXPECT_EQ(rows.front()->full_text, "row 1");
    EXPECT_EQ(rows.back()->full_text, "row 50");
    // The dropped row's object is destroyed later than the drop itself, so the count is checked
    // again after a frame.
    Step();
    EXPECT_EQ(logs->Rows().size(), 50u) << "the deferred destroy is not counted twice";
}

TEST_F(DebugConsoleTest, EngineLogLinesAreCapturedOnceWithSceneAndTime) {
    ContentText* logs = Pages()->content_logs.Get();
    // A row whose making logs: that line is not captured again (no capture inside a capture).
    engine::Prefab logging = logs->rowTemplate;
    // The old builder is copied into the lambda. Calling it through the template instead would
    // reach this lambda again and never end.
    logs->rowTemplate.build = [inner = logging.build](engine::GameObject& go) {
        inner(go);
        engine::Log::Warning("row built");
    };
    const size_t before = logs->Rows().size();
    engine::Log::Error("something failed");
    // One more row, not two: the warning logged while the row is being built must not make a row
    // of its own, or each row would lead to another.
    ASSERT_EQ(logs->Rows().size(), before + 1);
    const std::string text = logs->Rows().back()->full_text;
    EXPECT_EQ(text.rfind("something failed\n", 0), 0u) << text;
    // The row carries the fixture's local time, one hour ahead of UTC, like the export's name.
    EXPECT_NE(text.find("\n2026-01-15 11:00:"), std::string::npos) << text;
    EXPECT_EQ(logs->Rows().back()->text->color, engine::Color::Red());

    // Paused from the logs button (a second press on the shown page), resumed by a third.
    Unlock();
    Pages()->ShowLogsContent();
    Pages()->ShowLogsContent();
    EXPECT_EQ(Pages()->txtLogNavigationBtn->text, "Logs\n(paused)");
    // Counted after pausing, since unlocking and the page switches may themselves have logged
    // lines.
    const size_t paused = logs->Rows().size();
    engine::Log::Info("not captured");
    EXPECT_EQ(logs->Rows().size(), paused);
    Pages()->ShowLogsContent();
    EXPECT_EQ(Pages()->txtLogNavigationBtn->text, "Logs\n(active)");
}

TEST_F(DebugConsoleTest, OnePageAtATimeAndTheGameInfoSurvivesAZeroFrameTime) {
    Unlock();
    Pages()->ShowStatsContent();
    EXPECT_TRUE(Pages()->content_stats->gameObject()->activeSelf());
    EXPECT_FALSE(Pages()->content_logs->gameObject()->activeSelf());
    Pages()->ShowVersionsContent();
    EXPECT_FALSE(Pages()->content_stats->gameObject()->activeSelf());
    EXPECT_TRUE(Pages()->content_versions->gameObject()->activeSelf());
    // None hides the current page without showing another.
    Pages()->SwitchMenu(ConsoleMenu::None);
    EXPECT_FALSE(Pages()->content_versions->gameObject()->activeSelf());

    // A frame that lasts no time would make the frame rate a division by zero; the label has to
    // read 0.0 instead.
    Step(1, 0.0f);
    const std::string info = Console()->txtGameInfo->text;
    EXPECT_EQ(info.rfind("Game ID: com.kelvanto.partyhouse\nScene ID: ", 0), 0u) << info;
    EXPECT_NE(info.find("\nFPS: 0.0"), std::string::npos) << info;
}

TEST_F(DebugConsoleTest, TheNavigationFitsTheCanvasAndNoButtonsSkipTheLayout) {
    engine::GridLayoutGroup* grid = Console()->navigation_menu_layout.Get();
    EXPECT_GT(grid->cellSize.x, 0);
    EXPECT_EQ(grid->cellSize.y, 40);
    // Destroyed immediately, because a deferred destroy would leave the buttons in the grid when
    // the layout runs below.
    for (engine::RectTransform* button : grid->rectChildren())
        engine::Object::DestroyImmediate(button->gameObject());
    // A marker size that a real layout would not leave in place: still finding 7 afterwards shows
    // that the cell size was not written.
    grid->cellSize = {7, 7};
    Console()->LayoutNavigation();
    EXPECT_EQ(grid->cellSize.x, 7) << "nothing laid out, nothing divided by zero";
}

TEST_F(DebugConsoleTest, TheLastAdLabelNamesNetworkTypeAndReward) {
    Console()->UpdateLastAdInfo("Kidoz", "video", true);
    EXPECT_EQ(Console()->textLastAdInfo->text,
              "Last completed ad info:\nAd network: Kidoz\nAd type: video\nReward given: True\n");
}

TEST_F(DebugConsoleTest, ASecondConsoleDestroysItself) {
    DebugConsole* first = Console();
    game::BuildDebugConsole();
    // Gives the second console a frame to start, find the instance taken and be destroyed.
    Step();
    EXPECT_EQ(Console(), first);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<DebugConsole>().size(), 1u);
}

}  // namespace
}  // namespace Kelvanto::Utils::Debug::Console
