// The room half of the house controller: the room's load from the save store, time away, spawning
// and saving of balls, gift boxes, dropped coins and dolls, the room width, and the geometric
// helpers dolls and furniture call. Main thread only.
#include "world/world.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/printable_text.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/platform/wall_clock.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/storage/json_mapping.h"
#include "engine/text/culture.h"
#include "engine/text/date_format.h"
#include "engine/text/number_format.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "foundation/math_utils.h"
#include "foundation/saved_data.h"
#include "foundation/system_utils.h"
#include "minigames/colouring/painting.h"
#include "progression/ball_shop_controller.h"
#include "progression/coins_bar.h"
#include "progression/games_manager.h"
#include "progression/giftbox.h"
#include "progression/items_display.h"
#include "progression/lock_area_controller.h"
#include "progression/timer.h"
#include "progression/vobble_capsule.h"
#include "progression/zuzu_ball.h"
#include "world/black_light_toggle.h"
#include "world/furniture/collideable.h"
#include "world/doll_behaviour.h"
#include "world/house_context.h"
#include "world/doll_types.h"
#include "world/saveable.h"
#include "world/sound_controller.h"
#include "world/furniture/toy_base.h"
#include "world/trash_behaviour.h"

namespace game {
namespace {

using Kelvanto::SavedData;

// The room's floor is a slanted plane: a point's depth z is its height y times this factor, so z /
// 2.7475 puts something on the floor. Depth 4, for example, stands at height 1.456. GetZFromY and
// GetYFromZ in the header use the same number, so the three must change together.
constexpr float kDepthPerHeight = 2.7475f;
// The two caps bound the widths worked out from furniture, gifts and a given x. Widths that come
// from opened areas are applied after the clamp, or through RaiseRoomWidth, and are not held to
// them.
constexpr float kMaxRoomWidthLeft = 70.7f;
constexpr float kMaxRoomWidthRight = 103.3f;
constexpr float kWallHeight = 2.1f;
constexpr float kWallDepth = 5;
// The capsule's gift box; the capsule itself stands at its x and z, at its own height.
const engine::Vector3 kEyeSpyGiftPosition{9.75f, 4, 10.99f};

// A saved JSON list; none stored gives the empty list, a text that does not read as the list gives
// the empty list too (logged).
template <class List>
List SavedList(const std::string& key) {
    List list;
    const std::string text = SavedData::GetJSON(key, "");
    if (text.empty()) return list;
    std::string error;
    if (!engine::Json::FromJson(text, list, &error)) {
        engine::Log::Error(
            fmt::format("World: the saved \"{}\" is not a valid list ({}); it is read as empty", key,
                        engine::PrintableText(error)));
        // A fresh list is returned because a parse that fails halfway may already have put entries
        // into the other one.
        return List{};
    }
    return list;
}

// "appExitTime": whole seconds as int64 decimal text (beyond the 32-bit range after 2038).
int64_t SavedSeconds(const std::string& key, int64_t defaultValue) {
    const std::string text = SavedData::GetString(key, "");
    if (text.empty()) return defaultValue;
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text has to be the number: from_chars stops at the first character it cannot use,
    // so "12a" leaves ptr before end and counts as damaged. A value too large for int64 sets ec
    // and also gives the default.
    if (ec != std::errc() || ptr != end) {
        engine::Log::Error(fmt::format("World: the saved \"{}\" is not a number: \"{}\"", key, engine::PrintableText(text)));
        return defaultValue;
    }
    return value;
}

std::string PositionText(float value) {
    return engine::FormatNumberFloat(value, "0.00", engine::Culture::Current());
}

// A date as wall-clock ticks of this device (a text without a zone was written as local time).
int64_t WallTicks(const engine::DateTime& date, int offsetMinutes) {
    // All kinds are brought to the wall clock of one offset before ticks are compared. A local
    // time goes through UTC so that the offset it was written with is replaced by this device's
    // present one; a time without a kind is taken as wall-clock time already.
    switch (date.kind) {
        case engine::DateTimeKind::Utc:
            return date.ToLocalTime(offsetMinutes).ticks;
        case engine::DateTimeKind::Local:
            return date.ToUniversalTime().ToLocalTime(offsetMinutes).ticks;
        case engine::DateTimeKind::Unspecified:
            break;
    }
    return date.ticks;
}

// Saturates where a plain cast would wrap: 300 is stored as 255 and -1 as 0.
uint8_t ToByte(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

// x = clamp(x, lo, hi); the middle when the range is empty (a room narrower than the view).
float ClampOrCentre(float x, float lo, float hi) {
    // std::clamp is undefined when lo is above hi, so that case is taken out first. With a half
    // view of 30 and a room of 20 to each side the range is 10 to -10, and the result is 0.
    return lo > hi ? (lo + hi) * 0.5f : std::clamp(x, lo, hi);
}

engine::Camera* HouseCamera() {
    if (engine::Camera* cam = house::GameCamera()) return cam;
    return engine::Camera::main();
}

// The camera's half width, 0 without a camera.
float HalfWidth(const engine::Camera* cam) { return cam ? cam->halfWidth() : 0.0f; }

void RegisterSprites(engine::GameObject* root) {
    // Accepting null lets CreateGift pass on the result of a box that could not be made.
    if (!root) return;
    for (auto* renderer : root->GetComponentsInChildren<engine::SpriteRenderer>(true))
        BlackLightToggle::AddSpriteRendererObject(renderer);
}

}  // namespace

// ---- room load ----

void World::LoadData() {
    // 1. Dropped coins. A loaded coin never stands further back than depth 0; its record keeps
    // the saved x and z.
    listTrash = SavedList<TrashList>("TrashList");
    // The shortened list is written back at once, so the save and the live list agree again: of 60
    // stored coins the first 51 stay in both.
    if (listTrash.list.size() > kTrashLimit) {
        engine::Log::Warning(fmt::format("World: the save holds {} dropped coins, more than the room's {}; "
                                         "only the first {} are placed",
                                         listTrash.list.size(), kTrashLimit, kTrashLimit));
        listTrash.list.resize(kTrashLimit);
        SaveTrash();
    }
    for (TrashData& record : listTrash.list) {
        const float z = std::min({record.z, 0.0f, 9.0f});
        const engine::Vector3 p = ApplyPosRestrictions(record.x, 0, z);
        engine::GameObject* coin = CreateTrashObject(p.x, p.z);
        // Without an object the record stays in the list and in the save; CheckForTrashOverlap
        // keeps such records too.
        if (!coin) continue;
        // The object has to be in the record before the record is copied into the coin's
        // component, or that copy would not know its own object.
        record.go = coin;
        if (auto* trash = coin->GetComponent<TrashBehaviour>()) trash->trashData = record;
    }

    // 2-4. Furniture, gift boxes, the next doll id.
    if (ItemsDisplay* display = ItemsDisplay::instance.Get()) display->DisplayItems();
    // The gifts come after the furniture because GiftPosition asks ItemsDisplay for the item a
    // gift belongs to.
    LoadGifts();
    // SaveVobbleBallData hands out this number and raises it, so it must be loaded before
    // TryStartTutorial or anything else spawns a ball; starting from 0 would give out ids that are
    // already taken.
    dollId = SavedInt("DollID", 0);

    // 5. House buttons and the shop badge.
    if (engine::GameObject* games = uiGames.Get()) games->SetActive(SavedInt("GamesUnlocked", 0) == 1);
    if (engine::GameObject* shop = uiShopButton.Get()) shop->SetActive(SavedInt("FirstGiftCoins", 0) == 1);
    BallShopController::CanPurchaseNewVobbleBall();

    // 6. The ball pool: bought entries are owned, the others stay available.
    BallShopController::ownedCount = 0;
    // The count and this list are static and outlive the scene, so both are rebuilt from nothing;
    // otherwise each return to the room would add the same entries again.
    BallShopController::availableBallItemsData.clear();
    BallShopController* shop = shopController ? shopController.Get() : BallShopController::instance.Get();
    if (shop) {
        for (SpawnData& entry : shop->ballItemsData) {
            // A doll of the pool already in the room (a ball or hatched) was handed out, even when
            // the save lost its "Shop_" key: handed out again it would take over that doll's keys.
            const std::string key = "Shop_" + entry.name;
            const std::string doll = DollTypesName(entry.dollType);
            // A pool entry whose type has no name is given -1, which keeps an empty key from being
            // looked up and counts as not in the room.
            const int life = doll.empty() ? -1 : SavedInt(doll, -1);
            if (SavedInt(key, 0) != 1 && (life == 0 || life == 1)) {
                engine::Log::Info(fmt::format("World: {} is in the room but \"{}\" was not saved; it counts as handed out",
                                              doll, key));
                // Written before the check below, so the repaired entry already takes the owned
                // branch in this same pass and does not reach the available list.
                SavedData::SetInt(key, 1);
            }
            if (SavedInt(key, 0) == 1) {
                entry.owned = true;
                ++BallShopController::ownedCount;
            } else {
                BallShopController::availableBallItemsData.push_back(entry);
            }
        }
    }

    // 7. The coin counter.
    if (CoinsBar* bar = coinsBar ? coinsBar.Get() : _coinsBar.Get()) {
        // The counter is filled here, ahead of TryStartTutorial, which reads bar->value to decide
        // on the first coin gift.
        bar->value = SavedInt("Coins", 0);
        if (engine::Text* label = bar->text.Get()) label->text = std::to_string(bar->value);
    }

    // 8-9. Dolls and balls, the capsule.
    LoadAllDolls();
    if (SavedInt("EyeSpy", 0) == 1)
        engine::Instantiate(prefabCapsule, {kEyeSpyGiftPosition.x, VobbleCapsule::kHeight, kEyeSpyGiftPosition.z},
                            engine::Quaternion::Identity(),
                            gameParent.Get());

    // 10-13.
    AddCoinsForTimeAway();
    // The overlap check follows the time-away coins so that saved and new coins are sorted out
    // together, and the dolls are loaded before those coins because the reward counts live dolls.
    // The walls are placed before the last step, which measures the adults against them.
    CheckForTrashOverlap();
    ExtendRoom();
    AdjustAnimalPosBasedOnRoomBoundaries();
}

// The cap for 0 or 1 doll is 5, then 8, 10, 12, 13 for two to five dolls, and one more for each
// further doll.
int World::TimeAwayCoinCap(int n) {
    if (n < 2) return 5;
    if (n == 2) return 8;
    if (n == 3) return 10;
    return n + 8;
}

// The reward fills the floor up to a number of coins instead of adding that number. With 3 dolls
// and 3100 seconds away, 10 full periods times 3 earn 30, the cap cuts this to 10, and if 7 coins
// still lie in the room only 3 are dropped.
void World::AddCoinsForTimeAway() {
    const engine::DateTime now = engine::WallClock::Now();
    const int offset = engine::WallClock::LocalOffsetMinutes();
    const int64_t nowTicks = WallTicks(now, offset);

    const std::string text = SavedData::GetString("LastTime", "");
    // On the first room start nothing is stored, so the last time equals now and nothing is
    // earned; now is also handed to the parser as its fallback.
    engine::DateTime last = text.empty() ? now : Kelvanto::SystemUtils::DateTimeParse(text, now);
    if (WallTicks(last, offset) > nowTicks) {
        // Another culture may have written day and month the other way round.
        engine::DateTime swapped;
        // Only a last time that lies in the future is read the other way round. The exchange fails
        // when the day is above 12, since it cannot be a month; then, or when the exchanged time
        // is still in the future, now is used and no coins are earned.
        const bool valid =
            engine::DateTime::FromParts(last.Year(), last.Day(), last.Month(), last.Hour(), last.Minute(),
                                        last.Second(), last.Millisecond(), last.kind, swapped);
        // FromParts is not given an offset, so it is copied over; WallTicks needs it to convert a
        // local time.
        swapped.offsetMinutes = last.offsetMinutes;
        last = valid && WallTicks(swapped, offset) <= nowTicks ? swapped : now;
    }

    int n = 0;
    // Only handles whose doll still exists count. With none the product below is 0, so an empty
    // room earns nothing however long the absence was.
    for (const auto& doll : dolls) n += doll ? 1 : 0;
    const double secondsAway = static_cast<double>(nowTicks - WallTicks(last, offset)) /
                               static_cast<double>(engine::DateTime::TicksPerSecond);
    // Only full periods of 300 seconds count: 299 seconds earn nothing and 650 seconds earn two
    // coins per doll. The rest is not carried over, because "LastTime" is set to now on each call.
    const int64_t earned = static_cast<int64_t>(std::floor(secondsAway / 300.0)) * n;
    const int64_t target = std::min<int64_t>(TimeAwayCoinCap(n), earned);

    while (static_cast<int64_t>(listTrash.list.size()) < target) {
        const float x = engine::Random::Range(3 - roomWidthLeft, roomWidthRight - 3);
        const float z = engine::Random::Range(-3.0f, 1.0f);
        // The random point may fall under a depth limit, so the object and the record both take
        // the restricted depth, unlike a loaded coin, whose record keeps its saved one.
        const engine::Vector3 p = ApplyPosRestrictions(x, 0, z);
        engine::GameObject* coin = CreateTrashObject(p.x, p.z);
        TrashData record(p.x, p.z, 1);
        record.go = coin;
        if (coin)
            if (auto* trash = coin->GetComponent<TrashBehaviour>()) trash->trashData = record;
        // The record is added even when no object could be made. The loop counts records, so
        // without this it would not end when the template is missing.
        listTrash.list.push_back(record);
        SaveTrash();
    }

    // Round-trip text: every culture reads it back as the same moment, so day and month never swap.
    SavedData::SetString("LastTime", engine::FormatRoundTrip(now));
}

void World::CheckForTrashOverlap() {
    for (const TrashData& record : listTrash.list)
        if (engine::GameObject* coin = record.go.Get())
            if (auto* trash = coin->GetComponent<TrashBehaviour>()) trash->CheckForOverlap();
    auto& list = listTrash.list;
    // Removal waits until every coin has had its turn, because erasing inside the first loop would
    // invalidate its iteration.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const TrashData& r) {
                                  const engine::GameObject* coin = r.go.Get();
                                  // A record without an object is kept: only a coin that exists
                                  // and is hidden or about to be destroyed leaves the list.
                                  // Destruction may still be pending at this point, hence the
                                  // separate test.
                                  return coin && (!coin->activeInHierarchy() || coin->IsPendingDestroy());
                              }),
               list.end());
    SaveTrash();
}

void World::AdjustAnimalPosBasedOnRoomBoundaries() {
    const engine::Transform* left = leftWall.Get();
    const engine::Transform* right = rightWall.Get();
    if (!left || !right) return;
    const float l = left->position().x;
    const float r = right->position().x;
    for (const auto& handle : dolls) {
        DollBehaviour* doll = handle.Get();
        if (!doll || !doll->animalData || doll->animalData->lifeType != DollLifeTypes::Adult) continue;
        engine::Transform* t = doll->transform();
        const engine::Vector3 p = t->position();
        // The limit is one unit inside the wall. With the left wall at -28, an adult at -40 is
        // moved to -27. The depth limits are applied again because the new x may lie in a
        // different limited range than the old one.
        if (p.x < l + 1)
            t->SetPosition(ApplyPosRestrictions(l + 1, p.y, p.z));
        else if (p.x > r - 1)
            t->SetPosition(ApplyPosRestrictions(r - 1, p.y, p.z));
    }
}

engine::GameObject* World::CreateTrashObject(float x, float z) {
    return engine::Instantiate(prefabTrash, {x, z / kDepthPerHeight, z}, engine::Quaternion::Identity(),
                               gameParent.Get());
}

// ---- gift boxes ----

engine::Vector3 World::GiftPosition(GiftData& record) const {
    // The floor point from the saved x and z is the answer whenever no item is found below,
    // including when the search for a free item runs out.
    engine::Vector3 position{record.x, record.z / kDepthPerHeight, record.z};
    ItemsDisplay* display = ItemsDisplay::instance.Get();
    // Only a furniture gift stands at its item (a coin or capsule gift's index is no item; a gift
    // for item 0 is one).
    if (!display || !Giftbox::IsFurniture(static_cast<GiftboxType>(record.type))) return position;
    engine::GameObject* item = display->GetDisplayItemByLevel(record.giftIndex);
    // Another gift already brings that item (two gifts whose items were unlocked meanwhile): this
    // one brings the next locked item after it, so no gift is lost.
    auto claimed = [&](const engine::GameObject* candidate) {
        // Only gifts whose box exists can claim an item. While LoadGifts works through the list,
        // the earlier records therefore claim first and the later ones, still without a box, give
        // way. The record itself is left out by address, as it would otherwise block its own item.
        for (const GiftData& other : listGifts.list)
            if (&other != &record && other.go && Giftbox::IsFurniture(static_cast<GiftboxType>(other.type)) &&
                display->GetToyGiftIndexByItem(candidate) == other.giftIndex)
                return true;
        return false;
    };
    while (item && claimed(item)) item = display->GiveNextInLine(display->GetToyGiftIndexByItem(item));
    if (item) {
        const engine::Vector3 p = item->transform()->position();
        // A smaller z is nearer the front, so the box stands just before its item and not inside
        // it. CreateGift uses the same offset, which keeps a box in place after a reload.
        position = {p.x, p.y, p.z - 0.2f};
        // The index is written into the caller's record so that the box, and the next SaveGifts,
        // name the item the gift now stands for. Other furniture kinds keep their stored index.
        if (record.type == static_cast<uint8_t>(GiftboxType::ItemLevel))
            record.giftIndex = ToByte(display->GetToyGiftIndexByItem(item));
    }
    return position;
}

bool World::KnownGift(const GiftData& record) {
    if (Giftbox::IsKnownType(record.type)) return true;
    // A kind this game does not know has no look and no way to open: left in the list, not shown.
    engine::Log::Warning(fmt::format("World: a saved gift of unknown type {} at x {} is skipped", record.type,
                                     record.x));
    return false;
}

engine::GameObject* World::CreateGiftObject(GiftData& record, engine::Vector3 position) {
    engine::GameObject* box =
        engine::Instantiate(prefabGiftCoins, position, engine::Quaternion::Identity(), gameParent.Get());
    if (!box) return nullptr;
    // Set before the record is copied into the component below, so both the caller's record and
    // the box's own copy point to the box.
    record.go = box;
    if (auto* gift = box->GetComponent<Giftbox>()) {
        gift->type = static_cast<GiftboxType>(record.type);
        gift->giftCoinsAmount = record.coinAmount;
        gift->giftData = record;
    }
    return box;
}

void World::LoadGifts() {
    // With nothing stored the live list is left as it is instead of being replaced by an empty
    // one.
    if (SavedData::GetJSON("GiftList", "").empty()) return;
    listGifts = SavedList<GiftList>("GiftList");
    for (GiftData& record : listGifts.list) {
        if (!KnownGift(record)) continue;
        const engine::Vector3 position = GiftPosition(record);
        engine::GameObject* box = CreateGiftObject(record, position);
        // The room has to grow before the camera moves, because CenterCameraOn clamps to the
        // current width. For a gift at x 40 the right width becomes at least 46; with a half view
        // of 10 the camera can then reach 36, where a width of 20 would stop it at 10.
        ExtendRoom();
        // The camera ends on the last gift.
        CenterCameraOn(box ? box->transform()->position().x : position.x);
    }
}

// Picks a place by gift type, then makes the box, adds the record to the live list and saves it.
// Without a custom position the x is the camera's, so the gift appears in view. For coins only
// that x counts; the capsule gift and the furniture gift ignore customPos altogether.
void World::CreateGift(GiftboxType type, bool isCustomPos, engine::Vector3 customPos, int coinAmount) {
    const engine::Camera* cam = gameCamera.Get();
    engine::Vector3 position{isCustomPos || !cam ? customPos.x : cam->transform()->position().x, customPos.y,
                             customPos.z};
    const int i = SavedInt("ToyGiftIndex", 0);
    uint8_t g = static_cast<uint8_t>(i);
    switch (type) {
        case GiftboxType::Coins:
            // The flag keeps TryCreateCoinRewardGift from adding a second coin gift while it is
            // set.
            SavedData::SetInt("CoinGiftActive", 1);
            position.z = -0.5f;
            // This is the floor height for the depth set above: -0.5 / 2.7475 is about -0.182.
            position.y = -0.18198362f;
            break;
        case GiftboxType::EyeSpy:
            position = kEyeSpyGiftPosition;
            break;
        case GiftboxType::ItemLevel: {
            ItemsDisplay* display = ItemsDisplay::instance.Get();
            engine::GameObject* item = display ? display->GetDisplayItemByLevel(i - 1) : nullptr;
            // Returning here leaves no trace: no record has been added and nothing has been saved
            // yet.
            if (!item) return;  // no furniture left to give
            const engine::Vector3 p = item->transform()->position();
            position = {p.x, p.y, p.z - 0.2f};
            ExtendRoom();
            // The display may answer with a different item than the level asked for, so the index
            // is taken from the item itself. The 1 added here is taken off again below: an item
            // with index 4 gives g = 5 and a stored index of 4.
            g = static_cast<uint8_t>(display->GetToyGiftIndexByItem(item) + 1);
            break;
        }
        default:
            break;
    }

    // A coinAmount of -1 asks for the default, which is 10 for a coin gift and 0 for the other
    // kinds; another value is taken as given and then limited to a byte for the record.
    const int amount = coinAmount != -1 ? coinAmount : (type == GiftboxType::Coins ? 10 : 0);
    const uint8_t giftIndex = type == GiftboxType::Coins ? 0 : static_cast<uint8_t>(g - 1);
    GiftData record(position.x, position.z, type, ToByte(amount), giftIndex);
    engine::GameObject* box = CreateGiftObject(record, position);
    if (box)
        if (auto* gift = box->GetComponent<Giftbox>()) gift->giftCoinsAmount = 10;
    // The record is added after the box has been put into it. ExtendRoom at the end skips records
    // without a live box, so this order is what lets the new gift widen the room.
    listGifts.list.push_back(record);
    SaveGifts();
    RegisterSprites(box);
    ExtendRoom();
}

void World::LoadGift(const GiftData& gift) {
    // The live list is the one every later save writes, so the gift joins it (and the save) here;
    // written to the save alone, the next gift change would drop it again.
    GiftData record = gift;
    // The given record may still refer to a box of its own; the copy must start without one, or a
    // failed creation would leave it tied to that box.
    record.go.Reset();
    if (!KnownGift(record)) return;
    // Raised before ExtendRoom, which passes this index less 1 to TryUnlockArea.
    SavedData::SetInt("ToyGiftIndex", SavedInt("ToyGiftIndex", 0) + 1);
    const engine::Vector3 position = GiftPosition(record);
    engine::GameObject* box = CreateGiftObject(record, position);
    listGifts.list.push_back(record);
    SaveGifts();
    ExtendRoom();
    CenterCameraOn(box ? box->transform()->position().x : position.x);
}

void World::SaveGifts() { SavedData::SetJSON("GiftList", engine::Json::ToJson(listGifts)); }

void World::SaveTrash() { SavedData::SetJSON("TrashList", engine::Json::ToJson(listTrash)); }

void World::TryCreateCoinRewardGift() {
    // Sets the flag from the boxes actually standing in the room, which works only after LoadGifts
    // has created them under gameParent and set their type. A coin gift restored from the save
    // thus prevents another reward.
    if (engine::Transform* parent = gameParent.Get())
        for (engine::Transform* child : parent->children())
            if (auto* gift = child->gameObject()->GetComponent<Giftbox>();
                gift && gift->type == GiftboxType::Coins)
                SavedData::SetInt("CoinGiftActive", 1);

    const int64_t now = UnixSecondsNow();
    // Without a stored exit time the default makes the absence 0 seconds, so a first start gives
    // no gift.
    const int64_t exitTime = SavedSeconds("appExitTime", now);
    if (now - exitTime >= COIN_REWARD_AFTER_TIME && SavedInt("CoinGiftActive", 0) != 1) {
        CreateGift(GiftboxType::Coins, false, {}, -1);
        // Moving the time forward uses up this absence: entering the room again in the same
        // session does not count the same hour a second time.
        SavedData::SetString("appExitTime", std::to_string(now));
    }
}

// ---- dolls and balls ----

void World::LoadAllDolls() {
    for (int t = 0; t < kDollTypesCount; ++t) TryLoadDoll(t);
}

void World::TryLoadDoll(int type) {
    const std::string name = DollTypesName(type);
    // The saved value under the type's name is the doll's life stage. The default -1 means the
    // doll is not in the room, and a value that is neither Adult nor Egg creates nothing.
    const int life = SavedInt(name, -1);
    if (life < 0) return;
    if (life == static_cast<int>(DollLifeTypes::Adult)) {
        const AnimalData data(type, DollLifeTypes::Adult);
        LoadAdult(GetPositionOfAnimalByType(type, true, false), engine::Quaternion::Identity(),
                  gameParent.Get(), data, true, false);
    } else if (life == static_cast<int>(DollLifeTypes::Egg)) {
        // A ball that came out of the capsule keeps its saved depth, since the spawn limits could
        // move it away from where it was left.
        const bool fromCapsule = SavedInt(name + "_ballFromCapsule", 0) == 1;
        LoadVobbleBall(AnimalData(type, DollLifeTypes::Egg),
                       GetPositionOfAnimalByType(type, false, fromCapsule));
    }
}

engine::Vector3 World::GetPositionOfAnimalByType(int type, bool isAdult, bool ignoreRestrictions) const {
    engine::Vector3 p = GetPosition(DollTypesName(type));
    // The adult range is applied first, then the spawn limits, and the height is worked out last
    // so that it fits the final depth. A saved depth of 6 becomes 4, a limit of 1 makes it 1, and
    // the height is then 0.364.
    if (isAdult) p.z = std::clamp(p.z, -5.0f, 4.0f);
    if (!ignoreRestrictions) p = ApplyPosRestrictions(p.x, 0, p.z);
    return {p.x, p.z / kDepthPerHeight, p.z};
}

engine::Vector3 World::GetPosition(const std::string& key) const {
    // A missing or unreadable coordinate counts as 0. The saved y is not read, because callers
    // derive the height from the depth.
    const float x = Kelvanto::MathUtils::ParseFloat(SavedData::GetString(key + "x", "0"), 0);
    const float z = Kelvanto::MathUtils::ParseFloat(SavedData::GetString(key + "z", "0"), 0);
    return {x, 0, z};
}

void World::SavePosition(const std::string& key, engine::Vector3 position) {
    SavedData::SetString(key + "x", PositionText(position.x));
    SavedData::SetString(key + "y", PositionText(position.y));
    SavedData::SetString(key + "z", PositionText(position.z));
}

void World::LoadVobbleBall(AnimalData data, engine::Vector3 position) {
    const std::string name = DollTypesName(data.type);
    // The id was stored by SaveVobbleBallData when the ball was first spawned. It must be in data
    // before InitBall, which receives the record as a whole.
    data.id = SavedInt(name + "Number", 0);
    engine::GameObject* ball =
        engine::Instantiate(prefabVobbleBall, position, engine::Quaternion::Identity(), gameParent.Get());
    if (!ball) return;
    if (auto* zuzu = ball->GetComponent<ZuzuBall>()) zuzu->InitBall(data);
    ball->AddComponent<Saveable>()->key = name;
}

// Marks the type as a ball in the save and gives it the next free id, which the caller gets back
// through the reference. With dollId at 3 the ball becomes 3, "babyType3" is written and "DollID"
// is stored as 4.
void World::SaveVobbleBallData(AnimalData& data) {
    const std::string name = DollTypesName(data.type);
    SavedData::SetInt(name, static_cast<int>(DollLifeTypes::Egg));
    data.id = dollId;
    ++dollId;
    SavedData::SetInt(name + "Number", data.id);
    SavedData::SetInt("DollID", dollId);
    SavedData::SetString("babyType" + std::to_string(data.id), "Egg");
}

void World::SpawnVobbleBall(AnimalData data, std::optional<engine::Vector3> position) {
    // Saved before the object is made, so a ball that cannot be created now is still in the save
    // and is tried again at the next room start. This call also advances dollId, which the default
    // position below depends on.
    SaveVobbleBallData(data);
    ++BallShopController::ownedCount;

    float x = 0;
    float y = 0;
    if (position) {
        x = position->x;
        y = position->y;
    } else {
        // dollId has just been raised, so dollId - 1 is the id this ball received.
        x = GetEggXPos(dollId - 1);
        // On the floor these heights correspond to depths from about -3.43 to -2.20.
        y = engine::Random::Range(-1.25f, -0.8f);
    }
    // The depth always follows the height: a given depth is not used.
    const float z = GetZFromY(y);
    CenterCameraOn(x);

    const std::string name = DollTypesName(data.type);
    data.id = SavedInt(name + "Number", 0);
    engine::GameObject* ball =
        engine::Instantiate(prefabVobbleBall, {x, y, z}, engine::Quaternion::Identity(), gameParent.Get());
    if (!ball) return;
    auto* zuzu = ball->GetComponent<ZuzuBall>();
    BlackLightToggle::AddSpriteRendererObject(ball->GetComponent<engine::SpriteRenderer>());
    if (zuzu && zuzu->timer) RegisterSprites(zuzu->timer->gameObject());
    if (zuzu) zuzu->InitBall(data);
    ball->AddComponent<Saveable>()->key = name;
}

// Creates the doll in one of two ways. When forced, the type and life stage are set as fields for
// InitStart to work with; otherwise Init receives the full record first. The doll joins the room's
// list only once it has survived its start.
DollBehaviour* World::LoadAdult(engine::Vector3 position, engine::Quaternion rotation,
                                engine::Transform* parent, const AnimalData& data, bool forced,
                                bool isFromBall) {
    engine::GameObject* go = engine::Instantiate(prefabDoll, position, rotation, parent);
    if (!go) return nullptr;
    DollBehaviour* doll = go->GetComponent<DollBehaviour>();
    if (!doll) {
        engine::Log::Error("World::LoadAdult: the doll template '" + prefabDoll.name + "' makes no doll");
        engine::Object::Destroy(go);
        return nullptr;
    }
    // The start calls can destroy the doll, and a raw pointer would not show that. The handle is
    // tested after each of them, before doll is used again.
    const engine::Handle<DollBehaviour> handle(doll);
    // A doll that destroyed itself while starting (its skin is missing) is not part of the room.
    auto gone = [&handle] {
        return !handle || handle->IsPendingDestroy() || handle->gameObject()->IsPendingDestroy();
    };

    if (forced) {
        go->AddComponent<Saveable>()->key = DollTypesName(data.type);
        doll->forceInit = true;
        doll->initAs = data.type;
        doll->lifeType = data.lifeType;
        if (data.type == recipientAnimal) {
            CenterCameraOn(go->transform()->position().x);
            // Cleared after use, so the camera moves to this doll once and not at each later room
            // start.
            recipientAnimal = -1;
        }
    } else {
        doll->Init(data);
        if (gone()) return nullptr;
    }
    doll->InitStart();
    if (gone()) return nullptr;

    AddNewAnimal(doll);
    if (!isFromBall) BlackLightToggle::AddSkeletonAnimObject(doll->skeletonAnimation.Get());
    ExtendRoom();
    return doll;
}

void World::AddNewAnimal(DollBehaviour* doll) {
    World* world = instance.Get();
    if (!world || !doll) return;
    // The doll goes into the list of the current instance. That list is what the time-away reward,
    // the wall check and the lookups by id or type go through.
    world->dolls.emplace_back(doll);
    if (GamesManager* games = world->gamesManager.Get()) games->TryShowNotification();
}

// ---- start of the room: paintings, first ball, developer menu ----

void World::InitializePaintings() {
    for (const auto& handle : paintings)
        if (Painting* painting = handle.Get()) painting->InitPainting();

    if (newPainting < 0 || newPainting >= static_cast<int>(paintings.size())) return;
    Painting* painting = paintings[static_cast<size_t>(newPainting)].Get();
    if (!painting || painting->willDestroy) return;
    const engine::Vector3 p = painting->transform()->position();
    const float h = HalfWidth(gameCamera.Get());
    // The painting is presented only if the camera can centre on it exactly. With a right width of
    // 19 and a half view of 10 the camera stops at 9, so a painting at 12 has to wait and
    // newPainting stays set.
    if (!(p.x > h - roomWidthLeft && p.x < roomWidthRight - h)) return;  // kept for the next room start
    CenterCameraOn(p.x);
    engine::Instantiate(prefabFXStars, {p.x, p.y, 6}, engine::Quaternion::Identity(), nullptr);
    engine::Log::Info("World: the new painting " + std::to_string(newPainting) + " is shown");
    newPainting = -1;
    if (SoundController* player = SoundController::instance.Get())
        player->PlaySound(SoundsFX::PaintingAppears);
    ExtendRoom();
}

void World::TryStartTutorial() {
    const bool anyBall =
        std::any_of(zuzuBalls.begin(), zuzuBalls.end(), [](const auto& b) { return b.Get(); });
    const bool anyDoll = std::any_of(dolls.begin(), dolls.end(), [](const auto& d) { return d.Get(); });
    if (anyBall || anyDoll) {
        // SpawnVobbleBall in the other branch raises the same count itself, so the first doll is
        // counted once on either path.
        ++BallShopController::ownedCount;  // the free first doll counts as handed out
    } else {
        SpawnVobbleBall(AnimalData(0, DollLifeTypes::Egg), std::nullopt);
    }

    const CoinsBar* bar = coinsBar ? coinsBar.Get() : _coinsBar.Get();
    // Until the player has at least one coin, neither the first gift nor the shop button is
    // considered.
    if (!bar || bar->value < 1) return;
    if (SavedInt("FirstGiftCoins", 0) != 0) {
        BallShopController::TryShowShopButton();
        return;
    }
    // Of this position only x -5 takes effect, because the coin case in CreateGift sets height and
    // depth itself.
    CreateGift(GiftboxType::Coins, true, {-5, 2.5f, -10}, 15);
    SavedData::SetInt("FirstGiftCoins", 1);
}

void World::UnlockAllToys() {
    if (ItemsDisplay* display = ItemsDisplay::instance.Get()) {
        for (size_t level = 0; level < display->sortedObjects.size(); ++level) {
            display->SetItemOwnedByLevel(static_cast<int>(level));
            if (engine::GameObject* item = display->sortedObjects[level].Get()) item->SetActive(true);
        }
    }
    if (LockAreaController* areas = LockAreaController::instance.Get()) areas->UnlockAllArea();
    // Runs last because the furniture shown and the areas opened above both feed into the width.
    ExtendRoom();
}

// ---- room width and camera ----

void World::ExtendRoom() {
    // Works out both widths afresh from furniture, gift boxes and opened areas, then moves the
    // walls. Since it does not start from the old widths, the room can also shrink, and a widening
    // by ExtendRoomWidth can be undone by the next call. The area is unlocked first so that its
    // width is already included.
    LockAreaController* areas = LockAreaController::instance.Get();
    if (areas) areas->TryUnlockArea(SavedInt("ToyGiftIndex", 0) - 1);

    engine::Vector2 furniture{0, 0};
    if (const ItemsDisplay* display = ItemsDisplay::instance.Get()) furniture = display->GetMinMax();
    float giftsMin = 0;
    float giftsMax = 0;
    for (const GiftData& record : listGifts.list) {
        const engine::GameObject* box = record.go.Get();
        if (!box) continue;
        const float x = box->transform()->position().x;
        giftsMin = std::min(giftsMin, x);
        giftsMax = std::max(giftsMax, x);
    }
    // Each side reaches to its outermost object, cut to whole units, or to 9 if nothing is further
    // out. Furniture at -31.7 counts as 31 and gives a left width of 37. A bare room gives 15,
    // which the clamp below raises to 29 on the left and 19 on the right.
    const float l = std::fabs(std::min({std::trunc(furniture.x), std::trunc(giftsMin), -9.0f}));
    const float r = std::fabs(std::max({std::trunc(furniture.y), std::trunc(giftsMax), 9.0f}));
    const float wasLeft = roomWidthLeft;
    const float wasRight = roomWidthRight;
    roomWidthLeft = std::clamp(l + 6, 29.0f, kMaxRoomWidthLeft);
    roomWidthRight = std::clamp(r + 6, 19.0f, kMaxRoomWidthRight);
    if (areas) {
        roomWidthLeft = std::max(roomWidthLeft, areas->roomWidthLeft);
        roomWidthRight = std::max(roomWidthRight, areas->roomWidthRight);
    }
    PlaceWalls(wasLeft, wasRight);
}

// Can only widen: a side that is already wider than the given value keeps its width.
void World::RaiseRoomWidth(float left, float right) {
    const float wasLeft = roomWidthLeft;
    const float wasRight = roomWidthRight;
    roomWidthLeft = std::max(roomWidthLeft, left);
    roomWidthRight = std::max(roomWidthRight, right);
    PlaceWalls(wasLeft, wasRight);
}

void World::PlaceWalls(float wasLeft, float wasRight) {
    // Each wall stands one unit inside the width, so a left width of 29 puts it at -28 and a right
    // width of 19 at 18.
    if (engine::Transform* wall = leftWall.Get())
        wall->SetLocalPosition({1 - roomWidthLeft, kWallHeight, kWallDepth});
    if (engine::Transform* wall = rightWall.Get())
        wall->SetLocalPosition({roomWidthRight - 1, kWallHeight, kWallDepth});
    if (roomWidthLeft != wasLeft || roomWidthRight != wasRight)
        engine::Log::Info(fmt::format("World: the room reaches {:g} to the left and {:g} to the right", roomWidthLeft,
                                      roomWidthRight));
}

void World::ExtendRoomWidth(float x) {
    ExtendRoom();
    // The room has to reach 6 units beyond x, and at most one side is changed per call. With
    // widths of 29 and 19, x = -30 makes the left side 36 and x = 25 makes the right side 31.
    if (x - 6 < -roomWidthLeft) {
        roomWidthLeft = std::clamp(6 - x, 0.0f, kMaxRoomWidthLeft);
        if (engine::Transform* wall = leftWall.Get())
            wall->SetLocalPosition({1 - roomWidthLeft, kWallHeight, kWallDepth});
    } else if (roomWidthRight < x + 6) {
        roomWidthRight = std::clamp(x + 6, 0.0f, kMaxRoomWidthRight);
        if (engine::Transform* wall = rightWall.Get())
            wall->SetLocalPosition({roomWidthRight - 1, kWallHeight, kWallDepth});
    }
}

void World::CenterCameraOn(float x) {
    engine::Camera* cam = gameCamera.Get();
    if (!cam) return;
    const float h = HalfWidth(cam);
    engine::Transform* t = cam->transform();
    engine::Vector3 p = t->position();
    // Keeps the view's edges inside the room: with a half view of 10 and widths of 29 and 19 the
    // camera stays between -19 and 9. Only x is changed.
    p.x = ClampOrCentre(x, h - roomWidthLeft, roomWidthRight - h);
    t->SetPosition(p);
}

// ---- helpers for dolls and furniture ----

engine::Vector3 World::Parabola(engine::Vector3 start, engine::Vector3 end, float height, float t) {
    const engine::Vector3 mid = engine::Vector3::Lerp(start, end, t);
    // The arc is added to the straight line between the two heights, so the path starts and ends
    // exactly at the given points even when they differ in height.
    return {mid.x, ParabolaHelper(t, height) + engine::Mathf::Lerp(start.y, end.y, t), mid.z};
}

// Zero at x = 0 and x = 1, with its peak of exactly height at x = 0.5: for height 3 that is 6 - 3
// = 3.
float World::ParabolaHelper(float x, float height) { return 4 * height * x - 4 * height * x * x; }

engine::Vector2 World::NewDestinationForAnimal(BaseAnimalBehaviour* doll) {
    const World* world = instance.Get();
    const float left = world ? world->roomWidthLeft : 20;
    const float right = world ? world->roomWidthRight : 20;
    const int r = engine::Random::Range(0, 100);
    if (r < goToTargetFurniturePercentage && doll) {
        engine::Vector2 target{0, 0};
        if (ItemsDisplay* display = ItemsDisplay::instance.Get()) target = display->FurniturePosition(doll);
        const engine::Vector3 p = doll->transform()->position();
        // A target within 3 units is refused, so the doll does not choose the spot where it
        // already stands; it then gets a random point instead.
        if (engine::Vector2::Distance(target, {p.x, p.y}) > 3) return target;
    }
    // A random point; the furniture target (if any) is dropped.
    if (doll) doll->targetFurniture.Reset();
    // Random points keep 4 units away from the room's limits, which is 3 units inside the walls.
    const float x = engine::Random::Range(4 - left, right - 4);
    const float depth = x > 72 ? engine::Random::Range(-2.4f, -2.0f) : engine::Random::Range(-2.4f, 1.0f);
    return {x, depth};
}

bool World::ObjectIsInCameraView(const engine::GameObject* obj) {
    const engine::Camera* cam = HouseCamera();
    if (!obj || !cam) return false;
    const float h = HalfWidth(cam);
    const float camX = cam->transform()->position().x;
    const float x = obj->transform()->position().x;
    // Only the object's own position is tested, edges included; an object that reaches into view
    // from outside does not count.
    return x >= camX - h && x <= camX + h;
}

void World::OnAnimalRelease(BaseAnimalBehaviour* doll, const KelvTouch& touch) {
    if (!doll || !doll->CanInteract()) return;
    engine::CircleCollider2D* own = doll->touchableCollider.Get();
    const bool wasEnabled = own && own->enabled();
    // The released doll lies under the touch point itself, so its collider is switched off for the
    // query; otherwise it could be the hit. Afterwards it returns to its earlier state, which may
    // have been disabled.
    if (own) own->SetEnabled(false);
    engine::GameObject* hit = GetCollisionObject(touch.pos.x, touch.pos.y, touch.pos.z);
    if (own) own->SetEnabled(wasEnabled);
    if (!hit) return;
    TryEquipItemNew(hit->GetComponent<Collideable>(), dynamic_cast<DollBehaviour*>(doll));
}

engine::GameObject* World::GetCollisionObject(float x, float y, float) {
    engine::Collider2D* collider = engine::Physics2D::OverlapPoint({x, y});
    return collider ? collider->gameObject() : nullptr;
}

bool World::TryEquipItemNew(Collideable* collideable, DollBehaviour* doll) {
    // Null is accepted because the object under the touch need not have a Collideable.
    if (!collideable) return false;
    ToyBase* piece = collideable->toy.Get();
    if (!piece) return false;
    return piece->EquipToy(doll, true, false);
}

engine::GameObject* World::GetOverlapBoxObj(const engine::GameObject* obj) {
    if (!obj) return nullptr;
    engine::Vector3 point = obj->transform()->position();
    // With a camera the object's position is read as a screen point and converted, while its local
    // scale is used unconverted as the box size.
    if (const engine::Camera* cam = HouseCamera()) point = cam->ScreenToWorldPoint(point);
    const engine::Vector3 scale = obj->transform()->localScale();
    engine::Collider2D* collider = engine::Physics2D::OverlapBox({point.x, point.y}, {scale.x, scale.y}, 0);
    return collider ? collider->gameObject() : nullptr;
}

void World::AddCoinForToyInteraction(BaseAnimalBehaviour* doll, engine::Vector3 position) {
    if (!doll || doll->State() != AnimalState::GetBackUp) return;
    AddCoinsLater(1, position, 1);
}

namespace {
// Coins promised by AddCoinsLater and not yet credited (process state).
int& PendingCoins() {
    static engine::ResettableState<int> pending;
    return pending.Get();
}

void Credit(int amount, engine::Vector3 position) {
    if (CoinsBar* bar = World::coinsBar.Get())
        bar->AddCoins(amount, position);
    else  // no counter in this scene: straight into the save, which the next counter loads
        SavedData::SetInt("Coins", World::SavedInt("Coins", 0) + amount);
}
}  // namespace

void World::AddCoinsLater(int amount, engine::Vector3 position, float delay) {
    if (amount <= 0) return;
    // Counted as pending right away, so a quit during the delay already finds the amount.
    PendingCoins() += amount;
    // Amount and position are captured by value because the call runs long after this function has
    // returned. With promises of 3 and 5 coins, 8 are pending; when the first one fires, 3 are
    // credited and 5 remain.
    engine::Tweens::DelayedCall(delay, [amount, position] {
        int& pending = PendingCoins();
        if (pending < amount) return;  // credited at a quit meanwhile
        pending -= amount;
        Credit(amount, position);
    });
}

void World::CreditPendingCoins() {
    const int pending = PendingCoins();
    if (pending <= 0) return;
    // Cleared so that delayed calls which still fire find less than their amount and credit
    // nothing twice.
    PendingCoins() = 0;
    Credit(pending, {});
}

// Asking has an effect: a true answer restarts the countdown, so the next caller is refused until
// it has run out. Ask only when an interaction will really follow.
bool World::AnimalsCanInteract() {
    if (animalInteractionCountdown > 0) return false;
    animalInteractionCountdown = timeBetweenAnimalInteractionStatic;
    return true;
}

DollBehaviour* World::FindAnimalByID(int id) const {
    for (const auto& handle : dolls)
        if (DollBehaviour* doll = handle.Get(); doll && doll->animalData && doll->animalData->id == id)
            return doll;
    return nullptr;
}

namespace {
const DollBehaviour* FirstDollOfType(const std::vector<engine::Handle<DollBehaviour>>& dolls,
                                     const std::string& typeName) {
    for (const auto& handle : dolls)
        if (const DollBehaviour* doll = handle.Get();
            doll && doll->animalData && DollTypesName(doll->animalData->type) == typeName)
            return doll;
    return nullptr;
}
}  // namespace

DollLifeTypes World::GetAnimalLifeType(const std::string& typeName) const {
    const DollBehaviour* doll = FirstDollOfType(dolls, typeName);
    // Null as the life type means that no live doll of this type is in the room, so IsSkinActive
    // is false for it as well.
    return doll ? doll->animalData->lifeType : DollLifeTypes::Null;
}

bool World::AnimalExists(const std::string& typeName) const {
    return FirstDollOfType(dolls, typeName) != nullptr;
}

bool World::IsSkinActive(const std::string& typeName) const {
    return GetAnimalLifeType(typeName) == DollLifeTypes::Adult;
}

float World::GetEggXPos(int index) const {
    if (eggPositions.empty()) return 0;
    // An id beyond the table falls back to the first position: with five entries, id 7 stands
    // where id 0 does.
    if (index < 0 || index >= static_cast<int>(eggPositions.size())) return eggPositions[0];
    return eggPositions[static_cast<size_t>(index)];
}

// Limits the depth by the strictest range that contains x, both ends included. With overlapping
// limits of 1 and -2, a depth of 0.5 becomes -2, while -3 stays. The height is passed through
// unchanged, so a caller that needs the point on the floor must work it out again from the
// returned z.
engine::Vector3 World::ApplyPosRestrictions(float x, float y, float z) const {
    bool any = false;
    float least = 0;
    for (const SpawnClampPositionZ& limit : spawnRestrictions) {
        if (x < limit.minMaxX.x || x > limit.minMaxX.y) continue;
        // The first match sets the value directly; comparing it with the starting 0 would turn a
        // limit of 2 into 0.
        least = any ? std::min(least, limit.maxZ) : limit.maxZ;
        any = true;
    }
    return {x, y, any ? std::min(z, least) : z};
}

}  // namespace game
