/*
 * Builds a playable placeholder screen out of UI objects: an event system, a scaled canvas, a
 * coloured background with the scene's name, a home button and a black fade. Everything except the
 * event system hangs under the canvas object, which also carries the controller. The home button
 * calls that controller through a handle, and the controller receives the fade image last, once it
 * exists.
 */
#include "scenes/minigame_stand_in_scene.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "minigames/framework/minigame_stand_in.h"

namespace game {
namespace {
using engine::Color;
using engine::GameObject;
using engine::RectTransform;

constexpr int kUiLayer = 5;

GameObject* CreateUi(const std::string& name, engine::Transform* parent) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    go->layer = kUiLayer;
    return go;
}

// The cast is unchecked, so it holds only for objects made with a RectTransform, as CreateUi does.
RectTransform* Rt(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

engine::Text* AddLabel(GameObject* parent, const std::string& text, int size, engine::Vector2 min, engine::Vector2 max) {
    GameObject* go = CreateUi("Label", parent->transform());
    Rt(go)->SetLayoutValues(min, max, {0, 0}, {0, 0});
    auto* label = go->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = size;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->color = Color::Black();
    // Labels ignore touches, so a press on a caption reaches the button beneath it.
    label->raycastTarget = false;
    return label;
}
}  // namespace

void BuildMinigameStandInScene(engine::Scene& scene) {
    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();

    GameObject* canvasObject = CreateUi("Canvas", nullptr);
    canvasObject->AddComponent<engine::Canvas>();
    auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight = 0.5f;
    canvasObject->AddComponent<engine::GraphicRaycaster>();

    GameObject* background = CreateUi("Background", canvasObject->transform());
    Rt(background)->SetLayoutValues({0, 0}, {1, 1}, {0, 0}, {0, 0});
    background->AddComponent<engine::Image>()->color = Color(0.98f, 0.9f, 0.7f, 1);
    // The title spans 10% to 90% of the width and 50% to 70% of the height; the notice below
    // starts where it ends, at 50%.
    AddLabel(background, scene.name, 96, {0.1f, 0.5f}, {0.9f, 0.7f});
    AddLabel(background, "This minigame is still being built.", 48, {0.1f, 0.35f}, {0.9f, 0.5f});

    auto* controller = canvasObject->AddComponent<MinigameStandIn>();
    // The listener keeps a handle instead of a raw pointer and checks it on each press, so a press
    // after the controller is gone does nothing.
    engine::Handle<MinigameStandIn> handle(controller);
    GameObject* home = CreateUi("HomeButton", canvasObject->transform());
    // Anchored to the top left corner: a 160 unit square centred 120 in and 120 down, which leaves
    // a 40 unit margin.
    Rt(home)->SetLayoutValues({0, 1}, {0, 1}, {160, 160}, {120, -120});
    home->AddComponent<engine::Image>()->sprite = engine::Sprites::Get("UI/HomeButton");
    home->AddComponent<engine::Button>()->onClick.AddListener([handle] {
        if (MinigameStandIn* c = handle.Get()) c->ExitGame();
    });
    AddLabel(home, "Home", 36, {0, 0}, {1, 1});

    // The fade covers everything, and lets every touch through.
    GameObject* fade = CreateUi("Fade", canvasObject->transform());
    Rt(fade)->SetLayoutValues({0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* fadeImage = fade->AddComponent<engine::Image>();
    fadeImage->color = Color::Black();
    fadeImage->raycastTarget = false;
    controller->imgFade = fadeImage;
}

}  // namespace game
