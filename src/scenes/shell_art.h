#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// The intro's look under the loader's bar: a backdrop and the house's emblem (no text in it).
void BuildIntroLook(engine::Transform* loaderCanvas);
// The game's name over the title menu, as a big label.
void AddGameTitle(engine::GameObject* menu);

}  // namespace game
