/*
 * Shared construction steps for scene interfaces: each helper creates an object or adds components
 * to one, then returns what the caller still has to adjust. CreateUi comes first in the chain,
 * because the layout helpers need the RectTransform it gives. Nothing is kept between calls.
 */
#include "scenes/minigame_ui.h"

#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace game::minigame_ui {

using engine::GameObject;

GameObject* CreateUi(const std::string& name, engine::Transform* parent) {
    GameObject* go = GameObject::CreateWith<engine::RectTransform>(name, parent);
    go->layer = kUiLayer;
    return go;
}

// Unchecked cast: `go` must have been created with a RectTransform.
engine::RectTransform* Rt(GameObject* go) { return static_cast<engine::RectTransform*>(go->transform()); }

// With the anchors on opposite corners, a zero size means no difference from the parent, so the
// element follows its size.
void Stretch(GameObject* go) { Rt(go)->SetLayoutValues({0, 0}, {1, 1}, {0, 0}, {0, 0}); }

// Both anchors are the same point, so the size stays fixed when the parent grows.
void Place(GameObject* go, engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 offset) {
    Rt(go)->SetLayoutValues(anchor, anchor, size, offset);
}

engine::Image* AddImage(GameObject* go, const std::string& spritePath) {
    auto* image = go->AddComponent<engine::Image>();
    image->sprite = engine::Sprites::Get(spritePath);
    return image;
}

engine::Text* AddLabel(GameObject* parent, const std::string& text, int fontSize) {
    GameObject* go = CreateUi("Label", parent->transform());
    Stretch(go);
    auto* label = go->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->color = engine::Color::Black();
    label->raycastTarget = false;
    return label;
}

// The button is not placed here, so the caller sets its layout. The listener is added
// unconditionally, so pass a callable `onClick`; an empty text makes no label.
GameObject* CreateButton(const std::string& name, engine::Transform* parent, const std::string& spritePath,
                         const std::string& text, std::function<void()> onClick) {
    GameObject* go = CreateUi(name, parent);
    AddImage(go, spritePath);
    go->AddComponent<engine::Button>()->onClick.AddListener(std::move(onClick));
    if (!text.empty()) AddLabel(go, text);
    return go;
}

engine::Canvas* CreateCanvas(const std::string& name) {
    GameObject* go = CreateUi(name, nullptr);
    auto* canvas = go->AddComponent<engine::Canvas>();
    auto* scaler = go->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight = 0.5f;
    go->AddComponent<engine::GraphicRaycaster>();
    return canvas;
}

// Starts opaque black; keep the returned image to change its colour later.
engine::Image* CreateFade(engine::Transform* canvas) {
    GameObject* fade = CreateUi("Fade", canvas);
    Stretch(fade);
    auto* image = fade->AddComponent<engine::Image>();
    image->color = engine::Color::Black();
    image->raycastTarget = false;
    return image;
}

}  // namespace game::minigame_ui
