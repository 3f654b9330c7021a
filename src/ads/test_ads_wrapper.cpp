/*
 * Plays ads as an in-game screen, with no outside network. A load succeeds at once; ShowAd only
 * arms a flag, and Update opens the screen through the controller when the location is known. The
 * screen's buttons go through TestAdsEvents to the controller's CloseAd, whose callback, set in
 * Init, ends the ad in the wrapper. The controller therefore has to be awake before Init runs.
 */
#include "ads/test_ads_wrapper.h"

#include <stdexcept>

#include "ads/ad_location.h"
#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/ui/text.h"
#include "foundation/app_config_data.h"

namespace Kelvanto {

engine::Handle<TestAdsController> TestAdsController::instance;

namespace {
// Exists only for its initialiser, which registers the reset at program start; the comma
// expression supplies the value. The handle is defined above it, so it is initialised first.
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { TestAdsController::instance.Reset(); }), true);

bool Served(const std::string& type) {
    return type == AdData::TYPE_INTERSTITIAL || type == AdData::TYPE_INTERSTITIAL_VIDEO || type == AdData::TYPE_VIDEO;
}
}  // namespace

TestAdsWrapper::TestAdsWrapper() { service_id = SERVICE_TEST_ADS; }

AppConfigAdNetwork TestAdsWrapper::GetAdnetworkParameters() {
    AppConfigAdNetwork record;
    record.ad_network_id = SERVICE_TEST_ADS;
    record.keyword = "testads";
    record.title = "Test Ads";
    AppConfigAdNetworkSettings settings;
    settings.enabled = true;
    settings.test_mode = 0;
    settings.allow_no_comp = true;
    record.settings = settings;
    return record;
}

void TestAdsWrapper::Init() {
    TestAdsController* controller = TestAdsController::instance.Get();
    if (!controller) throw std::runtime_error("TestAdsWrapper: no TestAdsController in the scene");
    // The controller stores the callback, so a weak pointer keeps it from holding the service
    // alive; a close after the service is gone does nothing.
    std::weak_ptr<AdService> weak = weak_from_this();
    controller->SetCloseCallback([weak](bool completed) {
        if (auto self = std::static_pointer_cast<TestAdsWrapper>(weak.lock())) self->EventAdClosed(completed);
    });
    state = STATE_ENABLED;
}

bool TestAdsWrapper::LoadAd(const std::shared_ptr<AdData>& ad, const std::optional<AdPreferences>&) {
    if (!ad || ad->state != AdData::STATE_EMPTY || !Served(ad->type)) return false;
    SetAdLoaded(std::nullopt, ad->type);
    return true;
}

bool TestAdsWrapper::ShowAd(const std::shared_ptr<AdData>& ad) {
    AdService::ShowAd(ad);
    if (!ad || !Served(ad->type)) return false;
    tries_counter = 0;
    state = STATE_SHOWING_AD;
    // The screen can't open yet: a caller such as the debug console sets location_showing only
    // after ShowAd has returned true.
    try_show_ad = true;
    UpdateSessionAdStats(EVENT_SHOW, ad->type);  // counted; the test network sends no tracking request
    return true;
}

void TestAdsWrapper::Update() {
    if (!try_show_ad) return;
    TestAdsController* controller = TestAdsController::instance.Get();
    if (location_showing) {
        try_show_ad = false;
        if (controller) controller->ShowAd(ad_showing ? ad_showing->type : "undefined", location_showing->keyword.keyword());
    } else if (++tries_counter > TRIES_LIMIT) {
        try_show_ad = false;
        if (controller) controller->ShowAd("undefined", "undefined");
    }
}

void TestAdsWrapper::EventAdClosed(bool completed) { AdCompleted(completed); }

void TestAdsController::Awake() {
    if (instance && instance.Get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    instance = this;
}

void TestAdsController::OnDestroy() {
    // A duplicate destroyed by Awake also comes through here and must not clear the handle of the
    // controller in use.
    if (instance.Get() == this) instance.Reset();
}

void TestAdsController::ShowAd(const std::string& type, const std::string& location) {
    if (!testAdScreen) return;
    engine::GameObject* screen = engine::Instantiate(testAdScreen, transform());
    screen_ = screen;
    testAdsReferences = screen ? screen->GetComponentInChildren<TestAdsReferences>(true) : nullptr;
    if (TestAdsReferences* refs = testAdsReferences.Get()) {
        if (engine::Text* t = refs->textAdLocationName.Get()) t->text = location;
        if (engine::Text* t = refs->textAdTypeName.Get()) t->text = type;
    }
}

void TestAdsController::CloseAd(bool completed) {
    if (engine::GameObject* screen = screen_.Get()) engine::Object::Destroy(screen);
    // Cleared before the callback runs, so a screen opened from inside the callback keeps its
    // handle.
    screen_.Reset();
    if (close_callback) close_callback(completed);
}

void TestAdsController::SetCloseCallback(std::function<void(bool)> callback) { close_callback = std::move(callback); }

// The buttons find the controller through the static handle, so the screen template needs no
// reference to it.
void TestAdsEvents::CloseCompleted() {
    if (TestAdsController* c = TestAdsController::instance.Get()) c->CloseAd(true);
}

void TestAdsEvents::CloseNotCompleted() {
    if (TestAdsController* c = TestAdsController::instance.Get()) c->CloseAd(false);
}

}  // namespace Kelvanto
