/*
 * Tests the mediation as a whole: it reads a configuration, builds adapters and units from it,
 * loads the units, picks a candidate for a placement and sees the ad through to its callback. Most
 * tests register fake adapters, build a Config, call Start and then step frames, since loading,
 * timers and the end of an ad advance with the frames. Others use a real adapter over a simulated
 * SDK. AdServices keeps its state in static members, which the tests read and sometimes set
 * directly to reach a situation quickly. Adapters have to be registered before Start, because the
 * configuration read creates them.
 */
#include "ads/ad_services.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "ads/ad_location.h"
#include "ads/ads_test_support.h"
#include "ads/super_awesome_wrapper.h"
#include "ads/test_ads_wrapper.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/net/recording_transport.h"
#include "foundation/app_config.h"
#include "foundation/app_config_data.h"
#include "foundation/saved_data.h"

namespace Kelvanto {
namespace {

using adstest::Config;
using adstest::FakeAdapter;

// Fake adapters for network stems that have none in the game (AdMob 5, ApplovinMax 6,
// VendraAds 16, StartApp 20), and in place of IronSource (7) and Kelvanto (17) where a test says so.
class MediationTest : public adstest::AdsTest {
protected:
    // Puts a factory into the registry under the stem that the network id maps to, replacing one
    // already there. The id is captured by value because the factory runs later, during Start.
    static void Fake(const std::string& stem, int id) {
        AdServices::AdapterRegistry()[stem] = [id] { return std::make_shared<FakeAdapter>(id); };
    }
    static std::shared_ptr<FakeAdapter> F(int id) { return Adapter<FakeAdapter>(id); }
    // Reduces a candidate list to its network ids, in order. Every entry must have a unit.
    static std::vector<int> Order(const std::vector<std::shared_ptr<AdLocation>>& list) {
        std::vector<int> ids;
        for (const auto& l : list) ids.push_back(l->ad->ad_network_id);
        return ids;
    }
    // Frames until every unit of the mediation is loaded (fakes fill at once).
    void LoadAll() { Step(2); }
};

TEST_F(MediationTest, CandidatesAreTriedByPriorityThenTheNext) {
    Fake("AdMob", 5);
    Fake("ApplovinMax", 6);
    // Fill rates 0: the weighted pick keeps the first (lowest priority) candidate.
    Start(Config().Network(5, "A").Network(6, "B").Ad("movie_theater", 5, "a", "video", 0, 2).Ad("movie_theater", 6, "b",
                                                                                                   "video", 0, 1));
    LoadAll();
    EXPECT_EQ(Order(AdServices::SelectLocations("movie_theater")), (std::vector<int>{6, 5}));
    // The adapter stays a loaded candidate but refuses to show, so ShowAd has to move on to
    // network 5.
    F(6)->showAnswer = false;
    ASSERT_TRUE(AdServices::ShowAd("movie_theater"));
    EXPECT_EQ(F(6)->shows, 1);
    EXPECT_EQ(F(5)->shows, 1) << "the next candidate, when the first does not show";
    EXPECT_EQ(AdServices::active_service, F(5));
}

TEST_F(MediationTest, FillRatesWeighTheFirstPick) {
    auto a = std::make_shared<AdLocation>(), b = std::make_shared<AdLocation>();
    a->fill_rate = 60;
    b->fill_rate = 40;
    // The rates add up to 100, and 60 percent of 65535 is exactly 39321. That value still falls to
    // the first entry; 39322 is the first that goes to the second.
    const std::pair<int, size_t> cases[] = {{0, 0}, {39321, 0}, {39322, 1}, {65534, 1}};
    for (const auto& [r, index] : cases) EXPECT_EQ(AdServices::WeightedPickIndex({a, b}, r), index) << r;
    a->fill_rate = b->fill_rate = 0;
    EXPECT_EQ(AdServices::WeightedPickIndex({a, b}, 65534), 0u) << "all 0: the first";
}

TEST_F(MediationTest, APriorityListPromotesEachNetworkOnceThenNothing) {
    Fake("IronSource", 7);
    Fake("Kelvanto", 17);
    Start(Config()
              .Network(17, "K")
              .Network(7, "I")
              .Ad("movie_theater", 17, "k", "video", 0, 1)
              .Ad("movie_theater", 7, "i", "video", 0, 2)
              .Setting("ad_priorities", {{{"type", "video"}, {"ad_networks", {7, 17}}}}));
    LoadAll();
    // By priority alone 17 (1) would come before 7 (2). SelectLocations is not a plain query: it
    // moves the first listed network to the front and takes it off the list, so each call here
    // changes the next one.
    EXPECT_EQ(Order(AdServices::SelectLocations("movie_theater")), (std::vector<int>{7, 17})) << "7 promoted";
    EXPECT_EQ(AdServices::ad_priorities["video"], std::vector<int>{17});
    EXPECT_EQ(Order(AdServices::SelectLocations("movie_theater")), (std::vector<int>{17, 7})) << "then 17";
    EXPECT_TRUE(AdServices::ad_priorities["video"].empty());
    // The list is used up, so the order rests on the priorities alone: 17 with 1, then 7 with 2.
    EXPECT_EQ(Order(AdServices::SelectLocations("movie_theater")), (std::vector<int>{17, 7})) << "then by priority";
}

TEST_F(MediationTest, ASingleCandidateLeavesThePriorityListAlone) {
    Fake("IronSource", 7);
    Start(Config()
              .Network(7, "I")
              .Ad("movie_theater", 7, "i", "video")
              .Setting("ad_priorities", {{{"type", "video"}, {"ad_networks", {7}}}}));
    LoadAll();
    // With one candidate there is nothing to promote, so its turn in the list is not spent.
    EXPECT_EQ(AdServices::SelectLocations("movie_theater").size(), 1u);
    EXPECT_EQ(AdServices::ad_priorities["video"], std::vector<int>{7});
}

TEST_F(MediationTest, ForcedPlacementsWaitForTheFirstDelayAndAfterEveryAd) {
    Fake("AdMob", 5);
    Start(Config()
              .Network(5, "A")
              .Ad("between_scenes", 5, "a", "interstitial")
              .Ad("forced", 5, "a", "interstitial")
              .Ad("movie_theater", 5, "v", "video")
              .Setting("first_ad_delay", 2)
              .Setting("next_ad_delay", 90)
              .Setting("forced_video_ad_interval", 600));
    LoadAll();
    // Only a few frames have passed, far fewer than the 2 seconds of the delay.
    EXPECT_FALSE(AdServices::CanShowAd("between_scenes")) << "first_ad_delay";
    EXPECT_TRUE(AdServices::CanShowAd("movie_theater")) << "not forced";
    // Sets both timers by hand instead of waiting. The one for "forced" is already below 0, so the
    // general timer is what blocks. It must drop below 0, which the single frame after the check
    // brings about.
    AdServices::forced_ads_timeout = 0;
    AdServices::forced_location_branch_end_timeout = -1;
    EXPECT_FALSE(AdServices::CanShowAd("between_scenes")) << "exactly 0 still blocks";
    Step();
    EXPECT_TRUE(AdServices::CanShowAd("between_scenes"));
    EXPECT_TRUE(AdServices::CanShowAd("forced"));

    ASSERT_TRUE(AdServices::ShowAd("forced"));
    F(5)->End(true);
    Step(2);  // ended, the unit loaded again
    // The end of the ad starts both timers: 90 seconds for forced placements in general, 600 for
    // the placement "forced".
    EXPECT_NEAR(AdServices::forced_ads_timeout, 90, 0.1);
    EXPECT_NEAR(AdServices::forced_location_branch_end_timeout, 600, 0.1);
    // The times add up from the end of the ad: 89, then 90.1, just past the general delay.
    StepSeconds(89);
    EXPECT_FALSE(AdServices::CanShowAd("between_scenes"));
    StepSeconds(1.1f);
    EXPECT_TRUE(AdServices::CanShowAd("between_scenes")) << "the others after 90 s";
    EXPECT_FALSE(AdServices::CanShowAd("forced"));
    // 599.1 seconds so far; the next 1.1 make 600.2 and pass the longer interval.
    StepSeconds(509);
    EXPECT_FALSE(AdServices::CanShowAd("forced"));
    StepSeconds(1.1f);
    EXPECT_TRUE(AdServices::CanShowAd("forced")) << "\"forced\" after 600 s";

    // Both timers have run out by now, so the setting alone closes the interstitial placement,
    // while the video stays available.
    AppConfig::settings.interstitial_ads_enabled = false;
    EXPECT_FALSE(AdServices::CanShowAd("between_scenes"));
    EXPECT_TRUE(AdServices::CanShowAd("movie_theater"));
}

TEST_F(MediationTest, TheFullEditionServesSoftPlacementsOnly) {
    Fake("AdMob", 5);
    Start(Config().Network(5, "A").Ad("purchase_live", 5, "v", "video").Ad("movie_theater", 5, "v", "video"));
    LoadAll();
    // Set after loading, so both units are ready and only the edition decides. "purchase_live" is
    // neither forced nor soft, "movie_theater" is soft.
    AppConfig::bundle_id_postfix = ".full";
    EXPECT_FALSE(AdServices::CanShowAd("purchase_live"));
    EXPECT_TRUE(AdServices::CanShowAd("movie_theater"));
}

// The whole path over a real adapter (SuperAwesome, network 3) and its simulated SDK.
TEST_F(MediationTest, AShownAdMutesTheGameAndEndsThroughTheCallbackOnce) {
    Start(Config().Network(3, "SuperAwesome", {{"key1", "sa-app"}}).Ad("movie_theater", 3, "111", "video"));
    // The simulated SDK completes the video 2 seconds after it opens. The steps below stop at
    // about 1.8 seconds, before that point, and at about 2.3, after it.
    superAwesome->defaultShow = {SimulatedShow::Completes, 2.0};
    Step(3);
    ASSERT_TRUE(AdServices::CanShowAd("movie_theater"));
    int calls = 0;
    bool success = false;
    ASSERT_TRUE(AdServices::ShowAd("movie_theater", [&](bool s) {
        ++calls;
        success = s;
    }));
    // The callback comes from a later frame, so a caller can finish its own work after ShowAd
    // before the answer arrives.
    EXPECT_EQ(calls, 0) << "never from inside ShowAd";
    EXPECT_TRUE(LogContains("[info] AdServices.ShowAd, service: 3, no_comp: False, data: False"));
    EXPECT_EQ(AdServices::state, AdServices::STATE_SHOWING_AD);
    Step();
    EXPECT_EQ(engine::AudioListener::volume(), 0) << "muted while it shows";
    StepSeconds(1.8f);
    EXPECT_EQ(calls, 0);
    StepSeconds(0.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(success);
    EXPECT_TRUE(AdServices::ad_completed);
    EXPECT_EQ(AdServices::state, AdServices::STATE_ENABLED);
    EXPECT_FALSE(AdServices::active_service);
    // The sound is checked one frame after the callback, not in the same frame.
    Step();
    EXPECT_EQ(engine::AudioListener::volume(), 1);
    // More frames after the end must not answer the same caller again.
    StepSeconds(2);
    EXPECT_EQ(calls, 1) << "once";
    ASSERT_EQ(Count("ads_shown"), 1);
    EXPECT_EQ(RemoteLog().empty() ? "" : RemoteLog().back(), "ads ads_superawesome ads_shown \"completed True\"");
    bool valued = false;
    // The request is searched for by its type because other requests are recorded too. The match
    // stops after "2." since the exact fraction depends on the frame times.
    for (const auto& url : transport().Urls())
        if (url.find("type=ads_shown") != std::string::npos) valued = url.find("&value=2.") != std::string::npos;
    EXPECT_TRUE(valued) << "the shown duration (about 2 s) is the value";
}

// The 5-second show lock of the adapter ends an ad its network never closes, as completed.
TEST_F(MediationTest, AnAdTheNetworkNeverClosesEndsByTheShowLockAsCompleted) {
    Fake("AdMob", 5);
    Start(Config().Network(5, "A").Ad("movie_theater", 5, "v", "video"));
    LoadAll();
    std::vector<bool> results;
    ASSERT_TRUE(AdServices::ShowAd("movie_theater", [&](bool s) { results.push_back(s); }));
    // The fake never reports an end by itself, so only the lock can produce the answer: none at
    // 4.9 seconds, one at 5.1.
    StepSeconds(4.9f);
    EXPECT_TRUE(results.empty());
    StepSeconds(0.2f);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(Count("ads_removed_show_lock"), 1);
}

// An adapter without a show lock (the test network with its screen left open): the watchdog ends
// the ad after 60 s as not completed, so the caller goes on and the sound comes back.
TEST_F(MediationTest, TheWatchdogEndsAHungAdAsNotCompleted) {
    auto* controllerObject = engine::GameObject::Create("TestAds");
    // The controller must be in the scene with a screen prefab before the ad is shown; the test
    // adapter opens its screen through it.
    auto* controller = controllerObject->AddComponent<TestAdsController>();
    controller->testAdScreen = engine::Prefab{"TestAdScreen", [](engine::GameObject& root) {
                                                  root.AddComponent<TestAdsReferences>();
                                              }};
    AdServices::AdapterRegistry()["AdMob"] = [] {
        auto w = std::make_shared<TestAdsWrapper>();
        w->service_id = 5;  // in place of a configured network
        return w;
    };
    Start(Config().Network(5, "Test Ads").Ad("purchase_live", 5, "t", "video"));
    Step(2);
    int calls = 0;
    // Starts as true so that the expected false can only come from the callback.
    bool success = true;
    ASSERT_TRUE(AdServices::ShowAd("purchase_live", [&](bool s) {
        ++calls;
        success = s;
    }));
    Step(2);
    ASSERT_TRUE(controller->testAdsReferences) << "the test screen is up";
    // The outcome is set to true while the ad hangs. The watchdog has to overwrite it, or the
    // caller would be given a reward for an ad that never finished.
    AdServices::ad_completed = true;  // what an earlier ad left behind
    // Together with the two frames before it this stays just under 60 seconds; the next second
    // crosses the limit.
    StepSeconds(59.5f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(engine::AudioListener::volume(), 0);
    StepSeconds(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(success);
    EXPECT_FALSE(AdServices::ad_completed) << "not the earlier ad's flag";
    EXPECT_FALSE(AdServices::active_service);
    EXPECT_EQ(AdServices::state, AdServices::STATE_ENABLED);
    EXPECT_EQ(engine::AudioListener::volume(), 1);
    // Longer than a whole watchdog period, so a watchdog left running would show up as a second
    // call.
    StepSeconds(61);
    EXPECT_EQ(calls, 1) << "once";
}

TEST_F(MediationTest, AUnitThatNeverLoadsIsRetriedWithBackOffUpToItsLimit) {
    Fake("AdMob", 5);
    Start(Config().Network(5, "A", {{"max_interstitial_attempts", 3}}).Ad("between_scenes", 5, "a", "interstitial"));
    // The adapter exists only after Start has built it, so this is the first point where its loads
    // can be made to go unanswered.
    F(5)->fill = false;
    StepSeconds(120);
    const std::vector<double>& times = F(5)->loadTimes;
    ASSERT_EQ(times.size(), 3u);
    // Each try waits out the 10 second load time-out and then its back-off: 0 + 10 + 3 = 13, and
    // 13 + 10 + 6 = 29. The limit of 3 stops a fourth try, although 120 seconds would leave room
    // for it.
    EXPECT_NEAR(times[0], 0, 0.1);
    EXPECT_NEAR(times[1], 13, 0.1);
    EXPECT_NEAR(times[2], 29, 0.1);
    EXPECT_EQ(Unit(5, "interstitial")->attempt, 3);
}

TEST_F(MediationTest, TheConfigurationBuildsAdaptersEntriesAndSharedUnits) {
    Fake("AdMob", 5);
    Config config;
    // Only network 5 can get an adapter: 1 is switched off, 2 has no stem and 16 has a stem but
    // nothing registered for it.
    config.Network(5, "A")
        .Network(1, "Off", {{"enabled", false}})
        .Network(2, "No stem")
        .Network(16, "No adapter")
        .Ad("movie_theater", 5, "v", "video")
        .Ad("purchase_live", 5, "v", "video")
        .Ad("double_coins", 16, "x", "video");
    // A second record for network 5. It updates the title of the adapter that exists and does not
    // add another one.
    config.doc["ad_networks"].push_back({{"ad_network_id", 5}, {"title", "no settings object"}});
    config.doc["ads"][0]["ad"].push_back(
        {{"ad_network_id", 5}, {"key", "off"}, {"type", "video"}, {"enabled", false}});
    Start(config);
    ASSERT_EQ(AdServices::ad_services.size(), 1u);
    EXPECT_EQ(*F(5)->title, "no settings object") << "a record without settings passes and reuses the adapter";
    // One entry for each enabled ad. The disabled one added to the first placement leaves no
    // entry.
    EXPECT_EQ(AdServices::ad_locations.size(), 3u);
    ASSERT_EQ(AdServices::unique_ads.size(), 1u) << "one unit for (5, v, video); the unit of 16 is dropped";
    // Both placements name the same network, key and type, so they share one unit and a load or a
    // show through one counts for the other. The unit can point back to a single entry only, the
    // last one read.
    EXPECT_EQ(AdServices::ad_locations[0]->ad, AdServices::ad_locations[1]->ad);
    EXPECT_EQ(AdServices::unique_ads[0]->ad_location.lock(), AdServices::ad_locations[1]) << "the last entry";
    ASSERT_TRUE(AdServices::ad_locations[2]->ad) << "the dropped unit stays with its entry";
    EXPECT_FALSE(AdServices::ad_locations[2]->ad->ad_service.lock());
    LoadAll();
    // The entry is kept, but without an adapter behind its unit it is never offered.
    EXPECT_FALSE(AdServices::CanShowAd("double_coins"));
    EXPECT_TRUE(LogContains("[info] AdServices.ReadAppConfig 3"));
}

// The configuration is read once: a read that fails midway is not run again every frame.
TEST_F(MediationTest, TheConfigurationIsReadOnce) {
    Fake("AdMob", 5);
    AdServices::AdapterRegistry()["ApplovinMax"] = [] {
        struct Broken : FakeAdapter {
            Broken() : FakeAdapter(6) {}
            // Throws in the middle of the configuration read. Network 5 comes first in the list,
            // so its adapter is already in place by then.
            void SetData(const AppConfigAdNetwork&) override { throw std::runtime_error("bad record"); }
        };
        return std::make_shared<Broken>();
    };
    Start(Config().Network(5, "A").Network(6, "B").Ad("movie_theater", 5, "v", "video"));
    EXPECT_EQ(Count("[error] AdServices::ReadAppConfig: failed with error: bad record"), 1);
    const size_t entries = AdServices::ad_locations.size();
    // Puts back the state in which a read would be due. The ten frames that follow must neither
    // add entries nor log a second read.
    AdServices::state = AdServices::STATE_LOADING_CONFIG;  // as a read that stopped early leaves it
    Step(10);
    EXPECT_EQ(AdServices::ad_locations.size(), entries);
    EXPECT_EQ(AdServices::ad_services.size(), 1u);
    EXPECT_EQ(Count("[info] AdServices.ReadAppConfig"), 1);
}

TEST_F(MediationTest, AdsDisabledOrNothingUsableLeavesTheMediationDisabled) {
    Start(Config().Setting("ads_enabled", false));
    EXPECT_EQ(AdServices::state, AdServices::STATE_DISABLED);
    // The second half needs a fresh mediation, so the fixture is taken down and set up again
    // within the test.
    EngineTest::TearDown();
    SetUp();
    Start(Config().Network(2, "No stem").Ad("movie_theater", 2, "v", "video"));
    EXPECT_EQ(AdServices::state, AdServices::STATE_DISABLED);
    // Disabled: a pending callback is answered with the flag.
    bool got = false;
    // Set directly, because ShowAd has nothing to show here. A caller left waiting when ads are
    // off still has to get its answer on the next frame.
    AdServices::m_onAdFinishedCallback = [&](bool) { got = true; };
    Step();
    EXPECT_TRUE(got);
}

TEST_F(MediationTest, ADamagedSavedPrivacyValueReadsAsMissing) {
    // Saved before Start, since the privacy values are read while the mediation starts.
    SavedData::SetString("age_privacy", "not a number");
    SavedData::SetInt("age_over_kids_protection_limit", 1);
    Fake("AdMob", 5);
    Start(Config().Network(5, "A").Ad("movie_theater", 5, "v", "video"));
    EXPECT_EQ(Count("AdServices::ReadPrivacySettings: the saved \"age_privacy\" is not a number"), 1);
    // 1 is the age that stands in when the saved text cannot be used.
    EXPECT_EQ(AdServices::user_age, 1);
    EXPECT_TRUE(AdServices::age_over_kids_protection_limit) << "the other values are read";
    EXPECT_EQ(AdServices::state, AdServices::STATE_ENABLED) << "ads stay on";
}

TEST_F(MediationTest, NoCompModeSkipsNetworksThatDoNotAllowIt) {
    // This saved value turns the no-comp mode on for the whole start. Network 6 is then not built
    // at all, so the lookup finds nothing.
    SavedData::SetInt("age_over_kids_protection_limit", 1);
    Fake("AdMob", 5);
    Fake("ApplovinMax", 6);
    Start(Config().Network(5, "A").Network(6, "B", {{"allow_no_comp", false}}).Ad("movie_theater", 5, "v", "video"));
    EXPECT_TRUE(F(5));
    EXPECT_FALSE(F(6));
}

TEST_F(MediationTest, PrivacyWaitAndSetters) {
    AdServices::WaitForPrivacySettings(true);
    EXPECT_EQ(AdServices::state, AdServices::STATE_WAITING_FOR_PRIVACY_SETTINGS);
    Fake("AdMob", 5);
    // Load and Init are called one by one here, so the frames after them can be watched while the
    // mediation still waits.
    Load(Config().Network(5, "A").Ad("movie_theater", 5, "v", "video"));
    AdServices::Init();
    Step(3);
    EXPECT_FALSE(AdServices::ad_services_initialized) << "waits for the answers";
    AdServices::SetAgeOverKidsProtectionLimit(true);
    AdServices::SetUserAge(3);
    // Collected answers alone do not start the mediation; UnlockPrivacyInit has to follow.
    AdServices::PrivacySettingsCollected();
    Step(3);
    EXPECT_FALSE(AdServices::ad_services_initialized) << "still locked";
    AdServices::UnlockPrivacyInit();
    Step(2);
    EXPECT_EQ(AdServices::state, AdServices::STATE_ENABLED);
    // The setters also save their values, with true stored as 1, so a later start can read them.
    EXPECT_EQ(SavedData::GetInt("age_over_kids_protection_limit", 0), 1);
    EXPECT_EQ(SavedData::GetInt("age_privacy", 0), 3);
    EXPECT_EQ(SavedData::GetInt("privacy_settings_collected", 0), 1);
    // After initialisation it is too late to ask for a wait: the call only logs its failure.
    AdServices::WaitForPrivacySettings(false);
    EXPECT_TRUE(LogContains("AdServices.WaitForPrivacySettings: Failed to initialize."));
}

TEST_F(MediationTest, APauseDuringAnAdIsReported) {
    Fake("AdMob", 5);
    Start(Config().Network(5, "A").Ad("movie_theater", 5, "v", "video"));
    LoadAll();
    // No ad is showing yet, so this pause must not be reported.
    AdServices::OnApllicationPaused();
    EXPECT_EQ(Count("ads_exit_while_playing"), 0);
    ASSERT_TRUE(AdServices::ShowAd("movie_theater"));
    AdServices::OnApllicationPaused();
    EXPECT_EQ(RemoteLog().empty() ? "" : RemoteLog().back(), "ads ads_admob ads_exit_while_playing \"none\"");
}

TEST_F(MediationTest, LogsAndVersionsForTheDebugConsole) {
    Fake("AdMob", 5);
    Start(Config()
              .Network(5, "A")
              .Network(3, "SuperAwesome", {{"key1", "sa"}})
              .Ad("between_scenes", 5, "a", "interstitial")
              .Ad("movie_theater", 3, "1", "video"));
    // The simulated SDK never answers the load, which keeps the unit loading and gives the "?"
    // below. The fake fills at once and gives the "+".
    superAwesome->defaultLoad = {SimulatedLoad::Silent, 0};
    LoadAll();
    EXPECT_EQ(AdServices::GetAdsLog(),
              "between_scenes: A interstitial (<b><color=green>+</color></b>)\n"
              "movie_theater: SuperAwesome video (<b>?</b>)\n");
    // The fake adapter adds no version line.
    EXPECT_EQ(AdServices::GetVersions(), std::vector<std::string>{"SuperAwesome SDK: 7.2.19"});
}

}  // namespace
}  // namespace Kelvanto
