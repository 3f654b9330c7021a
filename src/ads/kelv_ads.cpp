/*
 * Passes the game's ad requests and settings to a native back-end and turns the back-end's
 * notifications into events. Awake picks the facade and registers its receivers, InitNativeBridge
 * then gives the back-end the object's name and the callbacks, and Init opens the way for load and
 * show requests. A notification arrives as a named message or as a callback, both taken from
 * Receivers, and goes through Forward to the subscribers, except the app id request, which is
 * answered directly. The back-end, started flag, instance and events are shared by the whole
 * process and are cleared together by one reset function.
 */
#include "ads/kelv_ads.h"

#include "ads/kelv_ads_android.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/printable_text.h"
#include "engine/core/process_state.h"
#include "engine/platform/named_messages.h"
#include "foundation/app_config.h"

namespace Kelvanto::Ads {

// Copies the current list, adds the handler and swaps the copy in, so a list that Invoke is
// running over is never altered. The new handler runs last, as handlers are called in the order
// they subscribed.
KelvAdsEventHandler::Subscription KelvAdsEventHandler::Subscribe(Handler handler) {
    auto list = core_->subscribers ? std::make_shared<List>(*core_->subscribers) : std::make_shared<List>();
    Subscription subscription;
    // The subscription refers to the core weakly, so holding one doesn't keep the event's handlers
    // alive.
    subscription.core_ = core_;
    // Counts up before use, so the first token is 1 and the 0 of a default Subscription belongs to
    // no handler. Numbers aren't reused after a cancel: with 1 and 2 handed out and 1 cancelled,
    // the next is 3.
    subscription.token_ = ++core_->next;
    list->emplace_back(subscription.token_, std::move(handler));
    core_->subscribers = std::move(list);
    return subscription;
}

void KelvAdsEventHandler::Subscription::Cancel() {
    std::shared_ptr<Core> core = core_.lock();
    // Forgetting the core makes a second Cancel on this object do nothing. A copy of the
    // subscription still has its reference, but its token is then no longer in the list, so
    // nothing else is removed.
    core_.reset();
    if (!core || !core->subscribers) return;
    auto list = std::make_shared<List>(*core->subscribers);
    std::erase_if(*list, [token = token_](const auto& s) { return s.first == token; });
    core->subscribers = std::move(list);
}

// The list is null until the first Subscribe and may be empty once subscriptions are cancelled, so
// both states count as having no subscribers.
bool KelvAdsEventHandler::HasSubscribers() const {
    return core_->subscribers && !core_->subscribers->empty();
}

// Calls the handlers one after the other on the caller's thread; name serves just the error log.
// With A and B subscribed, if A cancels B and adds C, this run still calls B and leaves C for the
// next notification. Code that cancels must therefore be ready for one more call from a run
// already under way.
void KelvAdsEventHandler::Invoke(const KelvAdsEvent& e, const char* name) const {
    const std::shared_ptr<const List> snapshot = core_->subscribers;  // handlers may change the list
    if (!snapshot) return;
    for (const auto& [token, handler] : *snapshot) {
        try {
            // An empty std::function would throw when called, so it is passed over instead of
            // being logged as a failure.
            if (handler) handler(e);
        } catch (const std::exception& ex) {
            engine::Log::Error(std::string("KelvAds: a handler of ") + name + " failed: " + ex.what());
        } catch (...) {
            engine::Log::Error(std::string("KelvAds: a handler of ") + name + " failed");
        }
    }
}

// Set by Awake and read by the callbacks and by InitNativeBridge, so both do nothing until a
// facade has awoken.
engine::Handle<KelvAds> KelvAds::instance;
// Gates the load and show requests, but not the settings.
bool KelvAds::is_initialized = false;
// These events are defined ahead of the reset registration below, so within this source they are
// constructed before the reset function is handed over.
KelvAdsEventHandler KelvAds::OnInterstitialLoaded, KelvAds::OnInterstitialOpened,
    KelvAds::OnInterstitialClicked, KelvAds::OnInterstitialClosed, KelvAds::OnInterstitialNoFill,
    KelvAds::OnInterstitialError;
KelvAdsEventHandler KelvAds::OnInterstitialVideoLoaded, KelvAds::OnInterstitialVideoOpened,
    KelvAds::OnInterstitialVideoClosed, KelvAds::OnInterstitialVideoCompleted,
    KelvAds::OnInterstitialVideoClicked, KelvAds::OnInterstitialVideoNoFill,
    KelvAds::OnInterstitialVideoError;
KelvAdsEventHandler KelvAds::OnRewardedVideoLoaded, KelvAds::OnRewardedVideoOpened,
    KelvAds::OnRewardedVideoClosed, KelvAds::OnRewardedVideoCompleted, KelvAds::OnRewardedVideoClicked,
    KelvAds::OnRewardedVideoNoFill, KelvAds::OnRewardedVideoError;
KelvAdsEventHandler KelvAds::OnPanelLoaded, KelvAds::OnPanelShow, KelvAds::OnPanelClick,
    KelvAds::OnPanelNoFill, KelvAds::OnPanelError;

namespace {
struct BackEndHolder {
    // Tells "not made yet" from "set to none": false with a null bridge lets BackEnd create one,
    // true with a null bridge means there is to be no back-end.
    bool made = false;
    std::shared_ptr<InterfaceNativeBridge> bridge;
};
// A local static is built on first use, so the holder is ready even if it is asked for while other
// globals are still being initialised.
BackEndHolder& TheBackEnd() {
    static BackEndHolder b;
    return b;
}

// The events the reset clears. A new event must be added here too, or its subscribers would
// survive a reset. The order has no meaning in this table, unlike that of Receivers.
KelvAdsEventHandler* const kEvents[] = {&KelvAds::OnInterstitialLoaded,
                                        &KelvAds::OnInterstitialOpened,
                                        &KelvAds::OnInterstitialClicked,
                                        &KelvAds::OnInterstitialClosed,
                                        &KelvAds::OnInterstitialNoFill,
                                        &KelvAds::OnInterstitialError,
                                        &KelvAds::OnInterstitialVideoLoaded,
                                        &KelvAds::OnInterstitialVideoOpened,
                                        &KelvAds::OnInterstitialVideoClosed,
                                        &KelvAds::OnInterstitialVideoCompleted,
                                        &KelvAds::OnInterstitialVideoClicked,
                                        &KelvAds::OnInterstitialVideoNoFill,
                                        &KelvAds::OnInterstitialVideoError,
                                        &KelvAds::OnRewardedVideoLoaded,
                                        &KelvAds::OnRewardedVideoOpened,
                                        &KelvAds::OnRewardedVideoClosed,
                                        &KelvAds::OnRewardedVideoCompleted,
                                        &KelvAds::OnRewardedVideoClicked,
                                        &KelvAds::OnRewardedVideoNoFill,
                                        &KelvAds::OnRewardedVideoError,
                                        &KelvAds::OnPanelLoaded,
                                        &KelvAds::OnPanelShow,
                                        &KelvAds::OnPanelClick,
                                        &KelvAds::OnPanelNoFill,
                                        &KelvAds::OnPanelError};

// Subscribers of a run must not reach the next one (tests), nor its started flag or back-end.
[[maybe_unused]] const bool kResetRegistered = (engine::ProcessState::RegisterReset([] {
                                                    // A fresh handler brings a new core. The old one
                                                    // goes with its last owner, after which old
                                                    // subscriptions can no longer lock it and their
                                                    // Cancel does nothing. Tokens start again from 1,
                                                    // which can't clash, because an old subscription
                                                    // never refers to the new core.
                                                    for (KelvAdsEventHandler* e : kEvents)
                                                        *e = KelvAdsEventHandler();
                                                    KelvAds::instance = nullptr;
                                                    KelvAds::is_initialized = false;
                                                    // Drops the holder's share of the bridge and clears
                                                    // made, so the next BackEnd call creates a new
                                                    // Android back-end, even after a test had set none.
                                                    TheBackEnd() = BackEndHolder();
                                                }),
                                                true);

// The notification of a receiver: logged, then its event when someone listens.
void Forward(const char* receiver, KelvAdsEventHandler& event, KelvAdsEvent::eventId id,
             const std::string& message) {
    // Logged even when nobody listens. The printable form is for the log; subscribers get the
    // message as it arrived.
    engine::Log::Info(std::string("KelvAds: notification ") + receiver + " \"" +
                      engine::PrintableText(message) + "\"");
    // The record is built just when there is someone to receive it.
    if (event.HasSubscribers()) event.Invoke(KelvAdsEvent(id, message), receiver);
}
}  // namespace

// Returns a borrowed pointer, null when SetBackEnd was given nullptr. Fetch it again for each use,
// since SetBackEnd or a reset may release the object behind it.
InterfaceNativeBridge* KelvAds::BackEnd() {
    BackEndHolder& b = TheBackEnd();
    if (!b.made) {
        b.made = true;
        b.bridge = std::make_shared<KelvAdsAndroid>();
    }
    return b.bridge.get();
}

// Gives null when there is no back-end or when the one in place is of another type, as with a
// test's own, so callers have to check.
KelvAdsAndroid* KelvAds::kelvAds() { return dynamic_cast<KelvAdsAndroid*>(BackEnd()); }

void KelvAds::SetBackEnd(std::shared_ptr<InterfaceNativeBridge> backEnd) {
    // Marked as made even for nullptr; otherwise the next BackEnd call would put the Android one
    // in its place. The started flag stays as it is, so a back-end swapped in after Init receives
    // load and show requests without an Init of its own.
    TheBackEnd().made = true;
    TheBackEnd().bridge = std::move(backEnd);
}

void KelvAds::Awake() {
    if (!instance) {
        instance = this;
        // Native notifications address this object by name, so it has to outlive a change of
        // scene.
        engine::Object::DontDestroyOnLoad(gameObject());
        // The handlers hold a handle and not the bare pointer, so a message that comes when the
        // facade can no longer be resolved is dropped instead of calling into a dead object.
        engine::Handle<KelvAds> self(this);
        for (const auto& [name, receiver] : Receivers()) {
            // Registered with this as the owner, the key by which OnDestroy takes all of them back
            // in one call.
            engine::NamedMessages::Register(this, name,
                                            [self, receiver = receiver](const std::string& message) {
                                                if (KelvAds* facade = self.Get())
                                                    (facade->*receiver)(message);
                                            });
        }
    } else if (instance->gameObject() != gameObject()) {
        // The whole object goes, with its other components. A second facade on the same object as
        // the instance is left in place but registers no receivers, so messages aren't handled
        // twice.
        engine::Object::Destroy(gameObject());
    }
}

void KelvAds::OnDestroy() { engine::NamedMessages::Unregister(this); }

// Needs Awake to have run, because the name of the instance's object is what the native side sends
// its messages to. Without an instance or a back-end it does nothing and reports nothing, so a
// call made too early has to be repeated.
void KelvAds::InitNativeBridge() {
    InterfaceNativeBridge* b = BackEnd();
    if (!b || !instance) return;
    b->InitNativeBridge(instance->gameObject()->name);
    setEventCallbacks();
}

void KelvAds::setEventCallbacks() {
    InterfaceNativeBridge* b = BackEnd();
    if (!b) return;
    // Each callback reaches the facade that is the instance when it is called.
    auto callbacks = [](size_t from, size_t count) {
        std::vector<EventCallbackDelegate> list;
        for (size_t i = from; i < from + count; ++i) {
            // Copied out of the table, so the callback depends on neither the loop index nor this
            // local list.
            auto receiver = Receivers()[i].second;
            // Looks up the static instance at call time, where the handlers made in Awake stay
            // bound to the facade that registered them. With no instance the notification is
            // dropped.
            list.emplace_back([receiver](const std::string& message) {
                if (KelvAds* facade = instance.Get()) (facade->*receiver)(message);
            });
        }
        return list;
    };
    // The groups are cut from Receivers by position: 0 to 5 interstitial, 6 to 12 interstitial
    // video, 13 to 19 rewarded video, 20 to 24 panel and 25 the app id request. For instance
    // callbacks(13, 7) starts at rewarded video loaded and ends at its error. Adding a receiver in
    // the middle shifts every later group, so these numbers must change with the table.
    b->SetInterstitialEventCallbacks(callbacks(0, 6));
    b->SetInterstitialVideoEventCallbacks(callbacks(6, 7));
    b->SetRewardedVideoEventCallbacks(callbacks(13, 7));
    b->SetPanelEventCallbacks(callbacks(20, 5));
    b->SetProductionAppIdRequest(callbacks(25, 1).front());
}

// Starts the back-end once; later calls return at once. With no back-end the flag stays false, so
// a call made after one has been set can still start it.
void KelvAds::Init() {
    InterfaceNativeBridge* b = BackEnd();
    if (is_initialized || !b) return;
    b->Init();
    // Set after the call returns, so an Init that throws leaves the network not started.
    is_initialized = true;
}

// Runs the call if the network is started and drops it otherwise; nothing is queued, so a
// LoadPanel before Init has to be made again. BackEnd is asked first, so even a dropped request
// creates the back-end. The do-while makes the macro a single statement that takes a semicolon.
#define KELV_STARTED(call)                    \
    do {                                      \
        InterfaceNativeBridge* b = BackEnd(); \
        if (is_initialized && b) b->call;     \
    } while (false)
// Settings don't wait for Init, so they can be given before the start. They do rely on
// InitNativeBridge: the Android back-end drops a call such as Print while it has no bridge object,
// and the value isn't kept for later.
#define KELV_FORWARD(call)                    \
    do {                                      \
        InterfaceNativeBridge* b = BackEnd(); \
        if (b) b->call;                       \
    } while (false)

// Load and show are separate requests, and nothing here checks that a show follows a finished
// load. The outcome comes back through the events, not as a return value.
void KelvAds::LoadInterstitial() { KELV_STARTED(LoadInterstitial()); }
void KelvAds::ShowInterstitial() { KELV_STARTED(ShowInterstitial()); }
void KelvAds::LoadInterstitialVideo() { KELV_STARTED(LoadInterstitialVideo()); }
void KelvAds::ShowInterstitialVideo() { KELV_STARTED(ShowInterstitialVideo()); }
void KelvAds::LoadRewardedVideo() { KELV_STARTED(LoadRewardedVideo()); }
void KelvAds::ShowRewardedVideo() { KELV_STARTED(ShowRewardedVideo()); }
void KelvAds::LoadPanel() { KELV_STARTED(LoadPanel()); }
void KelvAds::ShowPanel(bool animated) { KELV_STARTED(ShowPanel(animated)); }
void KelvAds::HidePanel(bool animated) { KELV_STARTED(HidePanel(animated)); }

// The settings below pass their values on unchanged, without range checks or a stored copy, so a
// zero or negative number reaches the back-end as given.
void KelvAds::SetDebugMode(bool v) { KELV_FORWARD(SetDebugMode(v)); }
void KelvAds::SetCacheIdleTimeout(int v) { KELV_FORWARD(SetCacheIdleTimeout(v)); }
void KelvAds::SetCacheFailedTimeout(int v) { KELV_FORWARD(SetCacheFailedTimeout(v)); }
void KelvAds::SetCacheHandleTimeout(int v) { KELV_FORWARD(SetCacheHandleTimeout(v)); }
void KelvAds::SetConnectionSpeedLimit(int v) { KELV_FORWARD(SetConnectionSpeedLimit(v)); }
void KelvAds::SetConnectionTimeout(int v) { KELV_FORWARD(SetConnectionTimeout(v)); }
void KelvAds::SetSpeedTestPacketUrl(const std::string& v) { KELV_FORWARD(SetSpeedTestPacketUrl(v)); }
void KelvAds::SetSpeedTestPacketSize(int v) { KELV_FORWARD(SetSpeedTestPacketSize(v)); }
void KelvAds::SetVastUrl(const std::string& v) { KELV_FORWARD(SetVastUrl(v)); }
void KelvAds::initSharedData(const std::string& v) { KELV_FORWARD(InitSharedData(v)); }
void KelvAds::SetCacheStaticLimit(int v) { KELV_FORWARD(SetCacheStaticLimit(v)); }
void KelvAds::SetCacheVideoLimit(int v) { KELV_FORWARD(SetCacheVideoLimit(v)); }
void KelvAds::SetCachePanelLimit(int v) { KELV_FORWARD(SetCachePanelLimit(v)); }
void KelvAds::SetAutoCacheStaticState(bool v) { KELV_FORWARD(SetAutoCacheStaticState(v)); }
void KelvAds::SetAutoCacheVideoState(bool v) { KELV_FORWARD(SetAutoCacheVideoState(v)); }
void KelvAds::SetAutoCachePanelState(bool v) { KELV_FORWARD(SetAutoCachePanelState(v)); }
void KelvAds::InterstitialVideoDuration(int v) { KELV_FORWARD(InterstitialVideoDuration(v)); }
void KelvAds::SetCloseableVideo(bool v) { KELV_FORWARD(SetCloseableVideo(v)); }
void KelvAds::SetCampaignCappingState(bool v) { KELV_FORWARD(SetCampaignCappingState(v)); }
void KelvAds::SetCreativeCappingState(bool v) { KELV_FORWARD(SetCreativeCappingState(v)); }
void KelvAds::SetGameCappingState(bool v) { KELV_FORWARD(SetGameCappingState(v)); }
void KelvAds::SetCampaignInRowCappingState(bool v) { KELV_FORWARD(SetCampaignInRowCappingState(v)); }
void KelvAds::SetCreativeInRowCappingState(bool v) { KELV_FORWARD(SetCreativeInRowCappingState(v)); }
void KelvAds::SetGameInRowCappingState(bool v) { KELV_FORWARD(SetGameInRowCappingState(v)); }
void KelvAds::SetCampaignMaxLoadsCappingState(bool v) { KELV_FORWARD(SetCampaignMaxLoadsCappingState(v)); }
void KelvAds::SetCreativeMaxLoadsCappingState(bool v) { KELV_FORWARD(SetCreativeMaxLoadsCappingState(v)); }
void KelvAds::SetGameMaxLoadsCappingState(bool v) { KELV_FORWARD(SetGameMaxLoadsCappingState(v)); }
void KelvAds::SetCampaignsCappedByAdType(bool v) { KELV_FORWARD(SetCampaignsCappedByAdType(v)); }
void KelvAds::SetCreativeCappedByAdType(bool v) { KELV_FORWARD(SetCreativeCappedByAdType(v)); }
void KelvAds::SetGamesCappedByAdType(bool v) { KELV_FORWARD(SetGamesCappedByAdType(v)); }
void KelvAds::SetCampaignsInRowLimit(int v) { KELV_FORWARD(SetCampaignsInRowLimit(v)); }
void KelvAds::SetCreativeInRowLimit(int v) { KELV_FORWARD(SetCreativeInRowLimit(v)); }
void KelvAds::SetGameInRowLimit(int v) { KELV_FORWARD(SetGameInRowLimit(v)); }
void KelvAds::SetCappingPerCampaign(int v) { KELV_FORWARD(SetCappingPerCampaign(v)); }
void KelvAds::SetCappingPerCreative(int v) { KELV_FORWARD(SetCappingPerCreative(v)); }
void KelvAds::SetCappingPerGame(int v) { KELV_FORWARD(SetCappingPerGame(v)); }
void KelvAds::Print(const std::string& tag, const std::string& message) { KELV_FORWARD(Print(tag, message)); }
void KelvAds::TrackInstall() { KELV_FORWARD(TrackInstall()); }
void KelvAds::SetInstallTrackingUrl(const std::string& v) { KELV_FORWARD(SetInstallTrackingUrl(v)); }
void KelvAds::SetSingularEnabled(bool v) { KELV_FORWARD(SetSingularEnabled(v)); }

#undef KELV_STARTED
#undef KELV_FORWARD

// Generates one receiver. #Name turns the method's name into the text used in the logs, so the
// OnPanelShowCallback line becomes a method that calls Forward("OnPanelShowCallback", OnPanelShow,
// KelvAdsEvent::PANEL_SHOW, message).
#define KELV_RECEIVER(Name, Event, Id) \
    void KelvAds::Name(const std::string& message) { Forward(#Name, Event, KelvAdsEvent::Id, message); }
// Each line must pair an event with its own id, as subscribers get both and the compiler would
// accept a mix-up. The order of these lines doesn't matter.
KELV_RECEIVER(OnInterstitialLoadedCallback, OnInterstitialLoaded, INTERSTITIAL_LOADED)
KELV_RECEIVER(OnInterstitialOpenedCallback, OnInterstitialOpened, INTERSTITIAL_OPENED)
KELV_RECEIVER(OnInterstitialClickedCallback, OnInterstitialClicked, INTERSTITIAL_CLICKED)
KELV_RECEIVER(OnInterstitialClosedCallback, OnInterstitialClosed, INTERSTITIAL_CLOSED)
KELV_RECEIVER(OnInterstitialNoFillCallback, OnInterstitialNoFill, INTERSTITIAL_NOFILL)
KELV_RECEIVER(OnInterstitialErrorCallback, OnInterstitialError, INTERSTITIAL_ERROR)
KELV_RECEIVER(OnInterstitialVideoLoadedCallback, OnInterstitialVideoLoaded, INTERSTITIAL_VIDEO_LOADED)
KELV_RECEIVER(OnInterstitialVideoOpenedCallback, OnInterstitialVideoOpened, INTERSTITIAL_VIDEO_OPENED)
KELV_RECEIVER(OnInterstitialVideoClosedCallback, OnInterstitialVideoClosed, INTERSTITIAL_VIDEO_CLOSED)
KELV_RECEIVER(OnInterstitialVideoCompletedCallback, OnInterstitialVideoCompleted,
              INTERSTITIAL_VIDEO_COMPLETED)
KELV_RECEIVER(OnInterstitialVideoClickedCallback, OnInterstitialVideoClicked, INTERSTITIAL_VIDEO_CLICKED)
KELV_RECEIVER(OnInterstitialVideoNoFillCallback, OnInterstitialVideoNoFill, INTERSTITIAL_VIDEO_NOFILL)
KELV_RECEIVER(OnInterstitialVideoErrorCallback, OnInterstitialVideoError, INTERSTITIAL_VIDEO_ERROR)
KELV_RECEIVER(OnRewardedVideoLoadedCallback, OnRewardedVideoLoaded, REWARDED_VIDEO_LOADED)
KELV_RECEIVER(OnRewardedVideoOpenedCallback, OnRewardedVideoOpened, REWARDED_VIDEO_OPENED)
KELV_RECEIVER(OnRewardedVideoClosedCallback, OnRewardedVideoClosed, REWARDED_VIDEO_CLOSED)
KELV_RECEIVER(OnRewardedVideoCompletedCallback, OnRewardedVideoCompleted, REWARDED_VIDEO_COMPLETED)
KELV_RECEIVER(OnRewardedVideoClickedCallback, OnRewardedVideoClicked, REWARDED_VIDEO_CLICKED)
KELV_RECEIVER(OnRewardedVideoNoFillCallback, OnRewardedVideoNoFill, REWARDED_VIDEO_NOFILL)
KELV_RECEIVER(OnRewardedVideoErrorCallback, OnRewardedVideoError, REWARDED_VIDEO_ERROR)
KELV_RECEIVER(OnPanelLoadedCallback, OnPanelLoaded, PANEL_LOADED)
KELV_RECEIVER(OnPanelShowCallback, OnPanelShow, PANEL_SHOW)
KELV_RECEIVER(OnPanelClickCallback, OnPanelClick, PANEL_CLICK)
KELV_RECEIVER(OnPanelNoFillCallback, OnPanelNoFill, PANEL_NOFILL)
KELV_RECEIVER(OnPanelErrorCallback, OnPanelError, PANEL_ERROR)
#undef KELV_RECEIVER

void KelvAds::RequestProductionAppId(const std::string& message) {
    // The text of the request is logged and not otherwise used; the answer doesn't depend on it.
    engine::Log::Info("KelvAds: notification RequestProductionAppId \"" + engine::PrintableText(message) +
                      "\"");
    InterfaceNativeBridge* b = BackEnd();
    // Answers through the back-end instead of raising an event, so game code sees nothing of this
    // exchange.
    if (b && instance) b->SetProductionAppId(AppConfig::production_app_id);
}

// The one table behind both routes: Awake uses names and methods, setEventCallbacks uses methods
// by position. Callbacks reach the back-end without names, so their place within a group is all
// that tells them apart. Keep the order, and keep it equal to that of the name lists in Utils.
const std::vector<std::pair<const char*, void (KelvAds::*)(const std::string&)>>& KelvAds::Receivers() {
    // Built on the first call and kept for the life of the process, so callers may hold the
    // reference.
    static const std::vector<std::pair<const char*, void (KelvAds::*)(const std::string&)>> list{
        {Utils::METHOD_NAME_EVENT_INTERSTITIAL_LOADED, &KelvAds::OnInterstitialLoadedCallback},
        {Utils::METHOD_NAME_EVENT_INTERSTITIAL_OPENED, &KelvAds::OnInterstitialOpenedCallback},
        {Utils::METHOD_NAME_EVENT_INTERSTITIAL_CLICKED, &KelvAds::OnInterstitialClickedCallback},
        {Utils::METHOD_NAME_EVENT_INTERSTITIAL_CLOSED, &KelvAds::OnInterstitialClosedCallback},
        {Utils::METHOD_NAME_EVENT_INTERSTITIAL_NO_FILL, &KelvAds::OnInterstitialNoFillCallback},
        {Utils::METHOD_NAME_EVENT_INTERSTITIAL_ERROR, &KelvAds::OnInterstitialErrorCallback},
        {Utils::METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_LOADED, &KelvAds::OnInterstitialVideoLoadedCallback},
        {Utils::METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_OPENED, &KelvAds::OnInterstitialVideoOpenedCallback},
        {Utils::METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_CLOSED, &KelvAds::OnInterstitialVideoClosedCallback},
        {Utils::METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_COMPLETED,
         &KelvAds::OnInterstitialVideoCompletedCallback},
        {Utils::METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_CLICKED, &KelvAds::OnInterstitialVideoClickedCallback},
        {Utils::METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_NO_FILL, &KelvAds::OnInterstitialVideoNoFillCallback},
        {Utils::METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_ERROR, &KelvAds::OnInterstitialVideoErrorCallback},
        {Utils::METHOD_NAME_EVENT_REWARDED_VIDEO_LOADED, &KelvAds::OnRewardedVideoLoadedCallback},
        {Utils::METHOD_NAME_EVENT_REWARDED_VIDEO_OPENED, &KelvAds::OnRewardedVideoOpenedCallback},
        {Utils::METHOD_NAME_EVENT_REWARDED_VIDEO_CLOSED, &KelvAds::OnRewardedVideoClosedCallback},
        {Utils::METHOD_NAME_EVENT_REWARDED_VIDEO_COMPLETED, &KelvAds::OnRewardedVideoCompletedCallback},
        {Utils::METHOD_NAME_EVENT_REWARDED_VIDEO_CLICKED, &KelvAds::OnRewardedVideoClickedCallback},
        {Utils::METHOD_NAME_EVENT_REWARDED_VIDEO_NO_FILL, &KelvAds::OnRewardedVideoNoFillCallback},
        {Utils::METHOD_NAME_EVENT_REWARDED_VIDEO_ERROR, &KelvAds::OnRewardedVideoErrorCallback},
        {Utils::METHOD_NAME_EVENT_PANEL_LOADED, &KelvAds::OnPanelLoadedCallback},
        {Utils::METHOD_NAME_EVENT_PANEL_SHOW, &KelvAds::OnPanelShowCallback},
        {Utils::METHOD_NAME_EVENT_PANEL_CLICK, &KelvAds::OnPanelClickCallback},
        {Utils::METHOD_NAME_EVENT_PANEL_NO_FILL, &KelvAds::OnPanelNoFillCallback},
        {Utils::METHOD_NAME_EVENT_PANEL_ERROR, &KelvAds::OnPanelErrorCallback},
        {Utils::METHOD_NAME_PRODUCTION_APP_ID_REQUEST, &KelvAds::RequestProductionAppId}};
    return list;
}

}  // namespace Kelvanto::Ads
