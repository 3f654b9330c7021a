/*
 * Turns page views and events into hit addresses and sends them at once or holds them until the
 * configuration is there. TrackPageview and TrackEvent build their own parameters, SendData adds
 * the common ones, and CallURL appends the A/B test ids and sends. While the state is
 * INITIALIZING, SendData queues instead, and the first Update that finds the configuration loaded
 * picks the final state and deals with the queue. The state starts as DISABLED, so hits tracked
 * before Init are recorded but neither queued nor sent.
 */
#include "foundation/google_analytics.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/net/url.h"
#include "engine/net/web_request.h"
#include "engine/platform/device.h"
#include "engine/platform/settings.h"
#include "engine/text/culture.h"
#include "engine/text/number_format.h"
#include "foundation/ab_testing.h"
#include "foundation/app_config.h"
#include "foundation/saved_data.h"
#include "foundation/stand_in_calls.h"
#include "foundation/system_utils.h"

namespace Kelvanto {

int GoogleAnalytics::state = GoogleAnalytics::STATE_DISABLED;
std::string GoogleAnalytics::ga_id = GoogleAnalytics::GA_ID_PLACEHOLDER;
std::vector<GoogleAnalytics::URLStackItem> GoogleAnalytics::url_stack;
bool GoogleAnalytics::session_started = false;
double GoogleAnalytics::time_from_last_call = 0;
std::vector<GoogleAnalytics::Hit> GoogleAnalytics::recorded;

namespace {
bool noEndpointLogged = false;

// These values repeat the initialisers above; a new static needs its line in both places, or it
// outlives a reset.
void ResetStatics() {
    GoogleAnalytics::state = GoogleAnalytics::STATE_DISABLED;
    GoogleAnalytics::ga_id = GoogleAnalytics::GA_ID_PLACEHOLDER;
    GoogleAnalytics::url_stack.clear();
    GoogleAnalytics::session_started = false;
    GoogleAnalytics::time_from_last_call = 0;
    GoogleAnalytics::recorded.clear();
    noEndpointLogged = false;
}
// The variable exists only so that its initialiser registers the reset during static
// initialisation.
[[maybe_unused]] const bool kResetRegistered = (engine::ProcessState::RegisterReset(ResetStatics), true);

void Record(GoogleAnalytics::Hit hit) {
    auto& r = GoogleAnalytics::recorded;
    // Dropping the front entry first keeps the list at RECORDED_LIMIT and in order of age.
    if (r.size() >= GoogleAnalytics::RECORDED_LIMIT) r.erase(r.begin());
    r.push_back(std::move(hit));
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that contains `from` is not
    // expanded again. `from` must not be empty, since an empty text is found at every position.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string ScreenSize() {
    return std::to_string(engine::Device::ScreenWidth()) + "x" + std::to_string(engine::Device::ScreenHeight());
}

// Starts one GET of a hit text; nothing is sent without an endpoint.
void Send(const std::string& hit) {
    // The endpoint is tested rather than the hit, because a hit built on an empty base still holds
    // its parameters.
    if (GoogleAnalytics::URL_BASE().empty()) {
        if (!noEndpointLogged)
            engine::Log::Info(std::string("GoogleAnalytics: no measurement endpoint is set (setting \"") +
                                 GoogleAnalytics::ENDPOINT_SETTING + "\"); hits are not sent");
        noEndpointLogged = true;
        return;
    }
    engine::WebRequests::SendAndForget(engine::Url::EscapeUriString(hit));
}

// A uniform draw in [0, 1) from the shared seeded source.
double Draw01() { return engine::Random::NextUInt() / 4294967296.0; }
}  // namespace

std::string GoogleAnalytics::URL_BASE() {
    std::string endpoint = engine::Settings::Get(ENDPOINT_SETTING);
    // Without this return an unset endpoint would give "/collect...", and the empty test in Send
    // would not catch it.
    if (endpoint.empty()) return "";
    while (!endpoint.empty() && endpoint.back() == '/') endpoint.pop_back();
    // With trailing slashes cut, "host" and "host/" both give "host/collect".
    return endpoint + "/collect?v=1&ds=app&tid=";
}

std::string GoogleAnalytics::EscapeValue(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // One pass over the input, so the '%' of an inserted code is not encoded again: "a&b=50%"
    // becomes "a%26b%3D50%25".
    for (char c : text) {
        switch (c) {
            case '%': out += "%25"; break;
            case '&': out += "%26"; break;
            case '#': out += "%23"; break;
            case '=': out += "%3D"; break;
            case '+': out += "%2B"; break;
            default: out += c;
        }
    }
    return out;
}

void GoogleAnalytics::Init() {
    StandInCalls::Record("GoogleAnalytics::Init");  // the root's start-up order trace
    time_from_last_call = 0;
    // With nothing saved the default 1 applies, so a first launch gets as far as the draw in
    // Update; a saved 0 skips tracking from the start.
    if (SavedData::GetInt(TRACKING_KEY, 1) == 1) {
        state = STATE_INITIALIZING;
        session_started = false;
    } else {
        state = STATE_SKIPPED;
    }
}

void GoogleAnalytics::Update() {
    StandInCalls::Record("GoogleAnalytics::Update");
    const double dt = engine::Time::deltaTime();
    time_from_last_call += dt;
    if (state != STATE_INITIALIZING) return;
    // Frame time is in seconds and the queue counts milliseconds: a frame of 0.02 adds 20.
    for (auto& item : url_stack) item.time += dt * 1000.0;
    if (AppConfig::state != AppConfig::STATE_LOADED) return;

    // This comes before the sampling draw, so installs that are sampled out are counted too. It
    // happens once per Init, because every path below leaves INITIALIZING.
    if (!AppConfig::settings.global_ga_id.empty()) TrackGlobalSession();

    // On later launches this stays true, since Init has already turned away installs with a saved
    // 0.
    bool tracking = true;
    if (SavedData::first_run) {
        const double amount = AppConfig::settings.ga_track_amount;
        // The draw is below 1, so an amount of 1 takes every install and 0 takes none; 0.25 takes
        // about one in four.
        tracking = Draw01() < amount;
        SavedData::SetInt(TRACKING_KEY, tracking ? 1 : 0);
        engine::Log::Info(std::string("GA tracking enabled: ") + (tracking ? "True" : "False") +
                          ", track_amount: " + engine::FormatGeneral(amount, engine::Culture::Current()));
    }
    if (!tracking) {
        state = STATE_SKIPPED;
        url_stack.clear();
        return;
    }
    if (AppConfig::settings.ga_id.empty()) {
        state = STATE_DISABLED;  // the queue stays and is never sent
        return;
    }
    // Set before the flush, which fills it into the queued hits; later hits get it directly in
    // SendData.
    ga_id = AppConfig::settings.ga_id;
    state = STATE_ENABLED;
    const std::string version = EscapeValue(engine::Device::AppVersion());
    for (const auto& item : url_stack) {
        std::string url = item.url;
        // The placeholder went through EscapeValue when the hit was queued, but '*' is not among
        // the encoded characters, so it is still found unchanged.
        ReplaceAll(url, GA_ID_PLACEHOLDER, EscapeValue(ga_id));
        ReplaceAll(url, APP_VERSION_PLACEHOLDER, version);
        // The cast cuts the fraction: 1234.7 ms is sent as 1234.
        url += "&qt=" + std::to_string(static_cast<long long>(item.time));
        CallURL(url);
    }
    url_stack.clear();
}

void GoogleAnalytics::TrackPageview(const std::string& page) {
    StandInCalls::Record("GoogleAnalytics::TrackPageview(" + page + ")");
    Record({"screenview", page, std::nullopt, std::nullopt, NO_VALUE});
    if (state != STATE_INITIALIZING && state != STATE_ENABLED) return;
    // While queueing, the placeholder stands in for the version, and Update fills it in at the
    // flush.
    const std::string version =
        state == STATE_ENABLED ? EscapeValue(engine::Device::AppVersion()) : APP_VERSION_PLACEHOLDER;
    SendData("screenview", "cd=" + EscapeValue(page) + "&an=app&av=" + version);
}

void GoogleAnalytics::TrackEvent(const std::string& category, const std::optional<std::string>& action,
                                 const std::optional<std::string>& label, int value) {
    Record({"event", category, action, label, value});
    // Every event the game reports, sent or not, as one line: scripted runs and testers read it.
    engine::Log::Info(fmt::format("GoogleAnalytics: event \"{}\" \"{}\" \"{}\"{}", category, action.value_or(""),
                                  label.value_or(""), value != NO_VALUE ? fmt::format(" {}", value) : ""));
    if (state != STATE_INITIALIZING && state != STATE_ENABLED) return;
    std::string params = "ec=" + EscapeValue(category);
    if (action) params += "&ea=" + EscapeValue(*action);
    if (label) params += "&el=" + EscapeValue(*label);
    // Only NO_VALUE is left out, so a value of 0 is sent as "&ev=0". Category "Shop", action
    // "Buy", no label and value 3 give "ec=Shop&ea=Buy&ev=3".
    if (value != NO_VALUE) params += "&ev=" + std::to_string(value);
    SendData("event", params);
}

std::string GoogleAnalytics::GenerateUserAgent() {
    return "Kelvanto/1 (Android; " + EscapeValue(engine::Device::DeviceModel()) + ")";
}

// `type` and `params` are inserted as they are, so callers must have passed each value through
// EscapeValue.
void GoogleAnalytics::SendData(const std::string& type, const std::string& params) {
    const std::string size = ScreenSize();
    // During INITIALIZING ga_id still holds its placeholder, which is what the flush looks for.
    const std::string url = URL_BASE() + EscapeValue(ga_id) + "&t=" + type + "&cid=" + EscapeValue(SavedData::player_id) + "&" + params +
                      "&ua=" + GenerateUserAgent() + "&sr=" + size + "&vp=" + size;
    session_started = true;
    if (state == STATE_ENABLED)
        CallURL(url);
    else if (state == STATE_INITIALIZING)
        url_stack.push_back({url, 0});
}

void GoogleAnalytics::CallURL(const std::string& url) {
    std::string hit = url;
    // Added at sending and not at queueing, so a hit that waited carries the test active at the
    // flush.
    if (ABTesting::state == ABTesting::STATE_ENABLED)
        hit += "&xid=" + std::to_string(ABTesting::test_id) + "&xvar=" + std::to_string(ABTesting::variant_id);
    Send(hit);
    time_from_last_call = 0;
}

// Builds its own hit with the shared property's id and hands it straight to Send, past the queue
// and without touching time_from_last_call.
void GoogleAnalytics::TrackGlobalSession() {
    const std::string hit = URL_BASE() + EscapeValue(AppConfig::settings.global_ga_id) + "&ds=app&t=event&cid=" +
                            EscapeValue(SavedData::player_id) +
                            "&ec=App&ea=Version&el=Vendra_2021-02-25&an=" + EscapeValue(SystemUtils::GetBundleID()) +
                            "&sr=" + ScreenSize();
    Send(hit);
}

}  // namespace Kelvanto
