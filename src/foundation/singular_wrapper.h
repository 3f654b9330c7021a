#pragma once

#include <string>

#include "engine/core/component.h"

namespace Kelvanto {

// Drives the attribution SDK (attribution_sdk.h): started once with the configured key and secret
// in child-safe mode (limited data sharing, user under 13), "app_open" at start, "first_open" five
// seconds of frame time into the first launch, and ad impression events.
//
// When things run: the configuration loader calls Init(key, secret) after each load (only the first
// start counts). The component's Update (the per-frame hook) sends "first_open". Every operation does
// nothing while the SDK is not started. Main thread only.
class SingularWrapper : public engine::Component {
public:
    static bool initialized;
    static bool first_open_tracked;

    double first_open_timeout = 5.0;

    static void Init(const std::string& key, const std::string& secret);
    static void TrackEvent(const std::string& name);
    static void AppOpenEvent();
    static void FirstAppOpenEvent();
    static void TrackAdImpressionEvent(const std::string& network, const std::string& type, const std::string& count);
    static void TrackMonetisedAdImpressionEvent(const std::string& network, const std::string& type,
                                                const std::string& count);
    // The SDK's conversion-value callback.
    static void OnConversionValueUpdated(int value);
    static bool is_initialized() { return initialized; }

    void Update() override;
};

}  // namespace Kelvanto
