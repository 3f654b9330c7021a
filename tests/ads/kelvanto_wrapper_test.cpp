/*
 * Runs the own network's adapter inside the working mediation and judges it from outside: by the
 * native calls the simulated network records, by unit and service states, and by the answer given
 * to a show callback. A test builds a Config, chooses how the network answers, and starts the
 * mediation, which initializes the adapter; a changed back-end or Java side must therefore be in
 * place before Start. Native notifications are then sent in, and the effects are read after frames
 * have been stepped. Tests that loop over cases call Restart at the top of a round, so that one
 * case does not inherit the state of the last.
 */
#include "ads/kelvanto_wrapper.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ads/kelv_ads_android.h"
#include "ads/own_network_test_support.h"
#include "ads/panel_ad_controller.h"
#include "diagnostics/sdk_debug.h"
#include "engine/core/game_object.h"
#include "engine/platform/named_messages.h"
#include "foundation/saved_data.h"

namespace Kelvanto {
namespace {

using Ads::KelvAds;
using adstest::Config;
using AdsUtils = Ads::Utils;
using ::Kelvanto::Utils::Debug::SDKDebug;

class KelvantoWrapperTest : public adstest::OwnNetworkTest {
protected:
    static bool Logged(const std::string& line) {
        auto lines = SDKDebug::Lines(SDKDebug::ServiceName::KelvAds);
        // The whole line has to match, including the leading "KelvAds: ".
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Null when no adapter with id 17 is in the mediation, which is how the tests see that a
    // failed start has left it out.
    static std::shared_ptr<KelvantoWrapper> Own() { return Adapter<KelvantoWrapper>(17); }
    // The own network with a rewarded video, an interstitial video and an interstitial, loads not
    // answered unless a test scripts them.
    void StartShowable() {
        // Chosen before Start, because loads begin in the frames after it. A silent load leaves
        // the unit loading until a test sends the notification, and a show that never closes ends
        // only by what the test does.
        network->defaultLoad = {SimulatedLoad::Silent, 0};
        network->defaultShow = {SimulatedShow::NeverCloses, 0};
        Start(Config()
                  .Network(17, "Kelvanto")
                  .Ad("movie_theater", 17, "v", "video")
                  .Ad("between_scenes", 17, "iv", "interstitial_video")
                  .Ad("branch_start_end", 17, "i", "interstitial"));
        ASSERT_TRUE(Own());
        // Two frames for the mediation to ask for its loads; the units are then in the loading
        // state.
        Step(2);
    }
};

// The tuning values in the order they are pushed, with the Java call each becomes.
struct Tuning {
    // The key under "settings" in the configuration document. With 61 as its value,
    // kelv_ads_cache_idle_timeout is expected as setCacheIdleTimeout(61).
    const char* setting;
    // Kept as JSON so that one table can hold switches, numbers and addresses.
    nlohmann::json value;
    const char* call;
};
// The order of the rows is itself under test, so a new row belongs where its value is pushed. The
// numbers run from 61 to 76 without a repeat, so two values that changed places would be noticed.
const Tuning kTuning[] = {
    {"kelv_ads_debug_enabled", true, "setDebugMode(true)"},
    {"kelv_ads_cache_idle_timeout", 61, "setCacheIdleTimeout(61)"},
    {"kelv_ads_cache_failed_timeout", 62, "setCacheFailedTimeout(62)"},
    {"kelv_ads_cache_handle_timeout", 63, "setCacheHandleTimeout(63)"},
    {"kelv_ads_connection_speed_limit", 64, "setConnectionSpeedLimit(64)"},
    {"kelv_ads_connection_timeout", 65, "setConnectionTimeout(65)"},
    {"kelv_ads_speed_test_packet_url", "http://speed.test/p",
     "setSpeedTestPacketUrl(\"http://speed.test/p\")"},
    {"kelv_ads_speed_test_packet_size", 66, "setSpeedTestPacketSize(66)"},
    {"kelv_ads_vast_url", "http://vast.test", "setVastUrl(\"http://vast.test\")"},
    {"kelv_ads_cache_static_limit", 67, "setCacheStaticLimit(67)"},
    {"kelv_ads_cache_video_limit", 68, "setCacheVideoLimit(68)"},
    {"kelv_ads_cache_panel_limit", 69, "setCachePanelLimit(69)"},
    {"kelv_ads_auto_cache_static_enabled", true, "setAutoCacheStaticState(true)"},
    {"kelv_ads_auto_cache_video_enabled", false, "setAutoCacheVideoState(false)"},
    {"kelv_ads_auto_cache_panel_enabled", true, "setAutoCachePanelState(true)"},
    {"kelv_ads_install_tracking_url", "http://install.test",
     "setInstallTrackingUrl(\"http://install.test\")"},
    {"kelv_ads_closable_video_enabled", true, "setCloseableVideo(true)"},
    {"kelv_ads_video_interstitial_duration", 70, "interstitialVideoDuration(70)"},
    {"kelv_ads_singular_enabled", true, "setSingularEnabled(true)"},
    {"kelv_ads_capping_campaign_capping_enabled", true, "setCampaignCappingState(true)"},
    {"kelv_ads_capping_creative_capping_enabled", false, "setCreativeCappingState(false)"},
    {"kelv_ads_capping_game_capping_enabled", true, "setGameCappingState(true)"},
    {"kelv_ads_campaigns_in_a_row_capping_enabled", true, "setCampaignInRowCappingState(true)"},
    {"kelv_ads_capping_creative_in_a_row_capping_enabled", false, "setCreativeInRowCappingState(false)"},
    {"kelv_ads_capping_game_in_a_row_capping_enabled", true, "setGameInRowCappingState(true)"},
    {"kelv_ads_capping_max_campaigns_per_session_capping_enabled", true,
     "setCampaignMaxLoadsCappingState(true)"},
    {"kelv_ads_capping_max_creatives_per_session_capping_enabled", false,
     "setCreativeMaxLoadsCappingState(false)"},
    {"kelv_ads_capping_max_game_per_session_capping_enabled", true, "setGameMaxLoadsCappingState(true)"},
    {"kelv_ads_capping_campaigns_capped_by_ad_type", true, "setCampaignsCappedByAdType(true)"},
    {"kelv_ads_capping_creatives_capped_by_ad_type", false, "setCreativeCappedByAdType(false)"},
    {"kelv_ads_capping_games_by_ad_type", true, "setGamesCappedByAdType(true)"},
    {"kelv_ads_capping_limit_campaigns_in_a_row", 71, "setCampaignsInRowLimit(71)"},
    {"kelv_ads_capping_limit_creatives_in_a_row", 72, "setCreativeInRowLimit(72)"},
    {"kelv_ads_capping_limit_games_in_row", 73, "setGameInRowLimit(73)"},
    {"kelv_ads_capping_by_campaign_limit", 74, "setCappingPerCampaign(74)"},
    {"kelv_ads_capping_by_creative_limit", 75, "setCappingPerCreative(75)"},
    {"kelv_ads_capping_by_game_limit", 76, "setCappingPerGame(76)"},
};

TEST_F(KelvantoWrapperTest, InitSetsUpTheBridgePushesThe37TuningValuesInOrderThenStartsTheNetwork) {
    Config config;
    config.Network(17, "Kelvanto");
    // The same table feeds the configuration here and the expected calls below, so the two cannot
    // drift apart.
    for (const Tuning& t : kTuning) config.Setting(t.setting, t.value);
    Start(config);
    ASSERT_TRUE(Own());
    EXPECT_EQ(Own()->state, AdService::STATE_ENABLED);

    // Six calls set up the bridge and its receivers; with the 37 tuning values and the final init
    // the list comes to 44.
    std::vector<std::string> expected{
        "getInstance(android.app.Activity)",
        "setStaticEvents(\"Kelvanto\", \"OnInterstitialLoadedCallback\", \"OnInterstitialOpenedCallback\", "
        "\"OnInterstitialClickedCallback\", \"OnInterstitialClosedCallback\", "
        "\"OnInterstitialNoFillCallback\", "
        "\"OnInterstitialErrorCallback\")",
        "setVideoInterstitialEvents(\"Kelvanto\", \"OnInterstitialVideoLoadedCallback\", "
        "\"OnInterstitialVideoOpenedCallback\", \"OnInterstitialVideoClosedCallback\", "
        "\"OnInterstitialVideoCompletedCallback\", \"OnInterstitialVideoClickedCallback\", "
        "\"OnInterstitialVideoNoFillCallback\", \"OnInterstitialVideoErrorCallback\")",
        "setVideoEvents(\"Kelvanto\", \"OnRewardedVideoLoadedCallback\", \"OnRewardedVideoOpenedCallback\", "
        "\"OnRewardedVideoClosedCallback\", \"OnRewardedVideoCompletedCallback\", "
        "\"OnRewardedVideoClickedCallback\", "
        "\"OnRewardedVideoNoFillCallback\", \"OnRewardedVideoErrorCallback\")",
        "setPanelEvents(\"Kelvanto\", \"OnPanelLoadedCallback\", \"OnPanelShowCallback\", "
        "\"OnPanelClickCallback\", "
        "\"OnPanelNoFillCallback\", \"OnPanelErrorCallback\")",
        "setProductionAppIdRequest(\"Kelvanto\", \"RequestProductionAppId\")"};
    for (const Tuning& t : kTuning) expected.push_back(t.call);
    expected.push_back("init(android.content.Context)");
    // Has to stop the test here if calls are missing: the range below would otherwise run past the
    // end of the list.
    ASSERT_GE(network->calls.size(), expected.size());
    // Only the beginning is compared, since further calls may follow once the network has been
    // started.
    EXPECT_EQ(std::vector<std::string>(network->calls.begin(), network->calls.begin() + expected.size()),
              expected);

    const auto lines = SDKDebug::Lines(SDKDebug::ServiceName::KelvAds);  // newest first
    ASSERT_FALSE(lines.empty());
    // The last element is the oldest line, so this was the first thing logged. The text is
    // compared letter for letter.
    EXPECT_EQ(lines.back(), "KelvAds: Initialization sucessful");
    EXPECT_EQ(KelvAds::is_initialized, true);
}

TEST_F(KelvantoWrapperTest, WithoutJavaOrWithoutTheFacadeObjectTheNetworkIsLeftOutAndTheOthersStay) {
    // Two separate causes with one outcome. Either pass breaks just one half: Java is gone while
    // the facade exists, or the facade is gone while Java still answers.
    for (bool withFacade : {true, false}) {
        SCOPED_TRACE(withFacade ? "no Java interop" : "no facade object");
        // Comes before the damage is done, and Start comes after it, so that the adapter's Init is
        // what meets the missing part.
        Restart();
        if (withFacade) {
            engine::JavaInterop::Set(nullptr);  // the platform default: every call fails
        } else {
            // Immediate, so the object is gone before Start and not only at the end of a frame.
            engine::Object::DestroyImmediate(KelvAds::instance->gameObject());
        }
        // Kidoz, with id 4, is the bystander that has to survive the failure.
        Start(Config().Network(17, "Kelvanto").Network(4, "Kidoz", {{"key1", "d"}, {"key2", "t"}}));
        // One failure line, so the failed start is reported once and not repeated in later frames.
        EXPECT_EQ(Count("ads_failed_init"), 1);
        EXPECT_FALSE(Own());
        EXPECT_TRUE(Adapter<AdService>(4)) << "the mediation goes on without the own network";
        // A subscription left behind would still call into an adapter the mediation has dropped.
        EXPECT_FALSE(KelvAds::OnRewardedVideoLoaded.HasSubscribers());
        if (!withFacade) {
            EXPECT_TRUE(network->calls.empty()) << "nothing reaches the native side";
        }
    }
}

// A back-end whose install tracking fails: Init fails after it has subscribed.
class FailingInstall : public Ads::KelvAdsAndroid {
public:
    // Overrides only this step, so the rest of the Android back-end works as usual up to the
    // failure.
    void TrackInstall() override { throw std::runtime_error("install tracking failed"); }
};

TEST_F(KelvantoWrapperTest, AnAdapterDroppedByAFailedInitIsNoLongerSubscribed) {
    KelvAds::SetBackEnd(std::make_shared<FailingInstall>());
    // Install tracking is asked for on a first run only; without this flag the override would not
    // be reached and Init would succeed.
    SavedData::first_run = true;
    Start(Config().Network(17, "Kelvanto").Ad("movie_theater", 17, "v", "video"));
    EXPECT_EQ(Count("ads_failed_init"), 1);
    EXPECT_FALSE(Own());
    EXPECT_FALSE(KelvAds::OnRewardedVideoLoaded.HasSubscribers());
    // Sent after the adapter was dropped. The missing log line shows that no handler of it ran.
    Notify(AdsUtils::METHOD_NAME_EVENT_REWARDED_VIDEO_LOADED);
    EXPECT_FALSE(Logged("KelvAds: Event video ad loaded"));
}

// Counts the install tracking it is asked for.
class CountingInstall : public Ads::KelvAdsAndroid {
public:
    int installs = 0;
    // Does not call the base, so the request is counted but no native call is made.
    void TrackInstall() override { ++installs; }
};

TEST_F(KelvantoWrapperTest, TheInstallIsTrackedOnTheFirstRunOnly) {
    for (bool firstRun : {true, false}) {
        Restart();
        // A new one for each round, so its count starts at 0; the pass with first_run true must
        // reach 1, the other must stay at 0.
        auto backEnd = std::make_shared<CountingInstall>();
        KelvAds::SetBackEnd(backEnd);
        SavedData::first_run = firstRun;
        Start(Config().Network(17, "Kelvanto"));
        EXPECT_EQ(backEnd->installs, firstRun ? 1 : 0);
    }
}

TEST_F(KelvantoWrapperTest, APanelIsAskedForButNeverPutsTheMediationIntoItsShowingState) {
    // Loads are filled without delay, so the three frames below are enough to make the panel
    // showable.
    network->defaultLoad = {SimulatedLoad::Fill, 0};
    Start(Config().Network(17, "Kelvanto").Ad("start_panel", 17, "p", "panel"));
    Step(3);
    ASSERT_TRUE(AdServices::CanShowAd("start_panel"));
    // False although the panel does appear, as the native call and panelShowing below confirm. The
    // answer tells the caller that no ad has taken over the screen, and both the mediation and the
    // adapter stay enabled.
    EXPECT_FALSE(AdServices::ShowAd("start_panel"));
    EXPECT_EQ(Calls("showPanel"),
              std::vector<std::string>{"showPanel(android.app.Activity, android.content.Context, true)"});
    EXPECT_EQ(AdServices::state, AdServices::STATE_ENABLED);
    EXPECT_EQ(Own()->state, AdService::STATE_ENABLED);
    EXPECT_TRUE(java->panelShowing());
}

TEST_F(KelvantoWrapperTest, ARewardedVideoLoadMarksBothVideoTypesLoaded) {
    StartShowable();
    // Checked beforehand, so that the loaded state below can only come from the notification.
    EXPECT_EQ(Unit(17, "interstitial_video")->state, AdData::STATE_LOADING);
    Notify(AdsUtils::METHOD_NAME_EVENT_REWARDED_VIDEO_LOADED);
    EXPECT_EQ(Unit(17, "video")->state, AdData::STATE_LOADED);
    EXPECT_EQ(Unit(17, "interstitial_video")->state, AdData::STATE_LOADED);
    // The still ad is a kind of its own and keeps waiting for its own notification.
    EXPECT_EQ(Unit(17, "interstitial")->state, AdData::STATE_LOADING);
}

// Error notifications while an ad is on screen: a time-out never ends it; another error ends it
// without reward only when it is of the shown kind (the two video types are one kind).
TEST_F(KelvantoWrapperTest, AnErrorEndsTheAdOnScreenOnlyWhenItIsOfTheShownKind) {
    // In the first row the time-out is recognised inside a longer text, so the message need not
    // equal TIMEOUT_ERROR. The third row ends a rewarded video through the other video type's
    // receiver, while the fourth leaves it alone because a still ad's error is of another kind.
    // The last row has the right kind but is a time-out, so the ad stays.
    const struct {
        const char* keyword;
        const char* receiver;
        const char* message;
        bool ends;
    } cases[] = {
        {"movie_theater", AdsUtils::METHOD_NAME_EVENT_REWARDED_VIDEO_ERROR, "CACHE TIMEOUT_ERROR after 15 s",
         false},
        {"movie_theater", AdsUtils::METHOD_NAME_EVENT_REWARDED_VIDEO_ERROR, "NETWORK_ERROR", true},
        {"movie_theater", AdsUtils::METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_ERROR, "NETWORK_ERROR", true},
        {"movie_theater", AdsUtils::METHOD_NAME_EVENT_INTERSTITIAL_ERROR, "NETWORK_ERROR", false},
        {"between_scenes", AdsUtils::METHOD_NAME_EVENT_REWARDED_VIDEO_ERROR, "NETWORK_ERROR", true},
        {"branch_start_end", AdsUtils::METHOD_NAME_EVENT_REWARDED_VIDEO_ERROR, "NETWORK_ERROR", false},
        {"branch_start_end", AdsUtils::METHOD_NAME_EVENT_INTERSTITIAL_ERROR, "NETWORK_ERROR", true},
        {"branch_start_end", AdsUtils::METHOD_NAME_EVENT_INTERSTITIAL_ERROR, "TIMEOUT_ERROR", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + " " + c.receiver + " " + c.message);
        Restart();
        StartShowable();
        // These two notifications load all three units, since the rewarded one covers both video
        // types; any keyword in the table can then be shown.
        Notify(AdsUtils::METHOD_NAME_EVENT_REWARDED_VIDEO_LOADED);
        Notify(AdsUtils::METHOD_NAME_EVENT_INTERSTITIAL_LOADED);
        // An optional keeps "no answer yet" apart from "answered false", which is exactly the
        // difference between the two branches below.
        std::optional<bool> result;
        ASSERT_TRUE(AdServices::ShowAd(c.keyword, [&](bool s) { result = s; }));
        Step(2);  // opened
        Notify(c.receiver, c.message);
        Step();
        if (c.ends) {
            EXPECT_EQ(result, std::optional<bool>(false));
            EXPECT_EQ(AdServices::state, AdServices::STATE_ENABLED);
        } else {
            // No callback yet and the adapter still showing: the error was ignored, not merely
            // held back from the caller.
            EXPECT_FALSE(result.has_value());
            EXPECT_EQ(Own()->state, AdService::STATE_SHOWING_AD) << "still on screen";
        }
    }
}

TEST_F(KelvantoWrapperTest, AnEarlierAdsRewardDoesNotRewardTheNextOne) {
    StartShowable();
    // A scripted show is used up by the first ShowAd; the second falls back to the default that
    // never closes. This one completes after 1 second, well within the 2 seconds stepped below.
    network->shows.push_back({SimulatedShow::Completes, 1});
    Notify(AdsUtils::METHOD_NAME_EVENT_REWARDED_VIDEO_LOADED);
    std::optional<bool> first, second;
    ASSERT_TRUE(AdServices::ShowAd("movie_theater", [&](bool s) { first = s; }));
    StepSeconds(2);
    ASSERT_EQ(first, std::optional<bool>(true));
    // The first show has used up the ad, so the unit must be loaded again before it can be shown a
    // second time.
    Notify(AdsUtils::METHOD_NAME_EVENT_REWARDED_VIDEO_LOADED);
    ASSERT_TRUE(AdServices::ShowAd("movie_theater", [&](bool s) { second = s; }));
    // The network closes this one without its opened or completed notification.
    network->CloseCurrentShow();
    Notify(AdsUtils::METHOD_NAME_EVENT_REWARDED_VIDEO_CLOSED);
    Step();
    // True here would mean that the first ad's completion was still remembered when the second one
    // closed.
    EXPECT_EQ(second, std::optional<bool>(false));
}

TEST_F(KelvantoWrapperTest, ThePanelOfTheTitleMenuIsRequestedOnceWhenLoadedAndHiddenWithoutAnimation) {
    // Silent, so that the panel becomes loaded at the moment the test sends the message and not
    // before.
    network->defaultLoad = {SimulatedLoad::Silent, 0};
    Start(Config().Network(17, "Kelvanto").Ad("start_panel", 17, "p", "panel"));
    auto* panel = engine::GameObject::Create("PanelAd")->AddComponent<game::PanelAdController>();
    Step(3);
    // Three frames have passed with nothing to show: the controller waits and does not ask the
    // native side for a panel that is not loaded.
    EXPECT_EQ(panel->state, game::PanelAdController::STATE_WAITING);
    EXPECT_TRUE(Calls("showPanel").empty());
    // Sent as a plain named message, so that the single Step after it is the frame in which both
    // delivery and show must happen.
    engine::NamedMessages::Send(AdsUtils::KELV_ADS_OBJECT_NAME, AdsUtils::METHOD_NAME_EVENT_PANEL_LOADED, "");
    Step();  // delivered: the unit is loaded, and the controller shows it in this frame
    EXPECT_EQ(panel->state, game::PanelAdController::STATE_SHOWING);
    EXPECT_EQ(Calls("showPanel").size(), 1u);
    // A repeated Show while the panel is up must not reach the native side again, even over
    // several frames.
    panel->Show();
    Step(3);
    EXPECT_EQ(Calls("showPanel").size(), 1u) << "not again while showing";
    panel->Hide();
    // Read without stepping a frame: hiding takes effect within the call. The closing false is the
    // animation flag.
    EXPECT_EQ(Calls("hidePanel"),
              std::vector<std::string>{"hidePanel(android.app.Activity, android.content.Context, false)"});
    EXPECT_TRUE(Logged("KelvAds: Hide panel ad"));
    EXPECT_FALSE(java->panelShowing());
}

}  // namespace
}  // namespace Kelvanto
