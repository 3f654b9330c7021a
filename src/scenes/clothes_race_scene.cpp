/*
 * Builds the clothes race in code: camera, play fields, effects, hint, screen and panels, then the
 * Mode component that is given references to them. BuildClothesRaceScene reads the level data
 * first and passes objects made early on to later ones as plain pointers, so the order of its
 * sections matters. Buttons whose work needs the mode are created with empty listeners and get
 * their real ones at the end. Listeners reach their component through a handle and do nothing once
 * it is gone. The helpers before it make images, texts, bars, prefabs and panels.
 */
#include "scenes/clothes_race_scene.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/input/gesture_host.h"
#include "engine/physics/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/skeleton/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "minigames/clothes_race/clothes_race_data.h"
#include "minigames/clothes_race/finger_interactions.h"
#include "minigames/clothes_race/gestures_tutorial.h"
#include "minigames/clothes_race/ray2d_shooter.h"
#include "minigames/clothes_race/zerizez_aziduzira_hint.h"
#include "minigames/clothes_race/zerizez_aziduzira_item.h"
#include "minigames/clothes_race/zerizez_aziduzira_item_target_display.h"
#include "minigames/clothes_race/zerizez_aziduzira_mode_timer_single_item.h"
#include "minigames/clothes_race/zerizez_aziduzira_timer.h"
#include "minigames/clothes_race/zozaruzivaririd_level_complete_popup.h"
#include "minigames/framework/pause_controller.h"
#include "minigames/framework/timer_controller.h"
#include "progression/popup_controller.h"
#include "world/lights/fx_controller.h"
#include "world/ui_pulsate.h"
#include "world/visual/call_events.h"
#include "world/visual/destroy_self.h"
#include "scenes/debug_console_scene.h"
#include "scenes/minigame_ui.h"

namespace game {
namespace {
using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using Mode = ZerizezAziduziraModeTimerSingleItem;

using minigame_ui::kUiLayer;
// The ray sees garments only: the tolerance area and the play fields have layers of their own.
constexpr int kItemLayer = 8;
constexpr int kFieldLayer = 9;
constexpr int kToleranceLayer = 10;
constexpr float kToleranceRadius = 0.3f;

using minigame_ui::CreateCanvas;
using minigame_ui::CreateUi;
using minigame_ui::Place;
using minigame_ui::Rt;
using minigame_ui::Stretch;

// White leaves the sprite's own colours as they are. The image keeps its default raycast setting,
// so a caller whose picture must not take touches switches raycastTarget off on the result.
engine::Image* AddImage(GameObject* go, const std::string& spritePath, Color color = Color::White()) {
    auto* image = go->AddComponent<engine::Image>();
    image->sprite = engine::Sprites::Get(spritePath);
    image->color = color;
    return image;
}

// The text goes on a child stretched over the parent, because the parent often has an image of its
// own. It ignores raycasts, so the words never take a touch meant for what lies under them, and a
// line too long for the parent runs past its edges instead of wrapping.
engine::Text* AddText(GameObject* parent, const std::string& name, const std::string& text, int size,
                      Color color = Color::Black()) {
    GameObject* go = CreateUi(name, parent->transform());
    Stretch(go);
    auto* label = go->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = size;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    label->color = color;
    label->raycastTarget = false;
    return label;
}

// A button of the race's screen; "UIItem" keeps its taps out of the picking.
GameObject* CreateButton(const std::string& name, engine::Transform* parent, const std::string& label,
                         std::function<void()> onClick) {
    GameObject* go = CreateUi(name, parent);
    go->tag = Ray2DShooter::kUiItemTag;
    // The name doubles as the sprite key: "HintButton" loads "UI/ClothesRace/HintButton". Renaming
    // a button therefore changes its picture too, and buttons with the same name share one.
    AddImage(go, "UI/ClothesRace/" + name);
    go->AddComponent<engine::Button>()->onClick.AddListener(std::move(onClick));
    if (!label.empty()) AddText(go, "Label", label, 40);
    return go;
}

// Turns a Mode method without arguments into a listener. The handle is looked up at each call, so
// the listener may outlive the mode.
std::function<void()> Call(engine::Handle<Mode> mode, void (Mode::*method)()) {
    return [mode, method] {
        if (Mode* m = mode.Get()) (m->*method)();
    };
}

// A horizontal bar: a background, a fill image that the slider stretches.
engine::Slider* CreateBar(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 offset,
                          Color fillColor, engine::Image** fillOut = nullptr) {
    GameObject* go = CreateUi(name, parent->transform());
    go->tag = Ray2DShooter::kUiItemTag;
    Place(go, anchor, size, offset);
    AddImage(go, "UI/ClothesRace/BarBackground", Color(0.2f, 0.2f, 0.25f, 1))->raycastTarget = false;
    GameObject* area = CreateUi("FillArea", go->transform());
    Stretch(area);
    GameObject* fill = CreateUi("Fill", area->transform());
    Stretch(fill);
    auto* fillImage = AddImage(fill, "UI/ClothesRace/BarFill", fillColor);
    fillImage->raycastTarget = false;
    auto* slider = go->AddComponent<engine::Slider>();
    slider->fillRect = Rt(fill);
    // The bar is only a display: the player cannot drag it, and it stands full until code sets
    // another value.
    slider->SetInteractable(false);
    slider->SetValue(1);
    // The clock asks for the fill image as well, while the level popup's time bar needs just the
    // slider and passes nothing.
    if (fillOut) *fillOut = fillImage;
    return slider;
}

// Draws a ring on a clear 64 by 64 sprite. With as many pixels per unit as its width, the sprite
// is exactly one world unit across, so the object's scale equals the ring's diameter.
std::shared_ptr<engine::Sprite> Ring(const std::string& name, Color color) {
    const int n = 64;
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    sprite->width = sprite->height = n;
    sprite->pixelsPerUnit = n;
    sprite->pixels.assign(static_cast<size_t>(n * n), engine::Color32(0, 0, 0, 0));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Adding half a pixel measures from pixel centres: x = 0 gives -0.492 and x = 63 gives
            // +0.492, so the ring is symmetric. Without it the circle would sit half a pixel off.
            const float dx = (static_cast<float>(x) + 0.5f) / n - 0.5f, dy = (static_cast<float>(y) + 0.5f) / n - 0.5f;
            const float r = std::sqrt(dx * dx + dy * dy);
            // The band from 0.44 to 0.5 is 0.06 * 64 = 3.84 pixels wide. On row 32, x = 60 to 63
            // are painted on the right side, while x = 59 at about 0.43 stays clear, as do the
            // corners at about 0.7.
            if (r <= 0.5f && r >= 0.44f) sprite->pixels[static_cast<size_t>(y * n + x)] = engine::Color32(color);
        }
    sprite->ResetPhysicsShapeToRect();
    return sprite;
}

engine::Prefab FxPrefab(const std::string& name, Color color, float size) {
    engine::Prefab prefab;
    prefab.name = name;
    // The captures are copies because the function runs at Instantiate, when this call's arguments
    // are gone.
    prefab.build = [color, size, name](GameObject& go) {
        auto* renderer = go.AddComponent<engine::SpriteRenderer>();
        renderer->sprite = engine::Sprite::CreateSolid(name, 100, 100, color);
        renderer->sortingLayerName = "Effects";
        renderer->sortingOrder = 20;
        go.transform()->SetLocalScale({size, size, 1});
        auto* self = go.AddComponent<DestroySelf>();
        // The effect is switched off at its end instead of destroyed, so the handles that
        // BuildEffects puts into the controller's lists stay valid for another use.
        self->onlyDeactivate = true;
        self->SetDuration(0.4f);
    };
    return prefab;
}

// Gives each kind of effect a prefab and one instance already made, so the first play finds an
// object waiting. The instances are switched off at once and sit under the controller's object.
// The wrong-tap effect has its own prefab and list in FXController and is therefore handled after
// the loop.
void BuildEffects() {
    GameObject* go = GameObject::Create("FXController");
    auto* fx = go->AddComponent<FXController>();
    struct Kind {
        const char* name;
        Color color;
        float size;
    };
    for (const Kind& k : {Kind{"timeFX", Color(0.5f, 1, 0.4f, 0.8f), 0.5f}, Kind{"rightFX", Color(1, 1, 1, 0.8f), 0.3f},
                          Kind{"coinsFX", Color(1, 0.85f, 0.1f, 0.9f), 0.4f},
                          Kind{"levelCompleted", Color(1, 0.9f, 0.3f, 0.6f), 4}}) {
        FXController::FXItemsList list;
        list.fxName = k.name;
        list.fxPrefab = FxPrefab(k.name, k.color, k.size);
        GameObject* first = engine::Instantiate(list.fxPrefab, go->transform());
        first->SetActive(false);
        list.fxList.emplace_back(first);
        fx->fxItemsList.push_back(std::move(list));
    }
    fx->wrongFxPrefab = FxPrefab("wrongFX", Color(1, 0.2f, 0.3f, 0.8f), 0.4f);
    GameObject* wrong = engine::Instantiate(fx->wrongFxPrefab, go->transform());
    wrong->SetActive(false);
    fx->wrongFxList.emplace_back(wrong);
}

// The lesson's look: the gesture of the step, written out.
class GestureTutorialLabel : public engine::Component {
public:
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::Text> text;
    // Reads the animator's state by name at every update, so the words follow the lesson without
    // any call from it. A name that is not listed leaves the last text standing. The names must
    // match the states that TutorialAnimations adds.
    void Update() override {
        engine::Animator* a = animator.Get();
        engine::Text* t = text.Get();
        if (!a || !t) return;
        const std::string state = a->GetCurrentAnimatorStateInfo(0).name;
        if (state == "ZoomIn") t->text = "Pinch to zoom in (mouse wheel up)";
        else if (state == "MoveRight") t->text = "Slide to the right";
        else if (state == "MoveLeft") t->text = "Slide to the left";
        else if (state == "ZoomOut") t->text = "Spread to zoom out (mouse wheel down)";
        else if (state == "Tap") t->text = "Tap to start";
    }
};

// The states form a one-way chain from ZoomIn to Tap. Each has one transition, to the next state,
// except Tap, which has none, so the lesson cannot go back or skip a step through these
// transitions.
std::shared_ptr<engine::AnimatorController> TutorialAnimations() {
    auto c = std::make_shared<engine::AnimatorController>();
    for (const char* s : {"ZoomIn", "MoveRight", "MoveLeft", "ZoomOut", "Tap"}) c->AddState(s, 1.5f, true);
    c->AddTransition("ZoomIn", "MoveRight", "MoveRight");
    c->AddTransition("MoveRight", "MoveLeft", "MoveLeft");
    c->AddTransition("MoveLeft", "ZoomOut", "ZoomOut");
    c->AddTransition("ZoomOut", "Tap", "Tap");
    c->SetDefaultState("ZoomIn");
    return c;
}

// The item and its picture child are both put on the garment layer, since a child does not take
// over its parent's layer. The renderer gets no sprite here; the prefab is the same for all
// garments.
engine::Prefab ItemPrefab() {
    engine::Prefab prefab;
    prefab.name = "Item";
    prefab.build = [](GameObject& go) {
        go.layer = kItemLayer;
        go.AddComponent<ZerizezAziduziraItemTimerSingleItem>();
        GameObject* picture = GameObject::Create("Sprite", go.transform());
        picture->layer = kItemLayer;
        picture->AddComponent<engine::SpriteRenderer>();
    };
    return prefab;
}
// The minigame frame's panels: pause, the continue offer (with and without ads) and the result.
struct FramePanels {
    // Carries what BuildFramePanels made to WireFramePanels. The pointers are plain because they
    // are used only while the scene is being built; the listeners, which live on, hold handles.
    PauseController* pause = nullptr;
    GameObject* resume = nullptr;
    GameObject* pauseHome = nullptr;
    PopupController* watchAd = nullptr;
    PopupController* noAds = nullptr;
    PopupController* lost = nullptr;
    engine::Text* endText = nullptr;
    std::vector<std::pair<GameObject*, int>> actions;  // button, what it does (see WireFramePanels)
};
// The panels are built before the mode exists, so each button is noted with an action first and
// gets its listener in WireFramePanels. A new action needs a case in the switch there.
enum Action { kShowAd, kNoThanks, kLostHome, kRestart };

// Returns a hidden, full-screen root whose visible part is a child named "Card". BuildFramePanels
// finds the card by that name to put its buttons on it, so the name must not change on one side
// only.
GameObject* Panel(const std::string& name, engine::Transform* ui, const std::string& title) {
    GameObject* root = CreateUi(name, ui);
    Stretch(root);
    GameObject* card = CreateUi("Card", root->transform());
    Place(card, {0.5f, 0.5f}, {900, 640});
    AddImage(card, "UI/ClothesRace/" + name, Color(1, 0.97f, 0.92f, 1));
    // AddText fills its whole parent, so a text that needs a place and size of its own gets a
    // holder like this one first.
    GameObject* head = CreateUi("Title", card->transform());
    Place(head, {0.5f, 1}, {800, 120}, {0, -90});
    AddText(head, "Text", title, 72, Color(0.5f, 0.2f, 0.6f, 1));
    root->SetActive(false);
    return root;
}

FramePanels BuildFramePanels(engine::Transform* ui) {
    FramePanels p;
    GameObject* pausePanel = Panel("PausePanel", ui, "Paused");
    engine::Transform* pauseCard = pausePanel->transform()->Find("Card");
    // The listener is empty because PauseController receives both buttons below and is left to
    // give them their work.
    p.resume = CreateButton("Resume", pauseCard, "Play", [] {});
    // The anchors 0.65 and 0.35 are 0.3 * 900 = 270 units apart on the card, which leaves 10
    // between two buttons 260 wide.
    Place(p.resume, {0.65f, 0.3f}, {260, 160});
    p.pauseHome = CreateButton("PauseHome", pauseCard, "Home", [] {});
    Place(p.pauseHome, {0.35f, 0.3f}, {260, 160});
    p.pause = pausePanel->AddComponent<PauseController>();
    p.pause->btnResume = p.resume->GetComponent<engine::Button>();
    p.pause->btnHome = p.pauseHome->GetComponent<engine::Button>();

    struct Offer {
        const char* name;
        Popups kind;
        const char* title;
        const char* yes;
    };
    // Both offers have the same popup type and the same two buttons; they differ in their words
    // and in the field they fill. That field is picked by comparing the name as a std::string,
    // since comparing two const char* would compare addresses and not letters.
    for (const Offer& o : {Offer{"WatchAdPopup", Popups::WatchAdToContinue, "Out of time!", "Watch ad: +10 s"},
                           Offer{"NoAdsPopup", Popups::WatchAdToContinue, "Out of time!", "Go on: +10 s"}}) {
        GameObject* root = Panel(o.name, ui, o.title);
        auto* popup = root->AddComponent<PopupController>();
        popup->popupType = o.kind;
        engine::Transform* card = root->transform()->Find("Card");
        GameObject* yes = CreateButton("Continue", card, o.yes, [] {});
        Place(yes, {0.5f, 0.5f}, {520, 150});
        GameObject* no = CreateButton("NoThanks", card, "No, thanks", [] {});
        Place(no, {0.5f, 0.2f}, {400, 120});
        // The button of the offer without ads is noted as kShowAd too, so both lead to
        // Mode::ShowAd and nothing here tells them apart once pressed.
        p.actions.push_back({yes, kShowAd});
        p.actions.push_back({no, kNoThanks});
        (o.name == std::string("WatchAdPopup") ? p.watchAd : p.noAds) = popup;
    }
    GameObject* lostRoot = Panel("LostPopup", ui, "Game over");
    p.lost = lostRoot->AddComponent<PopupController>();
    p.lost->popupType = Popups::Lose;
    engine::Transform* lostCard = lostRoot->transform()->Find("Card");
    GameObject* endText = CreateUi("EndText", lostCard);
    Place(endText, {0.5f, 0.55f}, {800, 200});
    p.endText = AddText(endText, "Text", "", 56, Color(0.2f, 0.1f, 0.4f, 1));
    GameObject* home = CreateButton("LostHome", lostCard, "Home", [] {});
    Place(home, {0.3f, 0.2f}, {260, 150});
    GameObject* again = CreateButton("Again", lostCard, "Again", [] {});
    Place(again, {0.7f, 0.2f}, {260, 150});
    p.actions.push_back({home, kLostHome});
    p.actions.push_back({again, kRestart});
    return p;
}

// Needs a live mode, because its fields are written directly, and panels from BuildFramePanels,
// whose buttons all carry a Button component.
void WireFramePanels(const FramePanels& p, Mode* mode) {
    engine::Handle<Mode> h(mode);
    p.pause->mnigameController = mode;
    mode->watchAdPopUp = p.watchAd;
    mode->noAdsPopUp = p.noAds;
    mode->loosePopUp = p.lost;
    mode->gameEndText = p.endText;
    mode->highscoreTexts = {"New best!"};
    mode->mediumScoreTexts = {"Well found!"};
    mode->lowScoreTexts = {"Good try!"};
    for (const auto& [button, action] : p.actions) {
        // The structured binding is copied under its own name because C++17 does not let a lambda
        // capture one directly. The handle is copied too, so the listener depends on nothing local
        // to this function.
        button->GetComponent<engine::Button>()->onClick.AddListener([h, action = action] {
            Mode* m = h.Get();
            if (!m) return;
            switch (action) {
                case kShowAd: m->ShowAd(); break;
                case kNoThanks: m->UserHideWatchAdPopUp(); break;
                // Home passes false from the lost panel, while the level popup's home button
                // passes true; keep the two apart when changing either.
                case kLostHome: m->ExitGame(false); break;
                case kRestart: m->Restart(); break;
            }
        });
    }
}
}  // namespace

void BuildClothesRaceScene(engine::Scene&) {
    const ClothesRaceData data = ClothesRaceData::Load();

    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();

    // The play camera; its object carries the gestures.
    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->tag = "MainCamera";
    camObject->transform()->SetPosition({0, 0, -10});
    auto* camera = camObject->AddComponent<engine::Camera>();
    // The view starts at 7, inside the range of 2.5 to 12 that FingerInteractions is given below.
    camera->orthographicSize = 7;
    camera->backgroundColor = Color(0.55f, 0.75f, 0.9f, 1);
    auto* gestureHost = camObject->AddComponent<engine::GestureHost>();
    auto* fingers = camObject->AddComponent<FingerInteractions>();
    fingers->cam = camera;
    fingers->cameraFovRange = {2.5f, 12};
    // The map of 34 by 22 is smaller than the backdrop's scale of 40 by 26 further down, so check
    // one when changing the other.
    fingers->mapX = 34;
    fingers->mapY = 22;

    // The backdrop behind the garments.
    GameObject* bg = GameObject::Create("GenericClothesBg");
    bg->transform()->SetPosition({0, -1, 1});
    auto* bgRenderer = bg->AddComponent<engine::SpriteRenderer>();
    bgRenderer->sprite = engine::Sprites::Get("ClothesRace/Backdrop");
    bgRenderer->sprite->placeholderColor = Color(0.96f, 0.9f, 0.8f, 1);
    bgRenderer->sortingOrder = -10;
    bg->transform()->SetLocalScale({40, 26, 1});

    // Play fields: level 0's, then those of later levels.
    std::vector<engine::Handle<engine::PolygonCollider2D>> fields;
    // The order of data.fields is kept in the fields list, so an index means the same field in the
    // data, in the object names and in the mode's spawnBoundaries.
    for (size_t i = 0; i < data.fields.size(); ++i) {
        GameObject* go = GameObject::Create("PlayField" + std::to_string(i));
        go->layer = kFieldLayer;
        auto* collider = go->AddComponent<engine::PolygonCollider2D>();
        // A trigger marks an area without pushing bodies away, so garments can lie inside the
        // field.
        collider->SetIsTrigger(true);
        // The extra braces turn one outline into the list of paths that SetPaths takes, so each
        // field is a single shape without holes.
        collider->SetPaths({data.fields[i]});
        fields.emplace_back(collider);
    }

    BuildEffects();

    // The hint circle and the first run's pointing hand.
    GameObject* hintObject = GameObject::Create("Hint");
    auto* hint = hintObject->AddComponent<ZerizezAziduziraHint>();
    GameObject* circle = GameObject::Create("Circle", hintObject->transform());
    auto* circleRenderer = circle->AddComponent<engine::SpriteRenderer>();
    circleRenderer->sprite = Ring("HintCircle", Color::White());
    circleRenderer->sortingLayerName = "Effects";
    circleRenderer->sortingOrder = 10;
    // The ring itself is white, so this colour alone decides its tint. It starts clear: the circle
    // is active but unseen until its colour is changed.
    circleRenderer->color = Color::Clear();
    hint->hintSpriteRenderer = circleRenderer;

    GameObject* hand = GameObject::Create("HandHint");
    auto* handRenderer = hand->AddComponent<engine::SpriteRenderer>();
    handRenderer->sprite = engine::Sprite::CreateSolid("HandHint", 40, 60, Color(1, 0.8f, 0.6f, 1));
    handRenderer->sortingLayerName = "Effects";
    hand->SetActive(false);

    // The tolerance area: a near miss onto the target counts.
    GameObject* tolerance = GameObject::Create("ToleranceArea");
    tolerance->layer = kToleranceLayer;
    auto* toleranceCollider = tolerance->AddComponent<engine::CircleCollider2D>();
    toleranceCollider->SetIsTrigger(true);
    toleranceCollider->SetRadius(kToleranceRadius);

    // ---- the screen ----
    engine::Transform* ui = CreateCanvas("Canvas")->transform();

    GameObject* manager = GameObject::Create("Manager");
    // Filled in below, before the components wake.
    Mode* mode = nullptr;
    // Lambdas copy this handle as it is when they are created, and one made before the mode is
    // assigned would keep an empty handle for good. The lambdas that capture it are therefore all
    // written after that assignment.
    engine::Handle<Mode> modeHandle;

    // The card: the garment to find, its check mark and the found bar.
    GameObject* cardObject = CreateUi("TargetCard", ui);
    cardObject->tag = Ray2DShooter::kUiItemTag;
    Place(cardObject, {0.5f, 1}, {300, 260}, {0, -150});
    AddImage(cardObject, "UI/ClothesRace/Card", Color(1, 1, 1, 0.9f));
    auto* card = cardObject->AddComponent<ZerizezAziduziraItemTargetDisplay>();
    GameObject* picture = CreateUi("TargetImage", cardObject->transform());
    Place(picture, {0.5f, 0.55f}, {180, 180});
    auto* pictureImage = picture->AddComponent<engine::Image>();
    // There is no garment to show yet, and an image without a sprite would draw as a plain
    // rectangle, so it starts clear.
    pictureImage->color = Color::Clear();
    pictureImage->preserveAspect = true;
    pictureImage->raycastTarget = false;
    card->targetImage = pictureImage;
    GameObject* check = CreateUi("Checkmark", cardObject->transform());
    Place(check, {0.5f, 0.55f}, {120, 120});
    AddText(check, "Label", "OK", 72, Color(0.1f, 0.7f, 0.2f, 1));
    // The check mark stays active at scale zero, so showing it means scaling it up, not switching
    // it on.
    check->transform()->SetLocalScale(engine::Vector3::Zero());
    card->checkmark = check;
    GameObject* countBar = CreateUi("CountBar", cardObject->transform());
    Place(countBar, {0.5f, 0}, {260, 24}, {0, 26});
    auto* countImage = AddImage(countBar, "UI/ClothesRace/CountBar", Color(0.3f, 0.8f, 0.3f, 1));
    // The fill amount only has an effect on a Filled image. It starts at 0, and an amount of 0.5
    // would show 130 of the bar's 260 units.
    countImage->type = engine::Image::Type::Filled;
    countImage->fillMethod = engine::Image::FillMethod::Horizontal;
    countImage->SetFillAmount(0);
    countImage->raycastTarget = false;
    card->countBar = countImage;

    // The clock: its text over the bar.
    GameObject* clockObject = CreateUi("Timer", ui);
    Place(clockObject, {0.5f, 1}, {560, 60}, {-520, -70});
    auto* clockBg = AddImage(clockObject, "UI/ClothesRace/TimerBg", Color::White());
    clockBg->raycastTarget = false;
    auto* clock = clockObject->AddComponent<ZerizezAziduziraTimer>();
    auto* clockVisuals = clockObject->AddComponent<TimerController>();
    clockVisuals->clockObject = clockBg;
    clockVisuals->timerBg = clockBg;
    clockVisuals->timerAudio = clockObject->AddComponent<engine::AudioSource>();
    engine::Image* fillImage = nullptr;
    engine::Slider* bar = CreateBar(clockObject, "Bar", {0.5f, 0.5f}, {560, 40}, {0, 0}, Color::White(), &fillImage);
    clock->fillImage = fillImage;
    // Added after the bar because later siblings draw on top, which keeps the digits visible over
    // the fill.
    AddText(clockObject, "TimerText", "60s", 44, Color::Black());
    clockObject->SetActive(false);

    // The hint button with the hints left.
    GameObject* hintButton = CreateButton("HintButton", ui, "Hint", [hint = engine::Handle<ZerizezAziduziraHint>(hint)] {
        if (ZerizezAziduziraHint* h = hint.Get()) h->OnHintPressed();
    });
    Place(hintButton, {1, 1}, {170, 170}, {-360, -110});
    // CreateButton puts the image on the button's own object, which is why it can be fetched from
    // there.
    hint->hintBtnImage = hintButton->GetComponent<engine::Image>();
    card->hintButton = hintButton;
    GameObject* hintCount = CreateUi("HintCount", hintButton->transform());
    Place(hintCount, {1, 0}, {80, 60}, {0, 10});
    engine::Text* hintCountText = AddText(hintCount, "Count", "3x", 36, Color(0.6f, 0.1f, 0.5f, 1));

    // The home button (until play starts) and the pause button.
    GameObject* home = CreateButton("HomeButton", ui, "Home", [] {});
    Place(home, {0, 1}, {160, 160}, {120, -120});
    // The listeners of home and pause are both empty for now, because neither the mode nor the
    // pause panel exists yet.
    GameObject* pause = CreateButton("PauseButton", ui, "||", [] {});  // opens the pause panel (below)
    Place(pause, {1, 1}, {150, 150}, {-120, -110});
    pause->SetActive(false);

    // The holder has no image and its label ignores raycasts, so this notice does not catch the
    // very tap it asks for.
    GameObject* tapToStart = CreateUi("TapToStart", ui);
    Place(tapToStart, {0.5f, 0.5f}, {900, 200}, {0, -300});
    AddText(tapToStart, "Label", "Tap to start!", 80, Color(0.2f, 0.1f, 0.4f, 1));

    // The level popup.
    GameObject* popupObject = CreateUi("LevelPopup", ui);
    Stretch(popupObject);
    auto* popup = popupObject->AddComponent<PopupController>();
    popup->popupType = Popups::ZozaruzivariridComplete;
    auto* levelPopup = popupObject->AddComponent<ZozaruzivariridLevelCompletePopup>();
    GameObject* panel = CreateUi("Panel", popupObject->transform());
    Place(panel, {0.5f, 0.5f}, {1000, 760});
    AddImage(panel, "UI/ClothesRace/LevelPanel", Color(1, 0.97f, 0.9f, 1));
    GameObject* title = CreateUi("Title", panel->transform());
    Place(title, {0.5f, 1}, {800, 120}, {0, -90});
    levelPopup->levelCompletePopupTitle = AddText(title, "Text", "LEVEL 1", 90, Color(0.5f, 0.2f, 0.6f, 1));
    GameObject* coins = CreateUi("Coins", panel->transform());
    Place(coins, {0.3f, 0.62f}, {260, 90});
    levelPopup->coinsCountText = AddText(coins, "Text", "0", 64, Color(0.8f, 0.6f, 0));
    GameObject* hints = CreateUi("Hints", panel->transform());
    Place(hints, {0.7f, 0.62f}, {260, 90});
    levelPopup->hintCountPopupText = AddText(hints, "Text", "3x", 64, Color(0.6f, 0.1f, 0.5f, 1));
    levelPopup->timeSlider = CreateBar(panel, "TimeBar", {0.5f, 0.42f}, {700, 40}, {0, 0}, Color(0.5f, 0.9f, 0.4f, 1));
    const char* bonusNames[] = {"CoinBonus", "HintBonus", "TimeBonus"};
    const float bonusX[] = {0.3f, 0.7f, 0.5f};
    const float bonusY[] = {0.76f, 0.76f, 0.3f};
    engine::Text* bonusTexts[3] = {};
    // The index ties the name, place and text of a line together: i = 2 is TimeBonus at (0.5,
    // 0.3). The assignments after the loop rely on the same order, so a change to one array has to
    // be made in all of them.
    for (int i = 0; i < 3; ++i) {
        GameObject* line = CreateUi(bonusNames[i], panel->transform());
        Place(line, {bonusX[i], bonusY[i]}, {220, 70});
        bonusTexts[i] = AddText(line, "Text", "+0", 52, Color(0.1f, 0.6f, 0.2f, 1));
        line->SetActive(false);
        levelPopup->bonusTexts.emplace_back(line);
    }
    levelPopup->coinBonus = bonusTexts[0];
    levelPopup->hintBonus = bonusTexts[1];
    levelPopup->timeBonus = bonusTexts[2];
    GameObject* popupHome = CreateButton("PopupHome", panel->transform(), "Home", [] {});
    Place(popupHome, {0.3f, 0}, {240, 140}, {0, 110});
    // The popup keeps the UIPulsate and not the Button, so code that needs the click fetches the
    // Button from the object again.
    levelPopup->btnHome = popupHome->AddComponent<UIPulsate>();
    GameObject* popupContinue = CreateButton("PopupContinue", panel->transform(), "Next", [] {});
    Place(popupContinue, {0.7f, 0}, {240, 140}, {0, 110});
    levelPopup->btnContinue = popupContinue->AddComponent<UIPulsate>();
    popupObject->SetActive(false);

    // The gesture lesson.
    GameObject* tutorialObject = CreateUi("GesturesTutorial", ui);
    Place(tutorialObject, {0.5f, 0.5f}, {1100, 160}, {0, -150});
    auto* animator = tutorialObject->AddComponent<engine::Animator>();
    animator->controller = TutorialAnimations();
    auto* tutorial = tutorialObject->AddComponent<GesturesTutorial>();
    tutorial->animator = animator;
    auto* tutorialLabel = tutorialObject->AddComponent<GestureTutorialLabel>();
    tutorialLabel->animator = animator;
    tutorialLabel->text = AddText(tutorialObject, "Label", "", 60, Color(0.2f, 0.1f, 0.4f, 1));
    GameObject* skip = CreateButton("SkipButton", ui, "Skip", [t = engine::Handle<GesturesTutorial>(tutorial)] {
        if (GesturesTutorial* g = t.Get()) g->SkipTutorial();
    });
    Place(skip, {1, 0}, {220, 120}, {-160, 100});
    // The skip button is a child of the canvas, not of the tutorial object, so switching that
    // object off would leave it on screen. The tutorial therefore gets its own reference to it.
    tutorial->skipButton = skip;

    // The fade covers everything and lets touches through until a popup wants them held.
    GameObject* fade = CreateUi("Fade", ui);
    Stretch(fade);
    auto* fadeImage = fade->AddComponent<engine::Image>();
    // Opaque black means that the scene starts covered until the image, which the mode receives as
    // imgFade, is made clearer.
    fadeImage->color = Color::Black();
    fadeImage->raycastTarget = false;
    // The level popup draws over the fade.
    popupObject->transform()->SetAsLastSibling();
    // Built after the fade and after the level popup was moved to the end, so these panels become
    // the canvas's last children and draw over both.
    FramePanels panels = BuildFramePanels(ui);

    // ---- the rule keeper ----
    GameObject* shooterObject = GameObject::Create("RayShooter");
    // Put on the same object ahead of the shooter, so it is already in place when the shooter is
    // added.
    shooterObject->AddComponent<Ray2DShooterPrioritizationByDistanceToShootPosition>();
    auto* shooter = shooterObject->AddComponent<Ray2DShooter>();
    shooter->cam = camera;
    shooter->target = toleranceCollider;
    // 1 << 8 is 256, the bit of the garment layer alone. The fields on layer 9 and the tolerance
    // area on layer 10 have other bits, so the mask leaves them out.
    shooter->layerMask = 1 << kItemLayer;

    mode = manager->AddComponent<Mode>();
    modeHandle = mode;
    mode->imgFade = fadeImage;
    mode->homeButton = home;
    // This is the GestureHost on the camera, not the FingerInteractions component beside it.
    mode->fingersScript = gestureHost;
    mode->levelPopupController = popup;
    mode->levelCompletePopUp = levelPopup;
    // No listener for this button is added in this function; the mode gets the Button and is left
    // to attach its own.
    mode->btnContinue = popupContinue->GetComponent<engine::Button>();
    mode->cam = camera;
    mode->itemPrefab = ItemPrefab();
    // front() on an empty vector is undefined, so without any fields in the data this boundary is
    // left unset.
    if (!fields.empty()) mode->spawnBoundaryPolygonCollider2D = fields.front();
    mode->spawnBoundaries = fields;
    mode->ray2DShooter = shooter;
    mode->hint = hint;
    mode->btnHint = hintButton;
    mode->hintCountText = hintCountText;
    mode->handHint = hand;
    mode->randomOffsetAmount = 0.25f;
    mode->itemTargetDisplay = card;
    mode->tapToStart = tapToStart;
    mode->pauseButton = pause;
    mode->timer = clock;
    mode->timerObject = clockObject;
    mode->genericClothesBg = bg;
    mode->slider = bar;
    // Spreads each level over six lists with one entry per level, so index i means the same level
    // in all of them. A value pushed for some levels only would shift the later ones.
    for (const ClothesRaceData::Level& level : data.levels) {
        mode->scriptables.push_back({level.items});
        mode->targetItemsCount.push_back(level.targets);
        mode->fillerItemsCount.push_back(level.fillers);
        mode->bonusTimeOnLevelComplete.push_back(level.bonusTime);
        mode->bonusCoinsOnLevelComplete.push_back(level.bonusCoins);
        mode->hintCountOnLevelComplete.push_back(level.bonusHints);
    }

    shooter->onCollider2DHit.AddListener([modeHandle](engine::Vector3 at, engine::Transform* hit) {
        if (Mode* m = modeHandle.Get()) m->CorrectClick(at, hit);
    });
    shooter->onMiss.AddListener([modeHandle](engine::Vector3 at, engine::Transform* hit) {
        if (Mode* m = modeHandle.Get()) m->IncorrectClick(at, hit);
    });
    home->GetComponent<engine::Button>()->onClick.AddListener(Call(modeHandle, &Mode::ExitGameManually));
    // The controller sits on a panel that is still switched off, so it gets no updates of its own,
    // but a direct call through the handle reaches it all the same.
    pause->GetComponent<engine::Button>()->onClick.AddListener(
        [panel = engine::Handle<PauseController>(panels.pause)] {
            if (PauseController* p = panel.Get()) p->PauseGame();
        });
    popupHome->GetComponent<engine::Button>()->onClick.AddListener([modeHandle] {
        if (Mode* m = modeHandle.Get()) m->ExitGame(true);
    });
    // Init waits for the start event and is not called here, because the popups and score texts
    // are only handed to the mode by WireFramePanels on the next line.
    manager->AddComponent<CallEvents>()->startEvents.AddListener(Call(modeHandle, &Mode::Init));
    WireFramePanels(panels, mode);
    BuildSceneDiagnostics();
}

}  // namespace game
