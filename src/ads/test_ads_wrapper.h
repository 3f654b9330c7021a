#pragma once

#include <functional>
#include <string>

#include "ads/ad_service.h"
#include "engine/core/component.h"
#include "engine/core/prefab.h"

namespace engine {
class Text;
}

namespace Kelvanto {

struct AppConfigAdNetwork;

// The built-in test network (id 100): its ads are an in-game test screen with two close buttons
// (completed or not). The mediation's registry has no entry for it, so nothing in the game creates
// it; it has no show lock, so a screen left open ends only by the mediation's watchdog.
class TestAdsWrapper : public AdService {
public:
    static constexpr int TRIES_LIMIT = 5;

    int tries_counter = 0;
    bool try_show_ad = false;

    TestAdsWrapper();

    // The test network's record: id 100, "testads", "Test Ads", enabled, no keys.
    static AppConfigAdNetwork GetAdnetworkParameters();

    // Needs the scene's TestAdsController (throws without one).
    void Init() override;
    bool LoadAd(const std::shared_ptr<AdData>& ad, const std::optional<AdPreferences>& preferences) override;
    bool ShowAd(const std::shared_ptr<AdData>& ad) override;
    void Update() override;
    void EventAdClosed(bool completed);
};

// The labels of one test screen.
class TestAdsReferences : public engine::Component {
public:
    engine::Handle<engine::Text> textAdLocationName;
    engine::Handle<engine::Text> textAdTypeName;
};

// The test network's screen (a singleton scene component; a second one destroys itself).
class TestAdsController : public engine::Component {
public:
    static engine::Handle<TestAdsController> instance;

    engine::Prefab testAdScreen;  // scene-set template holding a TestAdsReferences
    engine::Handle<TestAdsReferences> testAdsReferences;  // the screen shown last
    std::function<void(bool)> close_callback;

    void ShowAd(const std::string& type, const std::string& location);
    void CloseAd(bool completed);
    void SetCloseCallback(std::function<void(bool)> callback);

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Handle<engine::GameObject> screen_;
};

// The two buttons of the test screen.
class TestAdsEvents : public engine::Component {
public:
    void CloseCompleted();
    void CloseNotCompleted();
};

}  // namespace Kelvanto
