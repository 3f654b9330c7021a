/*
 * Exercises the typed key-value store from the outside: values go in through PlayerPrefs, reach
 * prefs.json in the current data folder on Save, and are read again after a simulated restart. The
 * store loads on its first use after a reset, so several tests prepare the file by hand and then
 * make one call to trigger the load. The fixture collects log messages in lines, and many tests
 * check their exact number as well as their text. Damaged files, failing saves and a change of
 * folder are covered too.
 */
#include "engine/storage/player_prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/storage/persistent_data.h"
#include "support/temp_dir.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Reads in binary so that the result can be compared byte for byte. A file that cannot be opened
// gives an empty string.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Directory iteration has no fixed order, so the names are sorted before they are compared.
std::vector<std::string> FileNames(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProcessState::ResetAll();
        Log::SetEchoToStderr(false);
        // Must come after the reset, which would return the path to its default and drop the
        // listener.
        UseFolder(tmp.str());
    }
    void TearDown() override { ProcessState::ResetAll(); }

    // Everything the process held is gone; only the disk remains.
    void Restart() {
        // Remembers the folder before the reset forgets it. Nothing is saved here, so unsaved
        // changes are lost, and lines keeps the messages from before the restart.
        std::string folder = PersistentData::Path();
        ProcessState::ResetAll();
        Log::SetEchoToStderr(false);
        UseFolder(folder);
    }
    void UseFolder(const std::string& folder) {
        PersistentData::SetPath(folder);
        // Call this once after a reset. A second call without one would add another listener and
        // record each message twice, upsetting the counts.
        Log::AddListener([this](LogLevel, const std::string& m) { lines.push_back(m); });
    }
    // Refers to the fixture's own folder, even while a test has pointed PersistentData elsewhere.
    fs::path PrefsFile() const { return tmp.path() / "prefs.json"; }

    testsupport::TempDir tmp;
    std::vector<std::string> lines;
};

TEST_F(PlayerPrefsTest, EntriesAreTypedAndOtherTypesReadAsDefault) {
    PlayerPrefs::SetInt("i", 5);
    PlayerPrefs::SetFloat("f", 0.25f);
    PlayerPrefs::SetString("s", "text");
    EXPECT_EQ(PlayerPrefs::GetInt("i"), 5);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "text");

    // Nothing is converted between types: "i" holds the int 5, yet reading it as a float gives the
    // default 7.
    EXPECT_EQ(PlayerPrefs::GetFloat("i", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetString("i", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("f", 3), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("s", 4), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("absent"), 0);
    EXPECT_EQ(PlayerPrefs::GetString("absent"), "");

    // A set replaces the entry, type included; reading never creates one.
    PlayerPrefs::SetString("i", "now text");
    EXPECT_EQ(PlayerPrefs::GetInt("i", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("i"), "now text");
    EXPECT_FALSE(PlayerPrefs::HasKey("absent"));
}

TEST_F(PlayerPrefsTest, WritesReachTheDiskOnlyOnSave) {
    PlayerPrefs::SetInt("saved", 1);
    PlayerPrefs::SetString("gone", "x");
    // Set and deleted before the save, so this key must not appear in the file at all.
    PlayerPrefs::DeleteKey("gone");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("saved", 2);
    PlayerPrefs::SetInt("unsaved", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("saved"), 2);

    // Memory held 2 for "saved" while the disk still had 1, so the 1 read after the restart shows
    // that the later set never reached the file.
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("saved"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));

    // Deleting everything is also just a pending change; it takes the following Save to empty the
    // file.
    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("saved"));
    EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_F(PlayerPrefsTest, SaveWithoutChangesWritesNothing) {
    // Reading an absent key leaves nothing to write, so Save reports success without creating the
    // file.
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(fs::exists(PrefsFile()));
}

TEST_F(PlayerPrefsTest, SaveReplacesTheFileWithoutLeavingATempFile) {
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("b", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(FileNames(tmp.path()), std::vector<std::string>{"prefs.json"});
}

TEST_F(PlayerPrefsTest, SaveCreatesTheFolder) {
    std::string nested = tmp.str() + "/not/yet/there";
    PersistentData::SetPath(nested);
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(fs::is_regular_file(nested + "/prefs.json"));
}

TEST_F(PlayerPrefsTest, LeftoverTempFileOfAnInterruptedSaveIsCleanedUp) {
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Imitates a save that stopped halfway: a temp file beside a complete prefs.json. The
    // half-written text must not be used, and the leftover is gone after the first read that
    // follows the restart.
    std::ofstream(tmp.path() / "prefs.json.tmp-abc123") << "{\"half";
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_EQ(FileNames(tmp.path()), std::vector<std::string>{"prefs.json"});
}

TEST_F(PlayerPrefsTest, FailedSaveIsLoggedAndRetriedLater) {
    // The data folder is set to a regular file, so prefs.json cannot be created inside it.
    std::ofstream(tmp.path() / "blocker") << "x";
    PersistentData::SetPath(tmp.str() + "/blocker");
    PlayerPrefs::SetInt("a", 1);
    EXPECT_FALSE(PlayerPrefs::Save());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("PlayerPrefs: cannot save", 0), 0u) << lines[0];
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);

    // With the obstacle gone, a plain Save is enough. The failed one must have left the change
    // marked as unsaved, or this call would succeed without writing anything.
    fs::remove(tmp.path() / "blocker");
    EXPECT_TRUE(PlayerPrefs::Save());  // still unsaved, so written now
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
}

// A full disk or a blocked file must not give a line at every save.
TEST_F(PlayerPrefsTest, ARepeatedSaveFailureIsLoggedOnceUntilASaveSucceeds) {
    std::ofstream(tmp.path() / "blocker") << "x";
    PersistentData::SetPath(tmp.str() + "/blocker");
    for (int i = 0; i < 3; ++i) {
        // Sets a new value each round, 0 to 2, so each Save has a change to write and really
        // fails.
        PlayerPrefs::SetInt("a", i);
        EXPECT_FALSE(PlayerPrefs::Save());
    }
    EXPECT_EQ(lines.size(), 1u);
    fs::remove(tmp.path() / "blocker");
    ASSERT_TRUE(PlayerPrefs::Save());
    // The successful save turned blocker into a folder containing prefs.json, so remove_all is
    // needed here where remove was enough before.
    fs::remove_all(tmp.path() / "blocker");
    std::ofstream(tmp.path() / "blocker") << "x";
    PlayerPrefs::SetInt("a", 9);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(lines.size(), 2u) << "a failure after a success is said again";
}

TEST_F(PlayerPrefsTest, AFolderInTheFilesPlaceIsSaidOnceAndTheStoreLivesInMemory) {
    // The folder inside lets the last check show that the obstacle was neither moved aside nor
    // emptied.
    fs::create_directories(PrefsFile() / "inside");
    // This first use loads the store and logs the single message. The failing saves after it stay
    // silent, because the message already says that nothing is kept.
    PlayerPrefs::SetString("name", "Ann");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "PlayerPrefs: " + PrefsFile().string() +
                  " is a folder, not the preferences file; the preferences start empty and are not kept");
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(lines.size(), 1u) << "the saves that fail say nothing more";
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Ann");
    EXPECT_FALSE(fs::exists(tmp.path() / "prefs.json.corrupt"));
    EXPECT_TRUE(fs::is_directory(PrefsFile() / "inside")) << "left as it was";
}

TEST_F(PlayerPrefsTest, FindStringAndKeys) {
    PlayerPrefs::SetString("t", "");
    PlayerPrefs::SetInt("i", 1);
    PlayerPrefs::SetFloat("f", 1.5f);
    // FindString tells a stored empty string from a missing key or an entry of another type, which
    // GetString with its default "" cannot.
    EXPECT_EQ(PlayerPrefs::FindString("t"), std::optional<std::string>(""));
    EXPECT_EQ(PlayerPrefs::FindString("i"), std::nullopt);
    EXPECT_EQ(PlayerPrefs::FindString("f"), std::nullopt);
    EXPECT_EQ(PlayerPrefs::FindString("absent"), std::nullopt);
    // The keys come back sorted, not in the order t, i, f in which they were set.
    EXPECT_EQ(PlayerPrefs::Keys(), (std::vector<std::string>{"f", "i", "t"}));
}

TEST_F(PlayerPrefsTest, CorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
    // In turn: cut-off JSON, an empty file, a root that is not an object, entries that are not a
    // list, and bytes that are not text. Each must take the same path: one message, a copy set
    // aside, an empty store.
    for (const std::string bad : {"{\"entries\": [", "", "[1, 2]", "{\"entries\": 5}", "\xff\xfe garbage"}) {
        SCOPED_TRACE(bad);
        // Removes the copy from the previous round, so the later comparison can only succeed on a
        // copy made in this one.
        fs::remove_all(tmp.path() / "prefs.json.corrupt");
        std::ofstream(PrefsFile(), std::ios::binary) << bad;
        Restart();
        // Restart does not clear the messages, so earlier ones are dropped here; the load itself
        // happens at HasKey below.
        lines.clear();
        EXPECT_FALSE(PlayerPrefs::HasKey("a"));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("PlayerPrefs: " + PrefsFile().string() + " is corrupt (", 0), 0u) << lines[0];
        EXPECT_EQ(lines[0].find('\xff'), std::string::npos) << "a raw byte of the file is shown escaped";
        EXPECT_EQ(ReadFile(tmp.path() / "prefs.json.corrupt"), bad);

        PlayerPrefs::SetInt("a", 1);
        ASSERT_TRUE(PlayerPrefs::Save());
        // Saving fresh data must leave the copy of the bad file alone, since it is all that
        // remains of the old contents.
        EXPECT_EQ(ReadFile(tmp.path() / "prefs.json.corrupt"), bad);
        Restart();
        EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
        fs::remove(PrefsFile());
    }
}

TEST_F(PlayerPrefsTest, DamagedEntriesAreSkippedAndTheRestKept) {
    // Five entries are unusable: an int out of range, a fraction stored as int, one without a key,
    // one that is not an object and one without a value. The two good ones around them must still
    // load.
    std::string text = R"({"format": 1, "entries": [
        {"key": "good", "int": 4},
        {"key": "huge", "int": 99999999999},
        {"key": "fraction", "int": 1.5},
        {"int": 3},
        "not an entry",
        {"key": "nothing"},
        {"key": "text", "string": "ok"}]})";
    std::ofstream(PrefsFile()) << text;
    EXPECT_EQ(PlayerPrefs::GetInt("good"), 4);
    EXPECT_EQ(PlayerPrefs::GetString("text"), "ok");
    for (const char* k : {"huge", "fraction", "nothing"}) EXPECT_FALSE(PlayerPrefs::HasKey(k)) << k;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("has 5 damaged entries"), std::string::npos) << lines[0];
    // The copy holds the complete original text, so the skipped entries are not lost when a later
    // save rewrites the file.
    EXPECT_EQ(ReadFile(tmp.path() / "prefs.json.corrupt"), text);
}

TEST_F(PlayerPrefsTest, AnyKeyAndValueRoundTripsThroughTheFile) {
    // The length 10 is given explicitly because the string holds a nul, at which a plain literal
    // would stop. The last two texts are not valid UTF-8 and must still return byte for byte, with
    // no replacement character.
    const std::vector<std::string> texts = {
        "",
        "plain",
        "quote \" and backslash \\ and \\\"",
        "{\"json\":\"value\"}",
        "line\nfeed\ttab\rreturn",
        std::string("nul\0inside", 10),
        "\x01\x1f\x7f",
        "UTF-8: \xc3\xbc \xe2\x82\xac \xf0\x9f\x98\x80",
        "not UTF-8: \xff\xfe \xc3",
        "surrogate \xed\xa0\x80",
    };
    // Includes the smallest subnormal, the largest float and both infinities, for which JSON has
    // no number. 16777217 is 2^24 + 1, which a float cannot hold, so the stored value is 16777216.
    const std::vector<float> floats = {0.1f, -0.0f, 1e-45f, std::numeric_limits<float>::max(),
                                       16777217.0f, std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity()};
    const std::vector<int> ints = {0, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    for (size_t i = 0; i < texts.size(); ++i) {
        // Each text serves as a key and also as the value of the text before it; the last one
        // wraps around to the first. The prefixes "f" and "i" keep the three entries made per
        // round under separate keys.
        PlayerPrefs::SetString(texts[i], texts[(i + 1) % texts.size()]);
        PlayerPrefs::SetFloat("f" + texts[i], floats[i % floats.size()]);
        PlayerPrefs::SetInt("i" + texts[i], ints[i % ints.size()]);
    }
    // Kept out of the list because NaN is not equal to itself and would fail the comparison in the
    // loop.
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(PlayerPrefs::Save());

    Restart();
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(PlayerPrefs::GetString(texts[i], "absent"), texts[(i + 1) % texts.size()]);
        float f = PlayerPrefs::GetFloat("f" + texts[i], 42);
        EXPECT_EQ(f, floats[i % floats.size()]);
        // -0.0 equals 0.0, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(f), std::signbit(floats[i % floats.size()]));
        EXPECT_EQ(PlayerPrefs::GetInt("i" + texts[i], 42), ints[i % ints.size()]);
    }
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
    EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_F(PlayerPrefsTest, FileIsReadableJson) {
    PlayerPrefs::SetFloat("volume", 0.1f);
    PlayerPrefs::SetInt("Music", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    std::string text = ReadFile(PrefsFile());
    EXPECT_NE(text.find("\"key\": \"volume\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"float\": 0.1"), std::string::npos) << text;  // shortest digits, not 0.100000001...
    EXPECT_EQ(text.find("0.1000"), std::string::npos) << text;
}

TEST_F(PlayerPrefsTest, DataFoldersShareNothing) {
    testsupport::TempDir other;
    PlayerPrefs::SetInt("first", 1);
    ASSERT_TRUE(PlayerPrefs::Save());

    // Switching the folder switches the store at once, with no restart: keys of the first folder
    // must not be visible from here on.
    PersistentData::SetPath(other.str());
    EXPECT_FALSE(PlayerPrefs::HasKey("first"));
    PlayerPrefs::SetInt("second", 2);
    ASSERT_TRUE(PlayerPrefs::Save());

    PersistentData::SetPath(tmp.str());
    EXPECT_EQ(PlayerPrefs::GetInt("first"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("second"));
}

TEST_F(PlayerPrefsTest, PendingChangesAreSavedToTheirFolderWhenTheFolderChanges) {
    testsupport::TempDir other;
    PlayerPrefs::SetInt("pending", 7);
    // Leaves the folder with a change that was never saved. It must end up in the old folder, not
    // in the new one and not nowhere.
    PersistentData::SetPath(other.str());
    EXPECT_FALSE(PlayerPrefs::HasKey("pending"));
    EXPECT_FALSE(fs::exists(other.path() / "prefs.json"));

    // Restart keeps the current folder, so the path goes back first. The memory is then dropped,
    // and the 7 can only come from the file.
    PersistentData::SetPath(tmp.str());
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("pending"), 7);
}

}  // namespace
}  // namespace engine
