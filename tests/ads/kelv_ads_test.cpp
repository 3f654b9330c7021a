/*
 * Checks the KelvAds facade against a Java side that only writes down what it is asked, so most
 * tests compare lists of call texts. A static KelvAds method ends up, by way of JavaInterop, in
 * RecordingJava::calls; notifications travel the other way, by named message or by a direct call
 * of the receiver, to the event's subscribers. The usual order is to create the facade object,
 * then InitNativeBridge, then Init, without which load and show requests are dropped. The facade's
 * state is static, and the last test leaves it aside to drive the Android back-end with handles of
 * its own.
 */
#include "ads/kelv_ads.h"

#include <gtest/gtest.h>

#include "ads/kelv_ads_android.h"
#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/platform/java_interop.h"
#include "engine/platform/named_messages.h"
#include "support/engine_test.h"

namespace Kelvanto::Ads {
namespace {

// A Java side that answers every look-up with an object and records every call as
// "method(arguments)".
class RecordingJava : public engine::IJavaInterop {
public:
    // One list for all kinds of call, so it also proves their order; tests clear it to leave the
    // set-up calls out of a comparison.
    std::vector<std::string> calls;
    // Compared with the whole name: the class name in FindClass, the field or method name
    // elsewhere.
    std::string failOn;  // a method or field that throws

    engine::JavaRef Make(const std::string& cls, bool isClass) {
        // Ids count up from 1, so two objects of the same class can still be told apart.
        return std::make_shared<engine::JavaObject>(engine::JavaObject{cls, isClass, ++id});
    }
    void Check(const std::string& what) {
        // The callers record first and check afterwards, so a look-up that throws still appears in
        // calls.
        if (what == failOn) throw engine::JavaException("java.lang.NoSuchMethodError: " + what);
    }
    static std::string Args(const std::vector<engine::JavaValue>& args) {
        std::string out;
        // The separator goes before every argument but the first. Strings come out quoted and
        // objects as their class name, so a call with a string and an object reads like
        // method("a", Activity).
        for (size_t i = 0; i < args.size(); ++i)
            out += (i ? ", " : "") + engine::JavaInterop::Describe(args[i]);
        return out;
    }
    engine::JavaRef FindClass(const std::string& name) override {
        calls.push_back("FindClass(" + name + ")");
        Check(name);
        return Make(name, true);
    }
    engine::JavaRef GetStaticObjectField(const engine::JavaRef&, const std::string& field) override {
        calls.push_back("field " + field);
        Check(field);
        // The answer is named "Activity" whatever field is asked for; that is the name seen later
        // in getInstance(Activity).
        return Make("Activity", false);
    }
    void CallStatic(const engine::JavaRef&, const std::string& method,
                    const std::vector<engine::JavaValue>& args) override {
        calls.push_back(method + "(" + Args(args) + ")");
        Check(method);
    }
    engine::JavaRef CallStaticObject(const engine::JavaRef&, const std::string& method,
                                     const std::vector<engine::JavaValue>& args) override {
        calls.push_back(method + "(" + Args(args) + ")");
        Check(method);
        return Make("Bridge", false);
    }
    engine::JavaRef CallObject(const engine::JavaRef&, const std::string& method,
                               const std::vector<engine::JavaValue>& args) override {
        calls.push_back(method + "(" + Args(args) + ")");
        Check(method);
        return Make("Context", false);
    }
    void ReleaseClass(const engine::JavaRef& cls) override {
        // Releasing is only recorded, which is enough for a test to see that a handle was given
        // back and when.
        calls.push_back("ReleaseClass(" + cls->className + ")");
    }

private:
    int id = 0;
};

class KelvAdsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The fixture keeps its own pointer to the installed object, through which the tests read
        // calls and set failOn.
        java = std::make_shared<RecordingJava>();
        engine::JavaInterop::Set(java);
    }
    static KelvAds* Create(const std::string& name = "Kelvanto") {
        // The object owns the component, so the returned pointer is good only while the object
        // lives. The default name is the one the named messages in these tests are addressed to.
        return engine::GameObject::Create(name)->AddComponent<KelvAds>();
    }
    std::shared_ptr<RecordingJava> java;
};

TEST_F(KelvAdsTest, TheBridgeIsTakenFromTheActivityAndTheReceiversRegisteredByName) {
    Create();
    KelvAds::InitNativeBridge();
    const std::string player = Utils::VENDRA_ACTIVITY_CLASS, bridge = Utils::ANDROID_NATIVE_BRIDGE_CLASS;
    // The activity has to be found first, because the context is taken from it and getInstance
    // receives it. Either class handle is released as soon as its object has been obtained, before
    // the next class is looked up. The receivers come last since they are registered on the
    // bridge.
    EXPECT_EQ(java->calls,
              (std::vector<std::string>{
                  "FindClass(" + player + ")", "field currentActivity", "getApplicationContext()",
                  "ReleaseClass(" + player + ")", "FindClass(" + bridge + ")", "getInstance(Activity)",
                  "ReleaseClass(" + bridge + ")",
                  "setStaticEvents(\"Kelvanto\", \"OnInterstitialLoadedCallback\", "
                  "\"OnInterstitialOpenedCallback\", "
                  "\"OnInterstitialClickedCallback\", \"OnInterstitialClosedCallback\", "
                  "\"OnInterstitialNoFillCallback\", \"OnInterstitialErrorCallback\")",
                  "setVideoInterstitialEvents(\"Kelvanto\", \"OnInterstitialVideoLoadedCallback\", "
                  "\"OnInterstitialVideoOpenedCallback\", \"OnInterstitialVideoClosedCallback\", "
                  "\"OnInterstitialVideoCompletedCallback\", \"OnInterstitialVideoClickedCallback\", "
                  "\"OnInterstitialVideoNoFillCallback\", \"OnInterstitialVideoErrorCallback\")",
                  "setVideoEvents(\"Kelvanto\", \"OnRewardedVideoLoadedCallback\", "
                  "\"OnRewardedVideoOpenedCallback\", "
                  "\"OnRewardedVideoClosedCallback\", \"OnRewardedVideoCompletedCallback\", "
                  "\"OnRewardedVideoClickedCallback\", \"OnRewardedVideoNoFillCallback\", "
                  "\"OnRewardedVideoErrorCallback\")",
                  "setPanelEvents(\"Kelvanto\", \"OnPanelLoadedCallback\", \"OnPanelShowCallback\", "
                  "\"OnPanelClickCallback\", \"OnPanelNoFillCallback\", \"OnPanelErrorCallback\")",
                  "setProductionAppIdRequest(\"Kelvanto\", \"RequestProductionAppId\")"}));
}

TEST_F(KelvAdsTest, AFailingLookUpIsPassedOnAfterTheClassHandleIsReleased) {
    Create();
    // The first class passes, and the bridge class is found; then getInstance is recorded and
    // throws. The release must therefore be the last entry, with no registration after it.
    java->failOn = "getInstance";
    EXPECT_THROW(KelvAds::InitNativeBridge(), engine::JavaException);
    EXPECT_EQ(java->calls.back(), std::string("ReleaseClass(") + Utils::ANDROID_NATIVE_BRIDGE_CLASS + ")");
}

TEST_F(KelvAdsTest, LoadAndShowRequestsWaitForTheStartedNetworkTuningDoesNot) {
    Create();
    KelvAds::InitNativeBridge();
    java->calls.clear();
    KelvAds::ShowRewardedVideo();
    KelvAds::LoadPanel();
    KelvAds::SetCappingPerGame(4);
    // Of the three requests only the capping value reaches Java before the network is started.
    EXPECT_EQ(java->calls, std::vector<std::string>{"setCappingPerGame(4)"});
    KelvAds::Init();
    // A second Init adds no second init(Context). The show and the panel load asked for earlier
    // were dropped, not queued: the only show in the list below is the one made after Init.
    KelvAds::Init();
    KelvAds::ShowRewardedVideo();
    EXPECT_EQ(java->calls, (std::vector<std::string>{"setCappingPerGame(4)", "init(Context)",
                                                     "showRewardedVideo(Context)"}));
}

TEST_F(KelvAdsTest, TheProductionAppIdIsAnsweredFromTheConfiguration) {
    KelvAds* facade = Create();
    KelvAds::InitNativeBridge();
    java->calls.clear();
    // The text handed in leaves no trace in the answer. The id goes over as a string, hence the
    // quotes around 1559.
    facade->RequestProductionAppId("whatever the native side says");
    EXPECT_EQ(java->calls, std::vector<std::string>{"setProductionAppId(\"1559\")"});
}

TEST_F(KelvAdsTest, ASecondFacadeOnAnotherObjectDestroysThatObject) {
    KelvAds* first = Create();
    // A handle turns false when its object is destroyed, which a plain pointer could not tell. The
    // name is the same as the first one's, so it is not the name that decides which object goes.
    engine::Handle<engine::GameObject> other(Create("Kelvanto")->gameObject());
    Step();
    EXPECT_FALSE(other) << "destroyed";
    EXPECT_EQ(KelvAds::instance.Get(), first);
}

TEST_F(KelvAdsTest, ANotificationReachesOnlyItsOwnEventsSubscribersThroughTheNamedMessage) {
    Create();
    std::vector<std::string> seen;
    // The token is kept because it is what ends the subscription further down.
    auto s = KelvAds::OnPanelShow.Subscribe(
        [&](const KelvAdsEvent& e) { seen.push_back(std::to_string(e.id) + " " + e.DataText()); });
    // Sent first and without a subscriber of its own, so a mix-up between the two panel events
    // would show as an extra entry in seen.
    engine::NamedMessages::Send("Kelvanto", Utils::METHOD_NAME_EVENT_PANEL_LOADED, "no one listens");
    engine::NamedMessages::Send("Kelvanto", Utils::METHOD_NAME_EVENT_PANEL_SHOW, "shown");
    EXPECT_TRUE(seen.empty()) << "delivered in the next frame";
    Step();
    // 21 is the id the event carries, and the text after it is the message as sent.
    EXPECT_EQ(seen, std::vector<std::string>{"21 shown"});
    s.Cancel();
    engine::NamedMessages::Send("Kelvanto", Utils::METHOD_NAME_EVENT_PANEL_SHOW, "again");
    Step();
    EXPECT_EQ(seen.size(), 1u);
}

// Handlers may unsubscribe themselves or others while a notification runs, and one that fails
// does not keep the others from it.
TEST_F(KelvAdsTest, ANotificationRunsOverTheSubscribersItBeganWithAndSurvivesAFailingHandler) {
    KelvAds* facade = Create();
    std::vector<std::string> order;
    // Declared ahead of the handlers, which capture them by reference: the first handler cancels
    // third, which is assigned only after that handler has been subscribed.
    KelvAdsEventHandler::Subscription first, second, third;
    first = KelvAds::OnRewardedVideoClosed.Subscribe([&](const KelvAdsEvent&) {
        order.push_back("first");
        first.Cancel();
        third.Cancel();
    });
    second = KelvAds::OnRewardedVideoClosed.Subscribe([&](const KelvAdsEvent&) {
        order.push_back("second");
        throw std::runtime_error("broken handler");
    });
    third = KelvAds::OnRewardedVideoClosed.Subscribe([&](const KelvAdsEvent&) { order.push_back("third"); });
    // A direct call delivers at once, so no frame is stepped here.
    facade->OnRewardedVideoClosedCallback("");
    // The third handler still runs although the first has just cancelled it, and although the
    // second throws in between. The cancellations count from the next notification on, which
    // reaches the second alone.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_TRUE(
        LogContains("[error] KelvAds: a handler of OnRewardedVideoClosedCallback failed: broken handler"));
    order.clear();
    facade->OnRewardedVideoClosedCallback("");
    EXPECT_EQ(order, std::vector<std::string>{"second"});
}

TEST_F(KelvAdsTest, AProcessResetForgetsSubscribersTheStartedNetworkAndTheInstance) {
    Create();
    KelvAds::InitNativeBridge();
    KelvAds::Init();
    // The subscriber, the started network and the instance are all set up first, so that the reset
    // has something to clear in each of the three checks.
    auto s = KelvAds::OnPanelLoaded.Subscribe([](const KelvAdsEvent&) {});
    engine::ProcessState::ResetAll();
    EXPECT_FALSE(KelvAds::OnPanelLoaded.HasSubscribers());
    EXPECT_FALSE(KelvAds::is_initialized);
    EXPECT_FALSE(KelvAds::instance);
    s.Cancel();  // after the reset: harmless
}

// ---- the Android back-end alone ----

TEST_F(KelvAdsTest, AndroidCallsSkipWhatTheyNeedAndMissSilently) {
    KelvAdsAndroid android;
    android.SetVastUrl("v");
    EXPECT_TRUE(java->calls.empty()) << "no bridge";
    // Serves only to make handles; the calls under test still land in java, the installed one.
    RecordingJava objects;
    android.nativeBridge = objects.Make("Bridge", false);
    android.context = objects.Make("Context", false);
    // With a bridge and a context but no activity, five of these six calls are skipped without an
    // error, and only setVastUrl goes through.
    android.ShowPanel(true);
    android.SetSpeedTestPacketUrl("s");
    android.SetVastUrl("v");
    android.TrackInstall();
    android.InitSharedData("group.shared");
    android.SetProductionAppIdRequest("Kelvanto", "RequestProductionAppId");
    EXPECT_EQ(java->calls, std::vector<std::string>{"setVastUrl(\"v\")"})
        << "the panel, the packet address and the registrations need the activity";
    android.activity = objects.Make("Activity", false);
    java->calls.clear();
    android.ShowPanel(true);
    android.HidePanel(false);
    // The activity is needed although it is not among the arguments: the same call was skipped
    // above and now appears with the address alone.
    android.SetSpeedTestPacketUrl("s");
    EXPECT_EQ(java->calls, (std::vector<std::string>{"showPanel(Activity, Context, true)",
                                                     "hidePanel(Activity, Context, false)",
                                                     "setSpeedTestPacketUrl(\"s\")"}));
}

}  // namespace
}  // namespace Kelvanto::Ads
