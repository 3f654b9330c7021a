#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace game {

class NewItemNotification;

// One entry of the ball pool: a doll the shop can hand out.
struct SpawnData {
    std::string name;  // "doll <n>": the saved "Shop_" + name is 1 once it was bought
    int dollType = 0;  // a DollTypes value
    bool owned = false;
};

// Stand-in of the ball shop until coins and the shop are built: the panel opens and closes, the
// badge operations do the least, nothing is sold. The panel's object is this component's object; it
// claims `instance` when created and then hides itself (the shop starts closed). Main thread only.
class BallShopController : public engine::Component {
public:
    // Dolls handed out so far in this room (rebuilt at every room load).
    static int ownedCount;
    static engine::Handle<BallShopController> instance;
    // The pool entries not bought yet (rebuilt at every room load).
    static std::vector<SpawnData> availableBallItemsData;

    // All pool entries: doll types 1 to 19 (type 0 is the free first ball), built at creation.
    std::vector<SpawnData> ballItemsData;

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
