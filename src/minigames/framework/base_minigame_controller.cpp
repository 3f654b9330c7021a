#include "minigames/framework/base_minigame_controller.h"

// Bodies to be filled in by the minigame framework; until then every operation does nothing, so
// the popups that call them can already be wired.

namespace game {

void BaseMinigameController::Awake() {}
void BaseMinigameController::LooseEndGame() {}
void BaseMinigameController::HideHomeButton() {}
void BaseMinigameController::WinEndGame() {}
void BaseMinigameController::ShowWatchAdPopUp() {}
void BaseMinigameController::UpdateCoinsText() {}
RewardData BaseMinigameController::GenerateRewardData() {
    RewardData data;
    data.skinName = playerTwirlet;
    return data;
}
void BaseMinigameController::ShowGameLostPopUp() {}
void BaseMinigameController::ShowGameWinPopUp() {}
void BaseMinigameController::PartialRestart() {}
void BaseMinigameController::Restart() {}
void BaseMinigameController::Pause() {}
void BaseMinigameController::SaveCoinsOnManuallExit() {}
void BaseMinigameController::ExitGame(bool) {}
void BaseMinigameController::OnFadeOutComplete() {}
void BaseMinigameController::SetGameEndText(int, int) {}
void BaseMinigameController::PlayTextStampAnimation() {}
void BaseMinigameController::FadeOut(float) {}
void BaseMinigameController::FadeIn(float) {}
void BaseMinigameController::EndGame(bool) {}
void BaseMinigameController::HideWatchAdPopUp() {}
void BaseMinigameController::HideNoAdsPopup() {}
void BaseMinigameController::UserHideWatchAdPopUp() {}
void BaseMinigameController::ShowAd() {}
void BaseMinigameController::DoubleCoins(bool, std::function<void()>) {}
void BaseMinigameController::SaveCoins() {}
void BaseMinigameController::LoadSceneAssync(Scenes) {}
void BaseMinigameController::LoadScene(Scenes) {}

}  // namespace game
