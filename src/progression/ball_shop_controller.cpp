/*
 * Sells dolls packed in balls for coins and keeps the pool of dolls not yet handed out. Opening
 * the panel shows the next price and fades it in; buying draws a random pool entry, has the world
 * spawn its ball, takes the coins and closes the panel. The pool and the owned count are static
 * and shared with callers that hand out dolls without a purchase, while saved "Shop_" keys record
 * which dolls are gone. The static functions reach the scene's shop through `instance` and also
 * work while its panel is hidden. The shop button, its badge and the backdrop behind an opening
 * ball are driven from here too.
 */
#include "progression/ball_shop_controller.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/google_analytics.h"
#include "foundation/saved_data.h"
#include "progression/coins_bar.h"
#include "progression/new_item_notification.h"
#include "progression/vobble_capsule.h"
#include "world/camera_movement.h"
#include "world/doll_behaviour.h"
#include "world/doll_types.h"
#include "world/sound_controller.h"
#include "world/ui_pulsate.h"
#include "world/world.h"

namespace game {

int BallShopController::ownedCount = 0;
engine::Handle<BallShopController> BallShopController::instance;
std::vector<SpawnData> BallShopController::availableBallItemsData;

namespace {
// The comma expression turns the registration call into a bool initializer, so it runs during
// static initialization. The callback puts all three statics back to their starting values; a new
// static of this class needs a line here too.
[[maybe_unused]] const bool kResetRegistered = (engine::ProcessState::RegisterReset([] {
                                                    BallShopController::ownedCount = 0;
                                                    BallShopController::instance.Reset();
                                                    BallShopController::availableBallItemsData.clear();
                                                }),
                                                true);

using Kelvanto::SavedData;

constexpr float kCardSeconds = 0.3f;
constexpr float kBackdropSeconds = 0.3f;
constexpr int kShopDollsLast = 12;  // the shop button hides once more than this many were bought

void PlayFx(SoundsFX sound) {
    if (SoundController* player = SoundController::instance.Get()) player->PlaySound(sound);
}

// The entry's name is part of the saved key, for example "Shop_doll 4", so renaming an entry loses
// its saved ownership.
std::string ShopKey(const SpawnData& entry) { return "Shop_" + entry.name; }

void SetDim(bool shown) {
    if (World* world = World::instance.Get())
        if (engine::GameObject* dim = world->dimScreen.Get()) dim->SetActive(shown);
}

// The list can hold handles whose doll no longer exists, so each is resolved instead of testing
// the list for emptiness.
bool AnyDoll() {
    const World* world = World::instance.Get();
    if (!world) return false;
    return std::any_of(world->dolls.begin(), world->dolls.end(), [](const auto& d) { return d.Get(); });
}

void SetAlpha(engine::SpriteRenderer* sprite, float alpha) {
    engine::Color c = sprite->color;
    c.a = alpha;
    sprite->color = c;
}
}  // namespace

// One price for each of the 19 dolls listed in Awake, used when the scene sets no prices of its
// own.
const std::vector<int>& BallShopController::DefaultPrices() {
    static const std::vector<int> ladder = {15,   30,   50,   100,   150,   300,   500,   800,   1000, 1200,
                                            1500, 2500, 5000, 7500, 10000, 12000, 15000, 17500, 20000};
    return ladder;
}

// Builds the full catalogue, "doll 1" to "doll 19", with nothing owned. The pool is left alone
// here. The object then deactivates itself, so the panel starts closed while `instance` stays set
// for the static functions.
void BallShopController::Awake() {
    instance = this;
    if (prices.empty()) prices = DefaultPrices();
    ballItemsData.clear();
    for (int n = 1; n <= 19; ++n)
        ballItemsData.push_back({"doll " + std::to_string(n), SpawnType::Doll, n, false});
    gameObject()->SetActive(false);
}

void BallShopController::OnDestroy() {
    // Clears the handle only if it still points here, so destroying an old shop does not drop a
    // newer one.
    if (instance.Get() == this) instance.Reset();
}

void BallShopController::PageView(const std::string& page) {
    Kelvanto::GoogleAnalytics::TrackPageview(page);
    engine::Log::Info("BallShopController: page view \"" + page + "\"");
}

// The step on the price list is ownedCount - 1, clamped to the list. With the default prices, 0 or
// 1 owned gives 15, 5 owned gives index 4 and 150, and 25 owned stays at the last price, 20000.
// Only an empty list gives no price.
std::optional<int> BallShopController::NextPrice() const {
    if (prices.empty()) return std::nullopt;
    const int last = static_cast<int>(prices.size()) - 1;
    return prices[static_cast<size_t>(std::clamp(ownedCount - 1, 0, last))];
}

// ---- the panel ----

void BallShopController::OpenShop() {
    if (gameObject()->activeSelf()) return;  // already open (and dimmed)
    // NextPrice clamps, so running past the end has to be caught here: with 19 prices the panel
    // stops opening at 20 owned.
    if (ownedCount - 1 >= static_cast<int>(prices.size())) {
        // Nothing left to sell: no panel, so no dim layer that nothing would clear.
        engine::Log::Warning("BallShopController::OpenShop: no price for the next ball");
        SetDim(false);
        return;
    }
    SetDim(true);
    PlayFx(SoundsFX::PopupShow);
    // The pictures repeat when there are fewer of them than dolls: 7 owned with 5 sprites shows
    // index 2.
    if (engine::Image* image = ballImage.Get(); image && !ballSprites.empty())
        image->sprite = ballSprites[static_cast<size_t>(ownedCount) % ballSprites.size()];
    gameObject()->SetActive(true);
    engine::Transform* buy = btnBuy ? btnBuy->transform() : nullptr;
    if (buy) buy->SetLocalScale({0, 0, 0});

    if (engine::Text* label = price.Get())
        if (const std::optional<int> cost = NextPrice()) label->text = std::to_string(*cost);
    if (engine::Text* label = textCounter.Get())
        label->text = std::to_string(boughtDollsCount) + "/" + std::to_string(DOLLS_COUNT_IN_SHOP);

    if (engine::Transform* card = popupTable.Get()) {
        card->SetLocalScale({0, 0, 0});
        engine::Tweens::Scale(card, 1, kCardSeconds).SetEase(engine::Ease::OutSine);
    }
    EnablePulsate();
    // The delay equals the length of the panel's fade, so the buy button starts to grow just as
    // the fade ends and the panel begins to take input.
    if (buy)
        engine::Tweens::Scale(buy, 1, kCardSeconds).SetDelay(fadeInDuration).SetEase(engine::Ease::OutBack);
    // The group takes no input until the fade completes, which keeps taps off a half-visible
    // panel. The callbacks hold a handle instead of the pointer, since the group may be destroyed
    // while the tween is still running.
    if (engine::CanvasGroup* group = canvasGroup.Get()) {
        group->alpha = 0;
        group->interactable = false;
        group->blocksRaycasts = false;
        engine::Handle<engine::CanvasGroup> g(group);
        // A fade left from an earlier opening would write the same alpha as the new one.
        engine::Tweens::Kill(this);
        engine::Tweens::Value(0, 1, fadeInDuration,
                              [g](float a) {
                                  if (engine::CanvasGroup* c = g.Get()) c->alpha = a;
                              })
            .SetEase(engine::Ease::OutQuad)
            .SetTarget(this)
            .OnComplete([g] {
                if (engine::CanvasGroup* c = g.Get()) {
                    c->interactable = true;
                    c->blocksRaycasts = true;
                }
            });
    }
    PageView("Shop");
}

void BallShopController::CloseShop() {
    PlayFx(SoundsFX::PopupHide);
    // The opening fade has this object as its target. Left running, it would make the group
    // interactable again after the lines below switch input off.
    engine::Tweens::Kill(this);
    gameObject()->SetActive(false);
    if (engine::CanvasGroup* group = canvasGroup.Get()) {
        group->interactable = false;
        group->blocksRaycasts = false;
    }
    if (UIPulsate* pulse = ballPulsate.Get()) pulse->SetEnabled(false);
    PageView("Room");
    SetDim(false);
}

void BallShopController::EnablePulsate() {
    if (UIPulsate* pulse = ballPulsate.Get()) pulse->SetEnabled(true);
}

// Checks everything that can refuse the sale before changing anything, then works in a fixed
// order: ball, coins, saved count, shop button, closing. Having exactly the price is enough.
void BallShopController::Buy() {
    // A closed shop sells nothing (two taps in one frame buy once).
    if (!gameObject()->activeInHierarchy()) return;
    if (availableBallItemsData.empty()) {
        engine::Log::Error(fmt::format("Available ball items count is: {}", availableBallItemsData.size()));
        return;
    }
    const std::optional<int> cost = NextPrice();
    CoinsBar* bar = World::coinsBar.Get();
    if (!cost || !bar) {
        engine::Log::Error("BallShopController::Buy: no price list or no coin counter");
        return;
    }
    World* world = World::instance.Get();
    if (bar->value < *cost) {
        engine::Log::Info(fmt::format("BallShopController: {} coins do not buy a {}-coin ball", bar->value, *cost));
        bar->CoinsNotEnough();
        if (SoundController* player = SoundController::instance.Get()) player->PlaySound(Sounds::NotEnough);
        if (world) {
            // The shop closes before the popup offering coins for an ad opens. Without a world
            // there is no such popup, and the panel just closes itself.
            world->ShopClose();
            world->OpenWatchAdGetCoinsPopUp(true);
        } else {
            CloseShop();
        }
        return;
    }
    // The ball first: coins are taken only for a ball that exists.
    if (!SpawnBall(std::nullopt)) {
        engine::Log::Error(fmt::format("Available ball items count is: {}", availableBallItemsData.size()));
        return;
    }
    bar->RemoveCoins(*cost);
    PlayFx(SoundsFX::ClickBuy);
    // Counted up from the saved value, not from the member, which is only a copy for the panel's
    // counter.
    boughtDollsCount = World::SavedInt("bought_dolls_count", 0) + 1;
    SavedData::SetInt("bought_dolls_count", boughtDollsCount);
    engine::Log::Info(fmt::format("BallShopController: a ball bought for {} coins", *cost));
    // SpawnBall has already made this call, but before the new count was saved. Only this one sees
    // the purchase, so the 13th bought doll hides the button right away.
    TryDisableShopButton();
    // Through the room, so the room takes touches again.
    if (world)
        world->ShopClose();
    else
        CloseShop();
}

// ---- the pool ----

AnimalData BallShopController::TakeEntry(size_t index) {
    // A copy, because the erase below would invalidate a reference into the pool.
    const SpawnData entry = availableBallItemsData[index];
    if (BallShopController* shop = instance.Get())
        for (SpawnData& item : shop->ballItemsData)
            if (item.name == entry.name) item.owned = true;
    SavedData::SetInt(ShopKey(entry), 1);
    availableBallItemsData.erase(availableBallItemsData.begin() + static_cast<std::ptrdiff_t>(index));
    return AnimalData(entry.dollType, DollLifeTypes::Adult);
}

// Spawns a ball with a random doll from the pool, passing `position` on to the world as it is.
// Returns false, with no doll taken, when the pool is empty or there is no world; Buy relies on
// this to charge nothing.
bool BallShopController::SpawnBall(std::optional<engine::Vector3> position) {
    // Drops dolls the save already lists as handed out, so the draw cannot repeat one. This can
    // empty the pool, hence the emptiness check after it.
    TryRemoveSpawnedItems();
    World* world = World::instance.Get();
    if (availableBallItemsData.empty() || !world) return false;
    const int count = static_cast<int>(availableBallItemsData.size());
    const int index = engine::Random::Range(0, count);
    if (index < 0 || index >= count) {
        engine::Log::Error("BallShopController.Buy(): randomItem is null");
        return false;
    }
    const SpawnData entry = availableBallItemsData[static_cast<size_t>(index)];
    world->SpawnVobbleBall(AnimalData(entry.dollType, DollLifeTypes::Adult), position);
    // The entry leaves the pool only after the ball is requested. `index` must still name the same
    // entry here, so nothing in between may change the pool.
    TakeEntry(static_cast<size_t>(index));
    TryDisableShopButton();
    VobbleCapsule::ActivateClue();
    return true;
}

// Hands out a doll without a ball or a price: the entry is taken and saved at once, and the owned
// count rises, which moves the next price up a step.
std::optional<AnimalData> BallShopController::RandomAnimal() {
    if (availableBallItemsData.empty()) return std::nullopt;
    const int count = static_cast<int>(availableBallItemsData.size());
    const int index = engine::Random::Range(0, count);
    if (index < 0 || index >= count) {
        engine::Log::Error("BallShopController.Buy(): randomItem is null");
        return std::nullopt;
    }
    AnimalData data = TakeEntry(static_cast<size_t>(index));
    ++ownedCount;
    TryDisableShopButton();
    return data;
}

// First half of a handover in two steps: the entry leaves the pool and counts as owned, but
// nothing is saved. SaveHandedOut with the entry's name completes it; until then the save still
// lists the doll as not handed out.
std::optional<SpawnData> BallShopController::TakeRandomEntry() {
    if (availableBallItemsData.empty()) return std::nullopt;
    const int count = static_cast<int>(availableBallItemsData.size());
    const size_t index = static_cast<size_t>(std::clamp(engine::Random::Range(0, count), 0, count - 1));
    const SpawnData entry = availableBallItemsData[index];
    availableBallItemsData.erase(availableBallItemsData.begin() + static_cast<std::ptrdiff_t>(index));
    ++ownedCount;
    return entry;
}

// Expects the bare entry name, such as "doll 4", and builds the same key as ShopKey. It leaves the
// pool and the owned count alone, since TakeRandomEntry has already changed both.
void BallShopController::SaveHandedOut(const std::string& entryName) {
    if (BallShopController* shop = instance.Get())
        for (SpawnData& item : shop->ballItemsData)
            if (item.name == entryName) item.owned = true;
    SavedData::SetInt("Shop_" + entryName, 1);
    TryDisableShopButton();
}

bool BallShopController::IsAvailableBallsLeft() { return !availableBallItemsData.empty(); }

void BallShopController::TryRemoveSpawnedItems() {
    auto& pool = availableBallItemsData;
    // Erasing returns the iterator to the following entry, so the loop advances only when it keeps
    // one; advancing in both cases would skip entries.
    for (auto it = pool.begin(); it != pool.end();) {
        if (World::SavedInt(ShopKey(*it), 0) == 1) {
            engine::Log::Error(DollTypesName(it->dollType) + "exist");
            it = pool.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- the shop button and its badge ----

void BallShopController::TryDisableShopButton() {
    BallShopController* shop = instance.Get();
    if (!shop) return;
    shop->boughtDollsCount = World::SavedInt("bought_dolls_count", 0);
    if (shop->boughtDollsCount > kShopDollsLast)
        if (engine::GameObject* button = shop->shopButton.Get()) button->SetActive(false);
    if (NewItemNotification* badge = shop->newItemNotification.Get()) badge->Hide();
}

// The counterpart for 0 to 12 bought dolls. It only ever shows the button and leaves the badge
// alone.
void BallShopController::TryShowShopButton() {
    BallShopController* shop = instance.Get();
    if (!shop) return;
    shop->boughtDollsCount = World::SavedInt("bought_dolls_count", 0);
    if (shop->boughtDollsCount <= kShopDollsLast)
        if (engine::GameObject* button = shop->shopButton.Get()) button->SetActive(true);
}

// Brings the badge on the shop button in line with the coin counter, so it has to be called again
// when coins, owned dolls or the panel change.
void BallShopController::CanPurchaseNewVobbleBall() {
    BallShopController* shop = instance.Get();
    if (!shop) return;
    NewItemNotification* badge = shop->newItemNotification.Get();
    const CoinsBar* bar = World::coinsBar.Get();
    // Unlike NextPrice this does not clamp: with no doll owned the step is -1 and nothing counts
    // as affordable. With the default prices, 3 owned gives step 2, so 50 coins are enough.
    const int step = ownedCount - 1;
    // An open panel counts as not affordable, which takes the badge down while the player is in
    // the shop.
    const bool affordable = !shop->gameObject()->activeSelf() && step >= 0 &&
                            step < static_cast<int>(shop->prices.size()) && bar &&
                            bar->value >= shop->prices[static_cast<size_t>(step)];
    if (affordable) {
        if (!badge || badge->state == NotificationState::Enabled) return;
        // The badge waits until at least one doll is alive in the room.
        if (AnyDoll()) badge->Show(NotificationType::NewShopItem, shop->notificationSprite);
        return;
    }
    if (badge && badge->state == NotificationState::Enabled) badge->Hide();
}

// ---- the backdrop of an opening ball ----

void BallShopController::ShowBallOpenBG() {
    BallShopController* shop = instance.Get();
    engine::GameObject* backdrop = shop ? shop->ballOpenBG.Get() : nullptr;
    if (!backdrop) return;
    backdrop->SetActive(true);
    auto* sprite = backdrop->GetComponent<engine::SpriteRenderer>();
    // A backdrop without a sprite is still shown, just without the fade.
    if (!sprite) return;
    // A hide fade still running on this sprite would end by deactivating the backdrop just shown.
    engine::Tweens::Kill(sprite);
    SetAlpha(sprite, 0);
    engine::Handle<engine::SpriteRenderer> s(sprite);
    engine::Tweens::Value(0, 1, kBackdropSeconds, [s](float a) {
        if (engine::SpriteRenderer* r = s.Get()) SetAlpha(r, a);
    }).SetTarget(sprite);
}

// Fades the backdrop out and deactivates it at the end. Each path also stops the confetti: at once
// when there is nothing to fade, otherwise after the fade.
void BallShopController::HideBallOpenBG() {
    BallShopController* shop = instance.Get();
    engine::GameObject* backdrop = shop ? shop->ballOpenBG.Get() : nullptr;
    auto hideConfetti = [] {
        if (CameraMovement* mover = CameraMovement::instance.Get()) mover->DisableOpenBallParticle();
    };
    if (!backdrop) {
        hideConfetti();
        return;
    }
    auto* sprite = backdrop->GetComponent<engine::SpriteRenderer>();
    if (!sprite) {
        backdrop->SetActive(false);
        hideConfetti();
        return;
    }
    engine::Tweens::Kill(sprite);
    engine::Handle<engine::SpriteRenderer> s(sprite);
    // Starts from the current alpha, so hiding during the fade-in does not flash: caught at 0.4,
    // it goes from 0.4 to 0.
    engine::Tweens::Value(sprite->color.a, 0, kBackdropSeconds,
                          [s](float a) {
                              if (engine::SpriteRenderer* r = s.Get()) SetAlpha(r, a);
                          })
        .SetTarget(sprite)
        .OnComplete([s, hideConfetti] {
            if (engine::SpriteRenderer* r = s.Get()) r->gameObject()->SetActive(false);
            hideConfetti();
        });
}

}  // namespace game
