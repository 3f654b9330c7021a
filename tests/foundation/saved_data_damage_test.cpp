// The save store on damaged, blocked and full disks: what is read, what is written back, and what
// the log says. Real files in the test's data folder throughout.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/json_mapping.h"
#include "engine/storage/player_prefs.h"
#include "foundation/save_test_support.h"
#include "foundation/saved_data.h"

namespace Kelvanto {
namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;

class SavedDataDamageTest : public savetest::SaveTest {
protected:
    static constexpr const char* kMain = SavedData::SAVED_DATA_FILE;
    static constexpr const char* kTemp = SavedData::SAVED_DATA_FILE_TEMP;
    static constexpr const char* kBackup = SavedData::SAVED_DATA_FILE_BACKUP;

    // A session with a doll, a ball, coins and a dropped coin, saved twice (main and backup).
    void PlayASession() {
        SavedData::Init();
        SavedData::SetInt("Zarabel", 0);
        SavedData::SetInt("ZarabelNumber", 0);
        SavedData::SetInt("Mimsel", 1);
        SavedData::SetInt("Coins", 125);
        SavedData::SetJSON("TrashList", R"({"list":[{"x":1.5,"z":-1.0,"y":0.0,"coinAmount":1}]})");
        ASSERT_TRUE(SavedData::Save());
        ASSERT_TRUE(SavedData::Save());
    }
    void ExpectTheSession() {
        EXPECT_EQ(SavedData::GetString("Zarabel", "<none>"), "0");
        EXPECT_EQ(SavedData::GetString("ZarabelNumber", "<none>"), "0");
        EXPECT_EQ(SavedData::GetString("Mimsel", "<none>"), "1");
        EXPECT_EQ(SavedData::GetInt("Coins", -1), 125);
        EXPECT_EQ(SavedData::GetJSON("TrashList", ""),
                  R"({"list":[{"x":1.5,"z":-1.0,"y":0.0,"coinAmount":1}]})");
    }
    // The keys of a save file on disk, in order; empty when it does not load.
    std::vector<std::string> KeysIn(const std::string& name) const {
        SavedDataParserPairs parsed;
        std::vector<std::string> keys;
        if (!engine::Json::FromJson(Read(name), parsed)) return keys;
        for (const auto& p : parsed.pairs) keys.push_back(p.k);
        return keys;
    }
    static bool HasKey(const std::vector<std::string>& keys, const std::string& key) {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    }
    void Zero(const std::string& name) const { Write(name, std::string(Read(name).size(), '\0')); }
};

// Both save files unusable: the game goes on from the preferences mirror, and the next save writes
// every value back into the file, so a later loss of the preferences costs nothing.
TEST_F(SavedDataDamageTest, RecoveryFromTheMirrorGoesBackIntoTheFile) {
    PlayASession();
    const std::string id = SavedData::player_id;
    Zero(kMain);
    Zero(kBackup);

    Relaunch();
    SavedData::Init();  // recovers and saves
    EXPECT_EQ(AnalyticsEvents(),
              std::vector<std::string>{"saved_data_recovered:error_cause=file_parse_failed"});
    EXPECT_EQ(
        CountLines("[warning] SavedData::Init: continuing from the preferences mirror (file_parse_failed)"),
        1);
    const std::vector<std::string> keys = KeysIn(kMain);
    ASSERT_GE(keys.size(), 5u);
    EXPECT_EQ(keys[0], "player_id") << "the identity comes first, as in every file the store writes";
    for (const char* key : {"Zarabel", "ZarabelNumber", "Mimsel", "Coins", "TrashList"})
        EXPECT_TRUE(HasKey(keys, key)) << key;
    EXPECT_EQ(SavedData::pairs().size(), keys.size());

    // Now the preferences are lost too: the file alone holds the session.
    Write("prefs.json", "\x01garbage");
    Relaunch();
    SavedData::Init();
    EXPECT_EQ(SavedData::player_id, id);
    EXPECT_EQ(SavedData::session_num, 3);
    ExpectTheSession();
}

// The list of mirrored keys is damaged along with the files: every text in the preferences store
// that is not the store's own bookkeeping still comes back.
TEST_F(SavedDataDamageTest, RecoveryWithoutTheListOfMirroredKeysTakesEveryText) {
    PlayASession();
    PlayerPrefs::SetString(SavedData::PREF_MIRROR_KEYS, "[damaged");
    PlayerPrefs::SetInt("Music", 1);  // other code's numbers stay out of the save
    PlayerPrefs::Save();
    fs::remove(PathOf(kMain));

    Relaunch();
    SavedData::Init();
    ExpectTheSession();
    const std::vector<std::string> keys = KeysIn(kMain);
    EXPECT_TRUE(HasKey(keys, "Coins"));
    for (const char* own :
         {"Music", SavedData::PREF_DATA_PATH, SavedData::PREF_HAS_BACKUP, SavedData::PREF_MIRROR_KEYS})
        EXPECT_FALSE(HasKey(keys, own)) << own;
}

// Values the backup (an older save) lacks, still in the mirror, go back into the file too; the
// backup's own values stay as they were read.
TEST_F(SavedDataDamageTest, AnOlderCopyIsCompletedFromTheMirror) {
    PlayASession();
    SavedData::SetInt("Pralla", 1);  // a doll newer than the backup
    ASSERT_TRUE(SavedData::Save());
    Write(kMain, "{\"pairs\":[");
    Relaunch();
    SavedData::Init();
    EXPECT_EQ(CountLines("[info] SavedData::Init: 1 values missing from the save file were taken from the "
                         "preferences mirror"),
              1);
    EXPECT_TRUE(HasKey(KeysIn(kMain), "Pralla"));
    ExpectTheSession();
}

// A value of another JSON type: numbers and true/false read as their JSON text; null, lists and
// objects are skipped with a line naming the key, so the mirror's value shows and is written back;
// nothing goes without a word, and the damaged main file does not push out the backup.
TEST_F(SavedDataDamageTest, WrongTypedValuesAreReadAsTextOrSkippedWithALine) {
    PlayASession();
    const std::string backup = Read(kBackup);
    Write(kMain, R"({"pairs":[
        {"k":"player_id","v":"123ABCDEFGHIJKLM"},
        {"k":"Coins","v":12345},
        {"k":"Mimsel","v":true},
        {"k":"Zarabel","v":null},
        {"k":"ZarabelNumber","v":[0]},
        {"k":"TrashList","v":{"list":[]}},
        {"k":"nothing"},
        7,
        {"k":5,"v":"five"},
        {"v":"no key"}]})");

    Relaunch();
    SavedData::Init();
    EXPECT_EQ(SavedData::GetString("Coins", ""), "12345");
    EXPECT_EQ(SavedData::GetString("Mimsel", ""), "true");
    EXPECT_EQ(SavedData::GetString("5", ""), "five");
    EXPECT_EQ(SavedData::GetString("Zarabel", "<none>"), "0") << "from the mirror";
    EXPECT_EQ(SavedData::GetString("ZarabelNumber", "<none>"), "0") << "from the mirror";
    const std::string path = PathOf(kMain);
    const std::vector<std::string> expected = {
        "[warning] SavedData::GetSavedData: " + path +
            ": the value of \"Coins\" is a JSON number, read as the text \"12345\"",
        "[warning] SavedData::GetSavedData: " + path +
            ": the value of \"Mimsel\" is a JSON boolean, read as the text \"true\"",
        "[warning] SavedData::GetSavedData: " + path +
            ": the value of \"Zarabel\" is a JSON null, not a text; skipped",
        "[warning] SavedData::GetSavedData: " + path +
            ": the value of \"ZarabelNumber\" is a JSON array, not a text; skipped",
        "[warning] SavedData::GetSavedData: " + path +
            ": the value of \"TrashList\" is a JSON object, not a text; skipped",
        "[warning] SavedData::GetSavedData: " + path + ": 4 more damaged entries",
    };
    std::vector<std::string> damage;
    for (const auto& line : lines())
        if (line.find("SavedData::GetSavedData: ") != std::string::npos) damage.push_back(line);
    EXPECT_EQ(damage, expected);
    EXPECT_EQ(Read(kBackup), backup) << "the damaged main file did not become the backup";
    for (const char* key : {"Zarabel", "ZarabelNumber", "TrashList", "Coins"})
        EXPECT_TRUE(HasKey(KeysIn(kMain), key)) << key;
}

// A text without a list of pairs is no save file: the next copy is read, as for one that does not parse.
TEST_F(SavedDataDamageTest, ATextWithoutPairsIsNoSaveFile) {
    PlayASession();
    for (const char* text : {"{}", R"({"pairs":5})", R"({"pairs":{"k":"a"}})", "[]", "12"}) {
        SCOPED_TRACE(text);
        const std::string backup = Read(kBackup);
        Write(kMain, text);
        Relaunch();
        PlayerPrefs::DeleteAll();  // the backup alone can tell
        SavedData::Init();
        EXPECT_EQ(CountLines("[error] SavedData::GetSavedData: Failed To read " + PathOf(kMain) + " "), 1);
        EXPECT_FALSE(SavedData::first_run);
        ExpectTheSession();
        EXPECT_EQ(Read(kBackup), backup);
    }
}

// A folder in the backup's place: every save still reaches the main file; one line says so.
TEST_F(SavedDataDamageTest, ABackupThatCannotBeReplacedDoesNotStopTheSave) {
    PlayASession();
    fs::remove(PathOf(kBackup));
    fs::create_directories(PathOf(kBackup) + "/inside");
    for (int coins = 1; coins <= 3; ++coins) {
        SavedData::SetInt("Coins", coins);
        EXPECT_TRUE(SavedData::Save());
        EXPECT_FALSE(SavedData::has_modifications);
        EXPECT_NE(Read(kMain).find("\"v\":\"" + std::to_string(coins) + "\""), std::string::npos);
    }
    EXPECT_EQ(CountLines("[error] SavedData::SaveToFile: the backup cannot be replaced (cannot rename " +
                         PathOf(kBackup) + ".link: Is a directory"),
              1);
    EXPECT_EQ(ReportMessages().size(), 1u);
    EXPECT_FALSE(Has(std::string(kBackup) + ".link")) << "no scratch name left behind";

    // Once the place is free the backup comes back, and a new block is said again.
    fs::remove_all(PathOf(kBackup));
    ASSERT_TRUE(SavedData::Save());
    EXPECT_TRUE(fs::is_regular_file(PathOf(kBackup)));
    fs::remove(PathOf(kBackup));
    fs::create_directories(PathOf(kBackup) + "/inside");
    ASSERT_TRUE(SavedData::Save());
    EXPECT_EQ(CountLines("[error] SavedData::SaveToFile: the backup cannot be replaced"), 2);
}

// A folder in the main file's place: said once at start; the session lives in the backup (and the
// mirror) until the place is free, and nothing is lost on the way.
TEST_F(SavedDataDamageTest, AFolderInTheMainFilesPlaceKeepsTheSaveInTheBackup) {
    PlayASession();
    fs::remove(PathOf(kMain));
    fs::create_directories(PathOf(kMain) + "/inside");
    const std::string blocked =
        "[error] SavedData: " + PathOf(kMain) +
        " is a folder, not the save file; the save is kept in saved_data_backup.json and "
        "the preferences until it is removed";

    Relaunch();
    SavedData::Init();
    EXPECT_EQ(CountLines(blocked), 1);
    EXPECT_TRUE(AnalyticsEvents().empty()) << "read from the backup, not the mirror";
    ExpectTheSession();
    SavedData::SetInt("Pralla", 1);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(SavedData::Save());
    EXPECT_EQ(CountLines("[error]"), 1) << "one line, not one per save";
    EXPECT_TRUE(HasKey(KeysIn(kBackup), "Pralla"));

    Relaunch();
    PlayerPrefs::DeleteAll();  // the backup alone holds the session
    SavedData::Init();
    EXPECT_EQ(CountLines(blocked), 1);
    EXPECT_EQ(SavedData::session_num, 3);
    EXPECT_EQ(SavedData::GetString("Pralla", ""), "1");
    ExpectTheSession();

    fs::remove_all(PathOf(kMain));
    Relaunch();
    SavedData::Init();  // no main file: from the mirror, written back whole
    EXPECT_EQ(CountLines("[error]"), 0);
    EXPECT_EQ(SavedData::GetString("Pralla", ""), "1");
    ExpectTheSession();
    EXPECT_TRUE(HasKey(KeysIn(kMain), "Pralla"));
}

// A save cut short by the disk (here a file size limit, which fails the write the way a full disk
// does) leaves no partial temp file behind, says so once, and the next save after that succeeds.
TEST_F(SavedDataDamageTest, AFailedSaveRemovesItsPartialTempFile) {
    PlayASession();
    SavedData::SetInt("Coins", 126);
    const std::string main = Read(kMain);
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 40000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool first = SavedData::Save();
    const bool second = SavedData::Save();
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_FALSE(Has(kTemp)) << "the partial temp file is gone";
    EXPECT_EQ(Read(kMain), main);
    EXPECT_TRUE(SavedData::has_modifications);
    EXPECT_EQ(CountLines("[error] SavedData::SaveToFile: cannot write " + PathOf(kTemp) + ": File too large"),
              1)
        << "the same failure is said once";
    ASSERT_TRUE(SavedData::Save());
    EXPECT_NE(Read(kMain).find("\"v\":\"126\""), std::string::npos);
}

// A garbage file's raw bytes never reach the log or the report as they are.
TEST_F(SavedDataDamageTest, OutsideBytesInAnErrorLineAreEscaped) {
    Write(kMain, "\xFF\xFE\x01 garbage");
    SavedData::Init();
    std::string line;
    for (const auto& l : lines())
        if (l.rfind("[error] SavedData::GetSavedData: Failed To read ", 0) == 0) line = l;
    ASSERT_FALSE(line.empty());
    EXPECT_NE(line.find("last read: '\\xFF'"), std::string::npos) << line;
    for (char c : line)
        EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F) << line;
    ASSERT_EQ(ReportMessages().size(), 1u);
    EXPECT_EQ("[error] " + ReportMessages()[0], line) << "the report carries the logged line";
}

}  // namespace
}  // namespace Kelvanto
