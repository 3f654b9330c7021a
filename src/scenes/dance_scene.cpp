/*
 * Builds the dance game in code: camera, stage, lights, dancers, move buttons, clock, icon rows,
 * popups and pause panel. DanceGameController, PatternController and ActionClickHandler sit at the
 * centre and are given references to the rest. A tap on a move runs from the button's listener to
 * the click handler, either directly or through the button's own special effect, carrying the
 * move's index. That index is shared by the tables of moves, the button lists and the dancers'
 * animations, so their order must agree. Buttons come before dancers, since dancers refer to them,
 * and later canvas children draw over earlier ones.
 */
#include "scenes/dance_scene.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/skeleton/animator.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "minigames/dance/action_click_handler.h"
#include "minigames/dance/dance_coins_bar.h"
#include "minigames/dance/dance_correct_fx.h"
#include "minigames/dance/dance_game_controller.h"
#include "minigames/dance/dance_timer.h"
#include "minigames/dance/dancing_animation_controller.h"
#include "minigames/dance/pattern_controller.h"
#include "minigames/dance/snap_to_screen_position.h"
#include "minigames/framework/pause_controller.h"
#include "minigames/framework/timer_controller.h"
#include "progression/coins_bar.h"
#include "progression/popup_controller.h"
#include "scenes/minigame_ui.h"
#include "scenes/popup_templates.h"
#include "scenes/debug_console_scene.h"
#include "world/lights/background_effects.h"
#include "world/lights/blinking_light.h"
#include "world/lights/fade_in_out_loop.h"
#include "world/lights/lights_controller.h"

namespace game {
namespace {
using engine::Color;
using engine::GameObject;
using namespace minigame_ui;

// The moves in button order: the first four are unlocked at the start, one more per freestyle.
const char* const kMoves[] = {"dance_clap", "dance_spin", "dance_jump", "dance_wave",
                              "dance_twist", "dance_kick", "dance_disco"};
// Must equal the number of names in kMoves: the button loop and the dancers both index that table
// up to this count.
constexpr int kMoveCount = 7;
// Column (0 left, 1 right) and row of each move: the four first moves two a side.
constexpr int kColumn[kMoveCount] = {0, 0, 1, 1, 0, 1, 0};
// Read together with kColumn by move index. Move 5, dance_kick, has column 1 and row 2, the third
// button on the right; the left side holds moves 0, 1, 4 and 6. Two moves with the same column and
// row would cover each other.
constexpr int kRow[kMoveCount] = {0, 1, 0, 1, 2, 2, 3};

// The camera idles, and its trigger "RestMode" plays the freestyle sweep once.
std::shared_ptr<const engine::AnimatorController> CameraAnimation() {
    auto controller = std::make_shared<engine::AnimatorController>();
    // Idle loops, while the sweep runs once for 9.3 seconds and names Idle as the state that
    // follows it. The sweep's state and the trigger that starts it share one name.
    controller->AddState("Idle", 4, true).AddState("RestMode", 9.3f, false, "Idle");
    controller->AddTransition("", "RestMode", "RestMode");
    return controller;
}

// The prefab's root is created with a RectTransform, as a plain object would give the size setting
// nothing to work on. The coin's image ignores touches so that a coin crossing a button does not
// swallow the tap.
engine::Prefab CoinPrefab() {
    return engine::Prefab{"DanceCoin",
                          [](GameObject& root) {
                              Rt(&root)->SetSizeDelta({80, 80});
                              AddImage(&root, "UI/Coin")->raycastTarget = false;
                              root.AddComponent<Coin>();
                          },
                          &GameObject::CreateWith<engine::RectTransform>};
}

// Makes a particle effect that is finished but switched off; whoever holds it activates it when it
// is due. A looping effect emits steadily, the others give a single puff.
GameObject* WorldEffect(const std::string& name, Color color, bool loop) {
    GameObject* go = GameObject::Create(name);
    auto* particles = go->AddComponent<engine::ParticleSystem>();
    particles->loop = loop;
    particles->duration = 1;
    particles->startLifetime = 0.8f;
    particles->startSpeed = 3;
    particles->startSize = 0.3f;
    particles->startColor = color;
    // Looping effects emit 30 particles a second that live 0.8 seconds, so about 24 are in the air
    // at once. The others have no steady rate and send out 16 at time zero instead.
    particles->rateOverTime = loop ? 30.0f : 0.0f;
    if (!loop) particles->bursts = {{0, 16}};
    go->AddComponent<engine::ParticleSystemRenderer>();
    go->SetActive(false);
    return go;
}

// Needs a button list that already holds kMoveCount entries, because it is indexed without a
// check. That is why the dancers are made after the button loop.
DancingAnimationController* Dancer(const std::string& name, engine::Vector3 at, float scale, bool lead,
                                   const std::vector<engine::Handle<GameObject>>& buttons) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->transform()->SetLocalScale({scale, scale, 1});
    auto* skelly = go->AddComponent<engine::SkeletonAnimation>();
    skelly->skeletonDataName = "Dancer";
    skelly->initialSkinName = "Zarabel_front";
    skelly->animationName = "default";
    skelly->loop = true;
    // The lead is drawn over the support dancers where they overlap.
    skelly->sortingOrder = lead ? 2 : 1;
    auto* dancer = go->AddComponent<DancingAnimationController>();
    dancer->skelAnim = skelly;
    dancer->frontSkin = "Zarabel_front";
    dancer->isPlayer = lead;
    // Pairs button i with animation name i, so a tapped button leads to the same move on every
    // dancer.
    for (int i = 0; i < kMoveCount; ++i)
        dancer->actionAnimations.push_back({buttons[static_cast<size_t>(i)], kMoves[i], ""});
    return dancer;
}

// A flat white picture of one world unit, tinted by its renderer (the backdrop takes the colour
// steps of the beat).
std::shared_ptr<engine::Sprite> WhiteSprite() {
    // Four pixels a side at four pixels per unit gives exactly one world unit, so an object's
    // scale is its size in units: the backdrop's scale of 20 by 12 makes it 20 by 12 units.
    auto sprite = engine::Sprite::CreateSolid("Backdrop", 4, 4, Color::White(), 4);
    // The 16 must stay equal to 4 * 4, the size given above.
    sprite->pixels.assign(16, engine::Color32{255, 255, 255, 255});
    return sprite;
}

// The position and scale are relative to the parent; a null parent puts the object at the top
// level, where local and world values are the same. The sprite has to be known under its name
// before the call.
GameObject* StageSprite(const std::string& name, engine::Transform* parent, const std::string& sprite,
                        engine::Vector3 at, engine::Vector2 scale, int order) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    go->transform()->SetLocalScale({scale.x, scale.y, 1});
    auto* look = go->AddComponent<engine::SpriteRenderer>();
    look->sprite = engine::Sprites::Get(sprite);
    look->sortingOrder = order;
    return go;
}

// The stage's lights: the backdrop steps through its colours with the beat, the lamps along the
// stage's edge blink from the first tap (faster outside the patterns), the beams over the stage fade
// in for freestyle and out after it, and two glows take turns while freestyle lasts.
void BuildStageLights(PatternController* patterns) {
    // The sprite table can already hold this picture from an earlier visit to the scene, so it is
    // added only when absent.
    if (!engine::Sprites::Contains("Dance/Backdrop")) engine::Sprites::Add("Dance/Backdrop", WhiteSprite());
    GameObject* backdrop = StageSprite("Backdrop", nullptr, "Dance/Backdrop", {0, 0, 9}, {20, 12}, -10);
    auto* beat = backdrop->AddComponent<BackgroundEffects>();
    auto* backLook = backdrop->GetComponent<engine::SpriteRenderer>();
    // Starts on the last entry of the effect's own colour list. Nothing here fills that list, so
    // it must never be empty by default.
    backLook->color = beat->colors.back();
    beat->background = backLook;

    // The house's party lamp, at the house's size.
    engine::Sprites::Register("Room/PartyLamp", 50, 50);
    GameObject* lamps = GameObject::Create("StageLamps");
    const Color lampColors[] = {Color(1, 0.4f, 0.8f, 1), Color(0.4f, 0.9f, 1, 1), Color(1, 0.9f, 0.3f, 1),
                                Color(0.6f, 1, 0.5f, 1)};
    constexpr int kLamps = 8;
    for (int i = 0; i < kLamps; ++i) {
        // Eight lamps 2.2 units apart run from -7.7 to 7.7, centred on the stage. Changing the
        // count means changing the first position too, or the row will sit off centre.
        const float x = -7.7f + 2.2f * static_cast<float>(i);
        GameObject* lamp = StageSprite("Lamp" + std::to_string(i), lamps->transform(), "Room/PartyLamp",
                                       {x, -3.8f, 4}, {0.8f, 0.8f}, -4);
        auto* blink = lamp->AddComponent<BlinkingLight>();
        blink->color = lampColors[i % 4];
        // Colour and start delay both repeat every four lamps: lamp 5 has the colour of lamp 1 and
        // the same delay of 0.25 seconds. Neighbours therefore start one after another, as a
        // running wave, and not all together.
        blink->startTime = 0.25f * static_cast<float>(i % 4);
        patterns->bottomLights.emplace_back(blink);
    }

    // The house's spotlight picture, hanging from its top edge as it does there.
    engine::Sprites::Register("Room/Spotlight", 160, 650, 100, {0.5f, 1});
    GameObject* beams = GameObject::Create("StageLights");
    auto* lights = beams->AddComponent<LightsController>();
    for (const float x : {-5.5f, 0.0f, 5.5f}) {
        GameObject* beam = StageSprite("Beam", beams->transform(), "Room/Spotlight", {x, 5.2f, 6}, {1.2f, 1.1f}, -6);
        // The tilt follows the position, -16.5, 0 and 16.5 degrees, so the outer beams lean
        // outwards.
        beam->transform()->SetLocalEulerAngles({0, 0, x * 3});
        auto* look = beam->GetComponent<engine::SpriteRenderer>();
        // Fully transparent and, through the parent below, inactive as well, so no beam shows
        // before the lights controller fades it in.
        look->color = Color(1, 1, 1, 0);
        lights->lights.emplace_back(look);
    }
    beams->SetActive(false);
    patterns->lights = lights;
    patterns->alwaysLightsOn = false;

    // The glows fade in and out one after the other, and hold still outside freestyle.
    GameObject* first = StageSprite("GlowLeft", nullptr, "Dance/NewMoveSparkle", {-3.5f, 2.8f, 7}, {1.4f, 1.4f}, -7);
    GameObject* second = StageSprite("GlowRight", nullptr, "Dance/NewMoveSparkle", {3.5f, 2.8f, 7}, {1.4f, 1.4f}, -7);
    // Each glow names the other as the next one, which closes a ring of two. Both begin
    // transparent, and only the left one is active at the start, so the two do not fade in at the
    // same moment.
    for (GameObject* glow : {first, second}) {
        auto* loop = glow->AddComponent<FadeInOutLoop>();
        loop->spriteRenderer = glow->GetComponent<engine::SpriteRenderer>();
        loop->spriteRenderer->color = Color(1, 1, 1, 0);
        loop->inRestMode = true;
        loop->timeOut = 0.4f;
        loop->fadeInDuration = 0.3f;
        loop->fadedOutTimeout = 0.1f;
        loop->nextImage = glow == first ? second : first;
    }
    second->SetActive(false);
}

// Wraps an action on the game controller as a button callback. The controller is looked up at the
// click, and nothing happens if it no longer exists.
template <class Fn>
std::function<void()> On(engine::Handle<DanceGameController> h, Fn fn) {
    return [h, fn] {
        if (DanceGameController* c = h.Get()) fn(*c);
    };
}
}  // namespace

void BuildDanceScene(engine::Scene&) {
    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographicSize = 5;
    auto* cameraAnimator = cameraObject->AddComponent<engine::Animator>();
    // The game controller gets this animator further down and can set off the freestyle sweep
    // through it.
    cameraAnimator->controller = CameraAnimation();

    GameObject* stage = GameObject::Create("Stage");
    // The floor's top edge lies just behind the dancers' feet, its front runs off the bottom.
    stage->transform()->SetPosition({0, -2.95f, 5});
    stage->transform()->SetLocalScale({20, 4.1f, 1});
    auto* floor = stage->AddComponent<engine::SpriteRenderer>();
    floor->sprite = engine::Sprites::Get("Dance/Stage");
    floor->sortingOrder = -5;

    GameObject* gameObject = GameObject::Create("DanceGameController");
    auto* game = gameObject->AddComponent<DanceGameController>();
    // Captured by the home and pause callbacks, which may be called long after this function has
    // returned.
    engine::Handle<DanceGameController> h(game);
    game->cameraAnimator = cameraAnimator;
    game->prefabCoin = CoinPrefab();
    game->coinFX = WorldEffect("CoinFX", Color(1, 0.85f, 0.2f, 1), false);
    game->highscoreTexts = {"Superstar!", "Amazing!"};
    game->mediumScoreTexts = {"Great dancing!", "Well done!"};
    game->lowScoreTexts = {"Nice moves!", "Keep dancing!"};
    game->defaultHighScore = 15;
    game->defaultMediumScore = 7;
    // Looping, but both silent and on an inactive object. To be heard it must be switched on and
    // have its volume raised, which permits a fade in.
    GameObject* music = GameObject::Create("RestModeMusic");
    auto* musicSource = music->AddComponent<engine::AudioSource>();
    musicSource->loop = true;
    musicSource->volume = 0;
    musicSource->outputAudioMixerGroup = "Music";
    music->SetActive(false);
    game->restModeMusic = musicSource;

    auto* patterns = GameObject::Create("PatternController")->AddComponent<PatternController>();
    patterns->danceGameController = game;
    patterns->levelTargets = {5, 7, 9};
    patterns->maxConsecativeDupes = 1;
    patterns->restModeNames = {"Freestyle!", "Dance Party!", "Show Time!"};
    // Fills the pattern controller's lamp list and its reference to the beams, so the controller
    // has to exist by now.
    BuildStageLights(patterns);

    // The clock and the game refer to each other, so one of the two links can only be set after
    // both exist.
    auto* clock = GameObject::Create("DanceTimer")->AddComponent<DanceTimer>();
    clock->danceGameController = game;
    game->danceTimer = clock;

    auto* handler = GameObject::Create("ActionClickHandler")->AddComponent<ActionClickHandler>();
    engine::Handle<ActionClickHandler> hh(handler);
    handler->patternController = patterns;

    // Markers on the move buttons (world sprites that follow the buttons on screen).
    auto marker = [](const std::string& name, const std::string& sprite) {
        // Builds a world sprite on the UI sorting layer that starts out hidden and returns its
        // follower component, not the object. The caller stores the follower, which still has to
        // be given a target and switched on.
        GameObject* go = GameObject::Create(name);
        auto* look = go->AddComponent<engine::SpriteRenderer>();
        look->sprite = engine::Sprites::Get(sprite);
        look->sortingLayerName = "UI";
        look->sortingOrder = 20;
        auto* snap = go->AddComponent<SnapToScreenPosition>();
        go->SetActive(false);
        return snap;
    };
    handler->hintFX = marker("HintPointer", "Dance/HintHand");
    patterns->newMoveFX = marker("NewMoveFX", "Dance/NewMoveSparkle");
    // Unlike the other effects here, this one loops, so once active it keeps emitting until it is
    // stopped.
    patterns->confettiFX = WorldEffect("Confetti", Color(0.9f, 0.4f, 0.9f, 1), true);

    // The progress towards freestyle: a bar behind a mask that rises with each finished pattern.
    // The bar rises from the bottom edge: its empty position lies just below the view.
    GameObject* barFrame = GameObject::Create("RestBar");
    // Position of both parts of the bar. The back lies 0.1 farther from the camera and at the
    // default sorting order, so the fill, with order 1, is drawn over it.
    barFrame->transform()->SetPosition({-5.2f, -0.93f, 4});
    GameObject* barBack = GameObject::Create("RestBarBack", barFrame->transform());
    barBack->transform()->SetLocalPosition({0, -1.87f, 0.1f});
    barBack->transform()->SetLocalScale({0.8f, 4.4f, 1});
    auto* frameLook = barBack->AddComponent<engine::SpriteRenderer>();
    frameLook->sprite = engine::Sprites::Get("Dance/RestBarBack");
    GameObject* barFill = GameObject::Create("RestBarFill", barFrame->transform());
    // The start height is read from the pattern controller and not written out again, so the bar
    // begins exactly where the controller takes it to be empty.
    barFill->transform()->SetLocalPosition({0, patterns->maskStartY, 0});
    barFill->transform()->SetLocalScale({0.6f, 8.8f, 1});
    auto* fillLook = barFill->AddComponent<engine::SpriteRenderer>();
    fillLook->sprite = engine::Sprites::Get("Dance/RestBarFill");
    fillLook->sortingOrder = 1;
    patterns->maskObject = barFill;

    engine::Canvas* canvas = CreateCanvas("Canvas");
    engine::Transform* root = canvas->transform();
    game->canvas = canvas;

    // Move buttons in two columns that slide in from the sides.
    GameObject* left = CreateUi("LeftButtons", root);
    // Anchored to the left edge but shifted 400 outwards, so with a width of 220 it ends 290 units
    // outside the screen. The right column mirrors this. The pattern controller receives both
    // rectangles to slide them in.
    Rt(left)->SetLayoutValues({0, 0.5f}, {0, 0.5f}, {220, 900}, {-400, -60});
    GameObject* right = CreateUi("RightButtons", root);
    Rt(right)->SetLayoutValues({1, 0.5f}, {1, 0.5f}, {220, 900}, {400, -60});
    patterns->leftButtonsContainer = Rt(left);
    patterns->rightButtonsContainer = Rt(right);
    patterns->buttonContainer = left;
    // The moves a freestyle unlocks carry an effect of their own.
    GameObject* moveEffect = WorldEffect("NewMoveEffect", Color(0.5f, 0.9f, 1, 1), false);
    // Buttons and their images are appended in move order, and i is also what a tap reports.
    // Reordering or skipping an entry would make a tap play the wrong move.
    for (int i = 0; i < kMoveCount; ++i) {
        const bool onLeft = kColumn[i] == 0;
        const int row = kRow[i];
        const std::string sprite = std::string("Dance/Move/") + kMoves[i];
        // Created with a callback that does nothing, because the real listener needs the flash and
        // the special effect that are made below.
        GameObject* button = CreateButton(std::string("Move_") + kMoves[i], (onLeft ? left : right)->transform(),
                                          sprite, "", [] {});
        // Rows are 210 apart for buttons 190 high, which leaves 20 between them. The fourth row
        // sits at -110 - 630 = -740 from the container's top, so its lower edge at -835 still fits
        // the height of 900.
        Place(button, {0.5f, 1}, {190, 190}, {0, -110 - 210.0f * static_cast<float>(row)});
        // A white flash over the button on each tap.
        GameObject* flash = CreateUi("TapFlash", button->transform());
        Stretch(flash);
        auto* flashImage = flash->AddComponent<engine::Image>();
        // Invisible until a tap, yet it always covers the whole button, so it must not take
        // touches itself.
        flashImage->color = Color(1, 1, 1, 0);
        flashImage->raycastTarget = false;
        engine::Handle<PatternFade> fade(flash->AddComponent<PatternFade>());
        engine::Handle<SpecialEffectButton> special;
        // Matches the four moves open at the start, 0 to 3. For those the handle stays empty, and
        // the listener below uses that to tell the two kinds of button apart.
        if (i >= 4) {
            auto* effect = button->AddComponent<SpecialEffectButton>();
            effect->effectPrefab = moveEffect;  // its handler it finds in the scene
            special = effect;
        }
        button->GetComponent<engine::Button>()->onClick.AddListener([hh, special, fade, i] {
            // The running fade is stopped before a new one begins. With quick taps, two routines
            // would otherwise set the same image's alpha in turn and make it flicker.
            if (PatternFade* f = fade.Get()) {
                f->StopAllRoutines();
                f->StartRoutine(f->Fade(0.8f, 0));
            }
            // A move with its own effect goes through that component and the others go straight to
            // the click handler. It is one or the other, so a single tap is not handed in along
            // both routes.
            if (SpecialEffectButton* s = special.Get())
                s->OnButtonClick(i);
            else if (ActionClickHandler* a = hh.Get())
                a->OnButtonClicked(i);
        });
        patterns->buttonImages.emplace_back(button->GetComponent<engine::Image>());
        handler->actionButtons.emplace_back(button);
    }

    // The dancers: the lead in the middle, two support dancers beside.
    handler->characterAnimController = Dancer("LeadDancer", {0, -1.2f, 0}, 1.2f, true, handler->actionButtons);
    // The sign of x chooses the name and the side. Smaller, a little lower and one unit deeper
    // than the lead, the two read as standing behind.
    for (float x : {-2.8f, 2.8f}) {
        DancingAnimationController* support =
            Dancer(x < 0 ? "SupportDancerLeft" : "SupportDancerRight", {x, -1.5f, 1}, 0.9f, false, handler->actionButtons);
        handler->supportCharacterAnimControllers.emplace_back(support);
        game->dancingDolls.emplace_back(support);
    }
    // The supports were added first, so the lead is put in front of them: entry 0 is the lead, 1
    // the left and 2 the right support dancer.
    game->dancingDolls.insert(game->dancingDolls.begin(), handler->characterAnimController);

    // The clock at the top, hidden above the screen until play starts.
    GameObject* clockObject = CreateUi("Timer", root);
    // Anchored to the top edge and lifted by 120. At a height of 90 its lower edge is still 75
    // above the screen, so it is out of sight until the pattern controller, which holds this
    // rectangle, moves it down.
    Rt(clockObject)->SetLayoutValues({0.5f, 1}, {0.5f, 1}, {700, 90}, {0, 120});
    auto* clockBack = AddImage(clockObject, "Dance/TimerBack");
    auto* slider = clockObject->AddComponent<engine::Slider>();
    // The slider only displays the remaining time; left interactable, a player could drag it.
    slider->SetInteractable(false);
    GameObject* fill = CreateUi("Fill", clockObject->transform());
    Stretch(fill);
    auto* fillImage = AddImage(fill, "Dance/TimerFill");
    fillImage->raycastTarget = false;
    slider->fillRect = Rt(fill);
    // Set after the fill rectangle is attached, so the bar is already drawn full before play.
    slider->SetValue(1);
    clock->timerSlider = slider;
    clock->fillImage = fillImage;
    auto* ticking = clockObject->AddComponent<TimerController>();
    ticking->clockObject = clockBack;
    ticking->timerBg = fillImage;
    ticking->timerAudio = clockObject->AddComponent<engine::AudioSource>();
    ticking->timerAudio->loop = true;
    // The ticking is started by the timer; without this it would be heard as soon as the scene
    // opens, before the clock has appeared.
    ticking->timerAudio->playOnAwake = false;
    patterns->timerRectTransf = Rt(clockObject);
    patterns->timerTransf = Rt(clockObject);
    GameObject* timerFx = CreateUi("TimerFX", clockObject->transform());
    Place(timerFx, {1, 0.5f}, {120, 90}, {80, 0});
    AddLabel(timerFx, "+1", 48);
    timerFx->SetActive(false);
    clock->timerFX = timerFx;

    // The icon panel with its three rows (3, 4 and 5 icons).
    GameObject* panel = CreateUi("PatternsPanel", root);
    Place(panel, {0.5f, 1}, {900, 200}, {0, -230});
    patterns->patternsPanel = Rt(panel);
    // Builds one icon row and hands back its layout group, the object icons get placed under. The
    // panel stays active while each row's holder starts hidden, so a single row can be shown by
    // its own switch.
    auto row = [&](const char* name, PatternPanel::PatternPanelType type, float width) {
        GameObject* holder = CreateUi(name, panel->transform());
        Place(holder, {0.5f, 0.5f}, {width, 180});
        auto* look = AddImage(holder, "Dance/PatternPanel");
        look->raycastTarget = false;
        auto* p = holder->AddComponent<PatternPanel>();
        p->type = type;
        p->image = look;
        GameObject* icons = CreateUi("Icons", holder->transform());
        Stretch(icons);
        auto* layout = icons->AddComponent<engine::HorizontalLayoutGroup>();
        layout->childAlignment = engine::TextAnchor::MiddleCenter;
        holder->SetActive(false);
        return layout;
    };
    // Widths follow the number of icons at 150 each: three take 450 of 540, four take 600 of 700
    // and five take 750 of 860, leaving room at the ends.
    patterns->layoutGroup = row("RowThree", PatternPanel::PatternPanelType::Size_Three, 540);
    patterns->layoutGroupMedium = row("RowFour", PatternPanel::PatternPanelType::Size_Four, 700);
    patterns->layoutGroupLong = row("RowFive", PatternPanel::PatternPanelType::Size_Five, 860);
    GameObject* pool = CreateUi("IconPool", panel->transform());
    Stretch(pool);
    // Five icons are enough for the longest row, provided one row is filled at a time. A longer
    // pattern would need a bigger pool as well as a new row. They wait inactive under the pool,
    // and their images are what the controller keeps.
    for (int i = 0; i < 5; ++i) {
        GameObject* icon = CreateUi("Icon", pool->transform());
        Rt(icon)->SetSizeDelta({150, 150});
        auto* image = icon->AddComponent<engine::Image>();
        image->raycastTarget = false;
        icon->SetActive(false);
        patterns->objectsInPool.emplace_back(image);
    }

    // Coins at the top left.
    GameObject* coins = CreateUi("CoinsBar", root);
    Place(coins, {0, 1}, {320, 110}, {420, -80});
    AddImage(coins, "UI/CoinsBar")->raycastTarget = false;
    auto* bar = coins->AddComponent<DanceCoinsBar>();
    GameObject* coinIcon = CreateUi("CoinIcon", coins->transform());
    Place(coinIcon, {0, 0.5f}, {90, 90}, {55, 0});
    AddImage(coinIcon, "UI/Coin")->raycastTarget = false;
    // The end point is the coin picture at the bar's left end and not the bar's own centre.
    bar->endPoint = coinIcon->transform();
    GameObject* count = CreateUi("Count", coins->transform());
    Place(count, {0.5f, 0.5f}, {200, 100}, {40, 0});
    bar->text = AddLabel(count, "0", 48);
    game->coinsBar = bar;

    // The freestyle move bubble over the lead dancer.
    GameObject* bubble = CreateUi("TalkBubble", root);
    Place(bubble, {0.5f, 0.62f}, {300, 300});
    AddImage(bubble, "Dance/TalkBubble")->raycastTarget = false;
    GameObject* bubbleIcon = CreateUi("Move", bubble->transform());
    Place(bubbleIcon, {0.5f, 0.55f}, {200, 200});
    // The renderer is the inner icon and the bubble around it is a separate object, so the picture
    // can change from move to move while the frame stays. The clap is just the first picture.
    handler->talkBubbleRenderer = AddImage(bubbleIcon, "Dance/Move/dance_clap");
    handler->talkBubbleRenderer->raycastTarget = false;
    bubble->SetActive(false);
    handler->talkBubble = bubble;

    GameObject* title = CreateUi("FreestyleText", root);
    Place(title, {0.5f, 0.7f}, {1200, 200});
    patterns->freestyleText = AddLabel(title, "Freestyle!", 110);
    // The controller holds the text component, but what is hidden is its object, so the title has
    // to be shown by activating that object and not just by setting the text.
    title->SetActive(false);

    GameObject* prompt = CreateUi("TapToStart", root);
    Place(prompt, {0.5f, 0.75f}, {1000, 160});
    AddLabel(prompt, "Tap to Start", 80);
    // Left active on purpose: this is what the player sees before the game begins.
    patterns->tapToStart = prompt;

    // The praise texts, used in turn.
    auto* praise = CreateUi("DanceCorrectFX", root)->AddComponent<DanceCorrectFX>();
    Place(praise->gameObject(), {0.5f, 0.5f}, {10, 10});
    // Each word is a hidden child of an active parent, so the parent's component can run while no
    // praise is showing. The order in the list is the order in which the words are stored.
    for (const char* word : {"Great!", "Super!", "Awesome!"}) {
        GameObject* go = CreateUi(word, praise->transform());
        Place(go, {0.5f, 0.5f}, {800, 160}, {0, 120});
        engine::Text* text = AddLabel(go, word, 100);
        text->outline = true;
        go->SetActive(false);
        praise->effects.emplace_back(text);
    }
    praise->textColors = {{255, 64, 160, 255}, {64, 160, 255, 255}, {255, 200, 40, 255}};
    praise->cam = camera;
    praise->starsParticles = WorldEffect("Stars", Color(1, 1, 0.6f, 1), false);

    GameObject* endText = CreateUi("GameEndText", root);
    Place(endText, {0.5f, 0.78f}, {1200, 160});
    game->gameEndText = AddLabel(endText, "", 96);
    endText->SetActive(false);

    // Home before play, pause during it.
    GameObject* home = CreateButton("HomeButton", root, "UI/HomeButton", "Home", On(h, [](DanceGameController& c) {
                                        c.ExitGameManually();
                                    }));
    Place(home, {0, 1}, {160, 140}, {110, -90});
    // The game controller keeps both this and the pause button, which begins hidden, so that one
    // can take the other's place when play starts.
    game->homeButton = home;

    // The fade, then what stands over the dim: popups and the pause panel.
    game->imgFade = CreateFade(root);

    GameObject* pausePanel = CreateUi("PausePanel", root);
    Stretch(pausePanel);
    auto* pause = pausePanel->AddComponent<PauseController>();
    pause->mnigameController = game;
    // The pause button's callback keeps this handle and looks up the panel when it is tapped,
    // instead of holding on to a raw pointer.
    engine::Handle<GameObject> panelHandle(pausePanel);
    // The name picks both the object name and the picture, so "Resume" looks up "UI/Resume". An
    // empty text skips the label. Button and image come back as a pair because the switches need
    // both, while Resume and Home use the button alone.
    auto panelButton = [&](const char* name, const char* text, engine::Vector2 at) {
        GameObject* b = CreateUi(name, pausePanel->transform());
        Place(b, at, {300, 140});
        auto* image = AddImage(b, std::string("UI/") + name);
        if (*text) AddLabel(b, text, 40);
        return std::make_pair(b->AddComponent<engine::Button>(), image);
    };
    pause->btnResume = panelButton("Resume", "Resume", {0.5f, 0.6f}).first;
    pause->btnHome = panelButton("PauseHome", "Home", {0.5f, 0.42f}).first;
    // The music and sound switches show their pictograms (on and off) and no words over them.
    auto [musicButton, musicImage] = panelButton("Music", "", {0.38f, 0.25f});
    auto [soundButton, soundImage] = panelButton("Sound", "", {0.62f, 0.25f});
    pause->btnMusic = musicButton;
    pause->btnSound = soundButton;
    pause->musicBtnImage = musicImage;
    pause->soundBtnImage = soundImage;
    // The switches get both pictures up front, so the pause controller can swap them on the images
    // it was given above.
    pause->musicOnSprite = engine::Sprites::Get("UI/MusicOn");
    pause->musicOffSprite = engine::Sprites::Get("UI/MusicOff");
    pause->soundOnSprite = engine::Sprites::Get("UI/SoundOn");
    pause->soundOffSprite = engine::Sprites::Get("UI/SoundOff");
    // Hidden only after its buttons and pictures are in place; the pause button opens it.
    pausePanel->SetActive(false);

    // Does nothing if the game or the panel is gone or play is already paused. After the call to
    // Pause the panel follows the resulting state, so if the controller declines to pause, the
    // panel stays closed.
    GameObject* pauseButton = CreateButton("PauseButton", root, "UI/PauseButton", "Pause", [h, panelHandle] {
        DanceGameController* c = h.Get();
        GameObject* p = panelHandle.Get();
        if (!c || !p || c->isPaused) return;
        c->Pause();
        p->SetActive(c->isPaused);
    });
    Place(pauseButton, {1, 1}, {160, 140}, {-110, -90});
    pauseButton->SetActive(false);
    game->pauseButton = pauseButton;
    // The pause button was created after the panel and would draw over it, so the panel is moved
    // to the end. The popups made below come later still and so stand above the panel.
    pausePanel->transform()->SetAsLastSibling();

    // The continue offers and the result screen of the popup system (their buttons reach this game's
    // controller).
    game->watchAdPopUp = BuildContinueOffer(root, game, false);
    // The same builder serves both offers; the last argument is the one difference between this
    // and the offer above.
    game->noAdsPopUp = BuildContinueOffer(root, game, true);
    GameObject* lost = BuildPopup(Popups::Lose, root);
    // The result screen is built complete but hidden, and the game is given its popup component
    // instead of the object.
    lost->SetActive(false);
    game->loosePopUp = lost->GetComponent<PopupController>();
    game->fxGameOver = WorldEffect("GameOverFX", Color(0.6f, 0.3f, 1, 1), false);
    BuildSceneDiagnostics();
}

}  // namespace game
