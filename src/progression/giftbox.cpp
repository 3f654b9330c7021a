/*
 * Turns a touched box into its reward and keeps the saved gift list in step with it. Start settles
 * the kind and shows the matching look, Update animates two scales, and OnTouch hands over to one
 * of three Open methods. Furniture and eye-spy gifts leave World's list in OnTouch itself, while a
 * coin gift leaves it through a callback that may run long after the box is gone. That callback
 * therefore works from copies and handles, not from the box.
 */
#include "progression/giftbox.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/prefab.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/saved_data.h"
#include "progression/ball_shop_controller.h"
#include "progression/coins_bar.h"
#include "progression/item_spy_glass.h"
#include "progression/items_display.h"
#include "progression/popup_controller.h"
#include "progression/vobble_capsule.h"
#include "world/black_light_toggle.h"
#include "world/saveable.h"
#include "world/sound_controller.h"
#include "world/visual/scale_by_z.h"
#include "world/world.h"

namespace game {

// No index stands in two of these lists and discoBallID (2) is in none, so the order of the tests
// in GetGiftboxType doesn't affect the result. Keep it that way when adding items.
const std::vector<int> Giftbox::rectangleGifts{6, 8, 10};
const std::vector<int> Giftbox::bigGifts{1, 3, 9, 12};
const std::vector<int> Giftbox::smallGifts{4, 5};

namespace {

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

void PlayFx(SoundsFX sound, float x) {
    if (SoundController* player = SoundController::instance.Get()) player->PlaySound(sound, 1, true, x);
}

// Used for log text only; a value outside the enum gives an empty string.
const char* TypeName(GiftboxType type) {
    switch (type) {
        case GiftboxType::Coins:
            return "Coins";
        case GiftboxType::ItemLevel:
            return "ItemLevel";
        case GiftboxType::ClothesRack:
            return "ClothesRack";
        case GiftboxType::EyeSpy:
            return "EyeSpy";
        case GiftboxType::BigGift:
            return "BigGift";
        case GiftboxType::DiscoBall:
            return "DiscoBall";
        case GiftboxType::SmallGift:
            return "SmallGift";
    }
    return "";
}

// Exact float comparison works here because both sides are copies of one record, not recomputed
// positions. The object handle is left out, as it may be empty by the time of the comparison.
bool SameGift(const GiftData& a, const GiftData& b) {
    return a.x == b.x && a.z == b.z && a.type == b.type && a.coinAmount == b.coinAmount &&
           a.giftIndex == b.giftIndex;
}

}  // namespace

// Index 9 is in bigGifts and gives BigGift; index 7 is in no list and falls through to the plain
// ItemLevel look.
GiftboxType Giftbox::GetGiftboxType(int index) {
    if (index == discoBallID) return GiftboxType::DiscoBall;
    if (Contains(rectangleGifts, index)) return GiftboxType::ClothesRack;
    if (Contains(bigGifts, index)) return GiftboxType::BigGift;
    if (Contains(smallGifts, index)) return GiftboxType::SmallGift;
    return GiftboxType::ItemLevel;
}

// The order of the children differs from the enum's values, so a cast can't replace this switch:
// ClothesRack has the value 2 but is child 4, and BigGift has the value 4 but is child 2. A value
// outside the enum falls back to the plain item look.
int Giftbox::LookIndex(GiftboxType type) {
    switch (type) {
        case GiftboxType::Coins:
            return 0;
        case GiftboxType::ItemLevel:
            return 1;
        case GiftboxType::BigGift:
            return 2;
        case GiftboxType::EyeSpy:
            return 3;
        case GiftboxType::ClothesRack:
            return 4;
        case GiftboxType::DiscoBall:
            return 5;
        case GiftboxType::SmallGift:
            return 6;
    }
    return 1;
}

// The sine is shifted from -1..1 to 0..1 before scaling, so the factor doesn't drop below 1. At t
// = 0.25 the sine is -1 and the factor 1; at t = 0.75 it is 1 and the factor 1.08.
float Giftbox::BreathingFactor(float t) {
    return 1 + kBreathAmount * (std::sin(2 * engine::Mathf::PI * (t - 0.5f)) + 1) / 2;
}

bool Giftbox::IsFurniture(GiftboxType type) {
    return type == GiftboxType::ItemLevel || type == GiftboxType::ClothesRack ||
           type == GiftboxType::BigGift || type == GiftboxType::DiscoBall || type == GiftboxType::SmallGift;
}

// Relies on SmallGift having the highest value; a kind added after it must take its place here.
bool Giftbox::IsKnownType(uint8_t type) { return type <= static_cast<uint8_t>(GiftboxType::SmallGift); }

void Giftbox::Awake() {
    scale = 0;
    transform()->SetLocalScale({0, 0, 0});
    if (!scaleByZ) scaleByZ = gameObject()->GetComponentInChildren<ScaleByZ>(true);
    // Noted before Update first writes the multiplier, so it holds the scene's own value and not
    // one already swollen by breathing.
    if (ScaleByZ* depth = scaleByZ.Get()) startZScale = depth->scaleMultiplier;
}

void Giftbox::Start() {
    // A plain item gift gets its shape from its index here, so type and giftData must be filled in
    // before Start. Only the member changes; giftData.type keeps the saved value.
    if (type == GiftboxType::ItemLevel) type = GetGiftboxType(giftData.giftIndex);

    engine::Transform* looks = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
    const int look = LookIndex(type);
    if (!looks || look >= static_cast<int>(looks->childCount())) {
        engine::Log::Error(fmt::format("Giftbox: the box '{}' has no look {} for a {} gift",
                                       gameObject()->name, look, TypeName(type)));
    } else {
        engine::Transform* shown = looks->GetChild(look);
        // The look's offset moves to the container and the look goes to its origin, so child 0
        // itself carries the offset. OnTouch reads that child's position to place the stars.
        looks->SetLocalPosition(shown->localPosition());
        shown->SetLocalPosition({0, 0, 0});
        shown->gameObject()->SetActive(true);
    }

    const engine::Vector3 p = transform()->position();
    if (World* world = World::instance.Get())
        engine::Instantiate(world->prefabFXStars, p, engine::Quaternion::Identity(), nullptr);
    PlayFx(SoundsFX::GiftBoxAppears, p.x);
}

void Giftbox::Update() {
    // scaleVelocity carries the speed from frame to frame, so it has to stay a member; resetting
    // it would make the growth stutter.
    scale = engine::Mathf::SmoothDamp(scale, 1, scaleVelocity, scaleSmoothTime, engine::Time::deltaTime());
    transform()->SetLocalScale({scale, scale, scale});
    // Multiplies the noted start value and not the current one; otherwise each frame's factor
    // would pile onto the last.
    if (ScaleByZ* depth = scaleByZ.Get())
        depth->scaleMultiplier = startZScale * BreathingFactor(engine::Time::time());
}

void Giftbox::OnTouch(std::shared_ptr<KelvTouch>) {
    // Every finger that lands on the box reaches here, and the box goes only at the frame's end.
    if (opened || IsPendingDestroy() || gameObject()->IsPendingDestroy()) return;
    opened = true;
    for (engine::Collider2D* collider : gameObject()->GetComponentsInChildren<engine::Collider2D>(true))
        collider->SetEnabled(false);

    World* world = World::instance.Get();
    engine::Log::Info(
        fmt::format("Giftbox: opened a gift of kind {} (item {})", TypeName(type), giftData.giftIndex));
    // The reward is handed out before the record is dropped below. OpenCoins deals with its own
    // record.
    if (IsFurniture(type))
        OpenFurniture();
    else if (type == GiftboxType::EyeSpy)
        OpenEyeSpy();
    else if (type == GiftboxType::Coins)
        OpenCoins();

    // A coin gift keeps its saved record until its popup pays (OpenCoins): a quit with the popup
    // open brings the gift back.
    if (world && type != GiftboxType::Coins) {
        auto& list = world->listGifts.list;
        // Found by its object and not by its values, since two gifts may hold equal values.
        const auto it = std::find_if(list.begin(), list.end(),
                                     [this](const GiftData& r) { return r.go.Get() == gameObject(); });
        if (it != list.end()) list.erase(it);
        world->SaveGifts();
    }

    PlayFx(SoundsFX::GiftBoxOpen, transform()->position().x);
    if (world) {
        // The night stars need both the black light on and a night prefab set; otherwise the
        // ordinary ones are used.
        const engine::Prefab& stars = BlackLightToggle::IsOn() && world->prefabFXStarsNight
                                          ? world->prefabFXStarsNight
                                          : world->prefabFXStars;
        const engine::Transform* at = transform()->childCount() > 0 ? transform()->GetChild(0) : transform();
        engine::Instantiate(stars, at->position(), engine::Quaternion::Identity(), nullptr);
    }
    engine::Object::Destroy(gameObject());
    if (world) world->ExtendRoom();
}

void Giftbox::OpenFurniture() {
    ItemsDisplay* display = ItemsDisplay::instance.Get();
    if (!display) return;
    // Ownership is set first so that the refresh after it can take the new item into account.
    display->SetItemOwnedByLevel(giftData.giftIndex);
    display->DisplayItems();
}

void Giftbox::OpenEyeSpy() {
    Kelvanto::SavedData::SetInt("EyeSpy", 1);
    World* world = World::instance.Get();
    if (world) {
        const engine::Vector3 p = transform()->position();
        // The capsule keeps the box's x and z but stands at its own fixed height. It has to be
        // created before TryEnableSpyGlass below, which gives up at once when there is no
        // VobbleCapsule instance.
        engine::GameObject* capsule =
            engine::Instantiate(world->prefabCapsule, {p.x, VobbleCapsule::kHeight, p.z},
                                engine::Quaternion::Identity(), world->gameParent.Get());
        if (capsule) {
            capsule->AddComponent<Saveable>()->key = "EyeSpy";
            for (auto* renderer : capsule->GetComponentsInChildren<engine::SpriteRenderer>(true))
                BlackLightToggle::AddSpriteRendererObject(renderer);
        }
    }
    ItemSpyGlass::TryEnableSpyGlass();
}

void Giftbox::OpenCoins() {
    Kelvanto::SavedData::SetInt("CoinGiftActive", 0);
    World* world = World::instance.Get();
    // The callback outlives this box, so it captures a copy of the record and a handle; a captured
    // this would dangle once the box is destroyed.
    const GiftData record = giftData;
    const engine::Handle<engine::GameObject> box(gameObject());
    // The record leaves the saved list only once the coins are paid (this box, or gone by then).
    auto dropRecord = [record, box] {
        World* w = World::instance.Get();
        if (!w) return;
        auto& list = w->listGifts.list;
        // While the box exists its own handle finds the record. Once it is gone both handles read
        // as empty and the values decide, and a gift with equal values whose box still stands is
        // passed over because its handle is set.
        const auto it = std::find_if(list.begin(), list.end(), [&](const GiftData& r) {
            return (!r.go || r.go.Get() == box.Get()) && SameGift(r, record);
        });
        if (it != list.end()) list.erase(it);
        w->SaveGifts();
    };
    engine::GameObject* popupObject =
        world ? world->CreatePopup(Popups::BonusCoins, giftData.coinAmount) : nullptr;
    // Stays null without a world, without a popup object or without a PopupController on it; each
    // case leads to the direct payment below.
    PopupController* popup = popupObject ? popupObject->GetComponent<PopupController>() : nullptr;
    if (popup) {
        popup->onPaid = dropRecord;
    } else {
        // No popup to pay through: the coins are paid here, so the gift is never lost.
        engine::Log::Error("Giftbox: no bonus-coins popup; the gift's coins are paid at once");
        if (CoinsBar* bar = World::coinsBar.Get())
            bar->AddCoins(giftData.coinAmount, transform()->position());
        dropRecord();
    }
    // Runs as soon as the box is opened, without waiting for a popup to pay.
    if (BallShopController::ownedCount <= 2) BallShopController::TryShowShopButton();
}

}  // namespace game
