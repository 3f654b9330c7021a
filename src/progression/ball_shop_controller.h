#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "world/animal_data.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace game {

class NewItemNotification;
class UIPulsate;

enum class SpawnType { Doll = 0, Toy = 1, ToyNoDecorate = 2, Bed = 3 };

// One entry of the ball pool: a doll the shop or the capsule can hand out.
struct SpawnData {
    std::string name;  // "doll <n>": the saved "Shop_" + name is 1 once it was handed out
    SpawnType spawnType = SpawnType::Doll;
    int dollType = 0;  // a DollTypes value
    bool owned = false;
};

// The ball shop: a panel that sells one ball at a time at a rising price. Every doll but the free
// first one comes out of one pool that the shop shares with the clue hunt's capsule, each exactly
// once. A badge on the shop button says when the next ball is affordable (while a doll stands in
// the room).
//
// A ball is paid only once it exists: Buy takes the ball out of the pool and puts it in the room
// first, then takes the coins. A purchase the coins do not cover flashes the counter and offers
// coins for an ad. The panel's object is this component's object; Awake claims `instance`, builds
// the pool's entries and hides the panel (the shop starts closed). The panel's fades run on tweens
// of this component. Main thread only.
class BallShopController : public engine::Component {
public:
    static constexpr int IMPLEMENTED_DOLLS_COUNT = 20;
    static constexpr int DOLLS_COUNT_IN_CAPSULE = 6;
    static constexpr int DOLLS_COUNT_IN_SHOP = 13;

    // Dolls handed out so far (rebuilt at every room load).
    static int ownedCount;
    static engine::Handle<BallShopController> instance;
    // The pool: entries not handed out yet (rebuilt at every room load).
    static std::vector<SpawnData> availableBallItemsData;

    int boughtDollsCount = 0;
    // The white backdrop behind a ball that opens (a world sprite).
    engine::Handle<engine::GameObject> ballOpenBG;
    engine::Handle<NewItemNotification> newItemNotification;
    std::shared_ptr<engine::Sprite> notificationSprite;
    // All pool entries: doll types 1 to 19 (type 0 is the free first ball), built at creation.
    std::vector<SpawnData> ballItemsData;
    engine::Handle<engine::GameObject> shopButton;
    engine::Handle<engine::GameObject> btnBuy;
    engine::Handle<engine::Text> price;
    engine::Handle<engine::Text> textCounter;
    float fadeInDuration = 0.3f;
    engine::Handle<engine::CanvasGroup> canvasGroup;
    engine::Handle<UIPulsate> ballPulsate;
    engine::Handle<engine::Transform> popupTable;
    // The price of the next ball by purchase step (ownedCount - 1).
    std::vector<int> prices;
    std::vector<std::shared_ptr<engine::Sprite>> ballSprites;
    engine::Handle<engine::Image> ballImage;

    // The price ladder a new shop starts with.
    static const std::vector<int>& DefaultPrices();

    void OpenShop();
    void CloseShop();
    // The buy button.
    void Buy();
    void EnablePulsate();

    // A random doll of the pool in a new ball in the room (at `position`, else where the room puts
    // new balls). False, and nothing changes, when the pool has none.
    static bool SpawnBall(std::optional<engine::Vector3> position);
    // A random doll of the pool for the capsule's ball; none when the pool is empty.
    static std::optional<AnimalData> RandomAnimal();
    // A random entry for the capsule's ball: out of the live pool (counted as owned), not yet saved
    // as handed out; SaveHandedOut does that once its ball has landed. nullopt: the pool is empty.
    static std::optional<SpawnData> TakeRandomEntry();
    static void SaveHandedOut(const std::string& entryName);
    static bool IsAvailableBallsLeft();
    // Takes out of the pool every entry already saved as handed out.
    static void TryRemoveSpawnedItems();
    static void TryShowShopButton();
    static void TryDisableShopButton();
    // The badge check.
    static void CanPurchaseNewVobbleBall();
    static void ShowBallOpenBG();
    static void HideBallOpenBG();

    // The price of the next ball: prices[ownedCount - 1] within the list (none without prices).
    std::optional<int> NextPrice() const;

    void Awake() override;
    void OnDestroy() override;

private:
    // Takes the chosen entry out of the pool and records it as handed out.
    static AnimalData TakeEntry(size_t index);
    static void PageView(const std::string& page);
};

}  // namespace game
