/*
 * Checks the save store's files end to end: their exact bytes, their rotation from save to save,
 * the order in which copies are tried at load, and the error reports sent when a read or write
 * fails. Most cases call Init, which loads and then saves, change values, and inspect the real
 * files in the data folder. Relaunch stands for the next process start, so what a test finds
 * afterwards came from the disk. The static state of SavedData is shared throughout, which makes
 * the order of writing files, relaunching and calling Init matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>

#include "engine/core/game_object.h"
#include "engine/net/url.h"
#include "engine/net/web_request.h"
#include "engine/platform/device.h"
#include "engine/platform/settings.h"
#include "engine/storage/json_mapping.h"
#include "engine/storage/persistent_data.h"
#include "engine/storage/player_prefs.h"
#include "engine/text/number_format.h"
#include "foundation/save_test_support.h"
#include "foundation/saved_data.h"
#include "support/loopback_server.h"

namespace Kelvanto {
namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;

class SavedDataFileTest : public savetest::SaveTest {
protected:
    static constexpr const char* kMain = SavedData::SAVED_DATA_FILE;
    static constexpr const char* kTemp = SavedData::SAVED_DATA_FILE_TEMP;
    static constexpr const char* kBackup = SavedData::SAVED_DATA_FILE_BACKUP;

    // Builds the padded form: the text, one newline, then spaces up to FILE_PADDED_SIZE. The text
    // must be shorter than that size, since the subtraction is unsigned and would wrap.
    static std::string Padded(std::string text) {
        text += "\n";
        text.append(SavedData::FILE_PADDED_SIZE - text.size(), ' ');
        return text;
    }
    // One pair as the store lays it out, without the comma between pairs. Nothing is escaped here,
    // so callers pass the value already in its written form.
    static std::string Entry(const std::string& k, const std::string& v) {
        return "\n\t\t{\n\t\t\t\"k\":\"" + k + "\",\n\t\t\t\"v\":\"" + v + "\"\n\t\t}";
    }
};

TEST_F(SavedDataFileTest, FileBytesAreExactlyTheFormat) {
    SavedData::Init();
    SavedData::SetString("name", "Anna");
    SavedData::SetJSON("list", R"({"a":[1,"b"]})");
    ASSERT_TRUE(SavedData::Save());

    // The identity keys come before the test's own, which follow in the order they were set. The
    // JSON value is stored as a string, so each of its quotes carries a backslash. player_id is
    // taken from the store because it is not a fixed text here.
    const std::string expected = Padded(
        "{\n\t\"pairs\":[" + Entry("player_id", SavedData::player_id) + "," + Entry("session_num", "1") +
        "," + Entry("total_play_time", "0") + "," + Entry("first_launch_timestamp", "1768471200") + "," +
        Entry("first_launch_version_code", "1000000") + "," + Entry("name", "Anna") + "," +
        Entry("list", R"({\"a\":[1,\"b\"]})") + "\n\t]\n}");
    const std::string bytes = Read(kMain);
    EXPECT_EQ(bytes.size(), 100000u);
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(bytes[0], '{') << "no byte-order mark";
}

TEST_F(SavedDataFileTest, FilesAfterTheFirstAndTheSecondSave) {
    SavedData::Init();  // the first save
    // With no earlier main file there is nothing to turn into a backup, and the temp file stays
    // beside the main one as an identical copy.
    EXPECT_EQ(Files(), (std::vector<std::string>{"prefs.json", kMain, kTemp}));
    EXPECT_EQ(Read(kTemp), Read(kMain));
    const std::string first = Read(kMain);

    SavedData::SetInt("Coins", 30);
    SavedData::Save();
    // From the second save on, the previous main file becomes the backup and no temp file remains.
    EXPECT_EQ(Files(), (std::vector<std::string>{"prefs.json", kMain, kBackup}));
    EXPECT_EQ(Read(kBackup), first);
    EXPECT_NE(Read(kMain).find("\"k\":\"Coins\""), std::string::npos);

    // Nothing changed since the last save, yet the files still rotate: the main file with the
    // coins moves into the backup.
    SavedData::Save();
    EXPECT_EQ(Files(), (std::vector<std::string>{"prefs.json", kMain, kBackup}));
    EXPECT_NE(Read(kBackup).find("\"k\":\"Coins\""), std::string::npos);
}

TEST_F(SavedDataFileTest, EmptyStoreAndOversizedStore) {
    SavedData::Init();
    SavedData::SetString("x", "y");
    SavedData::Save();
    // Clear drops "x", but the next file still has player_id, session_num, total_play_time and the
    // two first_launch keys.
    SavedData::Clear();
    SavedData::Save();
    std::string text = Read(kMain);
    EXPECT_EQ(text.size(), 100000u);
    SavedDataParserPairs parsed;
    ASSERT_TRUE(engine::Json::FromJson(text, parsed));
    ASSERT_EQ(parsed.pairs.size(), 5u) << "the identity keys only";
    EXPECT_EQ(parsed.pairs[0].k, "player_id");

    // The values alone are 1200 * 80 = 96000 characters and the keys add 7290, so the text passes
    // 100000 even before the punctuation of each entry.
    for (int i = 0; i < 1200; ++i) SavedData::SetString("key" + std::to_string(i), std::string(80, 'v'));
    SavedData::Save();
    text = Read(kMain);
    EXPECT_GT(text.size(), 100000u);
    EXPECT_EQ(text.substr(text.size() - 5), "\n\t]\n}") << "a longer text has no padding";
}

// Which file (or the mirror, or nothing) the store comes from, for each state the disk may be in.
TEST_F(SavedDataFileTest, LoadingFallsBackFileByFileThenToTheMirror) {
    enum Content { Absent, Good, Damaged };
    struct Case {
        Content main, temp, backup;
        bool mirror;
        std::string from;  // "" for a new save
        int reports;
        std::string event;
    };
    // Files are tried in the order main, temp, backup, stopping at the first that loads. Each
    // damaged file met on the way costs one report and an absent one costs none: with main and
    // temp damaged and the backup good, the count is 2. The event is expected just where the
    // mirror supplies the data, and its cause tells a missing main file from an unreadable one.
    const std::vector<Case> cases = {
        {Good, Absent, Absent, false, "main", 0, ""},
        {Good, Damaged, Damaged, true, "main", 0, ""},
        {Absent, Good, Good, false, "", 0, ""},  // without a main file nothing is read
        {Absent, Good, Good, true, "mirror", 0, "file_does_not_exist"},
        {Absent, Absent, Absent, false, "", 0, ""},
        {Absent, Absent, Absent, true, "mirror", 0, "file_does_not_exist"},
        {Damaged, Good, Good, false, "temp", 1, ""},
        {Damaged, Absent, Good, true, "backup", 1, ""},
        {Damaged, Damaged, Good, false, "backup", 2, ""},
        {Damaged, Damaged, Damaged, true, "mirror", 3, "file_parse_failed"},
        {Damaged, Absent, Absent, true, "mirror", 1, "file_parse_failed"},
        {Damaged, Damaged, Damaged, false, "", 3, ""},
    };
    // Indexed by Content, so the order must match the enum.
    const char* names[] = {"absent", "good", "damaged"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("main ") + names[c.main] + ", temp " + names[c.temp] + ", backup " +
                     names[c.backup] + (c.mirror ? ", mirror" : ", no mirror"));
        // This removes prefs.json as well, so a mirror from the previous case cannot leak into
        // this one; Relaunch then clears what was held in memory.
        for (const auto& f : Files()) fs::remove(PathOf(f));
        Relaunch();
        auto put = [&](const char* file, Content content, const std::string& from) {
            if (content == Good)
                Write(file, savetest::SaveFileText({{"player_id", from + "_id"}, {"from", from}}));
            else if (content == Damaged)
                Write(file, "{\n\t\"pairs\":[\n\t\t{\n\t\t\t\"k\":\"from\",\n\t\t\t\"v\":\"da");
        };
        put(kMain, c.main, "main");
        put(kTemp, c.temp, "temp");
        put(kBackup, c.backup, "backup");
        // The mirror is a flag plus ordinary texts stored under the save's own keys.
        // PREF_MIRROR_KEYS is not set, so recovery has to work without that list.
        if (c.mirror) {
            PlayerPrefs::SetString(SavedData::PREF_HAS_BACKUP, "1");
            PlayerPrefs::SetString("player_id", "mirror_id");
            PlayerPrefs::SetString("from", "mirror");
        }
        // Taken before Init, whose own save may replace both files.
        const std::optional<std::string> backupBefore =
            Has(kBackup) ? std::optional<std::string>(Read(kBackup)) : std::nullopt;
        const std::string mainBefore = Has(kMain) ? Read(kMain) : "";

        SavedData::Init();
        EXPECT_EQ(SavedData::GetString("from", ""), c.from);
        // A run counts as the first one exactly when neither a file nor the mirror supplied data.
        EXPECT_EQ(SavedData::first_run, c.from.empty());
        if (!c.from.empty()) {
            EXPECT_EQ(SavedData::player_id, c.from + "_id");
        }
        EXPECT_EQ(static_cast<int>(Reports().size()), c.reports);
        EXPECT_EQ(CountLines("[error] SavedData::GetSavedData: Failed To read " + folder + "/"), c.reports);
        EXPECT_EQ(AnalyticsEvents(),
                  c.event.empty() ? std::vector<std::string>{}
                                  : std::vector<std::string>{"saved_data_recovered:error_cause=" + c.event});
        // Init saved: a good main file became the backup; a damaged one never does.
        if (c.main == Good) {
            EXPECT_EQ(Read(kBackup), mainBefore);
        } else if (backupBefore) {
            EXPECT_EQ(Read(kBackup), *backupBefore);
        } else {
            EXPECT_FALSE(Has(kBackup));
        }
        SavedDataParserPairs parsed;
        EXPECT_TRUE(engine::Json::FromJson(Read(kMain), parsed)) << "the new main file parses";
    }
}

TEST_F(SavedDataFileTest, ReportsNameTheFileAndTheParserError) {
    Write(kMain, "not json");
    SavedData::Init();
    ASSERT_EQ(ReportMessages().size(), 1u);
    const std::string message = ReportMessages()[0];
    // rfind with position 0 can match only at the start, so this is a prefix test. What the parser
    // says after the path is left open.
    EXPECT_EQ(message.rfind("SavedData::GetSavedData: Failed To read " + PathOf(kMain) + " ", 0), 0u)
        << message;
    EXPECT_EQ(CountLines("[error] " + message), 1);
}

TEST_F(SavedDataFileTest, EveryTextSurvivesTheFile) {
    // Keys are tested as well as values. The last pair opens with a brace but is not JSON, so it
    // must come back as plain text.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"quote\"key", "say \"hi\""},
        {"backslash", "C:\\path\\"},
        {"escaped quote", "a\\\"b"},
        {"lines", "tab\tand\nnew line\r"},
        {"control", std::string("\x01\x1f", 2)},
        {"unicode",
         "Gr\xC3\xBC\xC3\x9F"
         "e \xF0\x9F\x8E\x88"},
        {"{starts like json", "{not json \"at all\" \\ }"},
    };
    SavedData::Init();
    for (const auto& [k, v] : texts) SavedData::SetString(k, v);
    const std::string json = R"({"say":"a \"quoted\" word","path":"C:\\x\\"})";
    SavedData::SetJSON("json", json);
    ASSERT_TRUE(SavedData::Save());
    SavedDataParserPairs parsed;
    ASSERT_TRUE(engine::Json::FromJson(Read(kMain), parsed));

    // The first launch reads what the setters wrote; the second reads what a loaded store wrote
    // back. An escape added or lost in each cycle would show up in the second round.
    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE(launch);
        Relaunch();
        SavedData::Init();  // reads the file and saves it again
        // No report means the main file loaded without a failed read.
        EXPECT_TRUE(Reports().empty());
        for (const auto& [k, v] : texts) EXPECT_EQ(SavedData::GetString(k, "<absent>"), v) << k;
        EXPECT_EQ(SavedData::GetJSON("json", ""), json);
    }
    // The JSON value came back with plain quotes and is written with a backslash before each again.
    EXPECT_NE(Read(kMain).find(R"("v":"{\"say\":\"a \\\"quoted\\\" word\",)"), std::string::npos);
}

// The save checks its temp file with a quick check of the file's own form. Whatever that check
// passes must load: here against the general parser, on every text the writer makes, on every
// cut-off copy of a file and on copies with one byte changed.
TEST_F(SavedDataFileTest, TheQuickFormCheckPassesNothingTheParserRefuses) {
    SavedData::Init();
    // Mixes a quote, a backslash, control characters, multi-byte characters and a byte that is not
    // UTF-8, so the writer's different escaping paths all end up in one text.
    SavedData::SetString("quote\"key",
                         "say \"hi\" \\ \t\x01 Gr\xC3\xBC\xC3\x9F"
                         "e \xF0\x9F\x8E\x88 \xFF");
    SavedData::SetJSON("json", R"({"a":"b \"c\" \\","d":[1,2]})");
    SavedData::SetString("{plain", R"({"x":"\"y\""})");
    const std::string text = SavedData::BuildFileText();
    auto loads = [](const std::string& t) {
        SavedDataParserPairs parsed;
        return engine::Json::FromJson(t, parsed);
    };
    ASSERT_TRUE(SavedData::IsSaveFileText(text));
    SavedDataParserPairs parsed;
    ASSERT_TRUE(engine::Json::FromJson(text, parsed));
    EXPECT_EQ(parsed.pairs.size(), SavedData::pairs().size());
    std::string padded = text;
    SavedData::AddPadding(padded);
    EXPECT_TRUE(SavedData::IsSaveFileText(padded));

    int cutsPassed = 0;
    // Steps by one through the text and the first 8 bytes of padding, where a wrong answer is
    // likely, then by 997 to get through the long run of spaces quickly.
    for (size_t cut = 0; cut < padded.size(); cut += cut < text.size() + 8 ? 1 : 997) {
        const std::string part = padded.substr(0, cut);
        if (SavedData::IsSaveFileText(part)) {
            ++cutsPassed;
            EXPECT_TRUE(loads(part)) << cut;
        }
    }
    // The visited cuts that keep the whole text are the 9 from text.size() to text.size() + 8 and
    // at most 100 long steps, 109 in total. A count above the limit would mean that incomplete
    // texts pass.
    EXPECT_LT(cutsPassed, 120) << "only cuts inside the padding pass";
    for (size_t at = 0; at < text.size(); ++at) {
        // Each replacement breaks the form differently: a quote ends a string early, a backslash
        // starts an escape, 0x01 is a raw control character, 'u' can turn an escape into a Unicode
        // one, 0xC3 opens a two-byte character, and a brace disturbs the structure outside
        // strings.
        for (char replacement : {'"', '\\', '\x01', 'u', '\xC3', '}'}) {
            std::string changed = text;
            if (changed[at] == replacement) continue;
            changed[at] = replacement;
            // The rule goes one way. The quick check may refuse a text the parser would load, but
            // must not pass one it refuses.
            if (SavedData::IsSaveFileText(changed)) {
                EXPECT_TRUE(loads(changed)) << at << " " << int(replacement);
            }
        }
    }
    // In order: a high surrogate alone, a low surrogate alone, an unknown escape, a raw control
    // character, an overlong UTF-8 form, a surrogate encoded as UTF-8, and a Unicode escape with a
    // non-hex digit. SaveFileText adds no escaping, so they reach both checks unchanged.
    for (const char* bad : {"\\uD800", "\\uDC00x", "\\x", "\x1f", "\xC0\x80", "\xED\xA0\x80", "\\u12G4"}) {
        std::string t = savetest::SaveFileText({{"k", std::string("a") + bad}});
        EXPECT_FALSE(SavedData::IsSaveFileText(t)) << bad;
        EXPECT_FALSE(loads(t)) << bad;
    }
    // The opposite side: a proper surrogate pair, an escaped slash and lowercase hex digits are
    // valid and must pass.
    EXPECT_TRUE(SavedData::IsSaveFileText(savetest::SaveFileText({{"k", "\\uD83C\\uDF88 \\/ \\u00e9"}})));
}

TEST_F(SavedDataFileTest, BytesThatAreNoUtf8BecomeReplacementCharacters) {
    SavedData::Init();
    SavedData::SetString("bad",
                         "a\xFF"
                         "b\xC0\x80");
    ASSERT_TRUE(SavedData::Save());
    Relaunch();
    SavedData::Init();
    // One replacement character for each bad byte: 0xFF gives one, and the pair 0xC0 0x80 gives
    // two.
    EXPECT_EQ(SavedData::GetString("bad", ""),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST_F(SavedDataFileTest, ASaveThatCannotBeWrittenLeavesTheMainFileAndStaysModified) {
    SavedData::Init();
    // Runs the store's Update on every stepped frame; without it the autosave retry below would
    // not happen.
    engine::GameObject::Create("ticker")->AddComponent<savetest::StoreTicker>();
    SavedData::SetInt("Coins", 1);
    // This second save also uses up the temp file left by Init's first one, which frees its path
    // for the folder made below and creates a backup to compare with.
    SavedData::Save();

    struct Obstacle {
        const char* what;
        std::string directory;  // a folder where a file must go
        const char* error;
    };
    const std::vector<Obstacle> obstacles = {
        {"temp file", PathOf(kTemp), "[error] SavedData::SaveToFile: cannot create "},
    };
    for (const Obstacle& o : obstacles) {
        SCOPED_TRACE(o.what);
        const std::string main = Read(kMain);
        const std::string backup = Read(kBackup);
        // The inner folder keeps the obstacle from being empty, so a plain remove cannot clear it
        // out of the way.
        fs::create_directories(o.directory + "/inside");
        SavedData::SetInt("Coins", 2);
        EXPECT_FALSE(SavedData::Save());
        EXPECT_TRUE(SavedData::has_modifications);
        EXPECT_EQ(Read(kMain), main);
        EXPECT_EQ(Read(kBackup), backup);
        EXPECT_EQ(CountLines(o.error), 1);
        EXPECT_EQ(ReportMessages().back().rfind("SavedData::SaveToFile: ", 0), 0u);

        // The autosave tries again a second later and succeeds once the way is clear.
        Step(30);
        EXPECT_EQ(Read(kMain), main);
        fs::remove_all(o.directory);
        // Save is not called here; the pending modification alone has to make the autosave write.
        StepSeconds(1.0f);
        EXPECT_FALSE(SavedData::has_modifications);
        EXPECT_NE(Read(kMain).find("\"v\":\"2\""), std::string::npos);
        // The backup is the main file from before the obstacle, so the failed attempts did not
        // rotate anything.
        EXPECT_EQ(Read(kBackup), main);
        // Returns to the starting value and clears the temp path again, so a further obstacle
        // would begin from the same state.
        SavedData::SetInt("Coins", 1);
        SavedData::Save();
    }
}

TEST_F(SavedDataFileTest, AfterTheDataFolderMovedTheSaveIsReadWhereItIs) {
    SavedData::Init();
    SavedData::SetInt("Coins", 300);
    SavedData::Save();
    // Puts the mirror into prefs.json on disk, which is the file copied to the new folder below.
    PlayerPrefs::Save();
    const std::string id = SavedData::player_id;
    const std::string oldFolder = folder;

    // The app now gets another (empty) data folder; the preferences store moves with the app.
    testsupport::TempDir moved;
    fs::copy_file(PathOf("prefs.json"), moved.path() / "prefs.json");
    // Set before Relaunch, since Install passes `folder` on to PersistentData.
    folder = moved.str();
    Relaunch();
    SavedData::Init();
    // The new folder has no main file either, but the path remembered in the preferences differs
    // from the current one, and that is the cause reported instead of file_does_not_exist.
    EXPECT_EQ(AnalyticsEvents(),
              std::vector<std::string>{"saved_data_recovered:error_cause=data_path_changed"});
    EXPECT_FALSE(SavedData::first_run);
    EXPECT_EQ(SavedData::player_id, id);
    EXPECT_EQ(SavedData::GetInt("Coins", 0), 300);
    EXPECT_EQ(PlayerPrefs::GetString(SavedData::PREF_DATA_PATH), folder);
    // The temp file is present because this was the first save in the new folder.
    EXPECT_EQ(Files(), (std::vector<std::string>{"prefs.json", kMain, kTemp}))
        << "saves go to the new folder";
    EXPECT_NE(Read(kMain).find("\"k\":\"Coins\""), std::string::npos);
    EXPECT_TRUE(fs::exists(oldFolder + "/" + kMain)) << "the old folder is left as it was";

    // The remembered path now matches and the main file is in place, so this launch loads
    // normally. It is the third session, after the original one and the one that recovered.
    Relaunch();
    SavedData::Init();
    EXPECT_TRUE(AnalyticsEvents().empty());
    EXPECT_EQ(SavedData::session_num, 3);
    // Points the fixture back at its own folder before `moved` goes out of scope.
    folder = oldFolder;
}

TEST_F(SavedDataFileTest, ErrorReportsQueryAndLimit) {
    SavedData::Init();
    // Seven are requested and the first five go out; errors 5 and 6 are dropped, not queued.
    for (int i = 0; i < 7; ++i) SavedData::SendError("error " + std::to_string(i) + " & more");
    ASSERT_EQ(Reports().size(), 5u) << "at most five per run";
    EXPECT_EQ(
        Reports()[0],
        std::string(kEventServer) +
            "/v3/insert/temp_event?title=test&bundle_id=com.kelvanto.partyhouse&param1=saved_data_error_v2"
            "&param2=error_message&event_data=error%200%20%26%20more");
    EXPECT_EQ(ReportMessages()[4], "error 4 & more");

    // The limit is counted per run, so a new process may send again.
    Relaunch();
    SavedData::Init();
    SavedData::SendError("next run");
    EXPECT_EQ(ReportMessages(), std::vector<std::string>{"next run"});
}

// The bundle id is the device's text: one with characters of a query must not end or split it.
TEST_F(SavedDataFileTest, ErrorReportEscapesTheBundleId) {
    engine::Device::SetBundleIdentifier("air.com.kelvanto party&house=2#?");
    SavedData::Init();
    SavedData::SendError("e");
    ASSERT_EQ(Reports().size(), 1u);
    // The leading "air." is left out of the reported id, and the space, '&', '=', '#' and '?'
    // after it are percent-encoded.
    EXPECT_EQ(Reports()[0],
              std::string(kEventServer) +
                  "/v3/insert/temp_event?title=test&bundle_id=com.kelvanto%20party%26house%3D2%23%3F"
                  "&param1=saved_data_error_v2&param2=error_message&event_data=e");
}

// The report as it leaves the machine: a GET through libcurl, its query in order, its message intact.
TEST_F(SavedDataFileTest, ErrorReportReachesTheEventServer) {
    testsupport::LoopbackServer server;
    server.Answer("/v3/insert/temp_event", 200, "ok");
    engine::WebRequests::SetTransport(nullptr);  // the real transport
    // The address is given with its root path here, unlike kEventServer, yet the request target
    // must still begin with a single slash.
    engine::Settings::Set("event_log_server", server.Url("/"));
    Write(kMain, "{\"pairs\": [ \"broken");
    SavedData::Init();
    // The broken main file has already used one of the five reports, so extras 0 to 3 are sent
    // while 4 and 5 are dropped.
    for (int i = 0; i < 6; ++i) SavedData::SendError("extra " + std::to_string(i));
    // Update has to be called for the transfers to progress. The loop ends once five requests have
    // arrived and none is in flight, or after 2000 rounds of at least 2 ms, about four seconds, so
    // a lost request fails the count below instead of hanging.
    for (int i = 0; i < 2000 && (engine::WebRequests::InFlightCount() > 0 || server.Received().size() < 5);
         ++i) {
        engine::WebRequests::Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const std::vector<std::string> received = server.Received();
    ASSERT_EQ(received.size(), 5u);
    const std::string prefix =
        "/v3/insert/temp_event?title=test&bundle_id=com.kelvanto.partyhouse"
        "&param1=saved_data_error_v2&param2=error_message&event_data=";
    // Sent at once, so they may arrive in any order.
    std::vector<std::string> messages;
    for (const auto& target : received) {
        ASSERT_EQ(target.rfind(prefix, 0), 0u) << target;
        messages.push_back(engine::Url::Unescape(target.substr(prefix.size())));
    }
    // Uppercase sorts before lowercase, so the "SavedData::" message comes first and the extras
    // follow in number order.
    std::sort(messages.begin(), messages.end());
    ASSERT_EQ(std::vector<std::string>(messages.begin() + 1, messages.end()),
              (std::vector<std::string>{"extra 0", "extra 1", "extra 2", "extra 3"}));
    const std::string& message = messages[0];
    EXPECT_EQ(message.rfind("SavedData::GetSavedData: Failed To read " + PathOf(kMain) + " ", 0), 0u)
        << message;
    EXPECT_EQ(CountLines("[error] " + message), 1) << "the report carries the logged line";
}

TEST_F(SavedDataFileTest, WithoutAServerNoReportIsSentAndThatIsLoggedOnce) {
    engine::Settings::Set("event_log_server", "");
    Write(kMain, "damaged");
    Write(kTemp, "damaged");
    SavedData::Init();
    EXPECT_TRUE(Reports().empty());
    // Two damaged files give two failed reads, so two reports would be due. The notice about the
    // server appears once for both, while each failed read keeps its own error line.
    EXPECT_EQ(CountLines("[info] SavedData::SendError: no event log server is set"), 1)
        << "the offline default";
    EXPECT_EQ(CountLines("[error] SavedData::GetSavedData: Failed To read "), 2) << "still logged";
}

}  // namespace
}  // namespace Kelvanto
