/*
 * Takes the static SavedData store through one or more launches per test and checks what survives:
 * the identity, the session count and the stored keys. Values live in two places, a save file in
 * the test's folder and a text copy in PlayerPrefs, the mirror; several tests remove or damage the
 * file to see the mirror take over. A new launch is Relaunch() followed by Init(), and what is
 * read from PlayerPrefs between the two is what had reached the disk. A test that needs an old or
 * broken save writes it before Init(), because Init() is what reads it.
 */
#include "foundation/saved_data.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/platform/wall_clock.h"
#include "engine/storage/player_prefs.h"
#include "engine/text/culture.h"
#include "foundation/save_test_support.h"

namespace Kelvanto {
namespace {

using engine::PlayerPrefs;

class SavedDataTest : public savetest::SaveTest {};

TEST_F(SavedDataTest, FreshInstallThenNextLaunchKeepsTheIdentity) {
    SavedData::Init();
    EXPECT_TRUE(SavedData::initialized);
    EXPECT_TRUE(SavedData::first_run);
    EXPECT_EQ(SavedData::session_num, 1);
    // Three digits of milliseconds and 13 digits or capital letters make up the 16. The size is
    // asserted first because substr(3) throws on a string shorter than three characters.
    ASSERT_EQ(SavedData::player_id.size(), 16u);
    // The fixture's clock stands at a whole second: its millisecond is 000.
    EXPECT_EQ(SavedData::player_id.substr(0, 3), "000");
    for (char c : SavedData::player_id.substr(3))
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'Z')) << c;
    EXPECT_DOUBLE_EQ(SavedData::first_launch_timestamp, engine::WallClock::UtcNow().ToUnixSeconds());
    EXPECT_EQ(SavedData::first_launch_version_code, 1000000);  // app version 1.0.0
    EXPECT_EQ(CountLines("[info] SavedData doesn't exist, creating new."), 1);
    EXPECT_EQ(PlayerPrefs::GetString(SavedData::PREF_HAS_BACKUP), "1");
    EXPECT_EQ(PlayerPrefs::GetString(SavedData::PREF_DATA_PATH), folder);
    // Copied out because the next Init() sets the static members again, and comparing them with
    // themselves would prove nothing.
    const std::string id = SavedData::player_id;
    const double firstLaunch = SavedData::first_launch_timestamp;

    // An hour passes so that a timestamp taken anew by the second launch would be 3600 too large
    // and fail the comparison below.
    clock().Advance(3600);
    Relaunch();
    SavedData::Init();
    EXPECT_FALSE(SavedData::first_run);
    EXPECT_EQ(SavedData::session_num, 2);
    EXPECT_EQ(SavedData::player_id, id);
    EXPECT_DOUBLE_EQ(SavedData::first_launch_timestamp, firstLaunch);
    // The first launch did log this text, so a count of 0 also relies on Relaunch() having emptied
    // the log.
    EXPECT_EQ(CountLines("creating new"), 0);
    EXPECT_TRUE(AnalyticsEvents().empty());
}

// The start-up save is the only save of a launch that ends at once (a crash, a kill): the mirror
// and its flag must be on the disk after it, so that a save file lost later still has the mirror.
TEST_F(SavedDataTest, TheMirrorFlagReachesTheDiskWithTheStartUpSave) {
    SavedData::Init();
    const std::string id = SavedData::player_id;
    Relaunch();  // nothing saved after the start-up save
    EXPECT_EQ(PlayerPrefs::GetString(SavedData::PREF_HAS_BACKUP), "1") << "read back from the disk";

    // Both names go, since a leftover temporary file could otherwise supply the data and the
    // mirror would not be put to the test.
    for (const char* name : {SavedData::SAVED_DATA_FILE, SavedData::SAVED_DATA_FILE_TEMP})
        std::remove(PathOf(name).c_str());
    SavedData::Init();
    EXPECT_FALSE(SavedData::first_run) << "the mirror was not taken";
    EXPECT_EQ(SavedData::player_id, id);
    EXPECT_EQ(SavedData::session_num, 2);
}

TEST_F(SavedDataTest, TypedValuesAreTextMirroredIntoThePreferences) {
    SavedData::Init();
    SavedData::SetInt("k", 5);
    EXPECT_EQ(SavedData::GetInt("k", 0), 5);
    EXPECT_EQ(SavedData::GetString("k", ""), "5");
    EXPECT_EQ(PlayerPrefs::GetString("k"), "5");

    EXPECT_EQ(SavedData::GetInt("absent", 7), 7);
    EXPECT_FALSE(SavedData::HasKey("absent")) << "reading a default stores nothing";

    SavedData::SetString("empty", "");
    EXPECT_EQ(SavedData::GetString("empty", "default"), "") << "empty and absent differ";

    // Doubles are written in the current culture and read back whatever the culture.
    engine::Culture::SetCurrent("de-DE");
    // The decimal comma is the trap: en-US uses the comma to group digits, so a plain en-US parse
    // of "1234,5" could give 12345. Getting 1234.5 back shows that GetDouble does not rely on the
    // culture of the moment.
    SavedData::SetDouble("d", 1234.5);
    EXPECT_EQ(SavedData::GetString("d", ""), "1234,5");
    engine::Culture::SetCurrent("en-US");
    EXPECT_DOUBLE_EQ(SavedData::GetDouble("d", 0), 1234.5);

    // SetJSON puts a backslash before each quote and GetJSON takes it away again. GetString shows
    // the stored form, so JSON written with one pair of methods and read with the other comes back
    // with its backslashes.
    SavedData::SetJSON("j", R"({"list":[{"a":"x"}]})");
    EXPECT_EQ(SavedData::GetString("j", ""), R"({\"list\":[{\"a\":\"x\"}]})");
    EXPECT_EQ(SavedData::GetJSON("j", ""), R"({"list":[{"a":"x"}]})");
    SavedData::SetString("plain", R"({"a":1})");
    EXPECT_EQ(SavedData::GetJSON("plain", ""), R"({"a":1})") << "the JSON getter takes both forms";
}

TEST_F(SavedDataTest, TextThatIsNoNumber) {
    SavedData::Init();
    SavedData::SetString("n", "twelve");
    // The two getters differ on bad text: GetInt throws, while GetDouble hands back the caller's
    // default. A caller of GetInt must therefore be ready for FormatError even though it passes a
    // default.
    EXPECT_THROW(SavedData::GetInt("n", 0), FormatError);
    EXPECT_DOUBLE_EQ(SavedData::GetDouble("n", 2.5), 2.5);
    // Written straight to PlayerPrefs, so the dictionary lacks the key. The throw, instead of the
    // default 0, proves that GetInt falls through to the mirror and parses what it finds there.
    PlayerPrefs::SetString("mirror only", "x1");
    EXPECT_THROW(SavedData::GetInt("mirror only", 0), FormatError);
}

TEST_F(SavedDataTest, WithAnEmptyDictionaryEveryGetterReadsTheMirror) {
    SavedData::Init();
    SavedData::SetInt("i", 42);
    SavedData::SetDouble("d", 0.25);
    SavedData::SetString("s", "text");
    SavedData::SetJSON("j", R"({"a":"b"})");
    ASSERT_TRUE(SavedData::Save());
    const std::string id = SavedData::player_id;

    // The file goes before Relaunch(), so Init() finds no save and has to take the identity from
    // the mirror. The single analytics event names that cause.
    std::remove(PathOf(SavedData::SAVED_DATA_FILE).c_str());
    Relaunch();
    SavedData::Init();
    EXPECT_FALSE(SavedData::first_run);
    EXPECT_EQ(SavedData::player_id, id);
    EXPECT_EQ(SavedData::session_num, 2);
    EXPECT_EQ(AnalyticsEvents(),
              std::vector<std::string>{"saved_data_recovered:error_cause=file_does_not_exist"});
    EXPECT_EQ(SavedData::GetInt("i", 0), 42);
    EXPECT_DOUBLE_EQ(SavedData::GetDouble("d", 0), 0.25);
    EXPECT_EQ(SavedData::GetString("s", ""), "text");
    EXPECT_EQ(SavedData::GetJSON("j", ""), R"({"a":"b"})");
    EXPECT_TRUE(SavedData::HasKey("i"));
}

TEST_F(SavedDataTest, IdentityTextThatIsNoNumberDoesNotStopTheLaunch) {
    // Each identity field is read on its own: a bad one falls back and the ones after it are still
    // read. "12.5" counts as bad too, since the play time is stored as a whole number. With "lots"
    // unreadable the session count starts over, and this launch makes it 1.
    Write(SavedData::SAVED_DATA_FILE, savetest::SaveFileText({{"player_id", "123ABCDEFGHIJKLM"},
                                                              {"session_num", "lots"},
                                                              {"total_play_time", "12.5"},
                                                              {"first_launch_timestamp", "soon"},
                                                              {"first_launch_version_code", "1000000"},
                                                              {"Coins", "30"}}));
    PlayerPrefs::SetString(SavedData::PREF_HAS_BACKUP, "1");
    ASSERT_NO_THROW(SavedData::Init());
    EXPECT_TRUE(SavedData::initialized);
    EXPECT_EQ(SavedData::player_id, "123ABCDEFGHIJKLM");
    EXPECT_EQ(SavedData::session_num, 1);
    EXPECT_EQ(SavedData::total_play_time, 0);
    EXPECT_EQ(SavedData::first_launch_timestamp, 0);
    EXPECT_EQ(SavedData::first_launch_version_code, 1000000);
    EXPECT_EQ(CountLines("[error] SavedData::Init: Failed to read session_num "), 1);
    EXPECT_EQ(CountLines("[error] SavedData::Init: Failed to read total_play_time "), 1);
    EXPECT_EQ(SavedData::GetInt("Coins", 0), 30);
    EXPECT_EQ(SavedData::GetString("session_num", ""), "1") << "the launch's own values are saved";
}

// Ties go to the even neighbour: 12.5 gives 12 and 13.5 gives 14, where rounding half up would
// give 13 for the first and 1 for 0.5. The default of -1 keeps a missing key from passing as the
// saved 0.
TEST_F(SavedDataTest, SaveWritesThePlayTimeRoundedHalfToEven) {
    SavedData::Init();
    for (auto [seconds, saved] :
         std::vector<std::pair<double, int>>{{12.5, 12}, {13.5, 14}, {13.49, 13}, {0.5, 0}}) {
        SavedData::total_play_time = seconds;
        SavedData::Save();
        EXPECT_EQ(SavedData::GetInt("total_play_time", -1), saved) << seconds;
    }
}

TEST_F(SavedDataTest, AutosaveComesOneSecondAfterTheFirstChange) {
    SavedData::Init();
    engine::GameObject::Create("ticker")->AddComponent<savetest::StoreTicker>();
    Step(5);
    const std::string before = Read(SavedData::SAVED_DATA_FILE);

    SavedData::SetInt("first", 1);
    int frames = 0;
    // The save is noticed by the file's text changing. The limit of 200 frames ends the loop if no
    // save ever comes, and the range checks below then fail.
    while (Read(SavedData::SAVED_DATA_FILE) == before && frames < 200) {
        // Set half a second in. If this change restarted the delay, the save would come near frame
        // 90 and break the upper limit of 61; as it does not, the one save carries both keys.
        if (frames == 30) SavedData::SetInt("second", 2);  // does not move the save
        Step();
        ++frames;
    }
    // 1.0 s of 1/60 s frames, and at most one frame more.
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 61);
    EXPECT_FALSE(SavedData::has_modifications);
    EXPECT_NE(Read(SavedData::SAVED_DATA_FILE).find("\"k\":\"second\""), std::string::npos);

    // Play time is frame time.
    EXPECT_NEAR(SavedData::total_play_time, (5 + frames) / 60.0, 1e-4);
    const std::string after = Read(SavedData::SAVED_DATA_FILE);
    // Two seconds of frames, twice the autosave delay, so a save still pending would have shown.
    Step(120);
    EXPECT_EQ(Read(SavedData::SAVED_DATA_FILE), after) << "no change, no save";
}

TEST_F(SavedDataTest, ClearedStoreStaysClearedAcrossALaunch) {
    SavedData::Init();
    SavedData::SetInt("Coins", 500);
    SavedData::SetJSON("GiftList", R"({"list":[]})");
    PlayerPrefs::SetInt("Music", 0);
    PlayerPrefs::SetInt("gameLaunched", 1);
    SavedData::Save();
    const std::string id = SavedData::player_id;

    // Clear() deletes the file, empties the dictionary and removes the mirrored copies. Were the
    // copies left, the getters would find the old 500 through the mirror. Preferences set
    // directly, such as "Music", are not the store's keys and remain.
    SavedData::Clear();
    EXPECT_FALSE(Has(SavedData::SAVED_DATA_FILE));
    EXPECT_TRUE(SavedData::pairs().empty());
    EXPECT_FALSE(SavedData::has_modifications);
    EXPECT_EQ(SavedData::GetInt("Coins", -1), -1) << "no old value through the mirror";
    EXPECT_FALSE(SavedData::HasKey("GiftList"));
    EXPECT_EQ(PlayerPrefs::GetInt("Music", 1), 0) << "audio settings stay";
    EXPECT_EQ(PlayerPrefs::GetInt("gameLaunched", 0), 1) << "the first-launch flag stays";

    // Killed before any further save: the next launch keeps the identity and nothing else.
    Relaunch();
    SavedData::Init();
    // With the file gone, the identity can only come from the preferences, so Clear() must leave
    // it there; the recovery event confirms that path.
    EXPECT_EQ(SavedData::player_id, id);
    EXPECT_EQ(SavedData::session_num, 2);
    EXPECT_EQ(SavedData::GetInt("Coins", -1), -1);
    EXPECT_EQ(AnalyticsEvents(),
              std::vector<std::string>{"saved_data_recovered:error_cause=file_does_not_exist"});
}

TEST_F(SavedDataTest, ClearAlsoRemovesKeysKnownOnlyFromTheMirror) {
    SavedData::Init();
    SavedData::SetInt("Coins", 500);
    SavedData::Save();
    // The damaged save and the missing temporary file force Init() back to the older backup. That
    // leaves "Coins" in the mirror but not in the dictionary, so a Clear() that went only through
    // the dictionary's keys would miss it.
    Write(SavedData::SAVED_DATA_FILE, "damaged");
    std::remove(PathOf(SavedData::SAVED_DATA_FILE_TEMP).c_str());

    Relaunch();
    SavedData::Init();  // the dictionary comes from the backup, which predates "Coins"; the mirror has it
    // Asserted because the test means nothing unless the mirror still supplies the value before
    // Clear().
    ASSERT_EQ(SavedData::GetInt("Coins", -1), 500);
    SavedData::Clear();
    EXPECT_EQ(SavedData::GetInt("Coins", -1), -1);
    Relaunch();
    SavedData::Init();
    EXPECT_EQ(SavedData::GetInt("Coins", -1), -1);
}

TEST_F(SavedDataTest, BeforeInitSettersDoNothingAndHasKeyInitialises) {
    SavedData::SetString("early", "x");
    // SetInt raises has_modifications although its value is dropped, so before Init() the flag
    // does not mean that there is something to save.
    SavedData::SetInt("early int", 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("early"));
    EXPECT_TRUE(SavedData::has_modifications) << "SetInt still marks the store modified";
    EXPECT_FALSE(SavedData::initialized);
    // HasKey runs Init() itself, and Init() saves, which is why the file exists afterwards. The
    // key is still absent: the early SetString was dropped, not queued.
    EXPECT_FALSE(SavedData::HasKey("early"));
    EXPECT_TRUE(SavedData::initialized);
    EXPECT_TRUE(Has(SavedData::SAVED_DATA_FILE));
}

TEST_F(SavedDataTest, ASaveFromBeforeTheMirrorIsMirroredAtLaunch) {
    // No backup flag is set here, as with a player whose save is older than the mirror. Init()
    // then copies the file's keys into PlayerPrefs and sets the flag.
    Write(SavedData::SAVED_DATA_FILE,
          savetest::SaveFileText({{"player_id", "555ABCDEFGHIJKLM"}, {"Coins", "7"}}));
    SavedData::Init();
    EXPECT_FALSE(SavedData::first_run);
    EXPECT_EQ(PlayerPrefs::GetString("Coins"), "7");
    EXPECT_EQ(PlayerPrefs::GetString(SavedData::PREF_HAS_BACKUP), "1");
}

}  // namespace
}  // namespace Kelvanto
