/*
 * Routes new fingers to the interface, the room's colliders or the camera, and keeps a shared
 * record of those that were taken. ManageTouches runs once a frame: Dispatch creates the records
 * and stores them in touches, then Refresh copies the current platform state into them. Receivers
 * hold the same record object, so they follow the finger without asking the manager. A record
 * leaves the list one refresh after it has ended.
 */
#include "world/input_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/physics/physics2d.h"
#include "progression/clue_item.h"
#include "world/camera_movement.h"
#include "world/furniture/collideable.h"
#include "world/house_context.h"
#include "world/i_touchable.h"

namespace game {

engine::Handle<InputManager> InputManager::instance;

namespace {
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { InputManager::instance.Reset(); }), true);

const engine::Touch* FindFinger(const std::vector<engine::Touch>& frame, int fingerId) {
    for (const engine::Touch& t : frame)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}
}  // namespace

void InputManager::Start() {
    instance = this;
    if (engine::GameObject* c = canvas.Get()) {
        uiRaycaster = c->GetComponent<engine::GraphicRaycaster>();
        uiEventSystem = c->GetComponent<engine::EventSystem>();
    }
    // Falls back to the current event system when the canvas is missing or carries none.
    if (!uiEventSystem) uiEventSystem = engine::EventSystem::current();
    if (engine::Camera* mainCamera = engine::Camera::main())
        if (auto* onMain = mainCamera->GetComponent<CameraMovement>()) camMov = onMain;
    // A camera set by the scene wins, then the house camera, then the main one.
    if (!gameCamera) gameCamera = house::GameCamera();
    if (!gameCamera) gameCamera = engine::Camera::main();
}

void InputManager::OnDestroy() {
    // A newer manager may have claimed the handle already; an old one being destroyed must not
    // clear it.
    if (instance.Get() == this) instance.Reset();
}

ITouchable* InputManager::FindTouchable(engine::GameObject* go) {
    // Components already marked for destruction are skipped, so the search can go on to a parent.
    for (; go; go = go->parentObject())
        for (const auto& c : go->components())
            if (auto* t = dynamic_cast<ITouchable*>(c.get()); t && !c->IsPendingDestroy()) return t;
    return nullptr;
}

// True means a touchable was found and called; the caller then keeps the record so that it is
// refreshed.
bool InputManager::Match(engine::GameObject* go, const std::shared_ptr<KelvTouch>& record) {
    ITouchable* touchable = FindTouchable(go);
    if (!touchable) return false;
    touchable->OnTouch(record);
    return true;
}

void InputManager::Dispatch(const engine::Touch& platformTouch) {
    engine::Camera* cam = gameCamera.Get();
    auto record = std::make_shared<KelvTouch>(platformTouch, cam);

    if (engine::GraphicRaycaster* raycaster = uiRaycaster.Get()) {
        std::vector<engine::RaycastResult> hits = raycaster->RaycastAll(platformTouch.position);
        if (!hits.empty()) {
            // The interface takes the finger even when nothing there is touchable.
            if (Match(hits.front().gameObject.Get(), record)) touches.push_back(record);
            // A record without a taker is dropped here, and the rest of that finger's movement
            // goes nowhere.
            return;
        }
    }

    // Without a camera there is no world position, so the collider step is skipped and the finger
    // goes to the pan.
    if (cam) {
        engine::Vector2 world =
            cam->ScreenToWorldPoint({platformTouch.position.x, platformTouch.position.y, 0}).XY();
        std::vector<engine::Collider2D*> all = engine::Physics2D::OverlapPointAll(world);
        // A hidden clue shows only under the magnifier: to the finger it is the empty room.
        std::erase_if(all, [](const engine::Collider2D* c) { return c->GetComponent<ClueItem>() != nullptr; });
        if (engine::Collider2D* hit = all.empty() ? nullptr : all.front()) {
            if (hit->GetComponent<Collideable>()) {
                // A drop target both pans the room and gets the finger.
                if (CameraMovement* mover = camMov.Get()) mover->BeginDragging(record);
                if (ITouchable* touchable = FindTouchable(hit->gameObject())) touchable->OnTouch(record);
                // Kept even without a touchable, because the camera pan also follows this record.
                touches.push_back(record);
            } else if (Match(hit->gameObject(), record)) {
                touches.push_back(record);
            }
            return;
        }
    }

    if (CameraMovement* mover = camMov.Get()) {
        mover->BeginDragging(record);
        touches.push_back(record);
    }
}

// A finger lifted in frame 10 reads Ended and turns inactive in that frame; frame 11 erases the
// record.
void InputManager::Refresh(bool blocked) {
    const std::vector<engine::Touch>& frame = engine::Input::touches();
    for (size_t i = 0; i < touches.size();) {
        std::shared_ptr<KelvTouch> record = touches[i];
        if (!record->active) {  // its holder has seen the lifted finger for a frame
            // The next record moves into slot i, so the index must not advance.
            touches.erase(touches.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const engine::Touch* current = FindFinger(frame, record->touch.fingerId);
        // While blocked, the position stays frozen, but the lift check below still runs.
        if (current && !blocked) {
            record->touch = *current;
            record->UpdatePosition();
        }
        // A finger the platform gave up on, or one that is gone, ends like a lifted one: otherwise
        // a dragged doll or a pan would stay held for good.
        bool gone = !current || current->phase == engine::TouchPhase::Ended ||
                    current->phase == engine::TouchPhase::Canceled;
        // Cancelled and vanished fingers are rewritten to Ended, so holders need to test for one
        // phase.
        if (gone) record->touch.phase = engine::TouchPhase::Ended;
        if (record->ended()) record->active = false;
        ++i;
    }
}

void InputManager::ManageTouches() {
    // Outside the house map, panels never block touches.
    bool blocked = gameType == GameType::MainMap && house::InputBlocked();
    if (!blocked) {
        // Fingers are picked up in their Began frame, so one that went down while blocked stays
        // ignored after the panel closes.
        for (const engine::Touch& t : engine::Input::touches())
            if (t.phase == engine::TouchPhase::Began) Dispatch(t);
    }
    Refresh(blocked);
}

}  // namespace game
