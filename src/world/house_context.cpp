/*
 * Answers the room code's questions about the house by looking up World::instance on each call, so
 * nothing is cached across scene changes and a missing World gives a neutral answer.
 */
#include "world/house_context.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "progression/ball_shop_controller.h"
#include "world/world.h"

namespace game::house {
namespace {
// Applies to each side, so the room then spans -20 to 20.
constexpr float kDefaultRoomWidth = 20;

// A panel under an inactive parent counts as closed, as does a null one.
bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
}  // namespace

bool InputBlocked() {
    const World* world = World::instance.Get();
    if (!world) return false;
    const BallShopController* shop = world->uiShop.Get();
    return world->popupActive || Shown(world->uiGamesList.Get()) || (shop && Shown(shop->gameObject()));
}

engine::Camera* GameCamera() {
    const World* world = World::instance.Get();
    return world ? world->gameCamera.Get() : nullptr;
}

float RoomWidthLeft() {
    const World* world = World::instance.Get();
    return world ? world->roomWidthLeft : kDefaultRoomWidth;
}

float RoomWidthRight() {
    const World* world = World::instance.Get();
    return world ? world->roomWidthRight : kDefaultRoomWidth;
}

void ToggleUI(bool show) { World::ToggleUI(show); }

}  // namespace game::house
