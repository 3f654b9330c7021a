/*
 * Runs the configuration loader with real HTTP requests to local servers and checks which source
 * it settles on: server 1, server 2, the cached file or the built-in copy, tried in that order. A
 * typical test prepares the address settings and cache files, calls AppConfig::Init and runs
 * frames until the state leaves LOADING. The outcome is read from AppConfig's static fields, the
 * log, the recorded web-analytics hits and the files on disk. Other tests call the address, naming
 * and parsing functions directly.
 */
#include "foundation/app_config.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "engine/core/process_state.h"
#include "engine/net/web_request.h"
#include "engine/platform/device.h"
#include "engine/platform/settings.h"
#include "engine/storage/resources.h"
#include "foundation/google_analytics.h"
#include "foundation/system_utils.h"
#include "support/engine_test.h"
#include "support/loopback_server.h"
#include "support/temp_dir.h"

namespace Kelvanto {
namespace {

constexpr const char* kBundle = "com.kelvanto.partyhouse";
// The path requested when a server address ends in /cfg/: bundle id, platform name and .json. It
// has to agree with kBundle, or the local servers would not recognise the request.
constexpr const char* kPath = "/cfg/com.kelvanto.partyhouse.android.json";
// Stands in the documents where a network secret would: it must never reach the log.
constexpr const char* kSecret = "SECRET-MARKER-9f2c";

// Builds a small document with both info and settings, since the loader rejects an answer that
// lacks either. Country and id are inserted as they are, so they must already be valid inside a
// JSON string.
std::string Doc(const std::string& country, const std::string& production_app_id = "4242") {
    return std::string(R"({"info":{"bundle_id":"com.kelvanto.partyhouse","production_app_id":")") +
           production_app_id + R"(","country":")" + country +
           R"("},"ads":[{"keyword":"movie_theater","location_id":3,"ad":[{"ad_network_id":17,"key":"k1"}]}],)"
           R"("settings":{"ads_enabled":true,"rewarded_ads_enabled":true,"singular_api_secret":")" +
           kSecret +
           R"(","ab_tests":{"tests":[{"test_id":1,"percentage":0.5}]}},)"
           R"("ad_networks":[{"ad_network_id":17,"title":"Kelvanto","settings":{"enabled":true}}]})";
}

// A file that cannot be opened reads as an empty string, so comparing with the expected text also
// fails when the file is absent.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The temporary stream is closed at the end of the statement, so the text is in the file before
// the caller starts the loader.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Keeps just the permission bits, so the result compares directly with 0600. A file that cannot be
// examined gives -1, which equals no mode.
int Mode(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return -1;
    return static_cast<int>(st.st_mode & 0777);
}

// The id is not escaped here: a test of escaping passes the text it expects to find in the file.
std::string XmlFor(const std::string& id) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><data><settings><production_app_id>" + id +
           "</production_app_id></settings></data>";
}

// Two clocks matter in this fixture. Sockets need real time, while the loader's limits count frame
// time. FramesUntil therefore spends real time with tiny frames, and StepUntilTimeout spends frame
// time without sleeping.
class AppConfigTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::WebRequests::SetTransport(nullptr);  // real libcurl against the loopback servers
        // The loader builds its request path from the bundle id, so this must be set before Init.
        engine::Device::SetBundleIdentifier(kBundle);
    }

    // A refused connection fails promptly, so a server that is down costs the test no waiting.
    static std::string Refused() {
        return "http://127.0.0.1:" + std::to_string(testsupport::RefusingPort()) + "/cfg/";
    }
    void UseServers(const std::string& first, const std::string& second) {
        engine::Settings::Set(AppConfig::CONFIG_URL_1_SETTING, first);
        engine::Settings::Set(AppConfig::CONFIG_URL_2_SETTING, second);
    }

    // One frame as the service root runs it: the engine's frame (which advances the requests),
    // then the loader's poll.
    void Frame(float dt = kFrame) {
        // The requests advance first so that the poll can see an answer in the frame in which it
        // arrives, not one frame later.
        Step(1, dt);
        AppConfig::Update();
    }
    // Short frames with a little real time between them until done() holds (or a generous real-time
    // cap, so a broken loader fails the test instead of hanging it). 1 ms frames keep the loader's own
    // 30-second limit out of reach.
    bool FramesUntil(const std::function<bool()>& done) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            // Every pass sleeps for at least 1 ms, so 20 real seconds hold at most about 20000
            // frames. At 1 ms each that is 20 s of frame time, still below the loader's 30.
            Frame(0.001f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Frames of 1/60 s until the loader gives up on the request in use.
    void StepUntilTimeout() {
        // 120 frames are two seconds, enough to carry a wait of 29 s past the 30 s limit. Giving
        // up shows as url_index leaving 0, so this works only while server 1 is in use.
        for (int i = 0; i < 120 && AppConfig::url_index == 0; ++i) Frame();
    }
    // FAILED counts as settled too, so callers must still check how the load ended. False means
    // that the real-time cap was reached.
    bool Settled() {
        return FramesUntil([] { return AppConfig::state != AppConfig::STATE_LOADING; });
    }

    // Matches anywhere in a line, so text in front of the searched words does not matter, and a
    // line counts once however often they occur.
    int CountLines(const std::string& prefix) const {
        int n = 0;
        for (const auto& line : logLines())
            if (line.find(prefix) != std::string::npos) ++n;
        return n;
    }
    void ExpectNothingOfTheDocumentLogged() const {
        for (const auto& line : logLines()) EXPECT_EQ(line.find(kSecret), std::string::npos) << line;
    }
    // Expects exactly one load in the whole log and among all recorded hits, so it suits a test
    // that has loaded one configuration since the log was last cleared.
    void ExpectLoadedFrom(const std::string& source) const {
        EXPECT_EQ(AppConfig::state, AppConfig::STATE_LOADED);
        EXPECT_EQ(CountLines("Config loaded: com.kelvanto.partyhouse"), 1);
        EXPECT_EQ(CountLines("AppConfig: configuration source: "), 1);
        EXPECT_TRUE(LogContains("AppConfig: configuration source: " + source)) << source;
        // One web-analytics event names the source.
        std::vector<GoogleAnalytics::Hit> loaded;
        for (const auto& hit : GoogleAnalytics::recorded)
            if (hit.type == "event" && hit.name == "Config Loaded") loaded.push_back(hit);
        // Ends this helper before loaded[0] could be read from an empty list. The calling test
        // itself goes on.
        ASSERT_EQ(loaded.size(), 1u) << source;
        EXPECT_EQ(loaded[0].action, source);
        EXPECT_FALSE(loaded[0].label);
        EXPECT_EQ(loaded[0].value, GoogleAnalytics::NO_VALUE);
    }
};

TEST_F(AppConfigTest, ServerOneAnswersAndItsDocumentIsCachedPrivately) {
    testsupport::LoopbackServer server;
    const std::string doc = Doc("DE", "4242");
    server.Answer(kPath, 200, doc);
    UseServers(server.Url("/cfg/"), Refused());
    // An older cached copy, readable by everyone: the new download replaces it, private.
    WriteFile(AppConfig::CachePathJson(), Doc("NL", "77"));
    // The mode of a newly written file depends on the process's umask, so it is set explicitly.
    // The 0600 found later then shows that the loader changed it.
    ASSERT_EQ(::chmod(AppConfig::CachePathJson().c_str(), 0644), 0);

    AppConfig::Init();
    ASSERT_TRUE(Settled());

    ExpectLoadedFrom("127");
    EXPECT_EQ(AppConfig::url_index, 0);
    EXPECT_EQ(AppConfig::info.country, "DE");
    EXPECT_EQ(AppConfig::production_app_id, "4242");
    EXPECT_TRUE(AppConfig::settings.ads_enabled);
    ASSERT_EQ(AppConfig::ads.size(), 1u);
    EXPECT_EQ(AppConfig::ads[0].ad[0].key, "k1");
    ASSERT_EQ(AppConfig::ad_networks.size(), 1u);
    ASSERT_TRUE(AppConfig::ad_networks[0].settings);
    // The document gives neither this value nor ga_track_amount; -1 and 1.0 are the defaults that
    // parsing leaves in place.
    EXPECT_EQ(AppConfig::ad_networks[0].settings->max_banner_attempts, -1);
    EXPECT_DOUBLE_EQ(AppConfig::settings.ga_track_amount, 1.0);
    EXPECT_FALSE(AppConfig::using_embeded_config);

    // The request carries the bundle id, platform, language and the start-up production app id.
    ASSERT_EQ(server.Received().size(), 1u);
    // The document's 4242 comes too late for the request that fetches it, and the 77 in the older
    // cached copy is not used either.
    EXPECT_EQ(server.Received()[0], std::string(kPath) + "?lang=" + SystemUtils::GetSystemLanguageISOCode() +
                                        "&production_app_id=1559");

    // The JSON cache holds the answer byte for byte, while the XML file is built from the
    // production app id alone.
    EXPECT_EQ(ReadFile(AppConfig::CachePathJson()), doc);
    EXPECT_EQ(ReadFile(AppConfig::CachePathXml()), XmlFor("4242"));
    EXPECT_EQ(Mode(AppConfig::CachePathJson()), 0600);
    EXPECT_EQ(Mode(AppConfig::CachePathXml()), 0600);
    EXPECT_FALSE(access((AppConfig::CachePathJson() + ".tmp").c_str(), F_OK) == 0) << "no temp file left";
    ExpectNothingOfTheDocumentLogged();

    // LOADED is final: later frames send nothing more.
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_EQ(server.Received().size(), 1u);
}

TEST_F(AppConfigTest, ServerOneRefusesAndServerTwoAnswers) {
    testsupport::LoopbackServer second;
    const std::string doc = Doc("FR");
    second.Answer(kPath, 200, doc);
    // A ".localhost" name reaches the loopback server and gives the source a label of its own.
    UseServers(Refused(), "http://cfgtwo.localhost:" + std::to_string(second.port()) + "/cfg/");

    AppConfig::Init();
    ASSERT_TRUE(Settled());

    ExpectLoadedFrom("cfgtwo");
    EXPECT_EQ(AppConfig::url_index, 1);
    // One failure line belongs to server 1. With both servers down the count is two, one for each.
    EXPECT_EQ(CountLines("Config failed to load"), 1);
    EXPECT_EQ(AppConfig::info.country, "FR");
    EXPECT_EQ(ReadFile(AppConfig::CachePathJson()), doc);
}

TEST_F(AppConfigTest, BothServersDownWithAGoodCacheLoadsTheCachedCopy) {
    const std::string cached = Doc("NL", "77");
    WriteFile(AppConfig::CachePathJson(), cached);
    UseServers(Refused(), Refused());

    AppConfig::Init();
    ASSERT_TRUE(Settled());

    ExpectLoadedFrom("cached");
    EXPECT_EQ(AppConfig::info.country, "NL");
    EXPECT_EQ(AppConfig::production_app_id, "77");
    EXPECT_FALSE(AppConfig::using_embeded_config);
    EXPECT_EQ(CountLines("Config failed to load"), 2);
    EXPECT_EQ(ReadFile(AppConfig::CachePathJson()), cached);
}

TEST_F(AppConfigTest, BothServersDownWithABadCacheLoadsTheBuiltInCopy) {
    // The text ends before its braces close, so it cannot be parsed and the loader must go on to
    // the built-in copy.
    WriteFile(AppConfig::CachePathJson(), "{\"info\": {\"bundle_id\": \"x\"");
    UseServers(Refused(), Refused());

    AppConfig::Init();
    ASSERT_TRUE(Settled());

    ExpectLoadedFrom("embedded");
    // XX is the country in the built-in copy. No document made by these tests uses it, so it
    // identifies the source.
    EXPECT_EQ(AppConfig::info.country, "XX");
    EXPECT_TRUE(AppConfig::using_embeded_config);
    EXPECT_FALSE(AppConfig::ads.empty()) << "the built-in copy carries the placements";
    EXPECT_FALSE(AppConfig::ad_networks.empty());
    // No good download came, so the cache is left as it was.
    EXPECT_EQ(ReadFile(AppConfig::CachePathJson()), "{\"info\": {\"bundle_id\": \"x\"");
}

TEST_F(AppConfigTest, NoServerConfiguredStartsOnTheBuiltInCopyWithoutARequest) {
    UseServers("", "");
    AppConfig::Init();
    ASSERT_TRUE(Settled());
    ExpectLoadedFrom("embedded");
    EXPECT_EQ(engine::WebRequests::InFlightCount(), 0);
    EXPECT_FALSE(access(AppConfig::CachePathJson().c_str(), F_OK) == 0) << "the built-in copy is not cached";
}

// Answers that must not be used or cached: each one falls over to server 2 (refused here) and then
// to the good cached copy, which stays byte for byte as it was.
struct BadAnswer {
    // Becomes part of the test's name through the generator at the end of the suite, so GoogleTest
    // requires it to be unique and made of letters, digits and underscores.
    const char* name;
    int status;
    std::string body;
};

class AppConfigBadAnswerTest : public AppConfigTest, public ::testing::WithParamInterface<BadAnswer> {};

TEST_P(AppConfigBadAnswerTest, FallsOverAndKeepsTheGoodCache) {
    const std::string cached = Doc("NL", "77");
    WriteFile(AppConfig::CachePathJson(), cached);
    // Both cache files are filled beforehand, so a bad answer that replaced just one of them would
    // be noticed.
    WriteFile(AppConfig::CachePathXml(), XmlFor("77"));
    testsupport::LoopbackServer server;
    server.Answer(kPath, GetParam().status, GetParam().body);
    UseServers(server.Url("/cfg/"), Refused());

    AppConfig::Init();
    ASSERT_TRUE(Settled());

    ExpectLoadedFrom("cached");
    EXPECT_EQ(AppConfig::info.country, "NL");
    // The server was asked once: a bad answer leads on to server 2 and is not requested again.
    EXPECT_EQ(server.Received().size(), 1u);
    EXPECT_EQ(ReadFile(AppConfig::CachePathJson()), cached);
    EXPECT_EQ(ReadFile(AppConfig::CachePathXml()), XmlFor("77"));
    ExpectNothingOfTheDocumentLogged();
}

// A complete, usable document. The 500 and 404 cases carry it so that the status alone must cause
// the rejection, and its country US would show if it were used.
const std::string kFull = Doc("US", "5");
INSTANTIATE_TEST_SUITE_P(
    Answers, AppConfigBadAnswerTest,
    ::testing::Values(BadAnswer{"ServerErrorWithAJsonBody", 500, kFull},
                      BadAnswer{"NotFoundWithAJsonBody", 404, kFull},
                      // cut inside the secret: the parser's message must not quote it
                      BadAnswer{"TruncatedBody", 200, kFull.substr(0, kFull.find(kSecret) + 10)},
                      BadAnswer{"NoSettings", 200, R"({"info":{"bundle_id":"b","country":"US"}})"},
                      BadAnswer{"NoInfo", 200, R"({"settings":{"ads_enabled":true}})"},
                      BadAnswer{"NotAnObject", 200, "<html>busy</html>"}, BadAnswer{"EmptyBody", 200, ""},
                      BadAnswer{"NoContent", 204, ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(AppConfigTest, SilentServerIsAbortedAfterThirtySecondsOfFrameTime) {
    const std::string cached = Doc("NL", "77");
    WriteFile(AppConfig::CachePathJson(), cached);
    testsupport::LoopbackServer server;
    // The delay is real time but the loader's limit is frame time, so the frames below pass 30 s
    // long before this valid answer could arrive.
    server.AnswerSlowly(kPath, std::chrono::seconds(60), {200, Doc("US", "5"), "application/json"});
    UseServers(server.Url("/cfg/"), Refused());

    AppConfig::Init();
    // Waits until the server holds the request, so the test covers a server that stays silent and
    // not a connection still being made. These 1 ms frames use up little of the limit.
    ASSERT_TRUE(FramesUntil([&] { return server.Received().size() == 1; }));
    // 60 * 29 frames of 1/60 s make 29 s, one second short of the limit.
    for (int i = 0; i < 60 * 29; ++i) Frame();
    EXPECT_EQ(AppConfig::state, AppConfig::STATE_LOADING) << "still waiting before 30 s";
    EXPECT_EQ(AppConfig::url_index, 0);

    StepUntilTimeout();
    ASSERT_TRUE(Settled());
    ExpectLoadedFrom("cached");
    EXPECT_EQ(CountLines("Loading config: "), 2) << "server 2 was asked after the time-out";
    // The silent request was cancelled, not left running into the loader's later state.
    EXPECT_EQ(engine::WebRequests::InFlightCount(), 0);
    EXPECT_EQ(ReadFile(AppConfig::CachePathJson()), cached);
}

TEST_F(AppConfigTest, EverythingFailsThenANewCycleStartsThirtySecondsLater) {
    testsupport::TempDir noAssets;
    // An empty folder as resource root takes away the built-in copy. With nothing cached, one busy
    // server and one refusing port, no source is left.
    engine::Resources::SetRoot(noAssets.str());  // no built-in copy either
    testsupport::LoopbackServer server;
    const std::string doc = Doc("SE", "31");
    int calls = 0;
    // The first request fails and later ones get a good document, so the loader can recover only
    // by asking again.
    server.Handle(kPath, [&](const testsupport::LoopbackServer::Request&) {
        return ++calls == 1 ? testsupport::LoopbackServer::Reply{503, "busy"}
                            : testsupport::LoopbackServer::Reply{200, doc, "application/json"};
    });
    UseServers(server.Url("/cfg/"), Refused());

    AppConfig::Init();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(AppConfig::state, AppConfig::STATE_FAILED);
    // The index is back at server 1, where the next cycle has to begin.
    EXPECT_EQ(AppConfig::url_index, 0);
    EXPECT_EQ(CountLines("Config loaded: "), 0);
    EXPECT_FALSE(access(AppConfig::CachePathJson().c_str(), F_OK) == 0);

    // Removes the first cycle's lines, so that the "Loading config" line checked below can only
    // come from the new cycle.
    ClearLog();
    for (int i = 0; i < 60 * 29; ++i) Frame();
    EXPECT_EQ(AppConfig::state, AppConfig::STATE_FAILED);
    EXPECT_EQ(server.Received().size(), 1u) << "nothing is sent while waiting";
    // Up to two more seconds cross the 30 s mark. The loop stops as soon as the state leaves
    // FAILED, so that LOADING can be seen before the new request is answered.
    for (int i = 0; i < 60 * 2 && AppConfig::state == AppConfig::STATE_FAILED; ++i) Frame();
    EXPECT_EQ(AppConfig::state, AppConfig::STATE_LOADING);
    EXPECT_TRUE(LogContains("Loading config: " + server.Url(kPath)));

    ASSERT_TRUE(Settled());
    ExpectLoadedFrom("127");
    EXPECT_EQ(server.Received().size(), 2u);
    EXPECT_EQ(ReadFile(AppConfig::CachePathJson()), doc);
}

TEST_F(AppConfigTest, ProductionAppIdIsEscapedInTheXmlAndInAddresses) {
    EXPECT_EQ(AppConfig::BuildConfigXml("12<3>&\"'"), XmlFor("12&lt;3&gt;&amp;&quot;&apos;"));
    EXPECT_EQ(AppConfig::BuildConfigXml("1559"), XmlFor("1559"));
    // What XML 1.0 cannot hold is left out (controls, U+FFFE, U+FFFF); bytes that are no UTF-8 become
    // U+FFFD. Other characters stay.
    const std::string fffe = "\xEF\xBF\xBE", ffff = "\xEF\xBF\xBF", fffd = "\xEF\xBF\xBD";
    const std::string kept = "\t\xC3\xA9\xF0\x9F\x8E\x88";  // tab, e acute, a balloon
    // U+0001, U+FFFE and U+FFFF vanish, so 2, 3 and 4 close up. The byte FF becomes one U+FFFD. ED
    // A0 80 would encode a surrogate, which UTF-8 forbids, and gives one U+FFFD for each of its
    // three bytes. The literal is split after FF because a hex escape also swallows a following
    // digit such as 5.
    EXPECT_EQ(AppConfig::BuildConfigXml("1\x01" + kept + "2" + fffe + "3" + ffff +
                                        "4\xFF"
                                        "5\xED\xA0\x80"),
              XmlFor("1" + kept + "234" + fffd + "5" + fffd + fffd + fffd));

    // Unescaped, the & and = would add a parameter of their own and the # would end the query, so
    // they must arrive as %26, %3D and %23.
    AppConfig::production_app_id = "9&x=1#y";
    const std::string url = AppConfig::BuildConfigUrl("http://h.example/c/", "com.a b");
    EXPECT_EQ(url, "http://h.example/c/com.a%20b.android.json?lang=" +
                       SystemUtils::GetSystemLanguageISOCode() + "&production_app_id=9%26x%3D1%23y");
    // An id of "0" leaves the parameter out altogether; it is not sent as a zero.
    AppConfig::production_app_id = "0";
    EXPECT_EQ(AppConfig::BuildConfigUrl("http://h.example/c/", "b").find("production_app_id"),
              std::string::npos);
    EXPECT_EQ(AppConfig::BuildConfigUrl("", "b"), "");

    // A downloaded document's id goes into the XML file escaped.
    testsupport::LoopbackServer server;
    // Angle brackets and slashes are legal inside a JSON string, so the document parses. Written
    // out raw, this id would close the XML element early.
    server.Answer(kPath, 200, Doc("DE", "7</production_app_id><x>"));
    UseServers(server.Url("/cfg/"), "");
    AppConfig::Init();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(ReadFile(AppConfig::CachePathXml()), XmlFor("7&lt;/production_app_id&gt;&lt;x&gt;"));
}

TEST_F(AppConfigTest, HostLabel) {
    EXPECT_EQ(AppConfig::HostLabel("https://config1.example.com/apps/"), "config1");
    EXPECT_EQ(AppConfig::HostLabel("http://127.0.0.1:9/cfg/"), "127");
    // A label needs a dot after it, so a bare host name gives "undefined", with or without a port.
    EXPECT_EQ(AppConfig::HostLabel("http://localhost:8080/cfg/"), "undefined");
    EXPECT_EQ(AppConfig::HostLabel("http://Config.example.com/"), "undefined") << "lower-case labels only";
    EXPECT_EQ(AppConfig::HostLabel(""), "undefined");
}

struct BundleCase {
    const char* bundle;
    int account;
    const char* postfix;
};

TEST_F(AppConfigTest, AccountAndPostfixFromTheBundleId) {
    // The postfix runs from the last dot to the end, which makes it ".partyhouse" in the third
    // row. An id without a dot gets ".free", and an unrecognised name falls back to the same
    // account as the third row.
    const BundleCase cases[] = {
        {"com.quendle.partyhouse.full", AppConfig::ACCOUNT_QUENDLE, ".full"},
        {"com.morrowix.partyhouse.free", AppConfig::ACCOUNT_MORROWIX, ".free"},
        {"com.kelvanto.app.partyhouse", AppConfig::ACCOUNT_KELVANTO, ".partyhouse"},
        {"org.other.game.full", AppConfig::ACCOUNT_KELVANTO, ".full"},
        {"nodot", AppConfig::ACCOUNT_KELVANTO, ".free"},
    };
    for (const auto& c : cases) {
        // The loop starts the loader anew for each row, so process-wide state is reset first. The
        // bundle id must be set after the reset and before Init, which derives the account and
        // postfix from it.
        engine::ProcessState::ResetAll();
        engine::Log::SetEchoToStderr(false);
        engine::Device::SetBundleIdentifier(c.bundle);
        AppConfig::Init();
        EXPECT_EQ(AppConfig::account, c.account) << c.bundle;
        EXPECT_EQ(AppConfig::bundle_id_postfix, c.postfix) << c.bundle;
        EXPECT_EQ(AppConfig::platform_name, "android") << c.bundle;
    }
}

TEST_F(AppConfigTest, StoreDescriptorRenamesThePlatform) {
    struct Case {
        const char* store;
        const char* platform;
    };
    // The names are more than lower-cased store names: UdpSandbox becomes "udp", and a store that
    // is not known leaves "android" in place.
    const Case cases[] = {{"Huawei", "huawei"},
                          {"UdpSandbox", "udp"},
                          {"Tpay", "tpay"},
                          {"OneStore", "onestore"},
                          {"SamsungGalaxyStore", "samsunggalaxystore"},
                          {"SomeOtherStore", "android"}};
    const std::string folder = dataDir() + "/Vendra/proj1/udp";
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    for (const auto& c : cases) {
        // The previous row may have renamed the platform, so it is put back; otherwise the unknown
        // store could not be seen to leave it alone.
        AppConfig::platform_name = "android";
        WriteFile(folder + "/udp.json", std::string(R"({"udpStore":")") + c.store + R"(","key":"k"})");
        AppConfig::UpdatePlafromNameFromUDP("proj1");
        EXPECT_EQ(AppConfig::platform_name, c.platform) << c.store;
        EXPECT_EQ(AppConfig::udp_store_data.udpStore, c.store);
    }
    AppConfig::platform_name = "android";
    AppConfig::UpdatePlafromNameFromUDP("../proj1");
    EXPECT_EQ(AppConfig::platform_name, "android") << "the project id is one folder name only";
    AppConfig::UpdatePlafromNameFromUDP("missing");
    EXPECT_EQ(AppConfig::platform_name, "android");
}

TEST_F(AppConfigTest, DocumentMissingMembersKeepTheirDefaultsAndUnknownKeysAreIgnored) {
    AppConfigData data;
    // The text names just enough members for each record to exist, so apart from "enabled" the
    // values checked below come from the records' own defaults.
    ASSERT_TRUE(engine::Json::FromJson(
        R"({"info":{},"settings":{"unknown":1,"ab_tests":{}},"ad_networks":[{"settings":{"enabled":true}}]})",
        data));
    ASSERT_TRUE(data.settings);
    EXPECT_DOUBLE_EQ(data.settings->ga_track_amount, 1.0);
    EXPECT_FALSE(data.settings->ab_tests.enabled_countries) << "absent: every country";
    ASSERT_EQ(data.ad_networks.size(), 1u);
    EXPECT_FALSE(data.ad_networks[0].title) << "absent, not empty";
    ASSERT_TRUE(data.ad_networks[0].settings);
    const auto& net = *data.ad_networks[0].settings;
    EXPECT_TRUE(net.enabled);
    EXPECT_EQ(net.max_interstitial_attempts, -1);
    EXPECT_EQ(net.max_interstitial_video_attempts, -1);
    EXPECT_EQ(net.max_rewarded_video_attempts, -1);
    EXPECT_EQ(net.max_panel_attempts, -1);
    EXPECT_EQ(net.max_banner_attempts, -1);
    EXPECT_EQ(net.test_mode, 0);
}

TEST_F(AppConfigTest, DocumentTheBuiltInCopyHoldsEveryRecord) {
    auto text = engine::Resources::LoadText(AppConfig::CONFIG_FILE_NAME_ANDROID);
    ASSERT_TRUE(text);
    // The same text is read twice, as a plain JSON tree and as records. Converting the records
    // back lists every member's name, and each must occur in the tree. FromJson alone would not
    // notice a renamed member, because absent members quietly keep their defaults.
    auto json = engine::Json::Parse(*text);
    ASSERT_TRUE(json);
    // Every member of the records is written out in the asset, so a renamed member shows here.
    AppConfigData data;
    ASSERT_TRUE(engine::Json::FromJson(*text, data));
    // Both are optional and are dereferenced below, so the test has to stop here if either is
    // absent.
    ASSERT_TRUE(data.info && data.settings);
    const auto settingsJson = engine::Json::ToJsonValue(*data.settings);
    for (const auto& item : settingsJson.items())
        EXPECT_TRUE((*json)["settings"].contains(item.key())) << item.key();
    const auto infoJson = engine::Json::ToJsonValue(*data.info);
    for (const auto& item : infoJson.items()) EXPECT_TRUE((*json)["info"].contains(item.key())) << item.key();
    EXPECT_FALSE(data.ads.empty());
    EXPECT_FALSE(data.ad_networks.empty());
    for (const auto& net : data.ad_networks) {
        ASSERT_TRUE(net.settings);
        const auto& s = *net.settings;
        // Going through pointers visits the six strings without copying them. An empty key is
        // accepted, since a network need not use all six.
        for (const std::string* key :
             {&s.key1, &s.key2, &s.key3, &s.key1_no_comp, &s.key2_no_comp, &s.key3_no_comp})
            EXPECT_TRUE(key->empty() || key->starts_with("placeholder-")) << "no real keys in the built-in copy";
    }
}

}  // namespace
}  // namespace Kelvanto
