/*
 * Tests one AdService without the mediation around it: how SDK events reach its units, how the
 * show lock ends an ad, what a completed ad reports, and which tracker requests go out with which
 * text. The fixture gives the adapter four units that are already loading, so events have states
 * to change. Requests are read from a recording transport, except in one test that sends them over
 * a real connection to a loopback server. Counters and settings are static, so the tests set the
 * ones they depend on before they trigger events.
 */
#include "ads/ad_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ads/ad_location.h"
#include "ads/ad_services.h"
#include "diagnostics/debug_console.h"
#include "engine/core/game_object.h"
#include "engine/net/recording_transport.h"
#include "engine/net/url.h"
#include "engine/net/web_request.h"
#include "engine/platform/device.h"
#include "foundation/app_config.h"
#include "foundation/jotterel_wrapper.h"
#include "foundation/saved_data.h"
#include "support/engine_test.h"
#include "support/loopback_server.h"

namespace Kelvanto {
namespace {

// Steps an adapter once per frame, as the mediation does.
class ServiceTicker : public engine::Component {
public:
    // Must be set before the first frame runs, since Update uses it without a check.
    std::shared_ptr<AdService> service;
    void Update() override { service->Update(); }
};

class AdServiceTest : public testsupport::EngineTest {
protected:
    // Keys "a" and "b" are crossed with video and interstitial. All four units start in the
    // loading state, so a test can tell a unit that an event reached from one it passed by.
    void SetUp() override {
        EngineTest::SetUp();
        engine::Device::SetAppVersion("1.0.0");
        SavedData::Init();
        service = std::make_shared<AdService>();
        service->service_id = AdService::SERVICE_KIDOZ;
        service->title = "Kidoz";
        for (const char* key : {"a", "b"})
            for (const char* type : {"video", "interstitial"}) {
                service->ads.push_back(std::make_shared<AdData>(4, key, std::string(key) + "_nc", type, nullptr));
                service->ads.back()->SetStartedLoading();
            }
    }
    // Key and type together name one unit. Callers use the result without a check, so they must
    // ask for a pair that SetUp created.
    std::shared_ptr<AdData> Ad(const std::string& key, const std::string& type) {
        for (const auto& ad : service->ads)
            if (ad->key == key && ad->type == type) return ad;
        return nullptr;
    }
    // Builds a placement entry that owns its unit, while the unit is handed the entry as its own
    // location. The no-comp key is "other", so a request that used the wrong key would show it.
    static std::shared_ptr<AdLocation> Location(int ad_id, const std::string& key, const std::string& keyword,
                                                int campaign) {
        auto location = std::make_shared<AdLocation>();
        location->ad_id = ad_id;
        location->keyword = keyword;
        location->campaign_id = campaign;
        location->ad = std::make_shared<AdData>(4, key, "other", "video", location);
        return location;
    }
    std::shared_ptr<AdService> service;
};

TEST_F(AdServiceTest, EventHelpersMatchByKeyOrAnyKey) {
    service->SetAdLoaded(std::nullopt, "video");
    EXPECT_EQ(Ad("a", "video")->state, AdData::STATE_LOADED);
    EXPECT_EQ(Ad("b", "video")->state, AdData::STATE_LOADED) << "no key: every unit of the type";
    EXPECT_EQ(Ad("a", "interstitial")->state, AdData::STATE_LOADING);

    service->SetAdLoaded("a", "interstitial");
    EXPECT_EQ(Ad("a", "interstitial")->state, AdData::STATE_LOADED);
    EXPECT_EQ(Ad("b", "interstitial")->state, AdData::STATE_LOADING);
    service->SetAdLoaded("a_nc", "interstitial");
    EXPECT_EQ(Ad("b", "interstitial")->state, AdData::STATE_LOADING) << "the no-comp key is never compared";
    service->SetAdLoaded("", "interstitial");
    EXPECT_EQ(Ad("b", "interstitial")->state, AdData::STATE_LOADING) << "an empty key is a key";

    service->SetAdEmpty("b", "video");
    EXPECT_EQ(Ad("b", "video")->state, AdData::STATE_EMPTY);
    EXPECT_EQ(Ad("b", "video")->preload_timeout, 0) << "first emptying after a load";
    // Without a key the failure goes to both interstitials. For "b", still loading, it is the
    // first failure, hence 3 seconds.
    service->SetAdFailedToLoad(std::nullopt, "interstitial");
    EXPECT_EQ(Ad("b", "interstitial")->preload_timeout, 3);

    EXPECT_EQ(service->GetAdState("a", "video"), AdData::STATE_LOADED);
    // -1 is the answer when no unit has the type.
    EXPECT_EQ(service->GetAdState(std::nullopt, "panel"), -1);
}

TEST_F(AdServiceTest, ShowLockEndsAnAdAfterFiveSecondsOfFramesAsCompleted) {
    // The remote log is set up so that the forced end can be seen as a request; the settings are
    // in place before Init reads them.
    AppConfig::settings.jotterel_enabled = true;
    AppConfig::settings.jotterel_url = "http://log.test/v1";
    AppConfig::settings.jotterel_max_events = 10;
    AppConfig::settings.jotterel_init_amount = 1;
    JotterelWrapper::Init();
    engine::GameObject::Create("Ticker")->AddComponent<ServiceTicker>()->service = service;
    service->state = AdService::STATE_ENABLED;
    Step();
    service->state = AdService::STATE_SHOWING_AD;
    service->ad_completed = false;
    // The lock is 5 seconds long: at 4.9 the ad still shows, and the next 0.1 reaches the limit.
    StepSeconds(4.9f);
    EXPECT_EQ(service->state, AdService::STATE_SHOWING_AD);
    StepSeconds(0.1f);
    EXPECT_EQ(service->state, AdService::STATE_ENABLED);
    EXPECT_TRUE(service->ad_completed) << "the lock counts as completed";
    ASSERT_EQ(transport().Urls().size(), 1u);
    EXPECT_NE(transport().Urls()[0].find("object=ads_kidoz&type=ads_removed_show_lock&msg=&"), std::string::npos);
}

TEST_F(AdServiceTest, AdCompletedTellsTheDebugConsoleWhenThereIsOne) {
    service->ad_showing = Ad("a", "video");
    service->state = AdService::STATE_SHOWING_AD;
    // There is no console object yet, so this call also covers completion with nobody to tell.
    service->AdCompleted(true);
    EXPECT_EQ(service->state, AdService::STATE_ENABLED);
    EXPECT_TRUE(service->ad_completed);

    auto* console =
        engine::GameObject::Create("Console")->AddComponent<Utils::Debug::Console::DebugConsole>();
    // ad_showing is not set again: the expected text still names the video from the first call.
    service->AdCompleted(false);
    EXPECT_EQ(console->lastAdInfo, "Last completed ad info:\nAd network: Kidoz\nAd type: video\nReward given: False\n");
}

TEST_F(AdServiceTest, SessionCountsAndTrackerRequests) {
    AppConfig::settings.ad_tracker_enabled = true;
    AppConfig::settings.ad_tracker_link = "http://track.test/t";
    AppConfig::platform_name = "android";
    // The show counter is raised before the request is built, so a start of 2 gives ad_count=3
    // below.
    AdServices::total_shown = 2;
    service->TrackEvent("show", Location(12, "k1", "movie_theater", 3), "video");
    service->TrackEvent("show", nullptr, "panel");
    service->TrackEvent("load", nullptr, "interstitial");
    service->TrackEvent("request", nullptr, "video");  // requests are not tracked unless enabled
    // A missing action or a missing ad type sends nothing, which leaves three requests from the
    // six calls.
    service->TrackEvent(std::nullopt, nullptr, "video");
    service->TrackEvent("show", nullptr, std::nullopt);
    const std::string tail = "&platform=android&bundle_id=com.kelvanto.partyhouse&app_version=1.0.0";
    // The parts depend on the call: ad_count goes out with "show" only, as 0 for a panel, and the
    // id, key, location and campaign need a location. Platform, bundle and version close every
    // request.
    EXPECT_EQ(transport().Urls(),
              (std::vector<std::string>{
                  "http://track.test/t?action=show&ad_network=Kidoz&ad_type=video&ad_count=3&ad_id=12&ad_key=k1"
                  "&ad_location=movie_theater&ad_campaign_id=3" + tail,
                  "http://track.test/t?action=show&ad_network=Kidoz&ad_type=panel&ad_count=0" + tail,
                  "http://track.test/t?action=load&ad_network=Kidoz&ad_type=interstitial" + tail}));
    EXPECT_EQ(AdServices::total_shown, 3) << "the panel is not counted";
    EXPECT_EQ(AdServices::rewarded_videos_shown, 1);
    EXPECT_EQ(SavedData::GetInt("total_ads_finished", 0), 1) << "the impression was reported";

    transport().ClearRecord();
    AppConfig::settings.ad_requests_tracker_enabled = true;
    service->TrackEvent("request", nullptr, "video");
    EXPECT_EQ(transport().Urls().size(), 1u);

    transport().ClearRecord();
    service->title.reset();
    service->TrackEvent("show", nullptr, "video");
    EXPECT_TRUE(transport().Urls().empty()) << "no title, no request";
    service->title = "";
    service->TrackEvent("click", nullptr, "video");
    EXPECT_EQ(transport().Urls().size(), 1u) << "an empty title is present";
}

// Configuration text is data in the request: it can neither break the request nor add keys.
TEST_F(AdServiceTest, TrackerValuesArePercentEncodedAndALinkQueryIsJoined) {
    const AdLocation* none = nullptr;
    auto odd = Location(5, "k&x=1 y", "movie theater#", 7);
    // The count of 0 passed here does not appear, because the action is not "show". Each value is
    // encoded on its own, so the "&" and "=" inside the key cannot be read as separators.
    EXPECT_EQ(AdService::BuildTrackerUrl("http://t/track", "click", "Net&Co", "video", 0, odd.get()),
              "http://t/track?action=click&ad_network=Net%26Co&ad_type=video&ad_id=5&ad_key=k%26x%3D1%20y"
              "&ad_location=movie%20theater%23&ad_campaign_id=7");
    EXPECT_EQ(AdService::BuildTrackerUrl("http://t/track?src=game", "load", "Kidoz", "video", 0, none),
              "http://t/track?src=game&action=load&ad_network=Kidoz&ad_type=video");
    // A link that ends in a bare "?" gets neither a second "?" nor a leading "&".
    EXPECT_EQ(AdService::BuildTrackerUrl("http://t/track?", "load", "Kidoz", "video", 0, none),
              "http://t/track?action=load&ad_network=Kidoz&ad_type=video");
}

// A real GET through libcurl, received by a loopback server.
TEST_F(AdServiceTest, TheTrackerRequestReachesTheServer) {
    testsupport::LoopbackServer server;
    server.Answer("/track", 200, "ok");
    // Takes out the recording transport of the fixture, so that the requests really leave. This
    // has to come before the first TrackEvent.
    engine::WebRequests::SetTransport(nullptr);
    AppConfig::settings.ad_tracker_enabled = true;
    AppConfig::settings.ad_tracker_link = server.Url("/track");
    AppConfig::platform_name = "android";
    AdServices::total_shown = 2;
    service->TrackEvent("show", Location(12, "k1", "movie_theater", 3), "video");
    service->title = "Kidoz & Co";
    service->TrackEvent("click", Location(12, "k&1 x", "movie_theater", 3), "video");
    // The transfers advance only while Update is called, so the loop pumps it by hand. It gives up
    // after 2000 rounds of 2 ms, at least 4 seconds.
    for (int i = 0; i < 2000 && server.Received().size() < 2; ++i) {
        engine::WebRequests::Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::vector<std::string> received = server.Received();
    ASSERT_EQ(received.size(), 2u);
    // The two requests run side by side: the show first, the click second.
    if (received[0].find("action=show") == std::string::npos) std::swap(received[0], received[1]);
    EXPECT_EQ(received[0],
              "/track?action=show&ad_network=Kidoz&ad_type=video&ad_count=3&ad_id=12&ad_key=k1&ad_location=movie_theater"
              "&ad_campaign_id=3&platform=android&bundle_id=com.kelvanto.partyhouse&app_version=1.0.0");
    EXPECT_NE(received[1].find("&ad_network=Kidoz%20%26%20Co&"), std::string::npos) << received[1];
    // 8 is the length of "&ad_key=". The value ends at the next "&", which is a sure end because
    // an "&" inside the key travels encoded.
    const size_t key = received[1].find("&ad_key=") + 8;
    EXPECT_EQ(engine::Url::Unescape(received[1].substr(key, received[1].find('&', key) - key)), "k&1 x");
}

// One "*" per hidden character; a key of 8 characters or fewer shows nothing of itself.
TEST(AdServiceKeyTest, KeysShowOnlyTheLastFourCharactersOfALongKey) {
    // 12 characters: 8 stars, then the last 4.
    EXPECT_EQ(AdService::MaskedKey("abcdef123456"), "********3456");
    EXPECT_EQ(AdService::MaskedKey("abcdefgh"), "********");
    EXPECT_EQ(AdService::MaskedKey("abcd"), "****");
    EXPECT_EQ(AdService::MaskedKey(""), "");
}

}  // namespace
}  // namespace Kelvanto
