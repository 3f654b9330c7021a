/*
 * Holds the checks that tell whether each SDK integration is present, configured and running, as
 * rows of text with a pass flag. Create turns a class name from the test list into a test, and
 * TestIntegration runs that test's four checks and folds them into one overall row. The checks
 * read shared static state: the tables below, AppConfig and the ad services with their ad units.
 * Tests are meant to be run repeatedly, since an SDK may start late, so a check must give a fresh
 * answer on each run. Symbol rows are read after a run, because some tests fill their symbol lists
 * during it.
 */
#include "diagnostics/integration_test.h"

#include <algorithm>
#include <functional>
#include <map>

#include "ads/ad_data.h"
#include "ads/ad_service.h"
#include "ads/ad_services.h"
#include "ads/kidoz_wrapper.h"
#include "diagnostics/key_mask.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "foundation/app_config.h"
#include "foundation/firebase_wrapper.h"
#include "foundation/singular_wrapper.h"
#include "world/scenes.h"

namespace Kelvanto {

namespace {
// The classes of this build that the package checks look for, by their full names.
const char* const kAppClasses[] = {
    "Kelvanto.ChartboostWrapper",   "Kelvanto.IronSourceWrapper",
    "Kelvanto.KidozWrapper",        "KidozSDK.Kidoz",
    "Kelvanto.SuperAwesomeWrapper", "tv.superawesome.sdk.publisher.AwesomeAds",
    "Kelvanto.SingularWrapper",     "SingularSDK",
    "Kelvanto.FirebaseWrapper",     "Firebase.Analytics.FirebaseAnalytics",
    "Kelvanto.KelvantoWrapper",     "KelvAds",
};

// The feature symbols this build was made with, for the IronSource mediation networks.
const std::vector<std::string> kIronSourceBuildSymbols = {
    "GEN_IRONSOURCE_MEDIATION_ADCOLONY", "GEN_IRONSOURCE_MEDIATION_ADMOB",
    "GEN_IRONSOURCE_MEDIATION_APPLOVIN", "GEN_IRONSOURCE_MEDIATION_VENDRA_ADS",
    "GEN_IRONSOURCE_MEDIATION_VUNGLE"};

// Maps the argument of a test list entry to the symbol that entry requires. InMobi, Pangle and
// Chartboost are known here but absent from kIronSourceBuildSymbols, so enabling one of them makes
// the symbol check fail.
const std::map<std::string, std::string>& IronSourceArguments() {
    static const std::map<std::string, std::string> table = {
        {"ironsource_mediation_adcolony", "GEN_IRONSOURCE_MEDIATION_ADCOLONY"},
        {"ironsource_mediation_admob", "GEN_IRONSOURCE_MEDIATION_ADMOB"},
        {"ironsource_mediation_applovin", "GEN_IRONSOURCE_MEDIATION_APPLOVIN"},
        {"ironsource_mediation_vendra_ads", "GEN_IRONSOURCE_MEDIATION_VENDRA_ADS"},
        {"ironsource_mediation_vungle", "GEN_IRONSOURCE_MEDIATION_VUNGLE"},
        {"ironsource_mediation_inmobi", "GEN_IRONSOURCE_MEDIATION_INMOBI"},
        {"ironsource_mediation_pangle", "GEN_IRONSOURCE_MEDIATION_PANGLE"},
        {"ironsource_mediation_chartboost", "GEN_IRONSOURCE_MEDIATION_CHARTBOOST"},
    };
    return table;
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Gives the first record with this id that has settings; a record without them is passed over, and
// null means none was found. The pointer refers to AppConfig's own data, so use it at once and
// don't keep it.
const AppConfigAdNetworkSettings* NetworkSettings(int id) {
    for (const AppConfigAdNetwork& n : AppConfig::ad_networks)
        if (n.ad_network_id == id && n.settings) return &*n.settings;
    return nullptr;
}

// The non-empty keys of a network record.
std::vector<std::string> Keys(const AppConfigAdNetworkSettings& s) {
    std::vector<std::string> keys;
    // The order here is the order in which the ids are later listed on the configs row.
    for (const std::string* k :
         {&s.key1, &s.key2, &s.key3, &s.key1_no_comp, &s.key2_no_comp, &s.key3_no_comp})
        if (!k->empty()) keys.push_back(*k);
    return keys;
}

// Some ad unit belongs to an adapter of that network whose SDK has started.
bool UnitWithStartedAdapter(int networkId) {
    for (const auto& ad : AdServices::unique_ads) {
        if (!ad) continue;
        // The unit holds its service weakly; one whose service is gone counts as not started.
        auto service = ad->ad_service.lock();
        if (service && service->service_id == networkId && service->state == AdService::STATE_ENABLED)
            return true;
    }
    return false;
}

// Null when no adapter has this id, so callers test the result before reading its state.
std::shared_ptr<AdService> Adapter(int networkId) {
    for (const auto& s : AdServices::ad_services)
        if (s && s->service_id == networkId) return s;
    return nullptr;
}

// Unscaled time keeps the age of the run independent of any slow-down or pause made through the
// time scale.
double RunAge() { return engine::Time::unscaledTime(); }
}  // namespace

// ---- base ----

bool IntegrationTest::ClassExists(const std::string& fullName) {
    for (const char* c : kAppClasses)
        if (fullName == c) return true;
    return false;
}

std::unique_ptr<IntegrationTest> IntegrationTest::Create(const std::string& fullName) {
    // The names must match the test list's class names exactly, including the namespace prefix.
    // Each lookup builds a new test, so no state is shared between two entries naming the same
    // class.
    static const std::map<std::string, std::function<std::unique_ptr<IntegrationTest>()>> table = {
        {"Kelvanto.ChartboostTest", [] { return std::make_unique<ChartboostTest>(); }},
        {"Kelvanto.IronSourceTest", [] { return std::make_unique<IronSourceTest>(); }},
        {"Kelvanto.KidozTest", [] { return std::make_unique<KidozTest>(); }},
        {"Kelvanto.SuperAwesomeTest", [] { return std::make_unique<SuperAwesomeTest>(); }},
        {"Kelvanto.SingularTest", [] { return std::make_unique<SingularTest>(); }},
        {"Kelvanto.FirebaseAnalyticsTest", [] { return std::make_unique<FirebaseAnalyticsTest>(); }},
        {"Kelvanto.KelvAdsTest", [] { return std::make_unique<KelvAdsTest>(); }},
        {"Kelvanto.KelvantoIntroTest", [] { return std::make_unique<KelvantoIntroTest>(); }},
        {"Kelvanto.DummyTest", [] { return std::make_unique<DummyTest>(); }},
    };
    auto it = table.find(fullName);
    return it == table.end() ? nullptr : it->second();
}

// A failed check does not stop the later ones, so a single run shows everything that is wrong. An
// exception from a check leaves this method at once and the rows built so far are lost; the caller
// has to supply replacements.
std::vector<IntegrationTestResult> IntegrationTest::TestIntegration() {
    std::vector<IntegrationTestResult> rows;
    // The heading row goes in first as failed and gets its real result at the end; the early
    // return below relies on that initial false.
    rows.push_back({name, false});
    if (class_not_found) {
        rows.push_back({"Could not find test class", false});
        return rows;
    }
    const bool packages = CheckIfPackagesWereAdded();
    rows.push_back({packages ? "Packages were added" : "Packages were not added", packages});
    const bool symbols = CheckIfScriptingSymbolsWereAdded();
    rows.push_back({symbols ? "Scripting symbols were added" : "Scripting symbols were not added", symbols});
    // Ids from the previous run would otherwise remain when a check fails or sets none.
    network_ids.clear();
    const bool configs = CheckIfConfigsWereLoaded();
    std::string configText = configs ? "Configs were loaded" : "Configs were not loaded";
    // The ids share the row with the verdict: two ids give "Configs were loaded", then "Network
    // Ids:", then two masked lines. Keys pass through KeyMask because these rows are shown on the
    // console page.
    if (configs && !network_ids.empty()) {
        configText += "\nNetwork Ids:";
        for (const std::string& key : network_ids) configText += "\n" + KeyMask::Mask(key);
    }
    rows.push_back({configText, configs});
    const bool initialised = CheckIfPackagesInitialised();
    rows.push_back(
        {initialised ? "Packages were initialised" : "Packages were not initialised", initialised});
    // Symbols count here through the check's own answer, not through the rows of
    // GetScriptingSymbolsResults.
    rows.front().result = packages && symbols && configs && initialised;
    return rows;
}

// Call this after TestIntegration: the IronSource, Singular and Firebase tests fill their needed
// symbols only in the symbol check. A test that needs none yields no rows.
std::vector<IntegrationTestResult> IntegrationTest::GetScriptingSymbolsResults() const {
    std::vector<IntegrationTestResult> rows;
    for (const std::string& symbol : needed_scripting_symbols)
        rows.push_back({symbol, Contains(scripting_define_symbols, symbol)});
    return rows;
}

// ---- Chartboost ----

bool ChartboostTest::CheckIfPackagesWereAdded() { return ClassExists("Kelvanto.ChartboostWrapper"); }

// Both of the first two keys are required, but every non-empty key of the record is listed.
bool ChartboostTest::CheckIfConfigsWereLoaded() {
    const AppConfigAdNetworkSettings* s = NetworkSettings(AdService::SERVICE_CHARTBOOST);
    if (!s || s->key1.empty() || s->key2.empty()) return false;
    network_ids = Keys(*s);
    return true;
}

// Looser than the tests built on UnitWithStartedAdapter: no ad unit has to use the adapter, and
// any state other than disabled passes.
bool ChartboostTest::CheckIfPackagesInitialised() {
    auto adapter = Adapter(AdService::SERVICE_CHARTBOOST);
    return adapter && adapter->state != AdService::STATE_DISABLED;
}

// ---- IronSource ----

IronSourceTest::IronSourceTest() {
    name = "Iron Source";
    scripting_define_symbols = kIronSourceBuildSymbols;
}

bool IronSourceTest::CheckIfPackagesWereAdded() { return ClassExists("Kelvanto.IronSourceWrapper"); }

bool IronSourceTest::CheckIfScriptingSymbolsWereAdded() {
    // The needed symbols are gathered on the first run only. Later runs reuse them, so changing
    // integration_data afterwards has no effect on this test.
    if (!symbolsCollected_) {
        symbolsCollected_ = true;
        if (integration_data)
            for (const IntegrationTestData& entry : integration_data->data) {
                if (!entry.enabled) continue;
                // Arguments outside the table are ignored, and two entries with the same argument
                // add their symbol once.
                auto it = IronSourceArguments().find(entry.argument);
                if (it != IronSourceArguments().end() && !Contains(needed_scripting_symbols, it->second))
                    needed_scripting_symbols.push_back(it->second);
            }
    }
    // With AdMob and InMobi enabled, AdMob's symbol is found but InMobi's is not, so the result is
    // false. With no symbols needed the loop is skipped and the check passes.
    for (const std::string& symbol : needed_scripting_symbols)
        if (!Contains(scripting_define_symbols, symbol)) return false;
    return true;
}

// Only the first key is mandatory here.
bool IronSourceTest::CheckIfConfigsWereLoaded() {
    const AppConfigAdNetworkSettings* s = NetworkSettings(AdService::SERVICE_IRONSOURCE);
    if (!s || s->key1.empty()) return false;
    network_ids = Keys(*s);
    return true;
}

bool IronSourceTest::CheckIfPackagesInitialised() {
    return UnitWithStartedAdapter(AdService::SERVICE_IRONSOURCE);
}

// ---- Kidoz ----

bool KidozTest::CheckIfPackagesWereAdded() {
    return ClassExists("Kelvanto.KidozWrapper") && ClassExists("KidozSDK.Kidoz");
}

bool KidozTest::CheckIfConfigsWereLoaded() {
    // The credentials come from the adapter object, not from AppConfig. The cast gives null both
    // for a missing adapter and for one of another type, so one test covers both.
    auto kidoz = std::dynamic_pointer_cast<KidozWrapper>(Adapter(AdService::SERVICE_KIDOZ));
    if (!kidoz || kidoz->dev_id.empty() || kidoz->token.empty()) return false;
    network_ids = {kidoz->dev_id, kidoz->token};
    return true;
}

bool KidozTest::CheckIfPackagesInitialised() { return UnitWithStartedAdapter(AdService::SERVICE_KIDOZ); }

// ---- SuperAwesome ----

bool SuperAwesomeTest::CheckIfPackagesWereAdded() {
    return ClassExists("Kelvanto.SuperAwesomeWrapper") &&
           ClassExists("tv.superawesome.sdk.publisher.AwesomeAds");
}

// Leaves network_ids empty, so the configs row passes without an id list.
bool SuperAwesomeTest::CheckIfConfigsWereLoaded() {
    const AppConfigAdNetworkSettings* s = NetworkSettings(AdService::SERVICE_SUPER_AWESOME);
    return s && !s->key1.empty();
}

bool SuperAwesomeTest::CheckIfPackagesInitialised() {
    return UnitWithStartedAdapter(AdService::SERVICE_SUPER_AWESOME);
}

// ---- Singular ----

bool SingularTest::CheckIfPackagesWereAdded() {
    return ClassExists("Kelvanto.SingularWrapper") && ClassExists("SingularSDK");
}

bool SingularTest::CheckIfScriptingSymbolsWereAdded() {
    // Both lists get the same symbol, so the symbol page shows one successful row. Assigning
    // instead of appending keeps repeated runs from adding duplicates.
    needed_scripting_symbols = {"GEN_SINGULAR"};
    scripting_define_symbols = {"GEN_SINGULAR"};
    return true;
}

bool SingularTest::CheckIfConfigsWereLoaded() {
    const std::string& key = AppConfig::settings.singular_api_key;
    const std::string& secret = AppConfig::settings.singular_api_secret;
    if (key.empty() || secret.empty()) return false;
    // The secret is listed before the key; TestIntegration masks both.
    network_ids = {secret, key};
    return true;
}

bool SingularTest::CheckIfPackagesInitialised() { return SingularWrapper::is_initialized(); }

// ---- Firebase ----

bool FirebaseAnalyticsTest::CheckIfPackagesWereAdded() {
    return ClassExists("Kelvanto.FirebaseWrapper") && ClassExists("Firebase.Analytics.FirebaseAnalytics");
}

// Same scheme as SingularTest: one symbol in both lists, replaced on each run.
bool FirebaseAnalyticsTest::CheckIfScriptingSymbolsWereAdded() {
    needed_scripting_symbols = {"GEN_FIREBASE_ANALYTICS"};
    scripting_define_symbols = {"GEN_FIREBASE_ANALYTICS"};
    return true;
}

bool FirebaseAnalyticsTest::CheckIfPackagesInitialised() { return FirebaseWrapper::is_initialized(); }

// ---- own network ----

bool KelvAdsTest::CheckIfPackagesWereAdded() {
    return ClassExists("Kelvanto.KelvantoWrapper") && ClassExists("KelvAds");
}

// Configs and symbols use the base checks, so after the package check this decides the result.
bool KelvAdsTest::CheckIfPackagesInitialised() { return UnitWithStartedAdapter(AdService::SERVICE_KELVANTO); }

// ---- intro ----

bool KelvantoIntroTest::CheckIfPackagesWereAdded() {
    // Scene 0 of the build must be the intro, under the name the game loads it by.
    return engine::SceneManager::NameOfBuildIndex(0) == game::ScenesName(game::Scenes::KelvantoIntro);
}

// ---- the runner's own test ----

DummyTest::DummyTest() {
    name = "Dummy Test";
    scripting_define_symbols = {"GEN_DEBUG"};
    needed_scripting_symbols = {"GEN_DEBUG"};
}

bool DummyTest::CheckIfPackagesWereAdded() {
    // At 9 s this throws and the runner shows two failed rows. At 12 s it passes, but
    // initialisation still fails.
    if (RunAge() < 10) throw std::runtime_error("Test exception");
    return true;
}

bool DummyTest::CheckIfConfigsWereLoaded() {
    // A fixed id, so that the listing and masking of ids is exercised without a real network.
    network_ids = {"EBNSW XDQ!"};
    return true;
}

// Strictly greater, so exactly 25 s still fails.
bool DummyTest::CheckIfPackagesInitialised() { return RunAge() > 25; }

}  // namespace Kelvanto
