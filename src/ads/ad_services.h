#pragma once

#include <functional>
#include <string>

namespace Kelvanto {

// The ad mediation: the game's one entry to advertising. For now a stand-in with the mediation's
// names and states: Init moves to STATE_LOADING_CONFIG and it stays there (no networks yet), so no
// ad is ever shown. The service root shows its ad overlay while `state` is STATE_SHOWING_AD.
class AdServices {
public:
    static constexpr int STATE_DISABLED = 0;
    static constexpr int STATE_LOADING_CONFIG = 1;
    static constexpr int STATE_WAITING_FOR_PRIVACY_SETTINGS = 2;
    static constexpr int STATE_ENABLED = 3;
    static constexpr int STATE_SHOWING_AD = 4;

    static int state;
    // Whether the last ended ad counts as completed (read once state is back at STATE_ENABLED).
    static bool ad_completed;
    // How often the app was paused (the real mediation reports a pause during an ad).
    static int pauses_seen;

    // Called once by the service root, after the A/B tests.
    static void Init();
    // Called by the service root every frame.
    static void Update();
    // Called by the service root when the app is paused (spelled so).
    static void OnApllicationPaused();

    // Whether an ad can be shown at the placement now (never, until networks exist).
    static bool CanShowAd(const std::string& keyword);
    // Shows an ad at the placement; false (the callback is not called) when none can be shown.
    static bool ShowAd(const std::string& keyword, std::function<void(bool)> callback = nullptr);
    // Asks every network to hide its panel ad (there are none yet).
    static void HidePanelAd(bool show_animation);
};

}  // namespace Kelvanto
