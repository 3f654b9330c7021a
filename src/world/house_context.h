#pragma once

namespace engine {
class Camera;
}

namespace game::house {

// What the room input and camera read of the house controller (World), in one place. Each is
// safe without a house controller (another scene, a test): then nothing blocks, there is no game
// camera, the room has World's default width and nothing is toggled.

// A house popup, the games list or the shop is open: room touches are ignored.
bool InputBlocked();
// The house camera (World::gameCamera), or null.
engine::Camera* GameCamera();
// How far the room reaches left and right of x = 0 (World::roomWidthLeft / roomWidthRight).
float RoomWidthLeft();
float RoomWidthRight();
// Shows or hides the coin counter and the house buttons.
void ToggleUI(bool show);

}  // namespace game::house
