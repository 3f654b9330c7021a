/*
 * Runs a dropped coin from its template to its collection. TrashPrefab builds the object,
 * CheckForOverlap sets its depth among nearby items or hides it, and OnTouch pays it out and
 * removes it. Collection also takes the coin's record out of the World's list and saves that list,
 * so the record and the object go together.
 */
#include "world/trash_behaviour.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/sprite_renderer.h"
#include "progression/coins_bar.h"
#include "world/black_light_toggle.h"
#include "world/sound_controller.h"
#include "world/world.h"

namespace game {

namespace {

constexpr float kCoinScale = 0.5f;          // the 100-pixel coin sprite drawn half a unit wide
constexpr float kOverlapDepthStep = 0.01f;  // in front of or behind an overlapped item

}  // namespace

void TrashBehaviour::OnTouch(std::shared_ptr<KelvTouch>) {
    if (collected) return;
    World* world = World::instance.Get();
    CoinsBar* bar = World::coinsBar.Get();
    // The static counter is tried first, then the one held by the World instance.
    if (!bar && world) bar = world->_coinsBar.Get();
    if (!bar) {
        // Nothing could count the coin: it stays, so no coin is lost.
        engine::Log::Warning("TrashBehaviour: no coin counter; " + gameObject()->name + " stays");
        return;
    }
    // Set only once a counter is found, so a coin that had to stay can be touched again later.
    collected = true;
    const engine::Vector3 position = transform()->position();
    bar->AddCoins(trashData.coinAmount, position);
    if (SoundController* sound = SoundController::instance.Get())
        sound->PlaySound(SoundsFX::DiamondCollectClick, 1, false, position.x);

    // Without a World the coin is still paid and destroyed; only the record, the save and the
    // effect are left out.
    if (world) {
        auto& list = world->listTrash.list;
        const engine::GameObject* self = gameObject();
        // Matched by object, not by values, because two coins may share the same position and
        // amount.
        auto it =
            std::find_if(list.begin(), list.end(), [self](const TrashData& r) { return r.go.Get() == self; });
        if (it != list.end()) list.erase(it);
        // Saved after the erase, so the stored list no longer holds this coin.
        world->SaveTrash();
        const engine::Prefab& effect = BlackLightToggle::IsOn() ? world->coinPickUpNight : world->coinPickUp;
        if (effect)
            engine::Instantiate(effect, position, engine::Quaternion::Identity(), world->gameParent.Get());
    }
    engine::Object::Destroy(gameObject());
}

void TrashBehaviour::CheckForOverlap() {
    engine::GameObject* self = gameObject();
    if (!self->activeInHierarchy()) return;
    if (engine::BoxCollider2D* box = self->GetComponentInChildren<engine::BoxCollider2D>()) {
        const engine::Bounds own = box->bounds();
        const std::vector<engine::Collider2D*> hits =
            engine::Physics2D::OverlapAreaAll(own.min().XY(), own.max().XY());
        // The query also returns the coin's own box, so a single hit means that nothing else is
        // there.
        if (hits.size() > 1) {
            // Handles: hiding the coin may take colliders out of the physics while the list is walked.
            std::vector<engine::Handle<engine::Collider2D>> items(hits.begin(), hits.end());
            for (const auto& handle : items) {
                engine::Collider2D* item = handle.Get();
                if (!item) continue;
                engine::GameObject* other = item->gameObject();
                // Each such item sets the depth anew, so with several of them the last one in the
                // list decides.
                if (other->CompareTag("AnimalBaby") || other->CompareTag("Gift")) {
                    const float itemDepth = other->transform()->position().z;
                    // The lower bottom edge counts as nearer. With the coin's bottom at -2, the
                    // item's at -1 and the item's z at 3, the coin goes to z 2.99, in front; with
                    // its bottom at 0 it goes to 3.01, behind.
                    const bool inFront = own.min().y < item->bounds().min().y;
                    engine::Vector3 p = transform()->position();
                    p.z = itemDepth + (inFront ? -kOverlapDepthStep : kOverlapDepthStep);
                    transform()->SetPosition(p);
                    engine::Log::Info(self->name + " is Overlaping with: " + other->name);
                } else if (other->CompareTag("Collideable")) {
                    engine::Log::Info(self->name + " is Overlaping with: " + other->name);
                    self->SetActive(false);
                }
            }
        }
    }
    // Tests the coin's own active flag, which the "Collideable" branch clears, so a coin hidden
    // above is not registered with the black light.
    if (self->activeSelf())
        if (auto* renderer = GetComponent<engine::SpriteRenderer>())
            BlackLightToggle::AddSpriteRendererObject(renderer);
}

engine::Prefab TrashPrefab() {
    engine::Prefab prefab;
    prefab.name = "Coin";
    prefab.build = [](engine::GameObject& go) {
        go.transform()->SetLocalScale({kCoinScale, kCoinScale, 1});
        auto* renderer = go.AddComponent<engine::SpriteRenderer>();
        renderer->sprite = engine::Sprites::Get("Room/Coin");
        renderer->sortingOrder = 5;
        engine::GameObject* colliderObject = engine::GameObject::Create("Collider", go.transform());
        auto* box = colliderObject->AddComponent<engine::BoxCollider2D>();
        // The child inherits the root's scale of 0.5, so the box takes the sprite's unscaled size
        // and still matches the coin as drawn.
        if (renderer->sprite) box->SetSize(renderer->sprite->size());
        // A trigger: balls and other bodies pass through coins; touches and overlap queries still see it.
        box->SetIsTrigger(true);
        go.AddComponent<TrashBehaviour>();
    };
    return prefab;
}

}  // namespace game
