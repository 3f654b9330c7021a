/*
 * Runs the real network adapters against simulated SDKs and checks what each one makes of its
 * network's events. A test configures one network, steps frames until its unit has loaded, scripts
 * the outcome of the next show and then compares the callback's answer, the SDK calls recorded by
 * the simulation and the lines in the SDK debug log. Adapters are mostly driven through AdServices
 * and its placements; a few tests call LoadAd or ShowAd on the adapter directly. Saved values and
 * platform settings are put in place before Start, which reads them while it builds the adapters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ads/ad_location.h"
#include "ads/ads_test_support.h"
#include "ads/chartboost_wrapper.h"
#include "ads/iron_source_wrapper.h"
#include "ads/kelvanto_wrapper.h"
#include "ads/kidoz_wrapper.h"
#include "ads/super_awesome_wrapper.h"
#include "diagnostics/sdk_debug.h"
#include "foundation/app_config.h"
#include "foundation/saved_data.h"

namespace Kelvanto {
namespace {

using adstest::Config;
using Utils::Debug::SDKDebug;

class AdaptersTest : public adstest::AdsTest {
protected:
    static std::vector<std::string> Lines(SDKDebug::ServiceName service) { return SDKDebug::Lines(service); }
    // Compares whole lines, so a changed word or mask in the log text counts as missing.
    static bool Logged(SDKDebug::ServiceName service, const std::string& line) {
        auto lines = Lines(service);
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Shows an ad at the placement and runs frames until it has ended; the callback's answer.
    std::optional<bool> ShowAndWait(const std::string& keyword, float seconds = 10) {
        std::optional<bool> result;
        // No value means that the ad did not start or did not end in time. Compared with true or
        // false it matches neither, so both cases fail the calling test.
        if (!AdServices::ShowAd(keyword, [&](bool s) { result = s; })) return std::nullopt;
        for (int i = 0; i < static_cast<int>(seconds * 60) && !result; ++i) Step();
        return result;
    }
};

// ---- IronSource ----

class IronSourceTest : public AdaptersTest {
protected:
    void SetUp() override {
        AdaptersTest::SetUp();
        Start(Config().Network(7, "IronSource", {{"key1", "is-app-key-1234"}}).Ad("movie_theater", 7, "v", "video"));
        Step(2);  // the SDK's own video load answers
        ASSERT_TRUE(AdServices::CanShowAd("movie_theater"));
    }
    // Frames from the video's close event to the end of the ad, and the ad's outcome.
    std::pair<int, bool> CloseToEnd(const SimulatedShowScript& script) {
        // The script must be queued before ShowAd, which makes the simulated SDK use it.
        ironSource->shows.push_back(script);
        std::optional<bool> result;
        EXPECT_TRUE(AdServices::ShowAd("movie_theater", [&](bool s) { result = s; }));
        int closedAt = -1, frame = 0;
        // The limit of 600 frames keeps a test from hanging if the end never comes.
        while (!result && frame < 600) {
            Step();
            ++frame;
            // Takes the first frame at which the close event is in the log. The caller must empty
            // the log before, or a close from an earlier show would match in the first frame.
            if (closedAt < 0 && Logged(SDKDebug::ServiceName::IronSourceMediation, "IronSource Mediation: Event video ad closed"))
                closedAt = frame;
        }
        EXPECT_TRUE(result.has_value());
        return {frame - closedAt, result.value_or(false)};
    }
};

TEST_F(IronSourceTest, StartsWithChildSafeFlagsAndAMaskedKey) {
    // Compares the full list in order: consent and the child flags have to be set before init, and
    // the events are subscribed after it.
    EXPECT_EQ(ironSource->calls,
              (std::vector<std::string>{"setConsent(false)", "setMetaData(do_not_sell, true)",
                                        "setMetaData(AdColony_COPPA, true)", "setMetaData(AdMob_TFCD, true)",
                                        "setMetaData(AdMob_TFUA, true)", "setMetaData(AppLovin_AgeRestrictedUser, true)",
                                        "setMetaData(Pangle_COPPA, 1)", "setMetaData(VendraAds_COPPA, true)",
                                        "init(is-app-key-1234)", "Subscribe()", "validateIntegration()"}));
    // The key has 15 characters, so 11 stars come before the last four.
    EXPECT_TRUE(Logged(SDKDebug::ServiceName::IronSourceMediation,
                       "IronSource Mediation: Initialized with app key: ***********1234"));
    EXPECT_EQ(AdServices::GetVersions().size(), 11u);
}

// The reward event may trail the close by up to four frames (counts 0 to 3) and still count.
TEST_F(IronSourceTest, ALateRewardCountsUpToItsWaitThenTheAdEndsWithout) {
    const struct {
        // Frames by which the reward trails the close; without a value the simulation follows the
        // outcome alone.
        std::optional<int> rewardFrames;
        SimulatedShow outcome;
        int framesToEnd;
        bool completed;
    } cases[] = {
        {2, SimulatedShow::Completes, 2, true},
        {4, SimulatedShow::Completes, 4, true},
        {5, SimulatedShow::Completes, 4, false},
        {std::nullopt, SimulatedShow::ClosesEarly, 4, false},  // no reward: the fifth frame from the close
        {std::nullopt, SimulatedShow::Completes, 0, true},      // the reward before the close
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rewardFrames.value_or(-1));
        // CloseToEnd looks for the close event in this log, so lines of the previous case must go.
        SDKDebug::logQueue.clear();
        const auto [frames, completed] = CloseToEnd({c.outcome, 0.5, c.rewardFrames});
        // A reward 4 frames after the close is the last that counts. One scripted for frame 5 is
        // too late: the ad has already ended at 4, without the reward.
        EXPECT_EQ(frames, c.framesToEnd);
        EXPECT_EQ(completed, c.completed);
        // Expected in every case, also in those that end as not completed, so this line is no
        // proof of a reward.
        EXPECT_TRUE(Logged(SDKDebug::ServiceName::IronSourceMediation,
                           "IronSource Mediation: Event video ad gave reward in update"));
        Step(3);  // the SDK loads the next video by itself
        ASSERT_TRUE(AdServices::CanShowAd("movie_theater"));
    }
}

TEST_F(IronSourceTest, AFailedVideoShowIsLeftToTheShowLock) {
    ironSource->shows.push_back({SimulatedShow::Fails, 0});
    std::optional<bool> result;
    ASSERT_TRUE(AdServices::ShowAd("movie_theater", [&](bool s) { result = s; }));
    Step(2);
    // The failed show empties the unit but leaves the adapter in its showing state, so nothing
    // ends the ad until the 5 second lock does.
    EXPECT_EQ(Unit(7, "video")->state, AdData::STATE_EMPTY);
    EXPECT_EQ(Adapter<IronSourceWrapper>(7)->state, AdService::STATE_SHOWING_AD);
    StepSeconds(5.1f);
    EXPECT_EQ(result, true) << "the show lock counts as completed";
}

TEST_F(IronSourceTest, BannersLoadOnlyWithPreferences) {
    auto adapter = Adapter<IronSourceWrapper>(7);
    auto banner = std::make_shared<AdData>(7, "b", "", AdData::TYPE_BANNER, nullptr);
    // Size and position come from the preferences, so without them the banner is refused.
    EXPECT_FALSE(adapter->LoadAd(banner, std::nullopt));
    AdPreferences preferences;
    preferences.banner_size = AdPreferences::BannerSize::SMART;
    preferences.banner_position = AdPreferences::BannerPosition::BOTTOM;
    ironSource->calls.clear();
    EXPECT_TRUE(adapter->LoadAd(banner, preferences));
    // A banner is hidden as soon as it is requested and stays so until ShowAd.
    EXPECT_EQ(ironSource->calls, (std::vector<std::string>{"loadBanner(SMART, BOTTOM)", "hideBanner()"}));
    EXPECT_TRUE(adapter->ShowAd(banner));
    EXPECT_EQ(adapter->state, AdService::STATE_ENABLED) << "a banner shows without the showing state";
}

// ---- Kidoz ----

class KidozTest : public AdaptersTest {
protected:
    void SetUp() override {
        AdaptersTest::SetUp();
        Start(Config()
                  .Network(4, "Kidoz", {{"key1", "dev"}, {"key2", "token"}})
                  .Ad("watch_ad_button", 4, "i", "interstitial")
                  .Ad("movie_theater", 4, "v", "video"));
        Step(2);
        ASSERT_TRUE(AdServices::CanShowAd("movie_theater"));
        ASSERT_TRUE(AdServices::CanShowAd("watch_ad_button"));
    }
};

TEST_F(KidozTest, AnOpenedInterstitialCompletesAVideoNeedsItsReward) {
    // The same early close gives different answers: for the interstitial opening is enough, for
    // the video the reward event decides.
    const struct {
        const char* keyword;
        SimulatedShow outcome;
        bool completed;
    } cases[] = {
        {"watch_ad_button", SimulatedShow::ClosesEarly, true},  // opened, then closed
        {"movie_theater", SimulatedShow::ClosesEarly, false},   // closed without "rewarded done"
        {"movie_theater", SimulatedShow::Completes, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword);
        kidoz->shows.push_back({c.outcome, 1});
        // A show that never answers would give no value and fail here for either expectation.
        EXPECT_EQ(ShowAndWait(c.keyword), c.completed);
        // Gives the unit time to load again before the next case uses it.
        Step(2);
    }
    EXPECT_EQ(kidoz->calls[0], "init(dev, token)");
    EXPECT_TRUE(kidoz->Called("loadInterstitialAd(false)"));
    EXPECT_TRUE(kidoz->Called("showRewarded()"));
    EXPECT_TRUE(Logged(SDKDebug::ServiceName::Kidoz, "Kidoz: Rewarded video ad completed"));
}

// Events from a worker thread of the SDK reach the adapter through the main-thread queue.
TEST_F(KidozTest, EventsFromAWorkerThreadArriveOnTheMainThread) {
    kidoz->delivery = SimulatedDelivery::WorkerThread;
    kidoz->shows.push_back({SimulatedShow::Completes, 0.5});
    std::optional<bool> result;
    ASSERT_TRUE(AdServices::ShowAd("movie_theater", [&](bool s) { result = s; }));
    // Each round runs a frame and then waits for the workers, so an event posted by a worker is in
    // the queue before the next frame. 120 frames leave room for the half-second show.
    for (int i = 0; i < 120 && !result; ++i) {
        Step();
        kidoz->WaitForWorkers();
    }
    EXPECT_EQ(result, true);
    for (int i = 0; i < 10; ++i) {
        Step();
        kidoz->WaitForWorkers();
    }
    EXPECT_TRUE(AdServices::CanShowAd("movie_theater")) << "reloaded the same way";
    // No event may be left over that could reach a later test.
    EXPECT_FALSE(kidoz->HasPendingEvents());
}

// ---- SuperAwesome ----

TEST_F(AdaptersTest, SuperAwesomePlacementIdsFromTheKey) {
    EXPECT_EQ(SuperAwesomeWrapper::PlacementIds("111;222"), (std::vector<int>{111, 222}));
    // A part that is not a number becomes 0 and keeps its place, and an empty key gives a single 0
    // instead of an empty list.
    EXPECT_EQ(SuperAwesomeWrapper::PlacementIds("111;x"), (std::vector<int>{111, 0}));
    EXPECT_EQ(SuperAwesomeWrapper::PlacementIds(""), std::vector<int>{0});
}

TEST_F(AdaptersTest, SuperAwesomeLoadsARandomIdAndShowsTheFirstWithAnAd) {
    Start(Config().Network(3, "SuperAwesome", {{"key1", "sa"}}).Ad("movie_theater", 3, "111;222", "video"));
    superAwesome->defaultLoad = {SimulatedLoad::NoFill, 0};
    StepSeconds(200);  // many loads, each answered empty
    // A set, because ids repeat over many loads and their order is random. What matters is that
    // both were tried and nothing else was.
    std::set<std::string> loads;
    for (const auto& call : superAwesome->calls)
        if (call.rfind("videoLoad(", 0) == 0) loads.insert(call);
    EXPECT_EQ(loads, (std::set<std::string>{"videoLoad(111)", "videoLoad(222)"}));

    auto adapter = Adapter<SuperAwesomeWrapper>(3);
    auto unit = Unit(3, "video");
    superAwesome->calls.clear();
    EXPECT_FALSE(adapter->ShowAd(unit)) << "no id has an ad";
    EXPECT_EQ(unit->state, AdData::STATE_EMPTY);
    // Only the second id has a video, so ShowAd must pass over 111, which has none.
    superAwesomeSdk->videoAvailable[222] = true;
    EXPECT_TRUE(adapter->ShowAd(unit));
    EXPECT_EQ(superAwesome->calls, std::vector<std::string>{"videoPlay(222)"});
    superAwesomeSdk->videoAvailable[111] = true;
    // The show above has not ended, so the adapter is returned to the enabled state by hand before
    // it is asked again.
    adapter->state = AdService::STATE_ENABLED;
    EXPECT_TRUE(adapter->ShowAd(unit));
    EXPECT_EQ(superAwesome->calls.back(), "videoPlay(111)") << "the first id with an ad";
}

TEST_F(AdaptersTest, SuperAwesomeFindsAVideoByItsAvailabilityPoll) {
    Start(Config().Network(3, "SuperAwesome", {{"key1", "sa"}}).Ad("movie_theater", 3, "111;222", "video"));
    // Every load is answered with no fill, so a loaded state can only come from the adapter asking
    // the SDK about its ids.
    superAwesome->defaultLoad = {SimulatedLoad::NoFill, 0};
    Step(3);
    superAwesomeSdk->videoAvailable[222] = true;  // without a load event
    StepSeconds(10);
    EXPECT_EQ(Unit(3, "video")->state, AdData::STATE_LOADED);
}

// ---- Chartboost ----

TEST_F(AdaptersTest, ChartboostInNoCompModeCachesTheNoCompKeyThatNoUnitCarries) {
    // Switches to the no-comp mode, in which the adapter takes key1_no_comp and key2_no_comp
    // instead of the first pair.
    SavedData::SetInt("age_over_kids_protection_limit", 1);
    Start(Config()
              .Network(1, "Chartboost",
                       {{"key1", "child"}, {"key2", "sig"}, {"key1_no_comp", "cb-no-comp-app"}, {"key2_no_comp", "sig2"}})
              .Ad("watch_ad_button", 1, "a", "interstitial"));
    Step(3);
    EXPECT_TRUE(chartboost->Called("CreateWithAppId(cb-no-comp-app, sig2)"));
    EXPECT_TRUE(chartboost->Called("cacheInterstitial(a_nc)"));
    EXPECT_TRUE(Logged(SDKDebug::ServiceName::Chartboost, "Chartboost: Event: DidCacheInterstitial, Location: a_nc"));
    // The cache event names "a_nc", while units are matched by their ordinary key "a". No unit is
    // found, so this one goes on loading.
    EXPECT_EQ(Unit(1, "interstitial")->state, AdData::STATE_LOADING) << "runs into its load time-out";
    EXPECT_TRUE(Logged(SDKDebug::ServiceName::Chartboost, "Chartboost: Init, App ID: **********-app"));
}

TEST_F(AdaptersTest, ChartboostMarksOnlyTheAmazonBuild) {
    for (const char* platform : {"android", "amazon"}) {
        SCOPED_TRACE(platform);
        // Each platform gets a fresh fixture. The platform name is set after SetUp and before
        // Start, so the adapter sees it when it is initialised.
        EngineTest::TearDown();
        SetUp();
        AppConfig::platform_name = platform;
        Start(Config().Network(1, "Chartboost", {{"key1", "id"}, {"key2", "sig"}}).Ad("movie_theater", 1, "v", "video"));
        EXPECT_EQ(chartboost->Called("SetAsAmazon()"), std::string(platform) == "amazon");
    }
}

TEST_F(AdaptersTest, ChartboostVideoEarnsItsRewardOnlyWhenItCompletes) {
    Start(Config().Network(1, "Chartboost", {{"key1", "id"}, {"key2", "sig"}}).Ad("movie_theater", 1, "v", "video"));
    Step(3);
    // The two scripts are used in this order, one per show: the first video completes, the second
    // closes early.
    chartboost->shows = {{SimulatedShow::Completes, 1}, {SimulatedShow::ClosesEarly, 1}};
    EXPECT_EQ(ShowAndWait("movie_theater"), true);
    Step(3);
    EXPECT_EQ(ShowAndWait("movie_theater"), false);
}

TEST_F(AdaptersTest, KeysMissingLeaveAnAdapterDisabledAndItsUnitsNeverOffered) {
    // key2 is left out, and Kidoz needs both keys to start.
    Start(Config().Network(4, "Kidoz", {{"key1", "dev"}}).Ad("movie_theater", 4, "v", "video"));
    auto adapter = Adapter<KidozWrapper>(4);
    ASSERT_TRUE(adapter) << "kept in the list";
    EXPECT_EQ(adapter->state, AdService::STATE_DISABLED);
    Step(3);
    // The disabled adapter does not stop the loading of its units. Only CanShowAd keeps them from
    // being offered.
    EXPECT_TRUE(kidoz->Called("loadRewardedAd(false)")) << "still handed to LoadAd";
    EXPECT_FALSE(AdServices::CanShowAd("movie_theater"));
}

}  // namespace
}  // namespace Kelvanto
