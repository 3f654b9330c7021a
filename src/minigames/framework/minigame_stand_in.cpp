/*
 * Runs the fade and the way home for a scene without gameplay. Update moves fade_ towards
 * fadeTarget_ each frame, so the other methods start a fade just by setting the target. ExitGame
 * starts LoadHouse, which turns the screen black, loads the house and keeps it waiting until the
 * interstitial is over.
 */
#include "minigames/framework/minigame_stand_in.h"

#include <algorithm>

#include "ads/ad_location.h"
#include "ads/ad_services.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "foundation/google_analytics.h"
#include "world/global_message.h"
#include "world/music_controller.h"
#include "world/scenes.h"
#include "world/sound_controller.h"
#include "world/world.h"

namespace game {
namespace {
void PlayFx(SoundsFX sound) {
    if (SoundController* player = SoundController::instance.Get()) player->PlaySound(sound, 1);
}
}  // namespace

void MinigameStandIn::Start() {
    fade_ = 1;
    fadeTarget_ = 0;
}

void MinigameStandIn::Update() {
    // The share of a full fade that this frame covers: 0.035 s of a 0.35 s transition gives 0.1.
    // The lower bound of 0.01 keeps a zero duration from dividing by zero.
    const float step = engine::Time::deltaTime() / std::max(0.01f, transitionDuration);
    // min and max stop the value exactly at the target, so a long frame cannot overshoot it.
    fade_ = fade_ < fadeTarget_ ? std::min(fadeTarget_, fade_ + step) : std::max(fadeTarget_, fade_ - step);
    if (engine::Image* image = imgFade.Get()) image->color = engine::Color(0, 0, 0, fade_);
}

void MinigameStandIn::ExitGame() {
    GlobalMessage::Hide();
    PlayFx(SoundsFX::ButtonClick);
    if (MusicController* music = MusicController::instance.Get()) music->ActivateMainTrack();
    World::loadStartTime = engine::Time::realtimeSinceStartup();
    const std::string scene = ScenesName(Scenes::Game);
    Kelvanto::GoogleAnalytics::TrackPageview(scene);
    engine::Log::Info("Minigame: page view \"" + scene + "\"");
    // Further presses still count as page views above but start no second load.
    if (isLoadingScene) return;  // one load only
    isLoadingScene = true;
    StartRoutine(LoadHouse());
}

engine::Routine MinigameStandIn::LoadHouse() {
    fadeTarget_ = 1;
    std::shared_ptr<engine::AsyncOperation> load = engine::SceneManager::LoadSceneAsync(ScenesName(Scenes::Game));
    if (!load) co_return;
    load->SetAllowSceneActivation(false);
    // Gives Update the time to reach black before an ad is requested.
    co_await engine::WaitForSeconds{transitionDuration};
    while (!load->isDone()) {
        if (load->progress() < 0.9f) {
            co_await engine::NextFrame{};
            continue;
        }
        // Set by the else branch on an earlier pass, once an ad has started; if none starts, that
        // branch lets the house in at once.
        if (showingAd) {
            // The house waits while the mediation is loading or showing.
            while (Kelvanto::AdServices::state != Kelvanto::AdServices::STATE_ENABLED &&
                   Kelvanto::AdServices::state != Kelvanto::AdServices::STATE_DISABLED)
                co_await engine::NextFrame{};
            showingAd = false;
            load->SetAllowSceneActivation(true);
        } else {
            showingAd = Kelvanto::AdServices::ShowAd(Kelvanto::AdLocation::KEYWORD_BRANCH_START_END);
            if (!showingAd) load->SetAllowSceneActivation(true);
        }
        co_await engine::NextFrame{};
    }
    PlayFx(SoundsFX::SceneTransition);
}

}  // namespace game
