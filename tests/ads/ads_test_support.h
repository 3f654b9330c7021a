#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/ad_service.h"
#include "ads/ad_services.h"
#include "ads/sdk/chartboost_sdk.h"
#include "ads/sdk/iron_source_sdk.h"
#include "ads/sdk/kidoz_sdk.h"
#include "ads/sdk/super_awesome_sdk.h"
#include "engine/core/component.h"
#include "support/engine_test.h"

namespace adstest {

// Steps the mediation once per frame, as the service root does.
class AdsTicker : public engine::Component {
public:
    void Update() override;
};

// An adapter whose behaviour a test chooses: loads fill at once (or never answer), shows answer as
// told and stay on screen until End (the base show lock still runs).
class FakeAdapter : public Kelvanto::AdService {
public:
    explicit FakeAdapter(int id) { service_id = id; }
    bool fill = true;        // a load fills at once; false: it never answers
    bool showAnswer = true;  // what ShowAd answers
    std::vector<double> loadTimes;  // game time of every load started
    int shows = 0;

    void Init() override { state = STATE_ENABLED; }
    bool LoadAd(const std::shared_ptr<Kelvanto::AdData>& ad, const std::optional<Kelvanto::AdPreferences>&) override;
    bool ShowAd(const std::shared_ptr<Kelvanto::AdData>& ad) override;
    void End(bool completed) { AdCompleted(completed); }
};

// A configuration document built in a test.
struct Config {
    nlohmann::json doc = {{"info", {{"bundle_id", "com.kelvanto.partyhouse"}, {"production_app_id", "1559"}}},
                          {"settings",
                           {{"ads_enabled", true},
                            {"interstitial_ads_enabled", true},
                            {"first_ad_delay", 0},
                            {"next_ad_delay", 90},
                            {"forced_video_ad_interval", 600}}},
                          {"ads", nlohmann::json::array()},
                          {"ad_networks", nlohmann::json::array()}};

    // A network record; `settings` is merged over {"enabled": true, "allow_no_comp": true}.
    Config& Network(int id, const std::string& title, const nlohmann::json& settings = nlohmann::json::object());
    // One ad of a placement (the placement is made on first use).
    Config& Ad(const std::string& keyword, int network, const std::string& key, const std::string& type,
               int fill_rate = 100, int priority = 1, int ad_id = 1, int campaign_id = 1);
    Config& Setting(const std::string& name, const nlohmann::json& value);
};

// The mediation over a configuration of the test's own, with the simulated SDKs of all four outside
// networks installed as scripted fakes (not drawn), a remote log that records what it sends, and
// the mediation stepped every frame.
class AdsTest : public testsupport::EngineTest {
protected:
    void SetUp() override;

    // Loads the configuration as the app configuration would and starts the mediation (Init and
    // the frames until it has read the configuration).
    void Start(const Config& config);
    // Only loads the configuration (AppConfig's records and state).
    static void Load(const Config& config);

    // The remote-log events sent so far, as "object type message".
    std::vector<std::string> RemoteLog() const;
    int Count(const std::string& fragment) const;

    template <class T>
    static std::shared_ptr<T> Adapter(int id) {
        for (const auto& s : Kelvanto::AdServices::ad_services)
            if (s->service_id == id) return std::dynamic_pointer_cast<T>(s);
        return nullptr;
    }
    // Every unit of the mediation of a type.
    static std::shared_ptr<Kelvanto::AdData> Unit(int network, const std::string& type);

    std::shared_ptr<Kelvanto::SimulatedAdNetwork> chartboost, ironSource, kidoz, superAwesome;
    std::shared_ptr<Kelvanto::SimulatedChartboostSdk> chartboostSdk;
    std::shared_ptr<Kelvanto::SimulatedIronSourceSdk> ironSourceSdk;
    std::shared_ptr<Kelvanto::SimulatedKidozSdk> kidozSdk;
    std::shared_ptr<Kelvanto::SimulatedSuperAwesomeSdk> superAwesomeSdk;
};

}  // namespace adstest
