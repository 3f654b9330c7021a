#pragma once

#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace Kelvanto {

// Web analytics of the whole game: page views and events as hits of the web-analytics measurement
// protocol (version 1), sent as fire-and-forget GETs to the collection endpoint (deployment setting
// "analytics_measurement_endpoint", path /collect; empty: nothing is sent, logged once per run).
//
// Until the app configuration has loaded, hits are queued with their waiting time. At the load the
// version hit goes to the shared property, the first launch decides whether the install is sampled
// in, and the queue is flushed with "&qt=" (ENABLED), dropped (SKIPPED) or kept unsent (DISABLED).
// While an A/B test is active every hit carries "&xid=" and "&xvar=".
//
// The hit text is the protocol's plain text; before sending, the characters '%', '&', '#', '=' and
// '+' inside a value are percent-encoded (so a value can never add or cut parameters), then every
// byte that may not stand in an address (spaces above all) is percent-encoded.
//
// When things run: the service root calls Init once (after the ad mediation) and Update every frame.
// Main thread only.
class GoogleAnalytics {
public:
    static constexpr int STATE_DISABLED = 0;
    static constexpr int STATE_INITIALIZING = 1;
    static constexpr int STATE_ENABLED = 2;
    static constexpr int STATE_SKIPPED = 3;
    // An event value that stands for "no value".
    static constexpr int NO_VALUE = INT_MIN;
    static constexpr const char* ENDPOINT_SETTING = "analytics_measurement_endpoint";
    static constexpr const char* GA_ID_PLACEHOLDER = "*ga_id*";
    static constexpr const char* APP_VERSION_PLACEHOLDER = "*app_version*";
    static constexpr const char* TRACKING_KEY = "google_analytics_tracking";
    // Kept for the debug console and tests: the last tracked page views and events.
    static constexpr size_t RECORDED_LIMIT = 256;

    struct URLStackItem {
        std::string url;  // the hit as built while queueing (placeholders not yet filled in)
        double time = 0;  // milliseconds waited
    };

    // One page view or event as its caller passed it (sent, queued or dropped).
    struct Hit {
        std::string type;  // "screenview" or "event"
        std::string name;  // the page, or the event's category
        std::optional<std::string> action;
        std::optional<std::string> label;
        int value = NO_VALUE;
        bool operator==(const Hit&) const = default;
    };

    static int state;
    static std::string ga_id;
    static std::vector<URLStackItem> url_stack;
    static bool session_started;
    static double time_from_last_call;  // seconds since the last hit was sent
    // The last RECORDED_LIMIT tracked hits, oldest first.
    static std::vector<Hit> recorded;

    // The collection endpoint + "/collect?v=1&ds=app&tid=" (empty when no endpoint is set).
    static std::string URL_BASE();

    static void Init();
    static void Update();
    static void TrackPageview(const std::string& page);
    // An absent action or label is left out; NO_VALUE means no value.
    static void TrackEvent(const std::string& category,
                           const std::optional<std::string>& action = std::nullopt,
                           const std::optional<std::string>& label = std::nullopt, int value = NO_VALUE);

    static void SendData(const std::string& type, const std::string& params);
    static void CallURL(const std::string& url);
    static std::string GenerateUserAgent();
    static void TrackGlobalSession();

    // Encodes '%', '&', '#', '=' and '+' so that a text stands as one parameter value.
    static std::string EscapeValue(const std::string& text);
};

}  // namespace Kelvanto
