/*
 * Builds the configuration documents, the scripted adapter and the simulated SDKs that the
 * mediation tests run on. A test chains calls on Config to grow one JSON document; Start has Load
 * parse it into AppConfig's static records, then starts AdServices and steps frames until it
 * reports itself initialized. SetUp must have run before that, because it installs the SDK fakes
 * and creates the ticker that drives AdServices::Update. The look-ups at the end read the outcome
 * from the captured log lines and from the mediation's static list of units.
 */
#include "ads/ads_test_support.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/device.h"
#include "engine/storage/json_mapping.h"
#include "foundation/app_config.h"
#include "foundation/app_config_data.h"
#include "foundation/jotterel_wrapper.h"
#include "foundation/saved_data.h"

namespace adstest {

using namespace Kelvanto;

void AdsTicker::Update() { AdServices::Update(); }

bool FakeAdapter::LoadAd(const std::shared_ptr<AdData>& ad, const std::optional<AdPreferences>&) {
    // A unit that is not empty is refused before the time is noted, so loadTimes holds accepted
    // loads only.
    if (ad->state != AdData::STATE_EMPTY) return false;
    loadTimes.push_back(engine::Time::timeAsDouble());
    ad->SetStartedLoading();
    if (fill) ad->SetLoaded();
    return true;
}

bool FakeAdapter::ShowAd(const std::shared_ptr<AdData>& ad) {
    // The base call and the count come before the answer is chosen, so a refused show has both as
    // well.
    AdService::ShowAd(ad);
    ++shows;
    if (!showAnswer) return false;
    // The unit is spent when the show begins, not when it ends, so LoadAd can accept it again
    // while this ad is on screen.
    ad->SetEmpty();
    state = STATE_SHOWING_AD;
    return true;
}

Config& Config::Network(int id, const std::string& title, const nlohmann::json& settings) {
    nlohmann::json s = {{"enabled", true}, {"allow_no_comp", true}};
    // The merge is by top-level key: {"enabled", false} keeps allow_no_comp, while a nested object
    // replaces the old one whole.
    s.update(settings);
    doc["ad_networks"].push_back({{"ad_network_id", id}, {"keyword", title}, {"title", title}, {"settings", s}});
    return *this;
}

// One key gives two entries: "v" is stored as key and "v_nc" as key_no_comp.
Config& Config::Ad(const std::string& keyword, int network, const std::string& key, const std::string& type,
                   int fill_rate, int priority, int ad_id, int campaign_id) {
    nlohmann::json* placement = nullptr;
    for (auto& p : doc["ads"])
        if (p["keyword"] == keyword) placement = &p;
    if (!placement) {
        // The size is read before the push, so the first placement gets location_id 1 and the
        // second 2.
        doc["ads"].push_back(
            {{"keyword", keyword}, {"location_id", static_cast<int>(doc["ads"].size()) + 1}, {"ad", nlohmann::json::array()}});
        // Taken after the push, since growing the array can move its elements.
        placement = &doc["ads"].back();
    }
    (*placement)["ad"].push_back({{"campaign_id", campaign_id},
                                  {"ad_id", ad_id},
                                  {"ad_network_id", network},
                                  {"fill_rate", fill_rate},
                                  {"priority", priority},
                                  {"enabled", true},
                                  {"key", key},
                                  {"key_no_comp", key + "_nc"},
                                  {"type", type}});
    return *this;
}

Config& Config::Setting(const std::string& name, const nlohmann::json& value) {
    doc["settings"][name] = value;
    return *this;
}

void AdsTest::SetUp() {
    EngineTest::SetUp();
    engine::Device::SetAppVersion("1.0.0");
    SavedData::Init();
    auto make = [](const char* name, int id) { return std::make_shared<SimulatedAdNetwork>(name, id); };
    chartboost = make("Chartboost", AdService::SERVICE_CHARTBOOST);
    ironSource = make("IronSource", AdService::SERVICE_IRONSOURCE);
    kidoz = make("Kidoz", AdService::SERVICE_KIDOZ);
    superAwesome = make("SuperAwesome", AdService::SERVICE_SUPER_AWESOME);
    chartboostSdk = std::make_shared<SimulatedChartboostSdk>(chartboost);
    ironSourceSdk = std::make_shared<SimulatedIronSourceSdk>(ironSource);
    kidozSdk = std::make_shared<SimulatedKidozSdk>(kidoz);
    superAwesomeSdk = std::make_shared<SimulatedSuperAwesomeSdk>(superAwesome);
    ChartboostSdk::Set(chartboostSdk);
    IronSourceSdk::Set(ironSourceSdk);
    KidozSdk::Set(kidozSdk);
    SuperAwesomeSdk::Set(superAwesomeSdk);
    engine::GameObject* ticker = engine::GameObject::Create("AdsTicker");
    ticker->AddComponent<AdsTicker>();
    engine::Object::DontDestroyOnLoad(ticker);  // the root is persistent too
}

void AdsTest::Load(const Config& config) {
    AppConfigData data;
    std::string error;
    ASSERT_TRUE(engine::Json::FromJson(config.doc.dump(), data, &error)) << error;
    // Whole records are replaced, with defaults for a missing one, so values of an earlier Load do
    // not linger.
    AppConfig::info = data.info.value_or(AppConfigInfo{});
    AppConfig::settings = data.settings.value_or(AppConfigSettings{});
    AppConfig::ads = data.ads;
    AppConfig::ad_networks = data.ad_networks;
    // Set after the parse, so these win over the document, and before JotterelWrapper::Init.
    AppConfig::settings.jotterel_enabled = true;
    AppConfig::settings.jotterel_url = "http://log.test/v1";
    AppConfig::settings.jotterel_max_events = 1000;
    AppConfig::settings.jotterel_init_amount = 1;
    JotterelWrapper::Init();
    AppConfig::state = AppConfig::STATE_LOADED;
}

void AdsTest::Start(const Config& config) {
    Load(config);
    AdServices::Init();
    // Gives the mediation at most five frames and stops at the first one that finds it ready.
    for (int i = 0; i < 5 && !AdServices::ad_services_initialized; ++i) Step();
    ASSERT_TRUE(AdServices::ad_services_initialized);
}

std::vector<std::string> AdsTest::RemoteLog() const {
    const std::string prefix = "[info] JotterelWrapper: ";
    std::vector<std::string> out;
    for (const auto& line : logLines())
        if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
    return out;
}

int AdsTest::Count(const std::string& fragment) const {
    int n = 0;
    // Adds 0 or 1 per line, so a line holding the fragment twice counts once.
    for (const auto& line : logLines()) n += line.find(fragment) != std::string::npos;
    return n;
}

std::shared_ptr<AdData> AdsTest::Unit(int network, const std::string& type) {
    // The first match wins; a type the configuration lacks gives null.
    for (const auto& u : AdServices::unique_ads)
        if (u->ad_network_id == network && u->type == type) return u;
    return nullptr;
}

}  // namespace adstest
