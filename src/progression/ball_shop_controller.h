#pragma once

#include "engine/core/component.h"

namespace game {

class NewItemNotification;

// Stand-in of the ball shop until coins and the shop are built: the panel opens and closes, the
// badge operations do the least, nothing is sold. The panel's object is this component's object; it
// claims `instance` when created and then hides itself (the shop starts closed). Main thread only.
class BallShopController : public engine::Component {
public:
    // Dolls handed out so far in this room (rebuilt at every room load).
    static int ownedCount;
    static engine::Handle<BallShopController> instance;

    engine::Handle<NewItemNotification> newItemNotification;
    // The white backdrop behind a ball that opens.
    engine::Handle<engine::GameObject> ballOpenBG;
    engine::Handle<engine::GameObject> shopButton;

    void OpenShop();
    void CloseShop();

    // Badge check (nothing to buy yet).
    static void CanPurchaseNewVobbleBall();
    static void TryDisableShopButton();
    static void TryShowShopButton();
    static void ShowBallOpenBG();
    static void HideBallOpenBG();

    void Awake() override;
};

}  // namespace game
