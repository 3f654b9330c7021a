/*
 * Shows the start panel as soon as the mediation allows it: Start makes the first attempt, Update
 * repeats it while waiting, and Hide ends the cycle.
 */
#include "ads/panel_ad_controller.h"

#include "ads/ad_location.h"
#include "ads/ad_services.h"

namespace game {

void PanelAdController::Start() {
    if (autoShow && state == STATE_DISABLED) {
        state = STATE_WAITING;
        Show();
    }
}

void PanelAdController::Update() {
    if (state == STATE_WAITING) Show();
}

void PanelAdController::Show() {
    if (state == STATE_SHOWING) return;
    if (Kelvanto::AdServices::CanShowAd(Kelvanto::AdLocation::KEYWORD_START_PANEL)) {
        // The own network shows the panel and answers false; the answer means nothing here.
        Kelvanto::AdServices::ShowAd(Kelvanto::AdLocation::KEYWORD_START_PANEL);
        // Set whatever ShowAd answered, so Update stops asking.
        state = STATE_SHOWING;
    } else {
        state = STATE_WAITING;
    }
}

void PanelAdController::Hide() {
    Kelvanto::AdServices::HidePanelAd(animationOnClose);
    // Disabled rather than waiting, so Update does not bring the panel straight back.
    state = STATE_DISABLED;
}

void PanelAdController::OnDestroy() {
    if (autoClose) Hide();
}

}  // namespace game
