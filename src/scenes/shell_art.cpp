/*
 * Builds static canvas art in code: a backdrop with an emblem over it, and a large outlined title.
 * Both entry points create their objects through Ui, which parents and lays out a rect-transformed
 * object; Picture then adds a sprite, while the title gets a text component. No pointer to the new
 * objects is kept here, so a caller reaches them through the parent it passed in.
 */
#include "scenes/shell_art.h"

#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace game {
namespace {

constexpr int kUiLayer = 5;

engine::GameObject* Ui(const char* name, engine::Transform* parent, engine::Vector2 anchorMin,
                       engine::Vector2 anchorMax, engine::Vector2 size, engine::Vector2 offset) {
    // Created with a RectTransform as its transform, which is what makes the static_cast below
    // valid.
    engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>(name, parent);
    go->layer = kUiLayer;
    static_cast<engine::RectTransform*>(go->transform())->SetLayoutValues(anchorMin, anchorMax, size, offset);
    return go;
}

// A picture only: it takes no touch.
void Picture(engine::GameObject* go, const char* path) {
    auto* image = go->AddComponent<engine::Image>();
    image->sprite = engine::Sprites::Get(path);
    image->raycastTarget = false;
}

}  // namespace

void BuildIntroLook(engine::Transform* loaderCanvas) {
    // Anchors from 0 to 1 with zero size stretch the backdrop over the whole parent.
    Picture(Ui("IntroBackground", loaderCanvas, {0, 0}, {1, 1}, {0, 0}, {0, 0}), "Intro/Background");
    Picture(Ui("IntroEmblem", loaderCanvas, {0.5f, 0.58f}, {0.5f, 0.58f}, {360, 360}, {0, 0}), "Intro/Emblem");
}

void AddGameTitle(engine::GameObject* menu) {
    engine::GameObject* go = Ui("Title", menu->transform(), {0.5f, 0.76f}, {0.5f, 0.76f}, {1000, 170}, {0, 0});
    auto* label = go->AddComponent<engine::Text>();
    label->text = "Party House";
    label->fontSize = 120;
    label->fontStyle = engine::FontStyle::Bold;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->color = engine::Color(1, 0.957f, 0.878f, 1);  // Cream over an Ink outline
    label->outline = true;
    label->outlineColor = engine::Color(0.231f, 0.180f, 0.353f, 1);
    label->outlineDistance = {5, -5};
    label->raycastTarget = false;
}

}  // namespace game
