/*
 * Follows tracking hits from the call that creates them to the address that is requested. Before
 * the configuration is loaded, hits wait in a queue with placeholders; the update after the load
 * decides between enabled, disabled and skipped, and sends or drops the queue. Most tests read the
 * addresses from a recording transport, while the last one uses a real loopback server. Saved data
 * carries the first-launch sampling decision over to a simulated relaunch. Init has to come before
 * the tracking calls, and Update has to run after the configuration state changes.
 */
#include "foundation/google_analytics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/time.h"
#include "engine/net/recording_transport.h"
#include "engine/net/url.h"
#include "engine/net/web_request.h"
#include "engine/platform/device.h"
#include "engine/platform/settings.h"
#include "foundation/ab_testing.h"
#include "foundation/app_config.h"
#include "foundation/saved_data.h"
#include "support/engine_test.h"
#include "support/loopback_server.h"

namespace Kelvanto {
namespace {

// The hit text as specified: every query value decoded, the parameters rejoined in their order.
std::string Plain(const std::string& sent) {
    // Text without a query has nothing to decode and is returned as it is.
    const size_t q = sent.find('?');
    if (q == std::string::npos) return sent;
    std::string out = sent.substr(0, q + 1);
    size_t start = q + 1;
    // The comparison includes the end of the text so that an empty last part is kept: "a?x=1&"
    // comes back with its closing "&".
    while (start <= sent.size()) {
        size_t end = sent.find('&', start);
        if (end == std::string::npos) end = sent.size();
        // The text is split before it is decoded. Decoding first would turn an escaped "&" inside
        // a value into a separator.
        const std::string part = sent.substr(start, end - start);
        const size_t eq = part.find('=');
        if (start > q + 1) out += "&";
        // The cut is at the first "=". Without one, find gives npos, and npos + 1 wraps to 0, so
        // the key is empty and the whole part is decoded as a value.
        out += part.substr(0, eq + 1) + engine::Url::Unescape(part.substr(eq + 1));
        start = end + 1;
    }
    return out;
}

class GoogleAnalyticsTest : public testsupport::EngineTest {
protected:
    // The space, "&", "#" and "=" would break a query if they were sent raw, so each ordinary hit
    // that carries this model also tests the escaping.
    static constexpr const char* kModel = "Pixel 4a & Co #1 =x";

    void SetUp() override {
        EngineTest::SetUp();
        engine::Settings::Set(GoogleAnalytics::ENDPOINT_SETTING, "http://ga.test");
        engine::Device::SetDeviceModel(kModel);
        engine::Device::SetAppVersion("1.0.0");
        SavedData::Init();
    }
    // A later launch over the same data folder.
    void Relaunch() {
        // Saving comes first because the teardown ends the simulated run, and the next SetUp reads
        // the saved data again. Callers must then repeat Init and LoadConfig, as a real launch
        // would.
        SavedData::Save();
        EngineTest::TearDown();
        SetUp();
    }
    static void LoadConfig(const std::string& gaId = "UA-1", const std::string& globalId = "UA-G",
                           double amount = 1.0) {
        AppConfig::settings.ga_id = gaId;
        AppConfig::settings.global_ga_id = globalId;
        AppConfig::settings.ga_track_amount = amount;
        // The loaded state is what the next update acts on. The first id goes into ordinary hits
        // and the global one into the version hit; an amount of 1 samples every install in and 0
        // samples none.
        AppConfig::state = AppConfig::STATE_LOADED;
    }
    // Frames with the service stepped as the root steps it.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The step moves the clock before the service looks at it, so n calls add n / 60
            // seconds to the waiting time of queued hits.
            Step();
            GoogleAnalytics::Update();
        }
    }
    std::vector<std::string> Sent() { return transport().Urls(); }
    // The device part that closes an ordinary hit, before any waiting time or test parameters. The
    // size is a literal because no test in this fixture sets a screen size.
    std::string Tail() const {
        return "&ua=Kelvanto/1 (Android; " + std::string(kModel) + ")&sr=1920x1080&vp=1920x1080";
    }
    std::string Base(const std::string& id = "UA-1") const { return "http://ga.test/collect?v=1&ds=app&tid=" + id; }
};

TEST_F(GoogleAnalyticsTest, QueuedHitsAreSentAtTheLoadWithTheirWaitingTime) {
    GoogleAnalytics::Init();
    ASSERT_EQ(GoogleAnalytics::state, GoogleAnalytics::STATE_INITIALIZING);
    GoogleAnalytics::TrackPageview("Loader");
    GoogleAnalytics::TrackEvent("Game Session", "3");
    Frames(10);
    EXPECT_TRUE(Sent().empty()) << "nothing leaves before the configuration";
    ASSERT_EQ(GoogleAnalytics::url_stack.size(), 2u);
    // Queued addresses hold placeholders, since the property id is unknown until the configuration
    // arrives. They are filled in when the queue is sent, as the checks on the sent text show.
    EXPECT_NE(GoogleAnalytics::url_stack[0].url.find("*ga_id*"), std::string::npos);
    EXPECT_NE(GoogleAnalytics::url_stack[0].url.find("&av=*app_version*"), std::string::npos);

    LoadConfig();
    Frames(1);
    EXPECT_EQ(GoogleAnalytics::state, GoogleAnalytics::STATE_ENABLED);
    EXPECT_TRUE(GoogleAnalytics::url_stack.empty());
    const std::string pid = SavedData::player_id;
    const auto sent = Sent();
    // The version hit goes first, followed by the two queued hits in the order they were tracked.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(Plain(sent[0]), Base("UA-G") + "&ds=app&t=event&cid=" + pid +
                                  "&ec=App&ea=Version&el=Vendra_2021-02-25&an=com.kelvanto.partyhouse&sr=1920x1080");
    // 11 frames of 1/60 s queued (the load frame included): 183 whole milliseconds.
    EXPECT_EQ(Plain(sent[1]), Base() + "&t=screenview&cid=" + pid + "&cd=Loader&an=app&av=1.0.0" + Tail() + "&qt=183");
    EXPECT_EQ(Plain(sent[2]), Base() + "&t=event&cid=" + pid + "&ec=Game Session&ea=3" + Tail() + "&qt=183");
    for (const auto& url : sent) EXPECT_EQ(url.find(' '), std::string::npos) << url;
    EXPECT_NE(sent[2].find("&ec=Game%20Session&"), std::string::npos) << sent[2];
    EXPECT_NE(sent[2].find("(Android;%20Pixel%204a%20%26%20Co%20%231%20%3Dx)"), std::string::npos) << sent[2];

    // From now on at once, without "&qt=", and the version hit never again.
    transport().ClearRecord();
    // With no action the "&ea=" key is left out altogether, while the value 0 is a real value and
    // is sent as "&ev=0".
    GoogleAnalytics::TrackEvent("FPS", std::nullopt, "a&b=c#d", 0);
    Frames(5);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Plain(Sent()[0]), Base() + "&t=event&cid=" + pid + "&ec=FPS&el=a&b=c#d&ev=0" + Tail());
    // The decoded text cannot tell "&b=" inside the label from a separate key, so the raw address
    // is checked as well.
    EXPECT_NE(Sent()[0].find("&el=a%26b%3Dc%23d&ev=0&"), std::string::npos) << Sent()[0];
}

TEST_F(GoogleAnalyticsTest, EventPartsAndTheValueThatMeansNone) {
    GoogleAnalytics::Init();
    LoadConfig("UA-1", "");
    Frames(1);
    ASSERT_TRUE(Sent().empty()) << "no global id: no version hit";
    // Each case pairs the optional parts with the parameters expected from them. Zero and negative
    // numbers are sent; NO_VALUE alone leaves "&ev=" out.
    struct Case {
        std::optional<std::string> action, label;
        int value;
        std::string params;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, GoogleAnalytics::NO_VALUE, "&ec=C"},
        {"A", std::nullopt, 0, "&ec=C&ea=A&ev=0"},
        {std::nullopt, "L", -5, "&ec=C&el=L&ev=-5"},
        {"A", "L", GoogleAnalytics::NO_VALUE, "&ec=C&ea=A&el=L"},
    };
    for (const Case& c : cases) {
        // Clearing the record makes the first address belong to this case. No frame is needed in
        // between, because an enabled service sends at once.
        transport().ClearRecord();
        GoogleAnalytics::TrackEvent("C", c.action, c.label, c.value);
        ASSERT_EQ(Sent().size(), 1u);
        EXPECT_EQ(Plain(Sent()[0]), Base() + "&t=event&cid=" + SavedData::player_id + c.params + Tail());
    }
}

TEST_F(GoogleAnalyticsTest, AnActiveTestIsAppendedToQueuedAndDirectHits) {
    ABTesting::state = ABTesting::STATE_ENABLED;
    ABTesting::test_id = 4;
    ABTesting::variant_id = 2;
    GoogleAnalytics::Init();
    GoogleAnalytics::TrackPageview("Start");
    LoadConfig("UA-1", "UA-G");
    Frames(1);
    GoogleAnalytics::TrackPageview("Room");
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].find("&xid="), std::string::npos) << "the version hit carries no test";
    // One frame of 1/60 s is 16.67 ms, cut to 16 and not rounded to 17. The test parameters come
    // after the waiting time, and the direct hit has no waiting time at all.
    EXPECT_TRUE(sent[1].ends_with("&qt=16&xid=4&xvar=2")) << sent[1];
    EXPECT_TRUE(sent[2].ends_with("&vp=1920x1080&xid=4&xvar=2")) << sent[2];
}

TEST_F(GoogleAnalyticsTest, FirstLaunchSampledOutStaysSkippedOnLaterLaunches) {
    // The sampling draw belongs to the first launch, so the test means nothing if the data folder
    // has been used before.
    ASSERT_TRUE(SavedData::first_run);
    GoogleAnalytics::Init();
    GoogleAnalytics::TrackPageview("Loader");
    LoadConfig("UA-1", "UA-G", 0.0);
    Frames(3);
    EXPECT_EQ(GoogleAnalytics::state, GoogleAnalytics::STATE_SKIPPED);
    // Being sampled out empties the queue without sending it, yet the version hit still goes out
    // on this first launch.
    EXPECT_TRUE(GoogleAnalytics::url_stack.empty());
    ASSERT_EQ(Sent().size(), 1u) << "only the version hit";
    EXPECT_NE(Sent()[0].find("tid=UA-G"), std::string::npos);
    // The fallback of 1 differs from the expected 0, so a key that was never written would fail
    // the check.
    EXPECT_EQ(SavedData::GetInt(GoogleAnalytics::TRACKING_KEY, 1), 0);
    EXPECT_TRUE(LogContains("[info] GA tracking enabled: False, track_amount: 0"));
    GoogleAnalytics::TrackEvent("Dropped");
    EXPECT_EQ(Sent().size(), 1u);

    Relaunch();
    EXPECT_FALSE(SavedData::first_run);
    GoogleAnalytics::Init();
    // The stored decision applies already at Init, before the configuration arrives, so the amount
    // of 1.0 loaded next cannot bring the install back in.
    EXPECT_EQ(GoogleAnalytics::state, GoogleAnalytics::STATE_SKIPPED);
    LoadConfig("UA-1", "UA-G", 1.0);
    Frames(2);
    EXPECT_TRUE(Sent().empty()) << "a skipped install sends nothing, not even the version hit";
}

TEST_F(GoogleAnalyticsTest, SampledInOnTheFirstLaunchAndCountedInLater) {
    GoogleAnalytics::Init();
    LoadConfig("UA-1", "", 1.0);
    Frames(1);
    EXPECT_EQ(GoogleAnalytics::state, GoogleAnalytics::STATE_ENABLED);
    EXPECT_TRUE(LogContains("[info] GA tracking enabled: True, track_amount: 1"));
    Relaunch();
    // The first launch wrote the line that the last check expects to be absent, so the log is
    // emptied before the second Init.
    ClearLog();
    GoogleAnalytics::Init();
    LoadConfig("UA-1", "", 0.0);  // a later launch draws no more
    Frames(1);
    EXPECT_EQ(GoogleAnalytics::state, GoogleAnalytics::STATE_ENABLED);
    EXPECT_FALSE(LogContains("GA tracking enabled"));
}

TEST_F(GoogleAnalyticsTest, WithoutAPropertyIdTheQueueIsNeverSent) {
    GoogleAnalytics::Init();
    GoogleAnalytics::TrackPageview("Loader");
    LoadConfig("", "");
    Frames(3);
    EXPECT_EQ(GoogleAnalytics::state, GoogleAnalytics::STATE_DISABLED);
    // The disabled state keeps the waiting hit in the queue, unlike the skipped state, which
    // clears it.
    EXPECT_EQ(GoogleAnalytics::url_stack.size(), 1u);
    GoogleAnalytics::TrackPageview("Start");
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(GoogleAnalytics::recorded.size(), 2u) << "the record keeps what callers tracked";
}

TEST_F(GoogleAnalyticsTest, WithoutAnEndpointNothingIsSentAndThatIsLoggedOnce) {
    engine::Settings::Set(GoogleAnalytics::ENDPOINT_SETTING, "");
    GoogleAnalytics::Init();
    GoogleAnalytics::TrackPageview("Loader");
    LoadConfig();
    Frames(1);
    GoogleAnalytics::TrackPageview("Start");
    EXPECT_EQ(GoogleAnalytics::state, GoogleAnalytics::STATE_ENABLED);
    EXPECT_TRUE(Sent().empty());
    // One page is tracked before the load and one after it, but the missing endpoint may be
    // reported only once.
    EXPECT_EQ(std::count_if(logLines().begin(), logLines().end(),
                            [](const std::string& l) { return l.find("no measurement endpoint") != std::string::npos; }),
              1);
}

TEST_F(GoogleAnalyticsTest, TimeFromLastCallCountsFramesAndResetsOnAHitButNotOnTheVersionHit) {
    GoogleAnalytics::Init();
    Frames(30);
    // 30 frames of 1/60 s make 0.5 s.
    EXPECT_NEAR(GoogleAnalytics::time_from_last_call, 0.5, 1e-3);
    LoadConfig("UA-1", "UA-G");
    Frames(1);  // version hit only
    // The sum continues to 31 / 60 = 0.517 s. Had the version hit reset it, the value would be
    // near zero.
    EXPECT_NEAR(GoogleAnalytics::time_from_last_call, 31 / 60.0, 1e-3);
    GoogleAnalytics::TrackEvent("X");
    EXPECT_EQ(GoogleAnalytics::time_from_last_call, 0);
}

// The hits as they leave the machine: GETs through libcurl to a loopback server, decoded back.
TEST_F(GoogleAnalyticsTest, HitsReachAMeasurementServerAndDecodeToTheSpecifiedText) {
    testsupport::LoopbackServer server;
    server.Answer("/collect", 200, "");
    engine::WebRequests::SetTransport(nullptr);
    // The endpoint has the path "/" here and no path in SetUp; both must lead to "/collect".
    engine::Settings::Set(GoogleAnalytics::ENDPOINT_SETTING, server.Url("/"));
    ABTesting::state = ABTesting::STATE_ENABLED;
    ABTesting::test_id = 1;
    ABTesting::variant_id = 3;

    GoogleAnalytics::Init();
    GoogleAnalytics::TrackPageview("Games List");
    LoadConfig("UA-1", "UA-G");
    Frames(1);
    GoogleAnalytics::TrackEvent("Eye Spy Mechanic", "Found", "50% & more #2 = a+b", 7);
    // Transfers progress only while Update is called, so the loop drives them until none is in
    // flight and three hits have arrived. It gives up after 2000 rounds of at least 2 ms, about 4
    // s, and the comparison below then fails instead of the test hanging.
    for (int i = 0; i < 2000 && (engine::WebRequests::InFlightCount() > 0 || server.Received().size() < 3); ++i) {
        engine::WebRequests::Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::vector<std::string> received;
    for (const auto& target : server.Received()) received.push_back(Plain(target));
    // Separate requests may arrive in any order, so both lists are sorted before they are
    // compared.
    std::sort(received.begin(), received.end());
    const std::string pid = SavedData::player_id;
    std::vector<std::string> expected = {
        "/collect?v=1&ds=app&tid=UA-G&ds=app&t=event&cid=" + pid +
            "&ec=App&ea=Version&el=Vendra_2021-02-25&an=com.kelvanto.partyhouse&sr=1920x1080",
        "/collect?v=1&ds=app&tid=UA-1&t=screenview&cid=" + pid + "&cd=Games List&an=app&av=1.0.0" + Tail() +
            "&qt=16&xid=1&xvar=3",
        "/collect?v=1&ds=app&tid=UA-1&t=event&cid=" + pid + "&ec=Eye Spy Mechanic&ea=Found&el=50% & more #2 = a+b&ev=7" +
            Tail() + "&xid=1&xvar=3",
    };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(received, expected);
}

}  // namespace
}  // namespace Kelvanto
