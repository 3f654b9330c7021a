#pragma once

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine {
class Canvas;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game::minigame_ui {

constexpr int kUiLayer = 5;

// Small builders the scene builders share for their interface elements.
engine::GameObject* CreateUi(const std::string& name, engine::Transform* parent);
engine::RectTransform* Rt(engine::GameObject* go);
void Stretch(engine::GameObject* go);
// An element of `size` whose centre sits at `anchor` (0..1 of the parent) moved by `offset`.
void Place(engine::GameObject* go, engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 offset = {0, 0});
engine::Image* AddImage(engine::GameObject* go, const std::string& spritePath);
// A centred black label filling `parent`.
engine::Text* AddLabel(engine::GameObject* parent, const std::string& text, int fontSize = 36);
engine::GameObject* CreateButton(const std::string& name, engine::Transform* parent, const std::string& spritePath,
                                 const std::string& text, std::function<void()> onClick);
// A screen-space canvas scaled from 1920 x 1080, with its raycaster.
engine::Canvas* CreateCanvas(const std::string& name);
// The fade over everything, letting every touch through.
engine::Image* CreateFade(engine::Transform* canvas);

}  // namespace game::minigame_ui
