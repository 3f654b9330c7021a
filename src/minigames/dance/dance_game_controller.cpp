/*
 * Runs a dance round on top of the base minigame controller. Finished patterns send coins to the
 * coins bar, and the landed total is the score from which rewards and saved amounts are worked
 * out. The clock's end arrives through GameOver, which clears the play controls and ends the
 * round; LooseEndGame chooses between the one offer to continue and the lost pop-up, and
 * PartialRestart sets the clock, camera and patterns going again. Pause holds the tweens, clock,
 * hint and camera together and keeps the pattern mode in `lastState` until play resumes.
 */
#include "minigames/dance/dance_game_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/skeleton/animator.h"
#include "engine/storage/player_prefs.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/google_analytics.h"
#include "foundation/saved_data.h"
#include "minigames/dance/action_click_handler.h"
#include "minigames/dance/dance_coins_bar.h"
#include "minigames/dance/dance_timer.h"
#include "minigames/dance/dancing_animation_controller.h"
#include "minigames/dance/pattern_controller.h"
#include "minigames/dance/snap_to_screen_position.h"
#include "minigames/framework/timer_controller.h"
#include "progression/popup_controller.h"
#include "world/developer_keys.h"
#include "world/doll_types.h"
#include "world/global_variables.h"
#include "world/music_controller.h"

namespace game {

engine::Handle<DanceGameController> DanceGameController::instance;

namespace {
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { DanceGameController::instance.Reset(); }), true);

using Kelvanto::GoogleAnalytics;

// Bounds on what one game pays in the doubled and no-ads cases; a plain result is paid as scored.
constexpr int kMinCoins = 30;
constexpr int kMaxCoins = 5000;

// A saved integer read tolerantly: a damaged value counts as `fallback`, with one line.
int SavedInt(const std::string& key, int fallback) {
    // The exception stops here, so one damaged value does not break off the skin list or the
    // reward.
    try {
        return Kelvanto::SavedData::GetInt(key, fallback);
    } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("DanceGameController: the saved \"{}\" is not a number ({}); it counts as {}",
                                       key, e.what(), fallback));
        return fallback;
    }
}

PatternController* Patterns() { return PatternController::instance.Get(); }
}  // namespace

void DanceGameController::Awake() {
    BaseMinigameController::Awake();
    if (engine::Image* fade = imgFade.Get()) fade->color = engine::Color::Black();
    instance = this;
    // An animator that is already set is kept; the main camera's own is only the fallback.
    if (!cameraAnimator)
        if (engine::Camera* cam = engine::Camera::main()) cameraAnimator = cam->GetComponent<engine::Animator>();
    SetCameraAnimation(false);
    gameEnd = false;
}

void DanceGameController::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void DanceGameController::Start() {
    SetRandomSkins();
    // The handle is copied into the callback and resolved after the 2 s, when the source may be
    // gone.
    engine::Handle<engine::AudioSource> music = restModeMusic;
    Invoke(
        [music] {
            if (MusicController* player = MusicController::instance.Get()) player->PlayDancingSoundtrack();
            if (engine::AudioSource* source = music.Get()) source->gameObject()->SetActive(true);
        },
        2);
}

void DanceGameController::Update() {
    if (!DeveloperKeys::On()) return;
    if (engine::Input::GetKeyDown(engine::KeyCode::R))
        SetGameEndText(engine::Random::Range(0, 5), engine::Random::Range(0, 5));
    if (engine::Input::GetKeyDown(engine::KeyCode::E)) ShowGameLostPopUp();
}

// Collects the doll types whose saved value is 1, shuffles them and deals one skin to each dancer.
// The skin name is the type without underscores plus a suffix: a type "Lumi_Ra" would give
// "LumiRa_front".
void DanceGameController::SetRandomSkins() {
    std::vector<std::string> skins;
    for (int t = 0; t < kDollTypesCount; ++t) {
        const std::string type = DollTypesName(t);
        if (SavedInt(type, 0) != 1) continue;
        std::string skin;
        for (char c : type)
            if (c != '_') skin += c;
        skins.push_back(skin + "_front");
    }
    // The dancers keep their skins when no type qualifies. The return also protects the next line,
    // where size() - 1 on an empty list would wrap to a huge index.
    if (skins.empty()) return;
    // Shuffles from the back: entry i swaps with one from 0 to i. The bound i + 1 is exclusive, so
    // an entry can also stay where it is.
    for (size_t i = skins.size() - 1; i > 0; --i)
        std::swap(skins[i], skins[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(i) + 1))]);
    // When there are more dancers than skins, the last skin repeats: 2 skins on 4 dancers are
    // dealt as 0, 1, 1, 1.
    for (size_t i = 0; i < dancingDolls.size(); ++i)
        if (DancingAnimationController* dancer = dancingDolls[i].Get()) dancer->ReplaceSkin(skins[std::min(i, skins.size() - 1)]);
}

void DanceGameController::TurnOnRestModeMusic(bool enable) {
    engine::AudioSource* source = restModeMusic.Get();
    if (!source) return;
    // Only the volume changes, so playback itself is not stopped. The saved "Music" setting, on
    // when missing, overrules `enable`.
    source->volume = enable && engine::PlayerPrefs::GetInt("Music", 1) == 1 ? 1.0f : 0.0f;
}

void DanceGameController::SetCameraAnimation(bool on) {
    if (engine::Animator* animator = cameraAnimator.Get()) animator->SetEnabled(on);
}

void DanceGameController::EnableCameraAnimation() { SetCameraAnimation(true); }

void DanceGameController::PlayRestModeEffect() {
    if (engine::Animator* animator = cameraAnimator.Get()) animator->SetTrigger("RestMode");
}

void DanceGameController::HideHomeButton() {
    BaseMinigameController::HideHomeButton();
    if (engine::GameObject* pause = pauseButton.Get()) pause->SetActive(true);
}

int DanceGameController::Score() const {
    const DanceCoinsBar* bar = coinsBar.Get();
    // Coins still in flight do not count yet. A landed total of 12.2 gives 13, and without a bar
    // the score is 0.
    return bar ? static_cast<int>(std::ceil(bar->coinsCollected)) : 0;
}

void DanceGameController::PatternCompleted() {
    // A percent of 0 makes the clock use its own timePercentBonus: by default 25 percent of 20 s,
    // so 5 s.
    if (DanceTimer* clock = danceTimer.Get()) clock->AddTimeBonus(0, false);
    AddCoins();
}

void DanceGameController::AddCoins(std::optional<engine::Vector3> pos) {
    engine::Camera* cam = engine::Camera::main();
    // Without a position the coins start from the middle of the screen, or from the zero vector
    // when there is no camera.
    if (!pos) pos = cam ? cam->ViewportToScreenPoint({0.5f, 0.5f, 0}) : engine::Vector3{};
    if (DanceCoinsBar* bar = coinsBar.Get()) bar->AddCoins(PatternController::coinValue(), *pos);
    SpawnCoinEffect();
}

void DanceGameController::SpawnCoinEffect() {
    engine::GameObject* fx = coinFX.Get();
    engine::Camera* cam = engine::Camera::main();
    if (!fx || !cam) return;
    engine::Vector3 at = cam->ViewportToWorldPoint({0.5f, 0.6f, 0});
    at.z = cam->transform()->position().z;
    fx->transform()->SetPosition(at);
    // Switching it off first makes an effect that is still active start again; SetActive(true)
    // alone would change nothing on it.
    fx->SetActive(false);
    fx->SetActive(true);
}

// GameOver shrinks the button to 0 and PartialRestart brings it back to 1; the object stays active
// throughout.
void DanceGameController::ScalePauseButton(float to) {
    if (engine::GameObject* pause = pauseButton.Get())
        engine::Tweens::Scale(pause->transform(), to, 0.3f).SetEase(engine::Ease::OutSine);
}

// DanceTimer calls this when the clock reaches zero. The pause button, patterns and action buttons
// are put away before EndGame takes over.
void DanceGameController::GameOver() {
    engine::Log::Info(fmt::format("DanceGameController: the clock ran out, score {}", Score()));
    ScalePauseButton(0);
    if (PatternController* patterns = Patterns()) {
        patterns->HidePatternsUI(true, 0, false, false);
        patterns->HideActionButtons(true, 0);
    }
    EndGame(false);
    SetCameraAnimation(false);
    if (ActionClickHandler* handler = ActionClickHandler::instance.Get())
        if (SnapToScreenPosition* hint = handler->hintFX.Get()) hint->Hide();
}

void DanceGameController::LooseEndGame() {
    // The ad offer comes once per game: after it has been used, the next end goes straight to the
    // lost pop-up.
    if (!continueForAdUsed)
        ShowWatchAdPopUp();
    else
        ShowGameLostPopUp();
}

void DanceGameController::PartialRestart() {
    // Reported before anything restarts, so the event carries the score at which the player chose
    // to continue.
    GoogleAnalytics::TrackEvent("Minigames", "Watch Ad To Continue", "Dancing score", Score());
    BaseMinigameController::PartialRestart();
    ScalePauseButton(1);
    // 100 percent is a full clock. The timer also clears its own gameOver flag there, without
    // which it would never count down again.
    if (DanceTimer* clock = danceTimer.Get()) clock->PartialRestart(100);
    // GameOver switched this animation off, so continuing has to switch it on again.
    EnableCameraAnimation();
    engine::Log::Info("DanceGameController: the game continues");
    if (PatternController* patterns = Patterns()) {
        if (tapToContinue)
            patterns->ActivateTapToContinue();
        else
            patterns->ContinueGame();
    }
}

void DanceGameController::Pause() {
    // The base call comes first because `isPaused` is read after it: the branch follows the state
    // that call leaves, and this one method serves both pausing and resuming.
    BaseMinigameController::Pause();
    PatternController* patterns = Patterns();
    ActionClickHandler* handler = ActionClickHandler::instance.Get();
    SnapToScreenPosition* hint = handler ? handler->hintFX.Get() : nullptr;
    engine::Animator* animator = cameraAnimator.Get();
    if (isPaused) {
        engine::Tweens::PauseAll();
        // The mode has to be stored before PAUSED overwrites it. DanceTimer counts only in
        // PATTERNS_MODE, so the change of mode is also what stops the clock.
        if (patterns) patterns->lastState = PatternController::patternType;
        PatternController::patternType = PatternType::PAUSED;
        if (TimerController* clock = TimerController::instance.Get()) clock->PauseTimerSound(true);
        if (hint) hint->PauseHint(true);
        // The speed is changed and not the enabled flag, so resuming does not switch on an
        // animation that was off before the pause.
        if (animator) animator->speed = 0;
    } else {
        engine::Tweens::PlayAll();
        if (patterns) PatternController::patternType = patterns->lastState;
        if (TimerController* clock = TimerController::instance.Get()) clock->PauseTimerSound(false);
        if (hint) hint->PauseHint(false);
        if (animator) animator->speed = 1;
    }
}

RewardData DanceGameController::GenerateRewardData() {
    RewardData data = BaseMinigameController::GenerateRewardData();
    const int s = Score();
    // Without ads the landed count is treated as already multiplied: it is divided back for the
    // score but paid whole as coins. Were the multiplier 2, 80 landed coins would give a score of
    // 40 and pay 80.
    data.score = noAds ? s / GlobalVariables::doubleCoinsNoAdsMultipler : s;
    data.highscore = SavedInt("DanceMiniGameHighscore", 0);
    // The doubled product is cut to whole coins before the bounds apply: with a factor of 2, a
    // score of 10 gives 20 and pays the minimum of 30.
    if (noAds)
        data.coinsCollected = std::clamp(s, kMinCoins, kMaxCoins);
    else if (doubledCoins)
        data.coinsCollected = std::clamp(
            static_cast<int>(GlobalVariables::GetDoubleCoinsMultipler(data.score) * static_cast<float>(data.score)),
            kMinCoins, kMaxCoins);
    else
        data.coinsCollected = data.score;
    // Only a finished game may store a high score. `data.highscore` keeps the value from before
    // this game even when a new one is saved, so the end text receives both numbers.
    if (gameEnd) {
        if (data.score > data.highscore) Kelvanto::SavedData::SetInt("DanceMiniGameHighscore", data.score);
        const int score = data.score, highscore = data.highscore;
        engine::Handle<DanceGameController> self(this);
        // The numbers are copied because `data` is returned long before the 0.35 s are over, and
        // the handle covers a controller destroyed in the meantime.
        engine::Tweens::DelayedCall(0.35f, [self, score, highscore] {
            if (DanceGameController* c = self.Get()) c->SetGameEndText(score, highscore);
        }).SetTarget(static_cast<const engine::Object*>(this));
    }
    return data;
}

void DanceGameController::SaveCoinsOnManuallExit() {
    // The flag makes this a single payment: a second call adds nothing, nor does a call after the
    // reward has been marked as collected.
    if (!rewardCollected) {
        // The bounds apply to what this game adds, never to the total saved before.
        const int s = Score();
        AddSavedCoins(doubledCoins ? std::clamp(s, kMinCoins, kMaxCoins) : s);
    }
    rewardCollected = true;
}

void DanceGameController::ShowGameLostPopUp() {
    // Set before the base call, so that a reward generated from here on counts as final and may
    // store the high score.
    gameEnd = true;
    BaseMinigameController::ShowGameLostPopUp();
    // The developer key E comes here without passing through GameOver, so the camera is stopped
    // here as well.
    SetCameraAnimation(false);
    const int s = Score();
    const PatternController* patterns = Patterns();
    GoogleAnalytics::TrackEvent("Minigames", "Coins Collected", "Dancing", s);
    GoogleAnalytics::TrackEvent("Minigames", "Score", "Dancing", s);
    GoogleAnalytics::TrackEvent("Dancing", "Unlocked Buttons Count", std::to_string(patterns ? patterns->movesCount : 0));
    GoogleAnalytics::TrackEvent("Dancing", "Freestyle Reach Count", std::to_string(patterns ? patterns->freestyleCount : 0));
    engine::Log::Info(fmt::format("DanceGameController: game lost, score {}", s));
}

void DanceGameController::ExitGame(bool manually) {
    // The two ad events are sent as 1 or 0, so their average is the share of games in which the ad
    // was used. Manual exits are left out of it.
    if (!manually) {
        GoogleAnalytics::TrackEvent("Minigames", "Watch Ad To Get More Coins", "Dancing", doubledCoins ? 1 : 0);
        GoogleAnalytics::TrackEvent("Minigames", "Watch Ad To Continue Percentage", "Dancing", continueForAdUsed ? 1 : 0);
    }
    BaseMinigameController::ExitGame(manually);
}

void DanceGameController::ExitGameManually() {
    // Reports the whole seconds spent in the scene; the manual exit that follows skips the ad
    // events.
    GoogleAnalytics::TrackEvent("Minigames", "Exit", "Dancing",
                                static_cast<int>(engine::Time::realtimeSinceStartup() - sceneStartTime));
    ExitGame(true);
}

}  // namespace game
