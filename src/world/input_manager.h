#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "world/kelv_touch.h"

namespace game {

class CameraMovement;
class ITouchable;

enum class GameType { MainMap = 0, Basketball = 1, HatDecoration = 2 };

// The one dispatcher of room touches. Each frame (Update) it hands every new finger to what lies
// under it and refreshes the records it keeps until their fingers lift:
//   1. the user interface of `canvas` (topmost graphic first): its touchable, if any, gets the
//      finger; a graphic without one swallows it;
//   2. else the 2D collider under the finger (through gameCamera): a drop target (Collideable)
//      starts a camera pan and its first collider's touchable also gets the finger; any other
//      collider hands the finger to its touchable, or swallows it; a hidden clue (seen only under
//      the magnifier) is not in the way;
//   3. else the camera pans with the finger.
// In the house (MainMap) nothing new is dispatched and held records are not moved while a popup,
// the games list or the shop is open; a record whose finger lifted, was cancelled by the platform
// or vanished is still retired then, so nothing stays held while the room is blocked.
//
// Start claims `instance` and takes the raycaster and event system of `canvas`, the main
// camera's CameraMovement and, when not set by the scene, the house camera.
class InputManager : public engine::Component {
public:
    static engine::Handle<InputManager> instance;

    engine::Handle<engine::GameObject> canvas;
    GameType gameType = GameType::MainMap;
    engine::Handle<engine::GraphicRaycaster> uiRaycaster;
    engine::Handle<engine::EventSystem> uiEventSystem;
    engine::Handle<CameraMovement> camMov;
    engine::Handle<engine::Camera> gameCamera;
    std::vector<std::shared_ptr<KelvTouch>> touches;

    void Start() override;
    void Update() override { ManageTouches(); }
    void OnDestroy() override;

    // Once per frame: dispatches new fingers, then refreshes and retires the kept records.
    void ManageTouches();

    // The touchable on the object, else on its nearest parent that has one (null: none).
    static ITouchable* FindTouchable(engine::GameObject* go);

private:
    void Dispatch(const engine::Touch& platformTouch);
    bool Match(engine::GameObject* go, const std::shared_ptr<KelvTouch>& record);
    void Refresh(bool blocked);
};

}  // namespace game
