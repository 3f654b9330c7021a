/*
 * Checks the remote log and the stats tracker by the addresses they request. A log call passes
 * through the sampling decision, the switches and the per-run cap before its values are escaped
 * and the app's identity is appended. The tracker instead completes an address given by the
 * caller. Both read the shared application settings, which the fixture fills before each test.
 * Init is left to the tests so that they can change those settings first, and two tests replace
 * the recording transport with real requests.
 */
#include "foundation/jotterel_wrapper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/net/recording_transport.h"
#include "engine/net/url.h"
#include "engine/net/web_request.h"
#include "engine/platform/device.h"
#include "engine/platform/settings.h"
#include "engine/text/culture.h"
#include "foundation/app_config.h"
#include "foundation/saved_data.h"
#include "foundation/stats_tracker.h"
#include "support/engine_test.h"
#include "support/loopback_server.h"

namespace Kelvanto {
namespace {

class JotterelWrapperTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Device::SetAppVersion("1.0.0");
        SavedData::Init();
        AppConfig::platform_name = "android";
        AppConfig::production_app_id = "1559";
        // The defaults let events through: an address, a cap of three events per run and an amount
        // that samples every install in. Tests that need something else call Configure again
        // before Init.
        Configure("http://log.test/v1", 3, 1.0);
    }
    static void Configure(const std::string& url, int maxEvents, double amount, bool on = true) {
        AppConfig::settings.jotterel_url = url;
        AppConfig::settings.jotterel_max_events = maxEvents;
        AppConfig::settings.jotterel_init_amount = amount;
        AppConfig::settings.jotterel_enabled = on;
    }
    std::vector<std::string> Sent() { return transport().Urls(); }
    // The identity that closes each log request, built from the values set in SetUp. A test that
    // changes one of them cannot compare with this text.
    static std::string Tail() {
        return "&plaform=android&bundle_id=com.kelvanto.partyhouse&app_version=1.0.0&production_app_id=1559";
    }
};

TEST_F(JotterelWrapperTest, RequestsCarryTheEventAndTheAppsIdentity) {
    JotterelWrapper::Init();
    EXPECT_TRUE(LogContains("[info] Jotterel enabled: True, track_amount: 1"));
    // The value is written with two decimals, so 1.5 becomes "1.50", and the space in the message
    // becomes "%20".
    JotterelWrapper::Log("app_config", "none", "config_loaded", "source cached", 1.5);
    JotterelWrapper::LogError("ads", JotterelWrapper::GetAdNetworkObjectByServiceID(5), "ads_failed_load", "no fill");
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], "http://log.test/v1?category=app_config&object=none&type=config_loaded&value=1.50"
                       "&msg=source%20cached" + Tail());
    EXPECT_EQ(sent[1], "http://log.test/v1?category=ads&object=ads_admob&type=ads_failed_load&msg=no%20fill" + Tail())
        << "a value of 0 is left out";
}

TEST_F(JotterelWrapperTest, TheValueUsesTheCulturesSeparator) {
    // The assertion stops the test if the culture cannot be set, since the check on the separator
    // would then prove nothing.
    ASSERT_TRUE(engine::Culture::SetCurrent("de-DE"));
    JotterelWrapper::Init();
    // 2 / 3 rounds to 0.67, is written "0,67" in German, and its comma is then escaped as "%2C".
    JotterelWrapper::Log("a", "b", "c", "m", 2.0 / 3.0);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_NE(Sent()[0].find("&value=0%2C67&"), std::string::npos) << Sent()[0];
}

TEST_F(JotterelWrapperTest, QueryValuesCannotAddOrCutKeys) {
    // Both the identity and the message contain "&", "=" and "#". Sent raw, these would start new
    // keys or cut off the rest of the address as a fragment.
    AppConfig::production_app_id = "15&x=1#";
    JotterelWrapper::Init();
    JotterelWrapper::Log("ads", "ads_kelvanto", "ads_shown", "a&type=evil#frag", 0);
    ASSERT_EQ(Sent().size(), 1u);
    const std::string url = Sent()[0];
    EXPECT_EQ(url.find('#'), std::string::npos);
    EXPECT_NE(url.find("&msg=a%26type%3Devil%23frag&"), std::string::npos) << url;
    EXPECT_TRUE(url.ends_with("&production_app_id=15%26x%3D1%23")) << url;
    // The slice starts 5 characters on, past "&msg=", and ends before the next key, so only the
    // message value is decoded.
    EXPECT_EQ(engine::Url::Unescape(url.substr(url.find("&msg=") + 5, url.find("&plaform=") - url.find("&msg=") - 5)),
              "a&type=evil#frag");
}

TEST_F(JotterelWrapperTest, PerRunCapAndDroppedLoads) {
    JotterelWrapper::Init();
    JotterelWrapper::Log("ads", "ads_admob", "ads_loaded", "interstitial", 1.2);  // dropped before it counts
    // With the cap at 3, n0 to n2 are sent and n3 is dropped. Had the load event above been
    // counted, n2 would be missing too.
    for (int i = 0; i < 4; ++i) JotterelWrapper::Log("ads", "ads_admob", "ads_shown", "n" + std::to_string(i), 0);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 3u) << "the fourth event of the run is dropped";
    EXPECT_NE(sent[0].find("&msg=n0&"), std::string::npos);
    EXPECT_EQ(JotterelWrapper::events_logged, 3);
}

TEST_F(JotterelWrapperTest, WhatKeepsTheLogSilent) {
    // Each case changes one condition from a setup that would send, so the silence can be traced
    // to that condition.
    struct Case {
        const char* name;
        std::string url;
        int maxEvents;
        bool on;
        bool init;
    };
    const Case cases[] = {
        {"max events 0", "http://log.test/v1", 0, true, true},
        {"switched off by the configuration", "http://log.test/v1", 3, false, true},
        {"no address", "", 3, true, true},
        {"before Init", "http://log.test/v1", 3, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts as a new run, so counters and flags from the one before cannot cause
        // the silence. SetUp restores the working configuration, which is why the case's own
        // values are applied after it.
        EngineTest::TearDown();
        SetUp();
        Configure(c.url, c.maxEvents, 1.0, c.on);
        if (c.init) JotterelWrapper::Init();
        JotterelWrapper::Log("a", "b", "c", "m", 0);
        JotterelWrapper::Log("a", "b", "c", "m", 0);
        EXPECT_TRUE(Sent().empty());
    }
    // The count covers all cases together, so it relies on log lines outlasting the teardown
    // between them. Two events were logged in the case without an address, yet the message appears
    // once.
    EXPECT_EQ(std::count_if(logLines().begin(), logLines().end(),
                            [](const std::string& l) { return l.find("no remote log address") != std::string::npos; }),
              1) << "only the case without an address says so";
}

TEST_F(JotterelWrapperTest, TheDeploymentAddressWinsAndNoAddressIsLoggedOnce) {
    engine::Settings::Set(JotterelWrapper::URL_SETTING, "http://own.test/log");
    JotterelWrapper::Init();
    JotterelWrapper::Log("a", "b", "c", "m", 0);
    ASSERT_EQ(Sent().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    // The configured address from SetUp must not be used.
    EXPECT_EQ(Sent()[0].rfind("http://own.test/log?category=a&", 0), 0u);

    // Now neither the setting nor the configuration gives an address. The record still holds the
    // one earlier request, so its size has to stay at 1.
    engine::Settings::Set(JotterelWrapper::URL_SETTING, "");
    Configure("", 3, 1.0);
    JotterelWrapper::Init();
    JotterelWrapper::Log("a", "b", "c", "m", 0);
    JotterelWrapper::Log("a", "b", "c", "m", 0);
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_EQ(std::count_if(logLines().begin(), logLines().end(),
                            [](const std::string& l) { return l.find("no remote log address") != std::string::npos; }),
              1);
}

TEST_F(JotterelWrapperTest, SampledOnceOnTheFirstLaunch) {
    Configure("http://log.test/v1", 3, 0.0);
    JotterelWrapper::Init();
    EXPECT_TRUE(LogContains("[info] Jotterel enabled: False, track_amount: 0"));
    EXPECT_FALSE(JotterelWrapper::enabled);
    // The fallback of 1 would show if the decision had not been stored.
    EXPECT_EQ(SavedData::GetInt("jotterel_enabled", 1), 0);
    // Without this save the second launch could not find the decision of the first.
    SavedData::Save();
    EngineTest::TearDown();
    SetUp();
    ASSERT_FALSE(SavedData::first_run);
    ClearLog();
    // The amount now samples every install in, so a new draw would turn the log on and be noticed.
    Configure("http://log.test/v1", 3, 1.0);
    JotterelWrapper::Init();
    EXPECT_FALSE(JotterelWrapper::enabled) << "the decision is never revised";
    EXPECT_FALSE(LogContains("Jotterel enabled"));
}

TEST_F(JotterelWrapperTest, NetworkObjects) {
    // The ids 0, 21 and -3 lie outside the known networks and must give "none" instead of failing.
    const std::pair<int, const char*> cases[] = {{0, "none"},           {1, "ads_chartboost"}, {10, "ads_ad_colony"},
                                                 {16, "ads_vendra_ads"}, {17, "ads_kelvanto"},  {20, "ads_startapp"},
                                                 {21, "none"},           {-3, "none"}};
    for (const auto& [id, object] : cases) EXPECT_EQ(JotterelWrapper::GetAdNetworkObjectByServiceID(id), object) << id;
}

TEST_F(JotterelWrapperTest, AnUnusableAddressIsLoggedAsTheRequestFails) {
    Configure("not a url", 3, 1.0);
    engine::WebRequests::SetTransport(nullptr);
    JotterelWrapper::Init();
    JotterelWrapper::Log("a", "b", "c", "m", 0);
    // No update runs between the call and this check, so the failure has to be reported while the
    // request is being started.
    EXPECT_TRUE(LogContains("[error] Error while requesting url: not a url?category=a"));
}

// A real GET through libcurl: the loopback server sees the keys and the decoded values.
TEST_F(JotterelWrapperTest, RequestReachesTheLogServer) {
    testsupport::LoopbackServer server;
    server.Answer("/log", 200, "ok");
    engine::WebRequests::SetTransport(nullptr);
    Configure(server.Url("/log"), 3, 1.0);
    JotterelWrapper::Init();
    JotterelWrapper::Log("app_config", "none", "config_loaded", "source embedded & more", 0.25);
    // The loop drives the transfer and ends at the first request received. After 2000 rounds it
    // stops anyway, and the assertion reports the missing request.
    for (int i = 0; i < 2000 && server.Received().empty(); ++i) {
        engine::WebRequests::Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(server.Received().size(), 1u);
    EXPECT_EQ(engine::Url::Unescape(server.Received()[0]),
              "/log?category=app_config&object=none&type=config_loaded&value=0.25&msg=source embedded & more" + Tail());
}

// Inherits the app identity and the recording helpers. The remote log is not initialised here, so
// the recorded addresses come from the tracker alone.
class StatsTrackerTest : public JotterelWrapperTest {};

TEST_F(StatsTrackerTest, CompletesTheAddressOnceAndStaysSilentWhenDisabled) {
    StatsTracker::CallUrl("http://track.test/t?event=show");
    EXPECT_TRUE(Sent().empty()) << "the tracker is off by default";

    AppConfig::settings.ad_tracker_enabled = true;
    AppConfig::platform_name = "ios";
    StatsTracker::CallUrl("http://track.test/t?event=show");
    // Keys already in the address keep the caller's values: platform and app_version stay as
    // given, and only bundle_id is added.
    StatsTracker::CallUrl("http://track.test/t?event=show&platform=amazon&app_version=9");
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], "http://track.test/t?event=show&platform=ios&bundle_id=com.kelvanto.partyhouse&app_version=1.0.0");
    EXPECT_EQ(sent[1], "http://track.test/t?event=show&platform=amazon&app_version=9&bundle_id=com.kelvanto.partyhouse");
    // The logged address is the completed one, not the one passed in.
    EXPECT_TRUE(LogContains("StatsTracker CallUrl (url: " + sent[0] + ")"));

    // An "&" in an added value must be escaped, or "b" would be read as a key of its own.
    AppConfig::platform_name = "a&b";
    transport().ClearRecord();
    StatsTracker::CallUrl("http://track.test/t?event=show");
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_NE(Sent()[0].find("&platform=a%26b&"), std::string::npos) << Sent()[0];
}

}  // namespace
}  // namespace Kelvanto
