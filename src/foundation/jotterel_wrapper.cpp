/*
 * Sends a limited number of log events per session to a remote address, one GET each. Log and
 * LogError both end in LogEvent, which checks the switches and the limit, counts the event and
 * lets BuildUrl compose the address. Init copies its settings from AppConfig and SavedData, so
 * both must be loaded before it runs; events logged earlier are dropped.
 */
#include "foundation/jotterel_wrapper.h"

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/net/url.h"
#include "engine/net/web_request.h"
#include "engine/platform/device.h"
#include "engine/platform/settings.h"
#include "engine/text/culture.h"
#include "engine/text/number_format.h"
#include "foundation/app_config.h"
#include "foundation/saved_data.h"
#include "foundation/system_utils.h"

namespace Kelvanto {

std::string JotterelWrapper::logging_url;
bool JotterelWrapper::enabled = false;
int JotterelWrapper::max_events_per_session = 3;
int JotterelWrapper::events_logged = 0;
bool JotterelWrapper::initialized = false;

namespace {
bool noAddressLogged = false;

// Repeats the initial values above, so the limit of 3 has to be changed in both places.
void ResetStatics() {
    JotterelWrapper::logging_url.clear();
    JotterelWrapper::enabled = false;
    JotterelWrapper::max_events_per_session = 3;
    JotterelWrapper::events_logged = 0;
    JotterelWrapper::initialized = false;
    noAddressLogged = false;
}
[[maybe_unused]] const bool kResetRegistered = (engine::ProcessState::RegisterReset(ResetStatics), true);

// The order is the mapping: GetAdNetworkObjectByServiceID uses the service id minus one as the
// index, so moving an entry relabels a network.
const char* const kNetworkObjects[] = {
    "ads_chartboost", "ads_inmobi", "ads_superawesome", "ads_kidoz",      "ads_admob",
    "ads_applovin",   "ads_ironsource", "ads_fyber",    "ads_aerserv",    "ads_ad_colony",
    "ads_heyzap",     "ads_ogury",  "ads_flymob",       "ads_revmob",     "ads_vungle",
    "ads_vendra_ads", "ads_kelvanto", "ads_popjam",     "ads_playable",   "ads_startapp",
};

std::string Data(const std::string& text) { return engine::Url::EscapeDataString(text); }
}  // namespace

void JotterelWrapper::Init() {
    const AppConfigSettings& s = AppConfig::settings;
    logging_url = engine::Settings::Get(URL_SETTING);
    // The local setting wins; the configured address is used only when that setting is empty.
    if (logging_url.empty()) logging_url = s.jotterel_url;
    max_events_per_session = s.jotterel_max_events;
    if (SavedData::first_run) {
        // The quotient stays below 1, so an amount of 1 switches every new install on and 0 none.
        // The result is saved, and later launches reuse it instead of drawing again.
        const bool on = engine::Random::NextUInt() / 4294967296.0 < s.jotterel_init_amount;
        SavedData::SetInt("jotterel_enabled", on ? 1 : 0);
        engine::Log::Info(std::string("Jotterel enabled: ") + (on ? "True" : "False") + ", track_amount: " +
                          engine::FormatGeneral(s.jotterel_init_amount, engine::Culture::Current()));
    }
    // Both the saved draw and the configuration must agree: the configuration can silence an
    // install that was drawn in, but can't switch on one that was drawn out.
    enabled = SavedData::GetInt("jotterel_enabled", 1) == 1 && s.jotterel_enabled;
    initialized = true;
}

void JotterelWrapper::Log(const std::string& category, const std::string& object, const std::string& type,
                          const std::string& message, double value) {
    // Only this entry filters the type; LogError passes it through.
    if (type == LOG_TYPE_AD_LOADED) return;
    LogEvent(category, object, type, message, value);
}

void JotterelWrapper::LogError(const std::string& category, const std::string& object, const std::string& type,
                               const std::string& message) {
    LogEvent(category, object, type, message, 0);
}

std::string JotterelWrapper::BuildUrl(const std::string& category, const std::string& object,
                                      const std::string& type, const std::string& message, double value) {
    if (logging_url.empty()) return "";
    std::string url = logging_url + "?category=" + Data(category) + "&object=" + Data(object) + "&type=" + Data(type);
    // Zero counts as no value and is left out; 1.5 is written with two decimals. The decimal mark
    // follows the current culture, so the text is escaped like the others.
    if (value != 0) url += "&value=" + Data(engine::FormatNumber(value, "F2", engine::Culture::Current()));
    url += "&msg=" + Data(message) + "&plaform=" + Data(AppConfig::platform_name) +
           "&bundle_id=" + Data(SystemUtils::GetBundleID()) + "&app_version=" + Data(engine::Device::AppVersion()) +
           "&production_app_id=" + Data(AppConfig::production_app_id);
    return url;
}

void JotterelWrapper::LogEvent(const std::string& category, const std::string& object, const std::string& type,
                               const std::string& message, double value) {
    // With a limit of 3 the counts 0, 1 and 2 pass and the fourth event is dropped; a limit of 0
    // sends nothing.
    if (!enabled || !initialized || events_logged >= max_events_per_session) return;
    // Tested before the counter moves, so events without an address don't use up the session's
    // limit.
    if (logging_url.empty()) {
        if (!noAddressLogged)
            engine::Log::Warning(std::string("JotterelWrapper: no remote log address is set (setting \"") +
                                 URL_SETTING + "\"); events are not sent");
        noAddressLogged = true;
        return;
    }
    // Counted before the request starts, so a failed request uses up a place too.
    ++events_logged;
    // One line per event sent, so a run shows what left for the remote log (never the address).
    engine::Log::Info("JotterelWrapper: " + category + " " + object + " " + type + " \"" + message + "\"");
    const std::string url = BuildUrl(category, object, type, message, value);
    auto request = engine::WebRequest::Get(url);
    // Nothing waits here: an error is logged only if the request has already ended, and one still
    // running is handed on as it is.
    if (request->isDone() && (request->isConnectionError() || request->isProtocolError()))
        engine::Log::Error("Error while requesting url: " + url + " with error: " + request->error());
    // The move gives the request away, so its state has to be read before this line.
    engine::WebRequests::Forget(std::move(request));
}

std::string JotterelWrapper::GetAdNetworkObjectByServiceID(int id) {
    // Ids run from 1 to 20, and this test keeps the index inside the table: 1 gives
    // "ads_chartboost", 20 gives "ads_startapp", 0 and 21 give LOG_OBJECT_NONE.
    if (id < 1 || id > 20) return LOG_OBJECT_NONE;
    return kNetworkObjects[id - 1];
}

}  // namespace Kelvanto
