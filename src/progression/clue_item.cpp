/*
 * Turns time spent under the magnifier into a collected clue. Entering contact shows the picture
 * if the key clue allows it, staying adds up foundTimer and grows the picture, and leaving resets
 * both. Past kFindSeconds the clue needs an empty capsule slot before anything changes; it then
 * moves there hidden, pops up glowing half a second later, and the capsule is told once the pop
 * ends. PlaceInSlot reaches the same resting look at once, without tweens, sounds or saving.
 */
#include "progression/clue_item.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "foundation/google_analytics.h"
#include "foundation/saved_data.h"
#include "progression/item_spy_glass.h"
#include "progression/vobble_capsule.h"
#include "world/camera_movement.h"
#include "world/sound_controller.h"
#include "world/world.h"

namespace game {
namespace {

void PlayAt(SoundsFX sound, float x) {
    if (SoundController* player = SoundController::instance.Get()) player->PlaySound(sound, 1, true, x);
}

// The room's own camera mover is asked first and the global one only when the world has none. With
// no mover at all the answer is false, so finding clues is not blocked.
bool BallOpening() {
    CameraMovement* mover = nullptr;
    if (World* world = World::instance.Get()) mover = world->camMovement.Get();
    if (!mover) mover = CameraMovement::instance.Get();
    return mover && mover->ballOpening;
}

void Effect(const engine::Prefab& prefab, engine::Vector3 at) {
    if (prefab) engine::Instantiate(prefab, at, engine::Quaternion::Identity(), nullptr);
}

}  // namespace

// Looks the renderer up on first use and keeps it in the handle; null when the object has none, so
// callers test the result.
engine::SpriteRenderer* ClueItem::Renderer() {
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
    return spriteRenderer.Get();
}

bool ClueItem::HasSpriteRenderer() { return Renderer() != nullptr; }

engine::Collider2D* ClueItem::Collider() const { return GetComponent<engine::Collider2D>(); }

// Being found is not enough: a key that is found but not yet consumed still keeps this clue
// closed.
bool ClueItem::KeyOpen() const {
    const ClueItem* key = keyClue.Get();
    return !key || (key->isFound && key->isConsumed);
}

void ClueItem::EnableSpriteRenderer() {
    if (!KeyOpen()) return;
    if (engine::SpriteRenderer* sr = Renderer()) sr->SetEnabled(true);
}

// Returns true when the clue is held back by its key, even if it has no renderer to switch off. An
// open clue is left as it is, so false does not mean that it is visible.
bool ClueItem::HideFromSpyGlass() {
    if (KeyOpen()) return false;
    if (engine::SpriteRenderer* sr = Renderer()) sr->SetEnabled(false);
    return true;
}

// The path is built from spritePath, not from the sprite now shown, so calling this twice gives
// the same picture. Without a slash the folder loses its leading one: "Star" becomes "Glow/Star".
// That branch needs a non-empty glowFolderPath, since substr(1) throws on an empty string.
void ClueItem::ActivateGlow() {
    if (spritePath.empty()) return;
    const size_t slash = spritePath.rfind('/');
    const std::string glow = slash == std::string::npos ? glowFolderPath.substr(1) + "/" + spritePath
                                                        : spritePath.substr(0, slash) + glowFolderPath + spritePath.substr(slash);
    if (engine::SpriteRenderer* sr = Renderer()) sr->sprite = engine::Sprites::Get(glow);
}

// ---- the magnifier over the clue ----

void ClueItem::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other || other->gameObject()->tag != "SpyGlass") return;
    EnableSpriteRenderer();
    if (engine::SpriteRenderer* sr = Renderer()) sr->sortingOrder = 1;
}

void ClueItem::OnTriggerStay2D(engine::Collider2D* other) {
    engine::SpriteRenderer* sr = Renderer();
    // A disabled renderer stops the timer, so a clue that its key keeps hidden gains no time here.
    // Time also stands still while a ball opens, without being reset.
    if (!sr || !sr->enabled() || BallOpening() || !other || other->gameObject()->tag != "SpyGlass") return;
    const float dt = engine::Time::deltaTime();
    foundTimer += dt;
    const engine::Vector3 s = transform()->localScale();
    // Each step closes the fraction dt of the gap to 1.4: from scale 1 with dt 0.02 the next scale
    // is 1.008. The clamp keeps a very long frame from overshooting 1.4.
    const float f = std::clamp(dt, 0.0f, 1.0f);
    transform()->SetLocalScale({s.x + (1.4f - s.x) * f, s.y + (1.4f - s.y) * f, s.z});
    // The timer is not reset when the capsule is full, so collection is tried again on each
    // further contact step until a slot is free or the magnifier leaves.
    if (foundTimer > kFindSeconds) CollectClue();
}

void ClueItem::OnTriggerExit2D(engine::Collider2D* other) {
    if (!other || other->gameObject()->tag != "SpyGlass") return;
    // The contact has to be unbroken: 0.6 s, a gap and another 0.6 s do not add up to a find.
    foundTimer = 0;
    transform()->SetLocalScale({1, 1, 1});
}

// ---- found ----

void ClueItem::CollectClue() {
    if (isFound) return;
    VobbleCapsule* capsule = VobbleCapsule::instance.Get();
    // The slot first: a clue found while both slots are full stays findable for the next one.
    if (!capsule || !capsule->EmptyContainer()) return;
    // With the collider off and isFound set before the other steps, later contacts cannot collect
    // the clue a second time.
    if (engine::Collider2D* c = Collider()) c->SetEnabled(false);
    isFound = true;
    engine::Log::Info("ClueItem: " + clueName + " found");
    // This moves the clue to the slot, so the stars and the ClueFound sound below use the slot's
    // position, not the hiding place.
    SetClueParent();
    capsule->EnableMatchinClues();
    capsule->TryHideSpyGlass();
    if (engine::SpriteRenderer* sr = Renderer()) sr->maskInteraction = engine::SpriteMaskInteraction::None;
    engine::Tweens::Scale(transform(), 1.0f, 0.5f).SetTarget(this);
    World* world = World::instance.Get();
    if (world) Effect(world->prefabFXStars, transform()->position());
    VobbleCapsule::SaveClues();
    Kelvanto::SavedData::SetInt("spy_glass_tutorial_done", 1);
    if (ItemSpyGlass* glass = ItemSpyGlass::instance.Get()) {
        glass->StopHint(true);
        glass->isTutorial = false;
    }
    Kelvanto::GoogleAnalytics::TrackEvent("Eye Spy Mechanic", "Collected Clue Count",
                                          std::to_string(capsule->CollectedClueCount()));
    PlayAt(SoundsFX::ClueFound, transform()->position().x);
}

// Does nothing without a slot. isFound and isConsumed are not touched, so the caller has to set
// them to match.
void ClueItem::PlaceInSlot(engine::Transform* slot) {
    if (!slot) return;
    const engine::Vector3 p = slot->position();
    transform()->SetParent(slot, true);
    transform()->SetPosition({p.x, p.y, p.z - 0.1f});
    ActivateGlow();
    if (engine::SpriteRenderer* sr = Renderer()) {
        sr->maskInteraction = engine::SpriteMaskInteraction::None;
        sr->sortingOrder = 0;
        sr->sortingLayerName = "Default";
        sr->SetEnabled(true);
    }
    if (engine::Collider2D* c = Collider()) c->SetEnabled(false);
    gameObject()->SetActive(true);
    transform()->SetLocalScale({1, 1, 1});
}

void ClueItem::SetClueParent() {
    VobbleCapsule* capsule = VobbleCapsule::instance.Get();
    engine::Transform* slot = capsule ? capsule->EmptyContainer() : nullptr;
    if (!slot) return;
    // Hidden for the move, so the picture is not seen jumping to the slot; the delayed step shows
    // it again.
    if (engine::SpriteRenderer* sr = Renderer()) sr->SetEnabled(false);
    const engine::Vector3 p = slot->position();
    transform()->SetPosition({p.x, p.y, 0});
    transform()->SetParent(slot, true);
    capsule->TryDisableEmptyIcons();
    PlayAt(SoundsFX::ClueCollected, p.x);

    // The clue may be destroyed during the wait, so the callbacks hold a handle and look it up
    // again instead of keeping a raw pointer.
    engine::Handle<ClueItem> self(this);
    engine::Tweens::DelayedCall(0.5f, [self] {
        ClueItem* clue = self.Get();
        if (!clue) return;
        const engine::Vector3 at = clue->transform()->position();
        if (World* world = World::instance.Get()) {
            Effect(world->toyInteractFX, at);
            if (CameraMovement* mover = world->camMovement.Get()) mover->SetPosition(at.x);
        }
        clue->ActivateGlow();
        if (engine::SpriteRenderer* sr = clue->Renderer()) {
            sr->SetEnabled(true);
            sr->sortingOrder = 0;
            sr->sortingLayerName = "Default";
        }
        // Starts from nothing for the pop: 0 to 1.4 in half a second, then back to 1 in another
        // half. With the delay before it, OnCapsuleFilled runs about 1.5 s after the pickup, for
        // each clue that lands; whether the capsule is full is not checked here.
        clue->transform()->SetLocalScale({0, 0, 1});
        engine::Tweens::Sequence()
            .Append(engine::Tweens::Scale(clue->transform(), {1.4f, 1.4f, 1}, 0.5f).SetEase(engine::Ease::OutBack))
            .Append(engine::Tweens::Scale(clue->transform(), {1, 1, 1}, 0.5f).SetEase(engine::Ease::OutBack))
            .AppendCallback([self] {
                if (self) VobbleCapsule::OnCapsuleFilled();
            })
            .SetTarget(clue);
    }).SetTarget(this);
}

}  // namespace game
