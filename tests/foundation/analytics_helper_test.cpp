/*
 * Checks which events reach the attribution, app-analytics and web-analytics services, and when
 * they are held back. Recording SDKs receive the first two kinds, while GoogleAnalytics keeps its
 * own list of hits. The tests call the static wrappers or step frames so that scene components
 * run, then compare the recorded events in order. Attribution events are dropped until
 * SingularWrapper::Init has accepted its credentials, and app-analytics events until the
 * dependency check has succeeded and its continuation has run on the main thread.
 */
#include "foundation/analytics_helper.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/platform/main_thread_queue.h"
#include "engine/platform/wall_clock.h"
#include "foundation/analytics_wrapper.h"
#include "foundation/app_analytics_sdk.h"
#include "foundation/attribution_sdk.h"
#include "foundation/firebase_wrapper.h"
#include "foundation/google_analytics.h"
#include "foundation/saved_data.h"
#include "foundation/singular_wrapper.h"
#include "support/engine_test.h"

namespace Kelvanto {
namespace {

using Params = std::map<std::string, std::string>;

// Installs fresh recorders before each test and keeps shared pointers to them, so the events stay
// readable after the wrappers have sent them. A recorder that is to decide the dependency check
// must be set before StartAppAnalytics is called.
class AttributionAndAppAnalyticsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SavedData::Init();
        attribution = std::make_shared<RecordingAttributionSdk>();
        AttributionSdk::Set(attribution);
        analytics = std::make_shared<RecordingAppAnalyticsSdk>();
        AppAnalyticsSdk::Set(analytics);
    }
    // Starts app analytics as its scene object would, and waits for the check's continuation.
    void StartAppAnalytics() {
        engine::GameObject::Create("Firebase")->AddComponent<FirebaseWrapper>();
        Step();  // Start: the check begins on its worker
        // Joining makes the hand-over predictable: the worker has posted by the time the queue is
        // counted. Without it, the next frame could run before the continuation was there.
        FirebaseWrapper::JoinWorker();
        EXPECT_FALSE(FirebaseWrapper::firebase_initialized) << "the worker only posts the continuation";
        EXPECT_EQ(engine::MainThreadQueue::PendingCount(), 1u);
        Step();  // the continuation runs on the main thread
    }
    std::shared_ptr<RecordingAttributionSdk> attribution;
    std::shared_ptr<RecordingAppAnalyticsSdk> analytics;
};

TEST_F(AttributionAndAppAnalyticsTest, AttributionStartsInChildSafeModeOnceWithBothCredentials) {
    SingularWrapper::Init("", "secret");
    EXPECT_FALSE(SingularWrapper::initialized);
    EXPECT_TRUE(attribution->stopped) << "missing credentials stop all tracking";
    SingularWrapper::TrackEvent("ignored");
    EXPECT_TRUE(attribution->events.empty());

    // The refused call left the wrapper uninitialised, so a second call with both credentials can
    // still start it and lift the stop.
    SingularWrapper::Init("key", "secret");
    EXPECT_TRUE(SingularWrapper::initialized);
    EXPECT_FALSE(attribution->stopped) << "resumed";
    EXPECT_EQ(attribution->key, "key");
    EXPECT_EQ(attribution->secret, "secret");
    EXPECT_TRUE(attribution->dataSharingLimited);
    EXPECT_TRUE(attribution->under13);
    EXPECT_EQ(attribution->starts, 1);
    EXPECT_TRUE(LogContains("[info] Singular initialized"));
    // Starting sends app_open by itself. The event tracked before the start was dropped, not
    // queued, so nothing else is in the list.
    EXPECT_EQ(attribution->EventNames(), std::vector<std::string>{"app_open"});

    SingularWrapper::Init("other", "other");
    EXPECT_EQ(attribution->starts, 1) << "a later load does not start it again";
    EXPECT_EQ(attribution->key, "key");
}

TEST_F(AttributionAndAppAnalyticsTest, FirstOpenFiveSecondsIntoTheFirstLaunch) {
    ASSERT_TRUE(SavedData::first_run);
    engine::GameObject::Create("Singular")->AddComponent<SingularWrapper>();
    StepSeconds(3);
    SingularWrapper::Init("key", "secret");
    // The three seconds before Init must not count. 4.9 s after the start is just short of five,
    // and the next step makes it 5.1 s. A timer running from the component's creation would
    // already stand at 7.9 s here.
    StepSeconds(4.9f);
    EXPECT_EQ(attribution->EventNames(), std::vector<std::string>{"app_open"}) << "the timer runs once started";
    StepSeconds(0.2f);
    EXPECT_EQ(attribution->EventNames(), (std::vector<std::string>{"app_open", "first_open"}));
    StepSeconds(10);
    EXPECT_EQ(attribution->events.size(), 2u) << "once";
    SingularWrapper::OnConversionValueUpdated(12);
    EXPECT_TRUE(LogContains("[info] Singular updated conversion value to 12"));
}

TEST_F(AttributionAndAppAnalyticsTest, AppAnalyticsStartsAfterItsDependencyCheck) {
    FirebaseWrapper::TrackGenericEvent("early");
    StartAppAnalytics();
    EXPECT_TRUE(FirebaseWrapper::firebase_initialized);
    EXPECT_TRUE(analytics->collectionEnabled);
    EXPECT_TRUE(LogContains("[info] Initializing Firebase Analytics"));
    EXPECT_TRUE(LogContains("[info] Firebase Analytics initialized"));
    FirebaseWrapper::TrackGenericEvent("late");
    EXPECT_EQ(analytics->EventNames(), std::vector<std::string>{"late"}) << "events before the start are dropped";
    auto* wrapper = engine::GameObject::FindObjectOfType<FirebaseWrapper>();
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->dependency_status, AppAnalyticsDependencyStatus::Available);
}

TEST_F(AttributionAndAppAnalyticsTest, AFailedDependencyCheckLeavesAppAnalyticsOff) {
    // The constructor argument is the status that the dependency check will report.
    // StartAppAnalytics still finds one pending continuation, because a failed check is also
    // handed to the main thread.
    analytics = std::make_shared<RecordingAppAnalyticsSdk>(AppAnalyticsDependencyStatus::UnavailableMissing);
    AppAnalyticsSdk::Set(analytics);
    StartAppAnalytics();
    EXPECT_FALSE(FirebaseWrapper::firebase_initialized);
    EXPECT_TRUE(LogContains("[error] Could not resolve all Firebase dependencies: UnavailableMissing"));
    FirebaseWrapper::TrackGenericEvent("x");
    EXPECT_TRUE(analytics->Events().empty());
}

TEST_F(AttributionAndAppAnalyticsTest, ShownAdsAreCountedAndFannedOut) {
    SingularWrapper::Init("key", "secret");
    StartAppAnalytics();
    // Drops the app_open sent by Init, so the indices below count ad events alone.
    attribution->events.clear();
    SavedData::first_launch_timestamp = engine::WallClock::UtcNow().ToUnixSeconds() - 3600;  // day 0
    // One more shown ad makes ten, which is a milestone both for the lifetime count and for the
    // first 24 hours.
    SavedData::SetInt(AnalyticsHelper::TOTAL_ADS_FINISHED_KEY, 9);

    AnalyticsHelper::TrackAdImpressions("AdMob", "show", "double_coins", "rewarded_video");
    EXPECT_EQ(SavedData::GetInt(AnalyticsHelper::TOTAL_ADS_FINISHED_KEY, 0), 10);
    ASSERT_EQ(attribution->events.size(), 2u);
    EXPECT_EQ(attribution->events[0],
              (RecordingAttributionSdk::Sent{
                  "ad_finished", Params{{"ad_network", "AdMob"}, {"ad_type", "rewarded_video"}, {"finished_count", "10"}}}));
    // The monetised event goes to attribution alone and carries no count.
    EXPECT_EQ(attribution->events[1],
              (RecordingAttributionSdk::Sent{"ad_finished_monetised",
                                             Params{{"ad_network", "AdMob"}, {"ad_type", "rewarded_video"}}}));
    using Event = RecordingAppAnalyticsSdk::Event;
    const std::vector<Event> expected = {
        {"ad_finished", {{"ad_network", "AdMob"}, {"ad_type", "rewarded_video"}, {"finished_count", "10"}}},
        {"ad_finished_10", {}},
        {"ad_impression_day", {{"day", "0"}}},
        {"ad_finished_24h_10", {}},
    };
    EXPECT_EQ(analytics->Events(), expected);
}

TEST_F(AttributionAndAppAnalyticsTest, WhatIsNotCounted) {
    SingularWrapper::Init("key", "secret");
    StartAppAnalytics();
    attribution->events.clear();
    for (const char* type : {"click", "finished", ""}) AnalyticsHelper::TrackAdImpressions("AdMob", type, "x", "video");
    // The type is "show", yet this call is not counted. The network alone is not the reason, since
    // the loop below sees the same network counted with another placement and ad type.
    AnalyticsHelper::TrackAdImpressions("Kelvanto", "show", "start_panel", "panel");
    EXPECT_EQ(SavedData::GetInt(AnalyticsHelper::TOTAL_ADS_FINISHED_KEY, 0), 0);
    EXPECT_TRUE(attribution->events.empty());
    EXPECT_TRUE(analytics->Events().empty());

    // The own network and Chartboost are not monetised; no first launch time: no day events.
    SavedData::first_launch_timestamp = 0;
    for (const char* network : {"Chartboost", "Kelvanto"}) {
        attribution->events.clear();
        AnalyticsHelper::TrackAdImpressions(network, "show", "x", "interstitial");
        EXPECT_EQ(attribution->EventNames(), std::vector<std::string>{"ad_finished"}) << network;
    }
    // This list is not cleared between the two networks, hence two entries. The second ad brings
    // the total to 2, which would add ad_finished_24h_2 within the first day, but without a first
    // launch time no such event is sent.
    EXPECT_EQ(analytics->EventNames(), (std::vector<std::string>{"ad_finished", "ad_finished"}));
}

TEST_F(AttributionAndAppAnalyticsTest, MilestonesAndDays) {
    StartAppAnalytics();
    struct Case {
        int previous;
        double ageDays;
        std::vector<std::string> events;
    };
    // The stored total is the one before the ad, so 14 tests the fifteenth. That count is a
    // milestone at 0.9 days but not at 1.2, because 2 and 15 matter only in the first 24 hours. 20
    // and 50 are lifetime milestones, while 60 is not.
    const Case cases[] = {
        {1, 0.5, {"ad_finished", "ad_impression_day", "ad_finished_24h_2"}},
        {2, 0.5, {"ad_finished", "ad_impression_day"}},
        {14, 0.9, {"ad_finished", "ad_impression_day", "ad_finished_24h_15"}},
        {14, 1.2, {"ad_finished", "ad_impression_day"}},
        {19, 3, {"ad_finished", "ad_finished_20", "ad_impression_day"}},
        {49, 3, {"ad_finished", "ad_finished_50", "ad_impression_day"}},
        {59, 3, {"ad_finished", "ad_impression_day"}},
        {5, -2, {"ad_finished"}},  // a first launch in the future: no day
    };
    for (const Case& c : cases) {
        // A new recorder gives each row an empty list. The dependency check is not repeated: the
        // wrapper stays initialised and sends to whichever SDK was set last.
        auto fresh = std::make_shared<RecordingAppAnalyticsSdk>();
        AppAnalyticsSdk::Set(fresh);
        SavedData::SetInt(AnalyticsHelper::TOTAL_ADS_FINISHED_KEY, c.previous);
        // Counts back from now in seconds, so an age of -2 puts the first launch two days ahead.
        SavedData::first_launch_timestamp = engine::WallClock::UtcNow().ToUnixSeconds() - c.ageDays * 86400;
        AnalyticsHelper::TrackAdImpressions("AdMob", "show", "x", "video");
        EXPECT_EQ(fresh->EventNames(), c.events) << c.previous << " after " << c.ageDays << " days";
    }
}

TEST_F(AttributionAndAppAnalyticsTest, PlayTimeMilestonesEveryFiveMinutes) {
    // Twelve minutes round down to the five-minute mark 10, which makes 15 the next one to send.
    SavedData::total_play_time = 12 * 60;
    auto* wrapper = engine::GameObject::Create("Analytics")->AddComponent<AnalyticsWrapper>();
    Step();
    EXPECT_EQ(wrapper->last_minutes_tracked, 10) << "milestones of earlier launches are not sent again";
    SavedData::total_play_time = 14.9 * 60;
    Step();
    EXPECT_TRUE(GoogleAnalytics::recorded.empty());
    // The marks 15, 20 and 25 fall due together. Two frames send the first two; of the two frames
    // after the checks, one sends 25 and the other nothing, as 30 is not reached.
    SavedData::total_play_time = 26 * 60;  // three milestones passed: one per frame
    Step();
    Step();
    ASSERT_EQ(GoogleAnalytics::recorded.size(), 2u);
    EXPECT_EQ(GoogleAnalytics::recorded[0].name, "Played for 15 minutes");
    EXPECT_EQ(GoogleAnalytics::recorded[1].name, "Played for 20 minutes");
    EXPECT_EQ(GoogleAnalytics::recorded[1].action, std::nullopt);
    EXPECT_EQ(GoogleAnalytics::recorded[1].value, GoogleAnalytics::NO_VALUE);
    Step();
    Step();
    ASSERT_EQ(GoogleAnalytics::recorded.size(), 3u);
    EXPECT_EQ(GoogleAnalytics::recorded[2].name, "Played for 25 minutes");

    // A second wrapper goes away when it starts.
    engine::Handle<engine::GameObject> second = engine::GameObject::Create("Analytics2");
    // The handle turns false once its object is destroyed, so it can still be tested after the
    // duplicate has removed itself.
    second->AddComponent<AnalyticsWrapper>();
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(AnalyticsWrapper::instance.Get(), wrapper);
}

}  // namespace
}  // namespace Kelvanto
