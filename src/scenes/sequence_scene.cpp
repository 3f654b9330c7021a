/*
 * Builds the sequence mini game's scene in code and wires it to one SequenceController. The
 * controller is created early, and each later step stores what it made in one of the controller's
 * fields: camera, level table, sky, dolls, buttons, canvas widgets, popup prefab and fade. Dolls,
 * skeletons and buttons are tied together by a shared index from 0 to 3. Button callbacks reach
 * their target through a Handle that is tested on each press. The game-over popup is handed over
 * as a prefab, not placed in the scene.
 */
#include "scenes/sequence_scene.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "minigames/sequence/sequence_button.h"
#include "minigames/sequence/sequence_controller.h"
#include "minigames/sequence/sequence_game_over.h"
#include "progression/coins_bar.h"
#include "scenes/minigame_ui.h"
#include "scenes/debug_console_scene.h"

namespace game {
namespace {
using engine::Color;
using engine::GameObject;
using namespace minigame_ui;

// Three dolls from the first level, four from level 6; the last gift level is never reached.
std::vector<SequenceLevel> Levels() {
    // Rows are counted from 0, so the first row with four dolls, {4, 3, 2}, is index 6. The first
    // number must not exceed 4, as only four dolls and buttons are built.
    return {{3, 2, 1}, {3, 2, 1}, {3, 3, 1}, {3, 3, 2}, {3, 4, 2}, {3, 4, 2}, {4, 3, 2},
            {4, 4, 2}, {4, 4, 3}, {4, 5, 3}, {4, 5, 3}, {4, 5, 3}, {4, 6, 4}, {4, 6, 4},
            {4, 6, 4}, {4, 7, 5}, {4, 7, 5}, {4, 7, 5}, {4, 8, 5}, {4, 8, 6}};
}

// Indexed by doll number, so the order here decides which skin goes with which button. The length
// must match the doll loop's bound of 4.
const char* const kDollSkins[4] = {"Zarabel_front", "Mimsel_front", "Pralla_front", "Rivetta_front"};

// The first function fills in the popup on a given root. The second creates that root with a
// RectTransform, because the popup is laid out by UI anchors like its children.
engine::Prefab GameOverPrefab() {
    engine::Prefab prefab{"SequenceGameOver", [](GameObject& root) {
                              Place(&root, {0.5f, 0.5f}, {900, 700});
                              AddImage(&root, "UI/SequenceGameOver");
                              auto* popup = root.AddComponent<SequenceGameOver>();
                              // The button callbacks outlive this function, so they capture a
                              // handle and test it, rather than keeping a raw pointer to the
                              // popup.
                              engine::Handle<SequenceGameOver> h(popup);

                              GameObject* light = CreateUi("PurpleLight", root.transform());
                              Place(light, {0.5f, 0.62f}, {360, 360});
                              AddImage(light, "UI/PurpleLight")->raycastTarget = false;
                              popup->purpleLight = light->transform();
                              GameObject* gift = CreateUi("Gift", root.transform());
                              Place(gift, {0.5f, 0.62f}, {200, 200});
                              AddImage(gift, "UI/GiftBox")->raycastTarget = false;
                              // The word sits on the box's bottom edge, outlined, not across the picture.
                              engine::Text* giftWord = AddLabel(gift, "Gift!", 40);
                              // Anchored along the box's whole bottom edge, so the word is as wide
                              // as the 200-unit box. It is 50 high and centred 10 below the edge,
                              // reaching from 35 below to 15 above.
                              static_cast<engine::RectTransform*>(giftWord->transform())
                                  ->SetLayoutValues({0, 0}, {1, 0}, {0, 50}, {0, -10});
                              giftWord->outline = true;
                              giftWord->outlineColor = Color::White();
                              giftWord->outlineDistance = {2, -2};
                              popup->giftGO = gift;

                              // Makes one centred text row; y is a fraction of the popup's height,
                              // so 0.88 of 700 is 616 above its bottom. The text starts empty and
                              // is filled in through the popup's fields.
                              auto line = [&](const char* name, float y, int size) {
                                  GameObject* go = CreateUi(name, root.transform());
                                  Place(go, {0.5f, y}, {800, 90});
                                  return AddLabel(go, "", size);
                              };
                              popup->textScore = line("Score", 0.88f, 64);
                              popup->textCoins = line("Coins", 0.36f, 48);
                              popup->textBestScore = line("Best", 0.26f, 44);

                              GameObject* back = CreateButton("Back", root.transform(), "UI/HomeButton", "Home", [h] {
                                  if (SequenceGameOver* p = h.Get()) p->Back();
                              });
                              // On the 900-wide popup, 0.3 and 0.7 put the two button centres at
                              // 270 and 630. At 260 wide each, that leaves a gap of 100 between
                              // them.
                              Place(back, {0.3f, 0.1f}, {260, 110});
                              GameObject* again = CreateButton("Retry", root.transform(), "UI/RetryButton", "Retry", [h] {
                                  if (SequenceGameOver* p = h.Get()) p->Retry();
                              });
                              Place(again, {0.7f, 0.1f}, {260, 110});
                          },
                          &GameObject::CreateWith<engine::RectTransform>};
    return prefab;
}
}  // namespace

void BuildSequenceScene(engine::Scene&) {
    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform()->SetPosition({0, 0.5f, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographicSize = 5;

    GameObject* controllerObject = GameObject::Create("SequenceController");
    auto* controller = controllerObject->AddComponent<SequenceController>();
    engine::Handle<SequenceController> h(controller);
    controller->gameCamera = camera;
    controller->levels = Levels();
    // The first four values fall inside the level table's indices 0 to 19, while 1000 lies far
    // past its end. Lengthening or shortening the table means checking these too.
    controller->giftLevels = {3, 7, 12, 18, 1000};
    controller->animalAnimations = {"Wave", "Spin", "Stretch"};

    // The sky fills the view (scaled each frame); a one-unit square.
    GameObject* sky = GameObject::Create("Sky", cameraObject->transform());
    // As a child of the camera the sky follows it. Local z 20 from a camera at z -10 gives world z
    // 10, behind the buttons at z 0.
    sky->transform()->SetLocalPosition({0, 0, 20});
    auto* skyRenderer = sky->AddComponent<engine::SpriteRenderer>();
    // The sky's picture, or a square of sky blue where there is none.
    skyRenderer->sprite = engine::Sprites::Get("Sequence/Sky");
    skyRenderer->sprite->placeholderColor = Color(0.55f, 0.75f, 0.95f, 1);
    skyRenderer->sortingOrder = -10;
    controller->transformSky = sky->transform();

    GameObject* stage = GameObject::Create("Dolls");
    // All four dolls and buttons are built up front, even though the first levels use three.
    for (int i = 0; i < 4; ++i) {
        GameObject* doll = GameObject::Create("Doll" + std::to_string(i), stage->transform());
        auto* skelly = doll->AddComponent<engine::SkeletonAnimation>();
        skelly->skeletonDataName = "SequenceDoll";
        skelly->initialSkinName = kDollSkins[i];
        skelly->animationName = "Idle";
        skelly->loop = true;
        // Both arrays use the same slot as the button's index below, so one number picks the doll,
        // its skeleton and its button.
        controller->animals[static_cast<size_t>(i)] = doll->transform();
        controller->animalsSkelly[static_cast<size_t>(i)] = skelly;

        GameObject* buttonObject = GameObject::Create("Button" + std::to_string(i));
        // Every button starts at this same spot; the loop does not spread them out.
        buttonObject->transform()->SetPosition({0, -1.5f, 0});
        buttonObject->AddComponent<engine::BoxCollider2D>()->SetSize({2, 1.2f});
        auto* button = buttonObject->AddComponent<SequenceButton>();
        button->animal = doll->transform();
        button->index = i;
        auto* look = buttonObject->AddComponent<engine::SpriteRenderer>();
        look->sprite = engine::Sprites::Get("Sequence/Button");
        button->rend = look;
        // A child of the button, so it moves along with it, and its sorting order of 1 draws it
        // over the button's normal look.
        GameObject* pressed = GameObject::Create("Pressed", buttonObject->transform());
        auto* pressedLook = pressed->AddComponent<engine::SpriteRenderer>();
        pressedLook->sprite = engine::Sprites::Get("Sequence/ButtonPressed");
        pressedLook->sortingOrder = 1;
        button->pressedRend = pressedLook;
        // Index 3 is the button that only four-doll levels need, so the controller gets a separate
        // reference to it.
        if (i == 3) controller->newButton = buttonObject;
    }

    engine::Canvas* canvas = CreateCanvas("Canvas");
    engine::Transform* root = canvas->transform();
    controller->canvas = root;

    GameObject* coins = CreateUi("CoinsBar", root);
    // Anchored to the top left corner: with a width of 320 and an offset of 200, the bar starts 40
    // from the left edge.
    Place(coins, {0, 1}, {320, 110}, {200, -80});
    auto* bar = coins->AddComponent<CoinsBar>();
    bar->image = AddImage(coins, "UI/CoinsBar");
    GameObject* coinIcon = CreateUi("CoinIcon", coins->transform());
    Place(coinIcon, {0, 0.5f}, {90, 90}, {55, 0});
    AddImage(coinIcon, "UI/Coin")->raycastTarget = false;
    bar->coinEndPoint = coinIcon->transform();
    GameObject* count = CreateUi("Count", coins->transform());
    Place(count, {0.5f, 0.5f}, {200, 100}, {40, 0});
    bar->text = AddLabel(count, "0", 48);
    controller->coinsBar = bar;

    GameObject* scoreObject = CreateUi("Score", root);
    Place(scoreObject, {0.5f, 1}, {400, 140}, {0, -90});
    controller->textScore = AddLabel(scoreObject, "0", 96);
    // The label's own object is switched off, so that same object has to be activated to show the
    // score.
    controller->textScore->gameObject()->SetActive(false);  // shown when the game starts

    GameObject* prompt = CreateUi("TapToStart", root);
    Place(prompt, {0.5f, 0.8f}, {900, 140});
    AddLabel(prompt, "Tap to Start", 72);
    controller->tapToStart = prompt;

    GameObject* back = CreateButton("BackButton", root, "UI/HomeButton", "Back", [h] {
        if (SequenceController* c = h.Get()) c->Back();
    });
    Place(back, {1, 1}, {180, 140}, {-120, -90});
    controller->backButton = back;

    // Progress towards the next gift: a vertical bar on the left, the marker climbing it.
    GameObject* progress = CreateUi("Progress", root);
    Place(progress, {0.05f, 0.5f}, {60, 500});
    AddImage(progress, "UI/ProgressBack")->raycastTarget = false;
    controller->rectProgress = Rt(progress);
    GameObject* fill = CreateUi("Fill", progress->transform());
    Stretch(fill);
    auto* fillImage = AddImage(fill, "UI/ProgressFill");
    // The fill covers the whole bar and shows progress through its fill amount, not its size; 0
    // leaves the bar empty at the start.
    fillImage->type = engine::Image::Type::Filled;
    fillImage->fillMethod = engine::Image::FillMethod::Vertical;
    fillImage->SetFillAmount(0);
    fillImage->raycastTarget = false;
    controller->imgProgress = fillImage;
    GameObject* marker = CreateUi("Marker", progress->transform());
    // Anchored to the bottom centre of the bar, so its y position is the height climbed: 250 would
    // be halfway up the 500-unit bar.
    Rt(marker)->SetLayoutValues({0.5f, 0}, {0.5f, 0}, {90, 90}, {0, 0});
    AddImage(marker, "UI/ProgressDoll")->raycastTarget = false;
    controller->rectAnimal = Rt(marker);
    GameObject* giftBox = CreateUi("GiftBox", progress->transform());
    // Sits 40 above the bar's top end, as the goal the marker climbs towards.
    Place(giftBox, {0.5f, 1}, {110, 110}, {0, 40});
    AddImage(giftBox, "UI/GiftBox")->raycastTarget = false;
    controller->rectGiftBox = Rt(giftBox);

    controller->gameOverPrefab = GameOverPrefab();
    // Added to the canvas after the other widgets, so that it comes later in sibling order and can
    // cover them. Add new widgets before this step.
    controller->imgFade = CreateFade(root);
    BuildSceneDiagnostics();
}

}  // namespace game
