#include "progression/ball_shop_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "progression/new_item_notification.h"

namespace game {

int BallShopController::ownedCount = 0;
engine::Handle<BallShopController> BallShopController::instance;
std::vector<SpawnData> BallShopController::availableBallItemsData;

namespace {
[[maybe_unused]] const bool kResetRegistered = (engine::ProcessState::RegisterReset([] {
                                                    BallShopController::ownedCount = 0;
                                                    BallShopController::instance.Reset();
                                                    BallShopController::availableBallItemsData.clear();
                                                }),
                                                true);
}  // namespace

void BallShopController::Awake() {
    instance = this;
    ballItemsData.clear();
    for (int n = 1; n <= 19; ++n) ballItemsData.push_back({"doll " + std::to_string(n), n, false});
    gameObject()->SetActive(false);
}

void BallShopController::OpenShop() { gameObject()->SetActive(true); }

void BallShopController::CloseShop() { gameObject()->SetActive(false); }

void BallShopController::CanPurchaseNewVobbleBall() {}

void BallShopController::TryDisableShopButton() {
    BallShopController* shop = instance.Get();
    if (!shop) return;
    if (NewItemNotification* badge = shop->newItemNotification.Get()) badge->Hide();
}

void BallShopController::TryShowShopButton() {
    BallShopController* shop = instance.Get();
    if (!shop) return;
    if (engine::GameObject* button = shop->shopButton.Get()) button->SetActive(true);
}

void BallShopController::ShowBallOpenBG() {
    BallShopController* shop = instance.Get();
    if (shop && shop->ballOpenBG) shop->ballOpenBG->SetActive(true);
}

void BallShopController::HideBallOpenBG() {
    BallShopController* shop = instance.Get();
    if (shop && shop->ballOpenBG) shop->ballOpenBG->SetActive(false);
}

}  // namespace game
