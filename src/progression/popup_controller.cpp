#include "progression/popup_controller.h"

#include <utility>

#include "engine/core/game_object.h"
#include "progression/coins_bar.h"
#include "world/world.h"

namespace game {

void PopupController::SetAnimalBaby(ZuzuBall*) {}
void PopupController::InitPopupData(const RewardData*) {}
void PopupController::UpdateCoinsText(int) {}

void PopupController::Close() {
    World* world = World::instance.Get();
    switch (popupType) {
        case Popups::PrivacyPolicy:
            gameObject()->SetActive(false);
            return;
        case Popups::Shop:
            if (world) world->ShopClose();
            return;
        case Popups::Games:
            if (world) world->GamesClose();
            return;
        case Popups::BonusCoins:
            if (CoinsBar* bar = World::coinsBar.Get())
                bar->AddCoins(bonusCoinsReward, transform()->position());
            if (onPaid) std::exchange(onPaid, nullptr)();
            break;
        default:
            break;
    }
    if (world) {
        world->ActivateNoDecorateGroup();
        world->popupActive = false;
    }
    engine::Object::Destroy(gameObject());
}

}  // namespace game
