/*
 * Exercises the settings store through real files: tests load JSON, mostly written into a
 * temporary folder, and read the values back as text. The store is shared by the whole process, so
 * the fixture resets it before and after each test. A good load replaces everything held before,
 * while a refused one returns false, fills the error string and leaves the earlier values alone.
 * Error texts are compared because callers get the reason for a failure through them.
 */
#include "engine/platform/settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProcessState::ResetAll();
        Log::SetEchoToStderr(false);
    }
    void TearDown() override { ProcessState::ResetAll(); }

    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // before the path is handed out. Binary mode keeps the bytes as given. Writing the same name
    // again replaces the file.
    std::string Write(const std::string& name, const std::string& text) {
        auto path = dir.path() / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    // A new fixture object is made for each test, so no test sees another's files.
    testsupport::TempDir dir;
};

TEST_F(SettingsTest, ReadsAFlatObjectKeepingTheFileText) {
    std::string path = Write("settings.json", R"({
        "server": "https://config.example.test/apps/",
        "ratio": 1.50,
        "big": 1e3,
        "count": 42,
        "negative": -7,
        "enabled": true,
        "muted": false,
        "accent": "caf\u00e9",
        "twice": "first",
        "twice": "second"
    })");
    // Starts filled so that the check below proves a successful load clears the error.
    std::string error = "stale";
    ASSERT_TRUE(Settings::LoadFile(path, error)) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(Settings::LoadedPath(), path);

    struct Case { const char* key; const char* value; };
    for (auto c : {Case{"server", "https://config.example.test/apps/"}, Case{"ratio", "1.50"}, Case{"big", "1e3"},
                   Case{"count", "42"}, Case{"negative", "-7"}, Case{"enabled", "true"}, Case{"muted", "false"},
                   Case{"accent", "caf\xc3\xa9"}, Case{"twice", "second"}}) {
        EXPECT_TRUE(Settings::Has(c.key)) << c.key;
        // The fallback differs from every expected value, so a key that was not found cannot pass.
        EXPECT_EQ(Settings::Get(c.key, "default"), c.value) << c.key;
    }
    EXPECT_FALSE(Settings::Has("absent"));
    EXPECT_EQ(Settings::Get("absent", "default"), "default");
    EXPECT_EQ(Settings::Get("absent"), "");
}

TEST_F(SettingsTest, ALoadReplacesEarlierValues) {
    std::string error;
    ASSERT_TRUE(Settings::LoadFile(Write("a.json", R"({"only_in_a": "1", "both": "a"})"), error)) << error;
    // A load also drops values set from code, not only those of the previous file.
    Settings::Set("set_by_test", "x");
    ASSERT_TRUE(Settings::LoadFile(Write("b.json", R"({"both": "b"})"), error)) << error;
    EXPECT_FALSE(Settings::Has("only_in_a"));
    EXPECT_FALSE(Settings::Has("set_by_test"));
    EXPECT_EQ(Settings::Get("both"), "b");
    EXPECT_EQ(Settings::Keys(), std::vector<std::string>{"both"});

    // An object without members is a valid file, and it still replaces what was there.
    ASSERT_TRUE(Settings::LoadFile(Write("empty.json", "{}"), error)) << error;
    EXPECT_TRUE(Settings::Keys().empty());
}

TEST_F(SettingsTest, MissingFileIsAOneLineErrorAndKeepsValues) {
    Settings::Set("kept", "yes");
    std::string missing = (dir.path() / "nowhere.json").string();
    std::string error;
    EXPECT_FALSE(Settings::LoadFile(missing, error));
    EXPECT_EQ(error, "Settings: cannot read " + missing + ": No such file or directory");
    EXPECT_EQ(Settings::Get("kept"), "yes");

    // A folder exists but holds no text, so it gets its own message instead of a parse error.
    EXPECT_FALSE(Settings::LoadFile(dir.str(), error));
    EXPECT_EQ(error, "Settings: cannot read " + dir.str() + ": it is a folder");
}

TEST_F(SettingsTest, OnlyABoundedRegularFileIsRead) {
    std::string error;
    // This device never reaches an end of file, so it has to be refused by its type, not after
    // reading it.
    EXPECT_FALSE(Settings::LoadFile("/dev/zero", error));
    EXPECT_EQ(error, "Settings: cannot read /dev/zero: not a regular file");
    // The value alone is as long as the limit and the JSON around it adds 9 characters, so the
    // file is 9 bytes too long. It is valid JSON, which leaves size as the only ground for
    // refusal.
    std::string big = Write("big.json", "{\"k\": \"" + std::string(Settings::kMaxFileBytes, 'x') + "\"}");
    EXPECT_FALSE(Settings::LoadFile(big, error));
    EXPECT_EQ(error, "Settings: " + big + " is larger than 1 MiB");
}

TEST_F(SettingsTest, UnparsableFileNamesThePositionButNoneOfTheText) {
    struct Case { const char* text; const char* where; };
    // Columns count from 1: in the second text the bare s is the ninth character, and in the last
    // one the stray x is the nineteenth. A text that stops early has no such place and reports the
    // end of the file.
    const Case cases[] = {
        {"{\n  \"key\": \"s3cret-token,\n  \"other\": 1\n}", "line 2"},  // control character inside a string
        {"{\"key\": s3cret}", "line 1, column 9"},
        {"{\"key\": \"s3cret\"", "unexpected end of file"},
        {"", "unexpected end of file"},
        {"{\"key\": \"s3cret\"} x", "line 1, column 19"},
    };
    for (const auto& c : cases) {
        Settings::Set("kept", "yes");
        std::string path = Write("bad.json", c.text);
        std::string error;
        EXPECT_FALSE(Settings::LoadFile(path, error)) << c.text;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(error.rfind("Settings: " + path + " is not valid JSON (", 0), 0u) << error;
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
        // The message gives a place instead of quoting the file, so it can be shown without giving
        // a value away.
        EXPECT_EQ(error.find("s3cret"), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(Settings::Get("kept"), "yes");
    }
}

TEST_F(SettingsTest, ValidJsonOfTheWrongShapeIsRefused) {
    struct Case { const char* text; const char* message; };
    // The first four texts fail at the top level, the others at one key. Most keys accept text,
    // numbers and booleans, but the last three name keys that accept JSON strings only, so 5 or
    // true is refused there. The message names the key and not its value.
    const Case cases[] = {
        {"[\"a\", \"b\"]", "must hold one JSON object of text values"},
        {"\"just text\"", "must hold one JSON object of text values"},
        {"42", "must hold one JSON object of text values"},
        {"null", "must hold one JSON object of text values"},
        {R"({"servers": {"primary": "x"}})", "the value of \"servers\" must be text, a number or true/false"},
        {R"({"ok": "1", "list": [1, 2]})", "the value of \"list\" must be text, a number or true/false"},
        {R"({"ok": "1", "nothing": null})", "the value of \"nothing\" must not be null"},
        {R"({"ok": "1", "config_server_primary": null})", "the value of \"config_server_primary\" must not be null"},
        {R"({"ok": "1", "config_server_primary": 5})", "the value of \"config_server_primary\" must be text (a JSON string)"},
        {R"({"ok": "1", "bundle_id": true})", "the value of \"bundle_id\" must be text (a JSON string)"},
        {R"({"simulated_ads_show": false})", "the value of \"simulated_ads_show\" must be text (a JSON string)"},
    };
    for (const auto& c : cases) {
        std::string path = Write("shape.json", c.text);
        std::string error;
        EXPECT_FALSE(Settings::LoadFile(path, error)) << c.text;
        EXPECT_EQ(error, "Settings: " + path + " " + c.message);
        // "ok" stands before the bad key in its text, so its absence shows that nothing of a
        // refused file is kept.
        EXPECT_FALSE(Settings::Has("ok"));
    }
}

// A failed load speaks only through its error string and leaves it to the caller whether to log
// it.
TEST_F(SettingsTest, LoadingAndReadingLogNothing) {
    std::vector<std::string> lines;
    Log::AddListener([&](LogLevel, const std::string& line) { lines.push_back(line); });
    std::string error;
    ASSERT_TRUE(Settings::LoadFile(Write("s.json", R"({"network_key": "k-123"})"), error));
    Settings::Get("network_key");
    // The string is never closed, so this load takes the parse error path with a value in hand.
    Settings::LoadFile(Write("bad.json", R"({"network_key": "k-123)"), error);
    EXPECT_TRUE(lines.empty());
}

TEST_F(SettingsTest, ShippedDefaultFileStartsOffline) {
    EXPECT_EQ(Settings::AssetsRoot(), "assets");
    // The macro is a string literal that the compiler joins to the next one. DefaultPath follows
    // the root, so the root must be set before LoadDefault.
    Settings::SetAssetsRoot(PARTYHOUSE_SOURCE_DIR "/assets");
    EXPECT_EQ(Settings::DefaultPath(), PARTYHOUSE_SOURCE_DIR "/assets/settings.json");
    std::string error;
    ASSERT_TRUE(Settings::LoadDefault(error)) << error;
    // Has and the fallback together tell a present key from a missing one, which would read as
    // "unset".
    for (const char* key : {"config_server_primary", "config_server_secondary", "event_log_server",
                            "analytics_measurement_endpoint", "remote_log_url"}) {
        EXPECT_TRUE(Settings::Has(key)) << key;
        EXPECT_EQ(Settings::Get(key, "unset"), "") << key;
    }
    EXPECT_EQ(Settings::Get("bundle_id"), "com.kelvanto.partyhouse");
    EXPECT_EQ(Settings::Get("app_version"), "1.0.0");
}

TEST_F(SettingsTest, ResetEmptiesValuesAndRestoresTheRoot) {
    Settings::SetAssetsRoot(dir.str());
    // LoadDefault looks for this name directly under the root set above.
    Write("settings.json", R"({"a": "1"})");
    std::string error;
    ASSERT_TRUE(Settings::LoadDefault(error)) << error;
    EXPECT_EQ(Settings::Get("a"), "1");
    ProcessState::ResetAll();
    EXPECT_FALSE(Settings::Has("a"));
    EXPECT_EQ(Settings::LoadedPath(), "");
    EXPECT_EQ(Settings::AssetsRoot(), "assets");

    Settings::Set("b", "2");
    // Clear also removes values set from code, without needing a full process reset.
    Settings::Clear();
    EXPECT_TRUE(Settings::Keys().empty());
}

}  // namespace
}  // namespace engine
