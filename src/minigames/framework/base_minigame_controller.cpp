/*
 * Carries a minigame scene from its opening fade to the way out. A finished game enters through
 * EndGame; a loss first offers a continue, and the outcome of the ad leads to PartialRestart or to
 * the lost popup. Popups and SaveCoins both take their figures from GenerateRewardData, which
 * derived games can override. Restart and ExitGame save the coins before they leave. Leaving runs
 * as a routine that loads the next scene behind black and holds it back during an interstitial.
 * The one image imgFade serves both fades, the popup dim and the pause dim.
 */
#include "minigames/framework/base_minigame_controller.h"

#include <fmt/format.h>

#include <memory>
#include <utility>

#include "ads/ad_location.h"
#include "ads/ad_services.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/google_analytics.h"
#include "foundation/saved_data.h"
#include "progression/popup_controller.h"
#include "world/global_message.h"
#include "world/music_controller.h"
#include "world/sound_controller.h"
#include "world/world.h"

namespace game {
namespace {
using Kelvanto::AdLocation;
using Kelvanto::AdServices;

constexpr float kPopupDim = 0.5f;
constexpr float kPauseDim = 0.65f;

void PlayFx(SoundsFX sound) {
    if (SoundController* player = SoundController::instance.Get()) player->PlaySound(sound, 1);
}

void SetFadeAlpha(engine::Image* image, float alpha) {
    if (image) image->color = engine::Color(0, 0, 0, alpha);
}
}  // namespace

// ---- creation and fades ----

void BaseMinigameController::Awake() {
    rewardCollected = false;
    FadeOut(transitionDuration);
    // Sampled once per scene to choose between the two continue popups; ShowAd reads the state
    // afresh when the player accepts.
    noAds = AdServices::state == AdServices::STATE_DISABLED;
    showingAd = false;
}

void BaseMinigameController::FadeOut(float duration) {
    engine::Image* image = imgFade.Get();
    // Without an image no tween starts, so OnFadeOutComplete is not called and sceneStartTime
    // keeps its old value.
    if (!image) {
        engine::Log::Error("FadeOut() :: imgFade is null");
        return;
    }
    // The callbacks run on later frames, so they hold handles and look the objects up each time
    // instead of keeping raw pointers.
    engine::Handle<engine::Image> fade = imgFade;
    engine::Handle<BaseMinigameController> self(this);
    engine::Tweens::Value(1.0f, 0.0f, duration, [fade](float a) { SetFadeAlpha(fade.Get(), a); })
        .SetTarget(static_cast<const engine::Object*>(this))
        .OnComplete([self] {
            if (BaseMinigameController* c = self.Get()) c->OnFadeOutComplete();
        });
}

void BaseMinigameController::FadeIn(float duration) {
    engine::Image* image = imgFade.Get();
    if (!image) {
        engine::Log::Error("FadeIn() :: imgFade is null");
        return;
    }
    image->transform()->SetAsLastSibling();
    engine::Handle<engine::Image> fade = imgFade;
    engine::Handle<BaseMinigameController> self(this);
    // Starts from the current alpha rather than 0: over a popup dim of 0.5 the tween runs from 0.5
    // to 1, with no flash of the clear scene.
    engine::Tweens::Value(image->color.a, 1.0f, duration, [fade](float a) { SetFadeAlpha(fade.Get(), a); })
        .SetTarget(static_cast<const engine::Object*>(this))
        .OnComplete([self] {
            if (BaseMinigameController* c = self.Get()) c->OnFadeInComplete();
        });
}

void BaseMinigameController::OnFadeOutComplete() { sceneStartTime = engine::Time::realtimeSinceStartup(); }

void BaseMinigameController::SetDim(float alpha) { SetFadeAlpha(imgFade.Get(), alpha); }

// ---- popups ----

void BaseMinigameController::ShowPopup(PopupController* popup, const RewardData* data) {
    // A popup that is not set in the scene is skipped. The callers here pass the address of a
    // local, so data is valid only until they return.
    if (!popup) return;
    popup->gameObject()->SetActive(true);
    popup->InitPopupData(data);
}

void BaseMinigameController::HidePopup(PopupController* popup) {
    if (popup) popup->gameObject()->SetActive(false);
}

void BaseMinigameController::EndGame(bool win) {
    DisableControls();
    if (win)
        WinEndGame();
    else
        LooseEndGame();
}

void BaseMinigameController::WinEndGame() { ShowGameWinPopUp(); }

void BaseMinigameController::LooseEndGame() {
    // PartialRestart sets this flag, so the first loss offers a continue and a loss after that
    // continue goes straight to the lost popup.
    if (continueForAdUsed)
        ShowGameLostPopUp();
    else
        ShowWatchAdPopUp();
}

void BaseMinigameController::ShowWatchAdPopUp() {
    SetDim(kPopupDim);
    RewardData data = GenerateRewardData();
    data.skinName = playerTwirlet;
    ShowPopup(noAds ? noAdsPopUp.Get() : watchAdPopUp.Get(), &data);
}

void BaseMinigameController::ShowGameLostPopUp() {
    SetDim(kPopupDim);
    const RewardData data = GenerateRewardData();
    ShowPopup(loosePopUp.Get(), &data);
    if (engine::GameObject* fx = fxGameOver.Get()) fx->SetActive(true);
}

void BaseMinigameController::ShowGameWinPopUp() {
    SetDim(kPopupDim);
    const RewardData data = GenerateRewardData();
    ShowPopup(winPopUp.Get(), &data);
}

void BaseMinigameController::HideWatchAdPopUp() {
    // Either popup may be the one on screen, depending on noAds, so both are hidden.
    HidePopup(watchAdPopUp.Get());
    HideNoAdsPopup();
}

void BaseMinigameController::HideNoAdsPopup() { HidePopup(noAdsPopUp.Get()); }

void BaseMinigameController::UserHideWatchAdPopUp() {
    PlayFx(SoundsFX::ButtonClick);
    HideWatchAdPopUp();
    // Declining the offer ends the game as lost; this call also sets the popup dim again.
    ShowGameLostPopUp();
}

void BaseMinigameController::UpdateCoinsText() {
    if (PopupController* popup = loosePopUp.Get())
        popup->UpdateCoinsText(GenerateRewardData().coinsCollected);
}

void BaseMinigameController::HideHomeButton() {
    if (engine::GameObject* home = homeButton.Get()) home->SetActive(false);
}

// The base fills in only the skin and leaves the other fields at their defaults. The popups,
// UpdateCoinsText and SaveCoins all call this, so an override changes the shown and the saved
// amounts together.
RewardData BaseMinigameController::GenerateRewardData() {
    RewardData data;
    data.skinName = playerTwirlet;
    return data;
}

// ---- continue and multiplied reward ----

void BaseMinigameController::ShowAd() {
    HideWatchAdPopUp();
    if (AdServices::state == AdServices::STATE_DISABLED) {
        PartialRestart();  // advertising is off: the continue is free
        return;
    }
    engine::Handle<BaseMinigameController> self(this);
    // A hung ad ends through the mediation's watchdog with failure, which also lands here: the
    // player always gets the lost popup on the dim, never the dim alone.
    const bool shown = AdServices::ShowAd(AdLocation::KEYWORD_PURCHASE_LIVE, [self](bool success) {
        // The ad can end after this controller is gone; the handle then gives null and the result
        // is dropped.
        BaseMinigameController* c = self.Get();
        if (!c) return;
        if (success)
            c->PartialRestart();
        else
            c->ShowGameLostPopUp();
    });
    if (!shown) {
        GlobalMessage::Show();
        ShowGameLostPopUp();
    }
}

// Clears the dim, spends the one continue and hides the offer. The base does not touch the game's
// own state, which is left to overrides.
void BaseMinigameController::PartialRestart() {
    SetDim(0);
    continueForAdUsed = true;
    HideWatchAdPopUp();
}

// With isEndScreen the current popup stays and a successful ad calls onComplete. Without it the
// lost popup follows whether the ad succeeds, fails or cannot start, and the continue offer is
// hidden.
void BaseMinigameController::DoubleCoins(bool isEndScreen, std::function<void()> onComplete) {
    engine::Handle<BaseMinigameController> self(this);
    const bool shown =
        AdServices::ShowAd(AdLocation::KEYWORD_DOUBLE_COINS,
                           [self, isEndScreen, onComplete = std::move(onComplete)](bool success) {
                               BaseMinigameController* c = self.Get();
                               if (!c) return;
                               if (success) {
                                   // Set before any popup is filled, so that a GenerateRewardData
                                   // override can already count the multiplied reward.
                                   c->doubledCoins = true;
                                   PlayFx(SoundsFX::DiamondCollectClick);
                                   if (isEndScreen) {
                                       if (onComplete) onComplete();
                                   } else {
                                       c->ShowGameLostPopUp();
                                   }
                                   // Comes last because it writes the new amount into the lost
                                   // popup, which the branch above may just have shown and filled.
                                   c->UpdateCoinsText();
                               } else if (!isEndScreen) {
                                   c->ShowGameLostPopUp();
                               }
                           });
    if (!shown) {
        if (!isEndScreen) ShowGameLostPopUp();
        GlobalMessage::Show();
    }
    // Runs as soon as the request has been made, without waiting for the ad's result.
    if (!isEndScreen) HideWatchAdPopUp();
}

// ---- coins ----

void BaseMinigameController::AddSavedCoins(int amount) {
    // Stays 0 if the read throws. With 120 saved, an amount of 30 stores 150; with an unreadable
    // value it stores 30.
    int coins = 0;
    try {
        coins = Kelvanto::SavedData::GetInt("Coins", 0);
    } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("Minigame: the saved \"Coins\" is not a number: {}", e.what()));
    }
    Kelvanto::SavedData::SetInt("Coins", coins + amount);
}

void BaseMinigameController::SaveCoins() {
    // The flag makes later calls do nothing, so several ways out may each call this and the reward
    // is added once. Awake clears it for the next game.
    if (!rewardCollected) AddSavedCoins(GenerateRewardData().coinsCollected);
    rewardCollected = true;
}

void BaseMinigameController::SaveCoinsOnManuallExit() { SaveCoins(); }

// ---- restart, pause, leaving ----

void BaseMinigameController::Restart() {
    SaveCoins();
    gameEndTextShown = false;
    PlayFx(SoundsFX::ButtonClick);
    HidePopup(loosePopUp.Get());
    HidePopup(winPopUp.Get());
    // Must come before FadeIn, since it would otherwise kill the closing fade as well.
    engine::Tweens::KillAll();
    FadeIn(transitionDuration);
    // Delayed by the length of the fade, so the scene reloads once the screen is black.
    Invoke([] { engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name); },
           transitionDuration);
}

void BaseMinigameController::Pause() {
    // Flips even when there is no image to dim, because PauseController reads isPaused right after
    // the call to decide whether its panel stays open.
    isPaused = !isPaused;
    engine::Image* image = imgFade.Get();
    if (!image) return;  // no dim to show
    if (isPaused) {
        image->gameObject()->SetActive(true);
        image->raycastTarget = true;
        SetFadeAlpha(image, kPauseDim);
    } else {
        image->raycastTarget = false;
        SetFadeAlpha(image, 0);
    }
}

void BaseMinigameController::ExitGame(bool manually) {
    GlobalMessage::Hide();
    // Leaving by hand has its own virtual step, so a derived game can treat coins differently
    // there; the base saves them the same way.
    if (manually)
        SaveCoinsOnManuallExit();
    else
        SaveCoins();
    PlayFx(SoundsFX::ButtonClick);
    if (MusicController* music = MusicController::instance.Get()) music->ActivateMainTrack();
    HidePopup(loosePopUp.Get());
    HidePopup(winPopUp.Get());
    World::loadStartTime = engine::Time::realtimeSinceStartup();
    GlobalMessage::Hide();
    LoadSceneAssync(Scenes::Game);
}

void BaseMinigameController::LoadScene(Scenes scene) {
    GlobalMessage::Hide();
    LoadSceneAssync(scene);
}

void BaseMinigameController::LoadSceneAssync(Scenes scene) {
    const std::string name = ScenesName(scene);
    Kelvanto::GoogleAnalytics::TrackPageview(name);
    engine::Log::Info("Minigame: page view \"" + name + "\"");
    // Checked after the tracking above, so a repeated request is still counted but starts no
    // second load.
    if (isLoadingScene) return;  // one load only; later requests are page views
    StartRoutine(LoadSceneRoutine(scene));
}

engine::Routine BaseMinigameController::LoadSceneRoutine(Scenes scene) {
    // Stops running tweens first, so that an unfinished opening fade cannot write the same alpha
    // as the closing one.
    engine::Tweens::KillAll();
    FadeIn(transitionDuration);
    isLoadingScene = true;
    // The fade and the interstitial keep their frames while the house loads.
    engine::Application::SetBackgroundLoadingPriority(engine::ThreadPriority::Low);
    std::shared_ptr<engine::AsyncOperation> load = engine::SceneManager::LoadSceneAsync(ScenesName(scene));
    if (!load) co_return;
    // Keeps the loaded scene from taking over before the fade and the ad are done. The loop below
    // treats a progress of 0.9 as loaded and waiting for this permission.
    load->SetAllowSceneActivation(false);
    // Lets the fade reach full black before an ad can be requested.
    co_await engine::WaitForSeconds{transitionDuration};
    while (!load->isDone()) {
        if (load->progress() < 0.9f) {
            co_await engine::NextFrame{};
            continue;
        }
        // Reaching 0.9 first takes the else branch, which requests the ad. If one starts, the next
        // pass comes here and waits frame by frame until the ad service is back to enabled or
        // disabled. If none starts, the scene is let in at once.
        if (showingAd) {
            // The next scene waits while the mediation is loading or showing.
            while (AdServices::state != AdServices::STATE_ENABLED &&
                   AdServices::state != AdServices::STATE_DISABLED)
                co_await engine::NextFrame{};
            showingAd = false;
            load->SetAllowSceneActivation(true);
        } else {
            showingAd = AdServices::ShowAd(AdLocation::KEYWORD_BRANCH_START_END);
            if (!showingAd) load->SetAllowSceneActivation(true);
        }
        co_await engine::NextFrame{};
    }
    PlayFx(SoundsFX::SceneTransition);
}

// ---- end text ----

void BaseMinigameController::SetGameEndText(int score, int highscore) {
    // One text per game: repeated calls neither pick another line nor replay the stamp. Restart
    // clears the flag.
    if (gameEndTextShown) return;
    const std::vector<std::string>* list = nullptr;
    // With a highscore of 200, a score of 200 or more takes the high texts, 150 to 199 the medium
    // ones and less the low ones.
    if (highscore != 0) {
        if (score >= highscore)
            list = &highscoreTexts;
        else if (static_cast<double>(score) >= 0.75 * highscore)
            list = &mediumScoreTexts;
        else
            list = &lowScoreTexts;
    } else {
        // No highscore yet, so the defaults decide, and here the limits are exclusive: with
        // defaults of 100 and 50, a score of 101 is high, 100 is medium and 50 is low.
        if (score > defaultHighScore)
            list = &highscoreTexts;
        else if (score > defaultMediumScore)
            list = &mediumScoreTexts;
        else
            list = &lowScoreTexts;
    }
    engine::Text* label = gameEndText.Get();
    // A zero score gets its fixed text whichever list was chosen above, even if that list is
    // empty.
    if (score == 0) {
        if (label) label->text = "Oopsie!";
    } else if (list->empty()) {
        engine::Log::Warning("Minigame: no end texts for this score; the end text stays as it is");
    } else if (label) {
        // The empty list was handled above, so there is an entry to pick. The upper bound counts
        // as exclusive: three texts give indexes 0 to 2.
        label->text = (*list)[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list->size())))];
    }
    PlayTextStampAnimation();
    gameEndTextShown = true;
}

void BaseMinigameController::PlayTextStampAnimation() {
    engine::Text* label = gameEndText.Get();
    if (!label) return;
    label->gameObject()->SetActive(true);
    engine::Transform* t = label->transform();
    // Starts at ten times the size and shrinks to 1 within 0.9 seconds, which gives the look of a
    // stamp coming down.
    t->SetLocalScale({10, 10, 10});
    engine::Tweens::Scale(t, 1.0f, 0.9f).SetEase(animationCurve);
}

}  // namespace game
