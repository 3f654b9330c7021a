#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "progression/item_behaviour.h"

namespace engine {
class Collider2D;
class GameObject;
class RectTransform;
class Rigidbody2D;
class SpriteMask;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

// The clue hunt's magnifier: a room object that docks at a point of the interface (spyGlassUI). A
// finger drags it over the room (it grows and lifts its lens above the finger as it leaves the dock,
// and pans the camera near the screen's edges); its trigger (tagged "SpyGlass") finds the clues its
// mask reveals; let go, it flies back to the dock. Until the first clue is found a hand shows the way
// to `firstClue`.
//
// Hooks: Awake claims `instance`, docks and remembers its scale; LateUpdate moves it by its state;
// tweens and delayed calls belong to it. Main thread only.
class ItemSpyGlass : public ItemBehaviour {
public:
    static constexpr float kEdge = 128;  // screen pixels where the drag pans the camera

    static engine::Handle<ItemSpyGlass> instance;

    engine::Handle<engine::RectTransform> spyGlassUI;
    engine::Handle<engine::GameObject> hint;
    engine::Handle<engine::Rigidbody2D> rb;
    engine::Handle<engine::GameObject> handHint;
    engine::Handle<engine::SpriteMask> spriteMask;
    engine::Handle<engine::GameObject> sprite1;
    engine::Handle<engine::GameObject> sprite2;
    engine::Handle<engine::Transform> firstClue;
    std::vector<engine::Vector2> clueSpawnPositions;
    engine::Vector3 touchOffset;
    float scaleMultipler = 4.56f;
    engine::Vector2 originalScale;
    engine::Vector2 lastScreenPos;
    engine::Vector3 transfPos;
    float zPos = -9;
    bool isTutorial = false;
    int hintTweenID = -1;
    engine::Vector2 hintOriginalScale;
    engine::Vector2 hintHandOriginalScale;
    engine::Handle<engine::Collider2D> hintCollider;
    engine::Handle<engine::SpriteRenderer> hintRenderer;
    engine::Handle<engine::SpriteRenderer> hintChildRenderer;
    bool spyGlassHintStarted = false;
    bool offsetAdjusted = false;
    engine::Vector3 originalOffset;
    float dragDistance = 0;

    static void EnableSpyGlass();
    static void DisableSpyGlass();
    // Only with a capsule that has a free landing spot: shows the magnifier 0.3 s later when clues wait.
    static void TryEnableSpyGlass();
    static void EnableRigidBody(bool value);

    void OnTouch(std::shared_ptr<KelvTouch> newTouch) override;
    void ShowHint();
    void StopHint(bool instant);
    void AdjustOffset();
    void ToggleUI();
    // The dock's point in the room (the magnifier's own position without a dock).
    engine::Vector3 DockWorldPoint() const;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Vector3 ScreenToWorld(engine::Vector2 screen) const;
    engine::Vector2 WorldToScreen(engine::Vector3 world) const;
    void EndDrag();
    bool hintMoving_ = false;
};

// The magnifier's dock in the interface: the house input hands the finger that lands on it to the
// magnifier (its image takes rays only while the magnifier shows).
class SpyGlassDock : public engine::Component, public ITouchable {
public:
    void OnTouch(std::shared_ptr<KelvTouch> newTouch) override;
};

}  // namespace game
