#include "scenes/game_scene.h"

#include <cmath>
#include <functional>
#include <string>

#include "ads/panel_ad_controller.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/region_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_text.h"
#include "engine/skeleton/animator.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/physics_2d_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "progression/ball_shop_controller.h"
#include "minigames/colouring/painting.h"
#include "progression/coins_bar.h"
#include "progression/games_manager.h"
#include "progression/hint.h"
#include "progression/giftbox.h"
#include "progression/lock_area_controller.h"
#include "progression/new_item_notification.h"
#include "progression/popup_controller.h"
#include "progression/timer.h"
#include "progression/zuzu_ball.h"
#include "progression/zuzu_ball_anim_controller.h"
#include "scenes/debug_console_scene.h"
#include "scenes/minigame_ui.h"
#include "scenes/popup_templates.h"
#include "scenes/room_black_light.h"
#include "scenes/room_shell.h"
#include "scenes/shell_art.h"
#include "scenes/room_clue_hunt.h"
#include "scenes/room_furniture.h"
#include "world/camera_movement.h"
#include "world/dancing_manager.h"
#include "world/doll_prefab.h"
#include "world/drag_threshold.h"
#include "world/foreground.h"
#include "world/global_message.h"
#include "world/input_manager.h"
#include "world/music_controller.h"
#include "world/nav_btn.h"
#include "world/sound_controller.h"
#include "world/ui_pulsate.h"
#include "world/visual/scale_by_z.h"
#include "world/trash_behaviour.h"
#include "world/world.h"

namespace game {
namespace {
using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

using minigame_ui::kUiLayer;
constexpr int kForegroundLayer = 21;
// Left out when the black light first gathers the room's sprites.
constexpr int kNotTintedLayer = 22;

using minigame_ui::AddImage;
using minigame_ui::AddLabel;
using minigame_ui::CreateButton;
using minigame_ui::CreateCanvas;
using minigame_ui::CreateUi;
using minigame_ui::Place;
using minigame_ui::Rt;
using minigame_ui::Stretch;

// A room-button handler that reaches the live controller (none once the scene is gone).
std::function<void()> Call(engine::Handle<World> world, void (World::*method)()) {
    return [world, method] {
        if (World* w = world.Get()) (w->*method)();
    };
}

// The badge at a button's corner; it shows itself (its scale is 0 until a badge check shows it).
NewItemNotification* AddBadge(GameObject* button, NotificationType type, Vector2 anchor = {1, 1},
                              Vector2 offset = {-20, -20}) {
    GameObject* go = CreateUi("Badge", button->transform());
    Place(go, anchor, {60, 60}, offset);
    auto* image = AddImage(go, "UI/NotificationBadge");
    image->raycastTarget = false;
    auto* badge = go->AddComponent<NewItemNotification>();
    badge->notificationType = type;
    badge->placeholder = image;
    return badge;
}

// The notice toast: a root of its own (it outlives the scene) with its canvas above the house's.
void BuildToast() {
    engine::Canvas* canvas = CreateCanvas("GlobalMessage");
    canvas->sortingOrder = 500;
    GameObject* root = canvas->gameObject();
    auto* toast = root->AddComponent<GlobalMessage>();
    engine::Handle<GlobalMessage> handle(toast);
    GameObject* panel = CreateButton("Panel", root->transform(), "UI/GlobalMessage",
                                     "No video available right now", [handle] {
                                         if (GlobalMessage* t = handle.Get()) t->HideOnClick();
                                     });
    Place(panel, {0.5f, 0.15f}, {1000, 140});
}

// The room floor rises towards the back: y = z / 2.7475 (tan 20.0 degrees).
constexpr float kFloorSlope = 1 / 2.7475f;

// A short burst of particles that removes itself (landing puffs, coin pick-ups, stars).
engine::Prefab EffectPrefab(const std::string& name, Color color) {
    return engine::Prefab{name, [color](GameObject& root) {
                              auto* particles = root.AddComponent<engine::ParticleSystem>();
                              particles->loop = false;
                              particles->duration = 0.5f;
                              particles->startLifetime = 0.6f;
                              particles->startSpeed = 2;
                              particles->startSize = 0.3f;
                              particles->startColor = color;
                              particles->rateOverTime = 0;
                              particles->bursts = {{0, 12}};
                              root.AddComponent<engine::ParticleSystemRenderer>();
                              engine::Object::Destroy(&root, 1.5f);
                          }};
}

// A ball: its shadow and touch circle, the two halves of its look, the hatch countdown above it
// (label, backdrop and progress bar), the animator of its jump and end, the ball component.
engine::Prefab VobbleBallPrefab() {
    return engine::Prefab{"VobbleBall", [](GameObject& root) {
                              root.tag = "AnimalBaby";
                              auto* circle = root.AddComponent<engine::CircleCollider2D>();
                              circle->SetRadius(0.6f);
                              circle->SetOffset({0, 0.6f});

                              GameObject* shadow = GameObject::Create("Shadow", root.transform());
                              shadow->transform()->SetLocalScale({1.1f, 0.25f, 1});
                              auto* shadowSprite = shadow->AddComponent<engine::SpriteRenderer>();
                              shadowSprite->sprite = engine::Sprites::Get("Room/DollShadow");
                              shadowSprite->color = Color(0, 0, 0, 0.3f);
                              shadowSprite->sortingOrder = -1;

                              GameObject* look = GameObject::Create("Ball", root.transform());
                              auto* anim = look->AddComponent<ZuzuBallAnimController>();
                              anim->idleAnimation = "idle";
                              anim->openAnimation = "open";
                              anim->openBottomAnimation = "openBottom";
                              anim->openTopAnimation = "openTop";
                              auto half = [&](const char* name, const char* data, int order) {
                                  GameObject* go = GameObject::Create(name, look->transform());
                                  auto* skeleton = go->AddComponent<engine::SkeletonAnimation>();
                                  skeleton->skeletonDataName = data;
                                  skeleton->animationName = "idle";
                                  skeleton->loop = true;
                                  skeleton->sortingOrder = order;
                                  return skeleton;
                              };
                              anim->bottomAnim = half("Bottom", "VobbleBallBottom", 1);
                              anim->skeletonAnimation = half("Top", "VobbleBallTop", 2);

                              GameObject* pivot = GameObject::Create("Pivot", root.transform());

                              // The countdown stands 1.9 above the ball (it moves beside the ball when it wakes).
                              GameObject* timerObject = GameObject::Create("Timer", root.transform());
                              timerObject->transform()->SetLocalPosition({0, 1.9f, 0});
                              auto* timer = timerObject->AddComponent<Timer>();
                              GameObject* box = GameObject::Create("Box", timerObject->transform());
                              auto* boxSprite = box->AddComponent<engine::SpriteRenderer>();
                              boxSprite->sprite = engine::Sprites::Get("Room/BallTimer");
                              boxSprite->sortingOrder = 3;
                              timer->box = box;
                              GameObject* frame = GameObject::Create("ProgressFrame", timerObject->transform());
                              frame->transform()->SetLocalPosition({-0.55f, -0.3f, 0});
                              GameObject* bar = GameObject::Create("ProgressBar", frame->transform());
                              auto* barSprite = bar->AddComponent<engine::SpriteRenderer>();
                              barSprite->sprite = engine::Sprites::Get("Room/BallTimerBar");
                              barSprite->sortingOrder = 4;
                              timer->progressBar = bar->transform();
                              GameObject* label = GameObject::Create("Label", timerObject->transform());
                              label->transform()->SetLocalPosition({0, 0.06f, 0});
                              auto* text = label->AddComponent<engine::WorldText>();
                              text->characterSize = 0.42f;
                              text->color = Color::White();
                              text->sortingOrder = 5;
                              timer->timerText = text;

                              auto controller = std::make_shared<engine::AnimatorController>();
                              controller->AddState("Idle", 1, true)
                                  .AddState("Jump", 0.6f, false, "Idle")
                                  .AddState("End", 1.2f, false)
                                  .AddState("Hint", 0.6f, false, "Idle");
                              controller->AddEvent("Jump", 0, "Jump");
                              controller->AddEvent("Hint", 0, "Jump");
                              controller->AddTransition("Idle", "Jump", "Jump");
                              controller->AddTransition("", "End", "End");
                              auto* animator = root.AddComponent<engine::Animator>();
                              animator->controller = controller;

                              // "Tap me": a hop now and then while the ball waits (one hint in the room at a time).
                              Hint::Attach(&root, HintType::HintTapEgg, animator, "Hint");

                              auto* ball = root.AddComponent<ZuzuBall>();
                              ball->timer = timer;
                              ball->pivot = pivot->transform();
                              ball->animator = animator;
                              ball->circleCollider = circle;
                              ball->shadow = shadowSprite;
                              ball->zuzuBallAnimController = anim;
                              ball->fxEgg = EffectPrefab("EggTapFX", Color(1, 0.9f, 0.5f, 1));
                              ball->fxEggNight = EffectPrefab("EggTapFXNight", Color(0.5f, 0.9f, 1, 1));
                              ball->hopHeight = 0.35f;
                          }};
}

// A coin flying to the counter: a small picture under the house's interface container.
engine::Prefab FlyingCoinPrefab() {
    engine::Prefab prefab{"FlyingCoin", [](GameObject& root) {
                              root.layer = kUiLayer;
                              Place(&root, {0.5f, 0.5f}, {64, 64});
                              AddImage(&root, "UI/Coin")->raycastTarget = false;
                              root.AddComponent<Coin>();
                          }};
    prefab.createRoot = &GameObject::CreateWith<RectTransform>;
    return prefab;
}

// A gift box: the touch box, and the looks container (depth-scaled, so the box breathes through
// it) with one look per kind in look order, each standing on the floor; the box shows one.
engine::Prefab GiftBoxPrefab() {
    return engine::Prefab{"GiftBox", [](GameObject& root) {
                              root.tag = "Gift";
                              auto* box = root.AddComponent<engine::BoxCollider2D>();
                              box->SetSize({1.2f, 1.2f});
                              box->SetOffset({0, 0.6f});
                              GameObject* looks = GameObject::Create("Looks", root.transform());
                              auto* depth = looks->AddComponent<ScaleByZ>();
                              const struct {
                                  const char* name;
                                  float w, h;
                              } kinds[] = {{"Coins", 1.0f, 0.9f},      {"ItemLevel", 1.1f, 1.1f},
                                           {"BigGift", 1.4f, 1.3f},    {"EyeSpy", 1.1f, 1.2f},
                                           {"ClothesRack", 0.9f, 1.5f}, {"DiscoBall", 1.1f, 1.1f},
                                           {"SmallGift", 0.8f, 0.8f}};
                              for (const auto& kind : kinds) {
                                  const std::string path = std::string("Room/Gift/") + kind.name;
                                  engine::Sprites::Register(path, static_cast<int>(kind.w * 100),
                                                            static_cast<int>(kind.h * 100), 100, {0.5f, 0});
                                  GameObject* look = GameObject::Create(kind.name, looks->transform());
                                  look->AddComponent<engine::SpriteRenderer>()->sprite = engine::Sprites::Get(path);
                                  look->SetActive(false);
                              }
                              auto* gift = root.AddComponent<Giftbox>();
                              gift->scaleSmoothTime = 0.15f;
                              gift->scaleByZ = depth;

                              // "Open me": the box wobbles now and then while it waits (one hint in
                              // the room at a time); its hint goes with it when it opens.
                              auto controller = std::make_shared<engine::AnimatorController>();
                              controller->AddState("Idle", 1, true).AddState("Hint", 0.6f, false, "Idle");
                              controller->AddEvent("Hint", 0, "Wobble");
                              auto* animator = root.AddComponent<engine::Animator>();
                              animator->controller = controller;
                              engine::Handle<Transform> wobbling(looks->transform());
                              animator->AddEventHandler("Wobble", [wobbling](const std::string&) {
                                  if (Transform* t = wobbling.Get())
                                      engine::Tweens::PunchRotation(t, {0, 0, 10}, 0.5f, 6).SetTarget(t);
                              });
                              Hint::Attach(&root, HintType::HintTapGift, animator, "Hint");
                          }};
}

// The floor and the back wall draw before everything else of the room.
constexpr int kRoomBackdropOrder = -100;

// The room: the parent of everything made in it, the floor and walls, the physics walls, the
// furniture and the paintings.
void BuildRoom(World* world) {
    GameObject* gameParent = GameObject::Create("GameParent");
    world->gameParent = gameParent->transform();

    GameObject* room = GameObject::Create("Room");
    GameObject* floor = GameObject::Create("Floor", room->transform());
    floor->transform()->SetLocalPosition({0, -1, 5});
    floor->transform()->SetLocalScale({100, 3, 1});
    auto* floorSprite = floor->AddComponent<engine::SpriteRenderer>();
    floorSprite->sprite = engine::Sprites::Get("Room/Floor");
    // Behind everything of the room: seated dolls drawn behind their piece use orders below 0.
    floorSprite->sortingOrder = kRoomBackdropOrder;
    GameObject* backWall = GameObject::Create("BackWall", room->transform());
    backWall->transform()->SetLocalPosition({0, 4, 8});
    backWall->transform()->SetLocalScale({100, 7, 1});
    auto* wallSprite = backWall->AddComponent<engine::SpriteRenderer>();
    wallSprite->sprite = engine::Sprites::Get("Room/BackWall");
    wallSprite->sortingOrder = kRoomBackdropOrder;
    BuildRoomShell(room->transform(), floorSprite, wallSprite);

    // The side walls move with the room's width; their tall colliders keep dolls in.
    for (const char* side : {"LeftWall", "RightWall"}) {
        GameObject* wall = GameObject::Create(side, room->transform());
        const bool left = side[0] == 'L';
        wall->tag = "Bounds";
        wall->transform()->SetLocalPosition(
            {left ? 1 - world->roomWidthLeft : world->roomWidthRight - 1, 2.1f, 5});
        wall->AddComponent<engine::SpriteRenderer>()->sprite =
            engine::Sprites::Get(std::string("Room/") + side);
        auto* box = wall->AddComponent<engine::BoxCollider>();
        box->size = {1, 40, 40};
        (left ? world->leftWall : world->rightWall) = wall->transform();
    }

    // The physics walls, tilted about x so that the floor's top is the plane y = z / 2.7475 through
    // the origin. sceneLength 21 puts the side walls at |x| = 105.9, beyond the widest room (103.3
    // right, 70.7 left); sceneDepth 0.75 keeps the back wall (from depth 7.5) behind the pool band.
    GameObject* foregroundObject = GameObject::Create("Foreground");
    foregroundObject->layer = kForegroundLayer;
    foregroundObject->transform()->SetLocalEulerAngles({-std::atan(kFloorSlope) * engine::Mathf::Rad2Deg, 0, 0});
    auto* foreground = foregroundObject->AddComponent<Foreground>();
    foreground->sceneLength = 21;
    foreground->sceneDepth = 0.75f;
    auto wallCollider = [&](const char* name, const char* tag) {
        GameObject* go = GameObject::Create(name, foregroundObject->transform());
        go->tag = tag;
        go->layer = kForegroundLayer;
        go->AddComponent<engine::BoxCollider>();
        return go;
    };
    foreground->bottomCollider = wallCollider("BottomCollider", "Bottom");
    foreground->backCollider = wallCollider("BackCollider", "Bounds");
    foreground->leftCollider = wallCollider("LeftCollider", "Bounds");
    foreground->rightCollider = wallCollider("RightCollider", "Bounds");
    world->foreground = foreground;

    BuildRoomFurniture(room->transform(), world->gameParent.Get());
    GameObject::Create("LockAreaController", room->transform())->AddComponent<LockAreaController>();
    auto* dancing = GameObject::Create("DancingManager", room->transform())->AddComponent<DancingManager>();
    dancing->formations = {{"Line", {{-1, 0}, {0, 0}, {1, 0}}}, {"Square", {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}}};
    BuildRoomBlackLight(room->transform());

    // A frame for every drawing the colouring book can save (one per picture slot), alternating
    // left and right of the middle; a frame without its drawing removes itself.
    engine::Sprites::Register("Room/PaintingFrame", 220, 256);
    for (int i = 0; i < kColoringSaveSlots; ++i) {
        GameObject* frame = GameObject::Create("Painting" + std::to_string(i), room->transform());
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        frame->transform()->SetLocalPosition({side * (4.0f + 8.0f * static_cast<float>(i / 2)), 4.5f, 7.9f});
        auto* frameSprite = frame->AddComponent<engine::SpriteRenderer>();
        frameSprite->sprite = engine::Sprites::Get("Room/PaintingFrame");
        frameSprite->sortingOrder = -3;
        GameObject* pictureObject = GameObject::Create("Picture", frame->transform());
        auto* painting = frame->AddComponent<Painting>();
        painting->rend = pictureObject->AddComponent<engine::RegionRenderer>();
        painting->pictureIndex = i;
        world->paintings.emplace_back(painting);
    }

    // The ball's countdown: a dark backdrop of 1.25 x 0.8 and a bar that grows from its left end
    // (pictures of the art, under the label).
    engine::Sprites::Register("Room/BallTimer", 125, 80);
    engine::Sprites::Register("Room/BallTimerBar", 110, 10, 100, {0, 0.5f});

    // Templates and scene tables of the room.
    world->prefabDoll = DollPrefab();
    world->prefabTrash = TrashPrefab();
    world->prefabVobbleBall = VobbleBallPrefab();
    world->prefabCoin = FlyingCoinPrefab();
    world->prefabGiftCoins = GiftBoxPrefab();
    world->poofFX = EffectPrefab("PoofFX", Color::White());
    world->poofFXNight = EffectPrefab("PoofFXNight", Color(0.5f, 0.9f, 1, 1));
    world->coinPickUp = EffectPrefab("CoinPickUp", Color(1, 0.85f, 0.2f, 1));
    world->coinPickUpNight = EffectPrefab("CoinPickUpNight", Color(0.6f, 1, 0.4f, 1));
    world->prefabFXStars = EffectPrefab("FXStars", Color(1, 1, 0.6f, 1));
    world->prefabFXStarsNight = EffectPrefab("FXStarsNight", Color(0.7f, 0.5f, 1, 1));
    world->toyInteractFX = EffectPrefab("ToyInteractFX", Color(1, 0.6f, 0.9f, 1));
    world->animationCurves = {engine::AnimationCurve::EaseInOut(0, 0, 1, 1)};
    // Ball x positions by doll id, spread over the room's first width (x from -29 to 19).
    world->eggPositions = {-2, 3, -6, 7, -10, 11, -14, 15, -18, 1, -4, 5, -8, 9, -12, 13, -16, -20, -24, 0};
    // Hatch seconds by the dolls handed out: the first ball is quick, later ones take longer.
    world->timersEggHatch = {10,   60,   180,  300,   600,   900,   1800,  3600,  3600,  7200,
                             7200, 10800, 10800, 14400, 14400, 21600, 21600, 28800, 28800, 36000};
    world->animalIds.clear();
    for (int type = 0; type < 20; ++type) world->animalIds.push_back(type);
    // No spawns deep in the pool, on the ramp behind it, or behind the bed.
    world->spawnRestrictions = {{"Ramp", {54, 66}, -1}, {"Pool", {77, 92}, -1}, {"Bed", {-44, -34}, 0}};
    world->groundMask = 1 << kForegroundLayer;
}

// The house camera, seeing the room from the side.
engine::Camera* BuildCamera() {
    GameObject* go = GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    go->transform()->SetPosition({0, 2.5f, -10});
    auto* camera = go->AddComponent<engine::Camera>();
    camera->orthographicSize = 5;
    go->AddComponent<engine::Physics2DRaycaster>();
    go->AddComponent<engine::AudioListener>();
    return camera;
}

// The room's two arrows ride with the camera at the screen's edges and pan while held.
void BuildNavigationArrows(engine::Camera* camera) {
    const float halfWidth = camera->orthographicSize * 16.0f / 9.0f;
    for (int side : {-1, 1}) {
        GameObject* arrow = GameObject::Create(side < 0 ? "NavLeft" : "NavRight", camera->transform());
        arrow->layer = kNotTintedLayer;  // controls, not part of the room: the black light leaves them
        // In front of everything in the room (nearest to the camera wins a touch).
        arrow->transform()->SetLocalPosition({side * (halfWidth - 0.7f), 0, 9});
        arrow->AddComponent<engine::SpriteRenderer>()->sprite =
            engine::Sprites::Get(side < 0 ? "UI/ArrowLeft" : "UI/ArrowRight");
        arrow->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
        arrow->AddComponent<NavBtn>()->speed = side * 10.0f;
    }
}

// The confetti of a ball's close-up, shown by the camera controller when a doll comes out.
engine::ParticleSystemRenderer* BuildConfetti(engine::Camera* camera) {
    GameObject* go = GameObject::Create("ConfettiFX", camera->transform());
    go->transform()->SetLocalPosition({0, 4, 10});
    auto* particles = go->AddComponent<engine::ParticleSystem>();
    particles->playOnAwake = false;
    particles->loop = false;
    auto* renderer = go->AddComponent<engine::ParticleSystemRenderer>();
    go->SetActive(false);
    return renderer;
}

// The title menu: the pulsing Play button, the privacy page's button, and the debug panel's corner.
void BuildTitleMenu(World* world, engine::Handle<World> h, Transform* container) {
    GameObject* menu = CreateUi("UIMenu", container);
    Stretch(menu);
    AddImage(menu, "UI/MenuBackground");
    world->uiMenu = menu;
    AddGameTitle(menu);

    GameObject* play =
        CreateButton("PlayButton", menu->transform(), "UI/PlayButton", "Play", Call(h, &World::StartGame));
    Place(play, {0.5f, 0.45f}, {420, 220});
    world->transformPlayButton = play->transform();

    GameObject* privacy = CreateButton("PrivacyButton", menu->transform(), "UI/PrivacyButton", "Privacy",
                                       Call(h, &World::PrivacyPolicy));
    Place(privacy, {0, 0}, {220, 100}, {140, 80});

    // The debug panel: a corner that shows the access field; the right text opens the panel.
    GameObject* debugPanel = CreateUi("DebugPanel", menu->transform());
    Place(debugPanel, {1, 1}, {500, 300}, {-260, -160});
    GameObject* field = CreateUi("DebugPass", debugPanel->transform());
    Place(field, {0.5f, 0.7f}, {460, 80});
    AddImage(field, "UI/InputField");
    auto* input = field->AddComponent<engine::InputField>();
    input->contentType = engine::InputField::ContentType::Password;  // never shown as typed
    input->textComponent = AddLabel(field, "");
    input->onEndEdit.AddListener([h](const std::string&) {
        if (World* w = h.Get()) w->DebugCheckPass();
    });
    field->SetActive(false);
    world->debugPass = input;
    engine::Handle<engine::GameObject> fieldHandle(field);
    GameObject* corner =
        CreateButton("DebugCorner", debugPanel->transform(), "UI/DebugCorner", "", [fieldHandle] {
            if (GameObject* f = fieldHandle.Get()) f->SetActive(true);
        });
    Place(corner, {1, 1}, {80, 80}, {-40, -40});
    corner->GetComponent<engine::Image>()->color = Color::Clear();  // a hidden corner

    GameObject* debugObj = CreateButton("DebugObject", debugPanel->transform(), "UI/DebugExit", "Exit",
                                        Call(h, &World::DebugExit));
    Place(debugObj, {0.5f, 0.3f}, {300, 80});
    // Until the debug console's secret button exists, the open debug panel leads to the developer menu.
    GameObject* devMenu = CreateButton("DevMenuButton", debugObj->transform(), "UI/DebugExit", "Developer Menu", [h] {
        if (World* w = h.Get()) w->devMenu = true;
    });
    Place(devMenu, {0.5f, -0.7f}, {300, 80});
    debugObj->SetActive(false);
    world->debugObj = debugObj;

    GameObject* emergency = CreateButton("EmergencyDebugExit", menu->transform(), "UI/EmergencyDebugExit",
                                         "Quit", Call(h, &World::DebugExit));
    Place(emergency, {0, 1}, {160, 80}, {100, -60});
    emergency->SetActive(false);
    world->emergencyDebugExit = emergency;
}

engine::Toggle* CreateToggle(const std::string& name, Transform* parent, const std::string& spritePath,
                             Vector2 offset, std::function<void()> onChange) {
    GameObject* go = CreateUi(name, parent);
    Place(go, {1, 1}, {110, 110}, offset);
    auto* background = AddImage(go, spritePath);
    auto* toggle = go->AddComponent<engine::Toggle>();
    toggle->targetGraphic = background;
    GameObject* check = CreateUi("Checkmark", go->transform());
    Stretch(check);
    auto* mark = AddImage(check, spritePath + "On");
    mark->raycastTarget = false;
    toggle->graphic = mark;
    toggle->SetIsOnWithoutNotify(true);
    toggle->onValueChanged.AddListener([onChange = std::move(onChange)](bool) { onChange(); });
    return toggle;
}

// The room's interface: coins, the house buttons with their badges, back, the sound switches, and
// the games list and shop panels.
void BuildRoomUi(World* world, engine::Handle<World> h, Transform* container) {
    GameObject* ui = CreateUi("UIGame", container);
    Stretch(ui);
    world->uiGame = ui;

    // The coin counter in the top left corner: the coins fly to its coin; while ads are on, the
    // bar and its "+" offer coins for an ad.
    GameObject* coins = CreateUi("CoinsBar", ui->transform());
    Place(coins, {0, 1}, {320, 110}, {200, -80});
    world->uiCoinsBar = coins->AddComponent<engine::CanvasGroup>();
    auto* bar = coins->AddComponent<CoinsBar>();
    bar->image = AddImage(coins, "UI/CoinsBar");
    bar->noAdsSprite = engine::Sprites::Get("UI/CoinsBar");
    bar->adsSprite = engine::Sprites::Get("UI/CoinsBarAds");
    coins->AddComponent<engine::Button>()->onClick.AddListener([h] {
        if (World* w = h.Get()) w->OpenWatchAdGetCoinsPopUp(false);
    });
    GameObject* coinIcon = CreateUi("CoinIcon", coins->transform());
    Place(coinIcon, {0, 0.5f}, {90, 90}, {55, 0});
    AddImage(coinIcon, "UI/Coin")->raycastTarget = false;
    bar->coinEndPoint = coinIcon->transform();
    GameObject* count = CreateUi("Count", coins->transform());
    Place(count, {0.5f, 0.5f}, {200, 100}, {40, 0});
    bar->text = AddLabel(count, "0", 48);
    GameObject* plus = CreateUi("Plus", coins->transform());
    Place(plus, {1, 0.5f}, {70, 70}, {10, 0});
    AddImage(plus, "UI/CoinsPlus")->raycastTarget = false;
    AddLabel(plus, "+", 48);
    bar->trigger = plus;
    world->_coinsBar = bar;

    GameObject* noDecorate = CreateUi("NoDecorate", ui->transform());
    Stretch(noDecorate);
    world->uiNoDecorate = noDecorate;
    world->uiNoDecorateGroup = noDecorate->AddComponent<engine::CanvasGroup>();
    GameObject* games = CreateButton("GamesButton", noDecorate->transform(), "UI/GamesButton", "Games",
                                     Call(h, &World::GamesOpen));
    Place(games, {1, 0}, {200, 200}, {-140, 140});
    world->uiGames = games;
    GameObject* shopButton =
        CreateButton("ShopButton", noDecorate->transform(), "UI/ShopButton", "Shop", Call(h, &World::Shop));
    Place(shopButton, {1, 0}, {200, 200}, {-370, 140});
    world->uiShopButton = shopButton;

    GameObject* back =
        CreateButton("BackButton", ui->transform(), "UI/BackButton", "Back", Call(h, &World::Back));
    Place(back, {1, 1}, {110, 110}, {-80, -80});
    world->toggleMusic = CreateToggle("MusicToggle", ui->transform(), "UI/MusicToggle", {-210, -80},
                                      Call(h, &World::ToggleMusic));
    world->toggleSFX =
        CreateToggle("SFXToggle", ui->transform(), "UI/SFXToggle", {-340, -80}, Call(h, &World::ToggleSFX));

    GameObject* spyGlass = CreateUi("SpyGlass", ui->transform());
    Place(spyGlass, {0, 0}, {160, 160}, {120, 120});
    AddImage(spyGlass, "UI/SpyGlass");
    spyGlass->SetActive(false);
    world->uiSpyGlass = spyGlass;

    // The dim layer lies under the panels it dims behind (the shop's among them).
    GameObject* dim = CreateUi("DimScreen", container);
    Stretch(dim);
    dim->AddComponent<engine::Image>()->color = Color(0, 0, 0, 0.6f);
    dim->SetActive(false);
    world->dimScreen = dim;

    // The games list: one entry per minigame and a close button.
    GameObject* list = CreateUi("GamesList", container);
    Stretch(list);
    AddImage(list, "UI/GamesListBackground");
    auto* listPopup = list->AddComponent<PopupController>();
    listPopup->popupType = Popups::Games;
    listPopup->animateIn = false;
    engine::Handle<PopupController> listHandle(listPopup);
    BuildGamesList(world, list->transform(), games->transform());
    GameObject* closeList =
        CreateButton("Close", list->transform(), "UI/CloseButton", "X", [listHandle] {
            if (PopupController* p = listHandle.Get()) p->ButtonPress();
        });
    Place(closeList, {1, 1}, {110, 110}, {-80, -80});
    list->SetActive(false);
    world->uiGamesList = list;

    GamesManager* gamesManager = world->gamesManager.Get();
    // The new game's card (up to 130 wide) floats over the games button: at its corner it would
    // hang off the screen's edge.
    gamesManager->gamesNotification = AddBadge(games, NotificationType::NewGame, {0.5f, 1}, {0, 75});

    // The shop panel; it hides itself when it wakes (the shop starts closed). A card with the next
    // ball, how many were bought, and the buy button with the price.
    GameObject* shop = CreateUi("Shop", container);
    Stretch(shop);
    AddImage(shop, "UI/ShopBackground")->color = Color::Clear();  // takes the touches around the card
    auto* shopController = shop->AddComponent<BallShopController>();
    // The shop is a popup of the room too (its opening closes the offers, the room stops taking
    // touches); the shop plays its own sound and animation.
    auto* shopPopup = shop->AddComponent<PopupController>();
    shopPopup->popupType = Popups::Shop;
    shopPopup->animateIn = false;
    shopPopup->popupShowSound = SoundsFX::None;
    shopController->canvasGroup = shop->AddComponent<engine::CanvasGroup>();
    engine::Handle<BallShopController> shopHandle(shopController);
    GameObject* card = CreateUi("Card", shop->transform());
    Place(card, {0.5f, 0.5f}, {900, 720});
    AddImage(card, "UI/ShopCard");
    shopController->popupTable = card->transform();
    GameObject* title = CreateUi("Title", card->transform());
    Place(title, {0.5f, 1}, {700, 100}, {0, -70});
    AddLabel(title, "A new ball!", 56);
    GameObject* ballImage = CreateUi("BallImage", card->transform());
    Place(ballImage, {0.5f, 0.58f}, {280, 280});
    shopController->ballImage = AddImage(ballImage, "UI/Shop/Ball0");
    auto* pulse = ballImage->AddComponent<UIPulsate>();
    pulse->frequency = 4;
    pulse->amplitude = 0.05f;
    pulse->SetEnabled(false);
    shopController->ballPulsate = pulse;
    for (int i = 0; i < 4; ++i)
        shopController->ballSprites.push_back(engine::Sprites::Get("UI/Shop/Ball" + std::to_string(i)));
    GameObject* counter = CreateUi("Counter", card->transform());
    Place(counter, {1, 1}, {200, 80}, {-130, -70});
    shopController->textCounter = AddLabel(counter, "0/13", 40);
    GameObject* buy = CreateButton("BuyButton", card->transform(), "UI/BuyButton", "", [shopHandle] {
        if (BallShopController* c = shopHandle.Get()) c->Buy();
    });
    Place(buy, {0.5f, 0.18f}, {380, 150});
    GameObject* buyCoin = CreateUi("Coin", buy->transform());
    Place(buyCoin, {0, 0.5f}, {90, 90}, {75, 0});
    AddImage(buyCoin, "UI/Coin")->raycastTarget = false;
    GameObject* priceLabel = CreateUi("Price", buy->transform());
    Place(priceLabel, {0.5f, 0.5f}, {240, 120}, {40, 0});
    shopController->price = AddLabel(priceLabel, "15", 60);
    shopController->btnBuy = buy;
    shopController->newItemNotification = AddBadge(shopButton, NotificationType::NewShopItem);
    shopController->notificationSprite = engine::Sprites::Get("UI/NotificationBadge");
    shopController->shopButton = shopButton;
    gamesManager->shopNotification = shopController->newItemNotification;
    GameObject* closeShop =
        CreateButton("Close", shop->transform(), "UI/CloseButton", "X", Call(h, &World::ShopClose));
    Place(closeShop, {0.5f, 0.5f}, {110, 110}, {430, 340});
    world->uiShop = shopController;
    world->shopController = shopController;
}

void BuildPrivacyPage(World* world, engine::Handle<World> h, Transform* container) {
    GameObject* page = CreateUi("PrivacyPolicy", container);
    Stretch(page);
    AddImage(page, "UI/PrivacyPolicy");
    auto* popup = page->AddComponent<PopupController>();
    popup->popupType = Popups::PrivacyPolicy;
    popup->animateIn = false;  // a full page, there at once
    engine::Handle<PopupController> popupHandle(popup);
    GameObject* close = CreateButton("Close", page->transform(), "UI/CloseButton", "X", [popupHandle, h] {
        if (PopupController* p = popupHandle.Get()) p->Close();
        if (World* w = h.Get()) w->ClosePrivacyPolicy();
    });
    Place(close, {1, 1}, {110, 110}, {-80, -80});
    page->SetActive(false);
    world->privacyPolicy = popup;
}
}  // namespace

void BuildGameScene(engine::Scene&) {
    // The persistent players: the first house scene makes them, a later copy removes itself.
    SoundController::CreatePlaceholder();
    MusicController::CreatePlaceholder();
    BuildToast();

    GameObject* eventSystem = GameObject::Create("EventSystem");
    eventSystem->AddComponent<engine::EventSystem>();
    eventSystem->AddComponent<DragThreshold>();
    engine::Camera* camera = BuildCamera();
    BuildNavigationArrows(camera);

    GameObject* worldObject = GameObject::Create("World");
    auto* world = worldObject->AddComponent<World>();
    engine::Handle<World> h(world);
    world->gameCamera = camera;
    world->musicController = MusicController::instance.Get();
    world->mixer = engine::AudioMixer::main();
    world->sourceSFX = worldObject->AddComponent<engine::AudioSource>();
    world->sourceSFX->playOnAwake = false;
    world->sourceSFX->outputAudioMixerGroup = "SFX";

    BuildRoom(world);

    engine::Canvas* canvas = CreateCanvas("Canvas");
    GameObject* canvasObject = canvas->gameObject();
    world->canvas = canvas;

    GameObject* container = CreateUi("UIContainer", canvasObject->transform());
    Stretch(container);
    world->_uiContainer = container->transform();
    BuildTitleMenu(world, h, container->transform());
    BuildRoomUi(world, h, container->transform());
    // The side walls stand in the room.
    BuildRoomClueHunt(world, world->leftWall->parent());
    BuildPrivacyPage(world, h, container->transform());

    // The white backdrop behind a ball that opens: in front of the room, behind the opening ball
    // (layer "UI", orders 5 and 6) and its doll.
    GameObject* backdrop = GameObject::Create("BallOpenBG", camera->transform());
    backdrop->transform()->SetLocalPosition({0, 0, 10});
    auto* white = backdrop->AddComponent<engine::SpriteRenderer>();
    if (!engine::Sprites::Contains("Room/BallOpenBG"))
        engine::Sprites::Add("Room/BallOpenBG", engine::Sprite::CreateSolid("", 3000, 1700, Color::White()));
    white->sprite = engine::Sprites::Get("Room/BallOpenBG");
    white->sortingLayerName = "UI";
    white->sortingOrder = 4;
    backdrop->SetActive(false);
    world->uiShop->ballOpenBG = backdrop;
    for (int kind = 0; kind < kPopupsCount; ++kind)
        world->prefabsPopup.push_back(PopupTemplate(static_cast<Popups>(kind)));

    // The fade covers everything, and lets every touch through.
    GameObject* fade = CreateUi("Fade", canvasObject->transform());
    Stretch(fade);
    auto* fadeImage = fade->AddComponent<engine::Image>();
    fadeImage->color = Color::Black();
    fadeImage->raycastTarget = false;
    world->imgFade = fadeImage;

    world->panelAd = GameObject::Create("PanelAd")->AddComponent<PanelAdController>();
    // The house shows the panel with its title menu; back from a minigame it opens in the room.
    world->panelAd->autoShow = false;

    // Room touches: the camera pans with a finger on empty room.
    auto* camMovement = camera->gameObject()->AddComponent<CameraMovement>();
    world->camMovement = camMovement;
    camMovement->confettiFX = BuildConfetti(camera);
    auto* input = GameObject::Create("InputManager")->AddComponent<InputManager>();
    input->canvas = canvasObject;
    input->gameCamera = camera;
    BuildSceneDiagnostics();
}

}  // namespace game
