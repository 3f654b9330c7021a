/*
 * Builds the clue hunt, the area locks, the speaker and the games list, and stores the results in
 * World's fields and in the controllers that run them. The parts are wired by assigning fields,
 * and click listeners hold handles so that they can outlive what they point at. Order matters in
 * BuildRoomClueHunt: the clues come before the magnifier, which takes the first of them, and the
 * magnifier reads the interface's corner from the same World field it then overwrites.
 */
#include "scenes/room_clue_hunt.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/skeleton/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/shine_effect.h"
#include "engine/ui/text.h"
#include "progression/clue_item.h"
#include "progression/games_manager.h"
#include "progression/hint_manager.h"
#include "progression/item_speaker.h"
#include "progression/item_spy_glass.h"
#include "progression/lock_area_controller.h"
#include "progression/minigame_selection.h"
#include "progression/vobble_capsule.h"
#include "engine/core/log.h"
#include "engine/ui/toggle.h"
#include "world/animation_curves_prefab.h"
#include "world/manual_loading.h"
#include "world/ui_animated_button.h"
#include "world/world.h"

namespace game {
namespace {
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

constexpr int kUiLayer = 5;

engine::SpriteRenderer* AddSprite(GameObject* go, const std::string& path, Color color = Color::White(), int order = 0) {
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->sprite = engine::Sprites::Get(path);
    sr->color = color;
    sr->sortingOrder = order;
    return sr;
}

// The position is local, so it is scaled by the parent: a child 0.8 below a lock's look ends up
// 1.12 below it in the room, as the lock's root is scaled by 1.4.
GameObject* Child(const std::string& name, Transform* parent, Vector3 local = {0, 0, 0}) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(local);
    return go;
}

// The capsule on the back wall: doors, two clue slots with their lights and empty icons, where the
// ball waits, and the three throw animations (each raises "SpawnBall" as the ball lands).
engine::Prefab CapsulePrefab(engine::Prefab ball) {
    // Nothing is created yet: the prefab keeps this function and builds the capsule on the root it
    // is given. The ball is captured by value because the parameter is gone by then.
    return engine::Prefab{"Capsule", [ball](GameObject& root) {
                              AddSprite(&root, "Room/Capsule", Color::White(), 2);
                              root.transform()->SetLocalScale({1, 1, 1});
                              auto controller = std::make_shared<engine::AnimatorController>();
                              controller->AddState("Idle", 1, true);
                              for (const char* spot : {"JumpRight", "JumpLeft", "JumpMid"}) {
                                  // A throw plays once and falls back to Idle. Its event sits at
                                  // 0.9, the state's full length, so a change to one of these two
                                  // numbers needs the same change in the other.
                                  controller->AddState(spot, 0.9f, false, "Idle");
                                  controller->AddEvent(spot, 0.9f, "SpawnBall");
                              }
                              controller->SetDefaultState("Idle");
                              auto* animator = root.AddComponent<engine::Animator>();
                              animator->controller = controller;

                              GameObject* doors = Child("Doors", root.transform(), {0, 0.08f, -0.05f});
                              AddSprite(doors, "Room/CapsuleDoors", Color::White(), 3);
                              Transform* slots[2];
                              GameObject* lights[2];
                              GameObject* icons[2];
                              for (int i = 0; i < 2; ++i) {
                                  // The left half is index 0 and the right half index 1, mirrored
                                  // about the middle, while the object names count from 1:
                                  // slots[0] is ClueContainer1.
                                  const float x = i == 0 ? -0.45f : 0.45f;
                                  slots[i] = Child("ClueContainer" + std::to_string(i + 1), root.transform(), {x, -0.9f, -0.1f})->transform();
                                  lights[i] = Child("LightActive" + std::to_string(i + 1), root.transform(), {x, -0.4f, -0.1f});
                                  AddSprite(lights[i], "Room/CapsuleLight", Color(1, 0.9f, 0.3f, 1), 4);
                                  lights[i]->transform()->SetLocalScale({0.3f, 0.3f, 1});
                                  // The lights start off and the empty icons stay on, which is the
                                  // look of a capsule with no clue in it.
                                  lights[i]->SetActive(false);
                                  icons[i] = Child("EmptyIcon" + std::to_string(i + 1), root.transform(), {x, -0.9f, -0.1f});
                                  AddSprite(icons[i], "Room/CapsuleEmptySlot", Color(1, 1, 1, 0.6f), 4);
                                  icons[i]->transform()->SetLocalScale({0.5f, 0.5f, 1});
                              }
                              GameObject* ballAt = Child("BallPosition", root.transform(), {0, -0.2f, -0.2f});
                              GameObject* particle = Child("SpawnBallParticle", root.transform(), {0, 0.6f, -0.2f});
                              AddSprite(particle, "Room/CapsuleSparkle", Color(1, 1, 0.6f, 0.8f), 5);
                              particle->transform()->SetLocalScale({0.6f, 0.6f, 1});
                              particle->SetActive(false);

                              // The component gets its parts through these fields and not by name,
                              // so a part added above must also be handed over here.
                              auto* capsule = root.AddComponent<VobbleCapsule>();
                              capsule->animator = animator;
                              capsule->zuzuBallPrefab = ball;
                              capsule->doors = doors->transform();
                              capsule->clueContainer1 = slots[0];
                              capsule->clueContainer2 = slots[1];
                              capsule->lightActive1 = lights[0];
                              capsule->lightActive2 = lights[1];
                              capsule->emptyIcon1 = icons[0];
                              capsule->emptyIcon2 = icons[1];
                              capsule->ballPosition = ballAt->transform();
                              capsule->spawnBallParticle = particle;
                          }};
}

// The hidden clues in reveal order: three pairs, each clue matching its partner.
void BuildClues(World* world, Transform* room) {
    struct Spot {
        const char* name;
        float x, y;
    };
    // Partners must be neighbours, because the pairing loop joins entries 0 and 1, 2 and 3, 4 and
    // 5. Each name must end in a single digit, which is cut off to find the picture.
    const Spot spots[] = {{"Star1", -5, 4.2f}, {"Star2", 5, 4.6f}, {"Moon1", -20, 4.6f},
                          {"Moon2", 12, 2.8f},  {"Heart1", -6, 5.6f}, {"Heart2", 15, 5.0f}};
    std::vector<ClueItem*> clues;
    for (const Spot& s : spots) {
        GameObject* go = Child(std::string("Clue_") + s.name, room, {s.x, s.y, 0});
        std::string shape(s.name);
        // Star1 becomes Star, so both clues of a pair share the picture Clues/Star while clueName
        // keeps them apart.
        shape.pop_back();
        auto* sr = AddSprite(go, "Clues/" + shape, Color::White(), 1);
        // A clue is drawn just where a sprite mask covers it. The magnifier carries such a mask,
        // so without this setting an active clue would be seen without the glass.
        sr->maskInteraction = engine::SpriteMaskInteraction::VisibleInsideMask;
        go->transform()->SetLocalScale({1, 1, 1});
        auto* trigger = go->AddComponent<engine::CircleCollider2D>();
        trigger->SetRadius(0.4f);
        trigger->SetIsTrigger(true);
        auto* clue = go->AddComponent<ClueItem>();
        clue->clueName = s.name;
        clue->spritePath = "Clues/" + shape;
        clue->spriteRenderer = sr;
        clue->originlPos = {s.x, s.y};
        go->SetActive(false);
        clues.push_back(clue);
        // The clue is inactive but already listed, and the list keeps the table's order, which
        // BuildMagnifier relies on when it takes the front entry.
        world->clueItems.emplace_back(clue);
    }
    // Steps by two and tests i + 1, so an odd clue at the end would stay without a partner instead
    // of reading past the list, and an empty list ends the loop at once.
    for (size_t i = 0; i + 1 < clues.size(); i += 2) {
        clues[i]->matchingClue = clues[i + 1];
        clues[i + 1]->matchingClue = clues[i];
    }
    for (const char* shape : {"Star", "Moon", "Heart"}) {
        const std::string path = std::string("Clues/") + shape;
        if (!engine::Sprites::Contains(path))
            engine::Sprites::Add(path, engine::Sprite::CreateSolid(shape, 80, 80, Color(0.95f, 0.75f, 0.2f, 1)));
        // The glowing look a found clue takes: its picture (a halo around the clue) when there is one.
        const std::string glow = std::string("Clues/Glow/") + shape;
        if (!engine::Sprites::Contains(glow)) engine::Sprites::Register(glow, 120, 120);
    }
}

// The magnifier, docked at the interface's SpyGlass corner, and its tutorial hand.
void BuildMagnifier(World* world, Transform* room) {
    // Read the corner now: the same field is pointed at the new magnifier at the end of this
    // function.
    GameObject* dockObject = world->uiSpyGlass.Get();
    // It has no parent, unlike the hint, so the room's own position and scale do not act on it.
    GameObject* go = GameObject::Create("SpyGlass");
    go->tag = "SpyGlass";
    go->transform()->SetLocalScale({0.5f, 0.5f, 1});
    GameObject* lens = Child("Lens", go->transform());
    AddSprite(lens, "Room/SpyGlass", Color(0.55f, 0.8f, 1, 0.9f), 10)->sortingLayerName = "Effects";
    GameObject* lensAlt = Child("LensAlt", go->transform());
    AddSprite(lensAlt, "Room/SpyGlassAlt", Color(0.55f, 0.8f, 1, 0.9f), 10)->sortingLayerName = "Effects";
    lensAlt->SetActive(false);
    GameObject* maskObject = Child("Mask", go->transform());
    auto* mask = maskObject->AddComponent<engine::SpriteMask>();
    // The mask has the lens's picture, so the part of a clue it uncovers has the shape of the
    // glass. It starts disabled and uncovers nothing until it is switched on.
    mask->sprite = engine::Sprites::Get("Room/SpyGlass");
    mask->SetEnabled(false);
    auto* body = go->AddComponent<engine::Rigidbody2D>();
    // Kinematic means that code moves the glass and forces do not; with simulation off as well,
    // its trigger meets nothing until the body is switched on.
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    body->SetSimulated(false);
    auto* trigger = go->AddComponent<engine::CircleCollider2D>();
    trigger->SetRadius(0.45f);
    trigger->SetIsTrigger(true);

    GameObject* hint = Child("SpyGlassHint", room);
    // Ring and hand start with alpha 0 and the ring's collider is disabled, so activating the hint
    // object is not enough: the colours must be raised too before it shows.
    auto* ring = AddSprite(hint, "Room/SpyGlassHint", Color(1, 1, 1, 0), 11);
    ring->sortingLayerName = "Effects";
    hint->transform()->SetLocalScale({0.7f, 0.7f, 1});
    auto* hintCollider = hint->AddComponent<engine::BoxCollider2D>();
    hintCollider->SetSize({1, 1});
    hintCollider->SetIsTrigger(true);
    hintCollider->SetEnabled(false);
    GameObject* hand = Child("Hand", hint->transform(), {0.3f, -0.3f, 0});
    AddSprite(hand, "Emoji/Point", Color(1, 1, 1, 0), 12)->sortingLayerName = "Effects";
    hint->SetActive(false);

    auto* glass = go->AddComponent<ItemSpyGlass>();
    glass->rb = body;
    glass->spriteMask = mask;
    glass->sprite1 = lens;
    glass->sprite2 = lensAlt;
    glass->hint = hint;
    glass->handHint = hand;
    if (!world->clueItems.empty()) glass->firstClue = world->clueItems.front()->transform();
    glass->clueSpawnPositions = {{-16, 3.6f}, {-8, 4.4f}, {0, 3.4f}, {8, 4.8f}};
    // Without a corner the magnifier is still made and stored, but its spyGlassUI and img are not
    // set here.
    if (dockObject) {
        dockObject->SetActive(true);
        // The cast is unchecked, so the corner must be an interface object whose transform is a
        // RectTransform.
        glass->spyGlassUI = static_cast<engine::RectTransform*>(dockObject->transform());
        auto* image = dockObject->GetComponent<engine::Image>();
        if (!image) image = dockObject->AddComponent<engine::Image>();
        image->sprite.reset();
        image->color = Color(1, 1, 1, 0.01f);  // takes the finger, shows nothing: the magnifier is drawn in the room
        image->raycastTarget = false;
        glass->img = image;
        dockObject->AddComponent<SpyGlassDock>();
    }
    go->SetActive(false);
    // From here on the field means the magnifier. Calling this function again would take the
    // magnifier itself for the corner.
    world->uiSpyGlass = go;
}

// The six locks, each opening at its furniture level and widening the room.
void BuildLocks(World* world, Transform* room) {
    // The controller must already stand in the room under this name; without it the function
    // returns and no lock is made.
    Transform* controllerObject = room->Find("LockAreaController");
    auto* controller = controllerObject ? controllerObject->GetComponent<LockAreaController>() : nullptr;
    if (!controller) return;
    // A press on a lock lights the games sign.
    if (GameObject* games = world->uiGames.Get()) controller->shineFX = games->GetComponent<MinigameSelection>();
    using Area = LockAreaController::Area;
    struct Lock {
        Area area;
        int threshold;
        // Exactly one of the two is set in each row and tells the side that is widened; 0 means
        // the other edge is left alone. Both are distances from the middle, so the left one is
        // positive too.
        float left, right;
        float x;
        int previous;  // index into this table, -1 none
    };
    // Each lock stands inside the room as it is before its area opens; opening it moves the room's
    // edge out to its width, where the next lock of that side shows. The widest areas end at the
    // floor's edges (50 each side of the middle).
    const Lock locks[] = {{Area::GLAMN_AREA, 1, 35, 0, -25, -1},    {Area::KITCHEN_AREA, 2, 45, 0, -31, 0},
                          {Area::BEDROOM_AREA, 4, 50, 0, -41, 1},   {Area::PATIO_AREA, 6, 0, 37, 16, -1},
                          {Area::POOL_AREA, 8, 0, 45, 34, 3},       {Area::EGG_CHAIR_AREA, 10, 0, 50, 42, 4}};
    // The progress bar and its fill, which grows from its left end; both are pictures of the art.
    engine::Sprites::Register("Room/LockProgress", 100, 14);
    engine::Sprites::Register("Room/LockProgressFill", 90, 8, 100, {0, 0.5f});
    std::vector<LockedArea*> made;
    for (const Lock& l : locks) {
        const std::string name = LockAreaController::AreaName(l.area);
        GameObject* go = Child("Lock_" + name, room, {l.x, 2.2f, 4});
        // The look takes the presses: a lock still hidden is not there for the finger.
        GameObject* look = Child("Look", go->transform());
        // The root's scale of 1.4 applies to this box as well, so the area that takes the press is
        // 1.68 by 1.96 units.
        look->AddComponent<engine::BoxCollider2D>()->SetSize({1.2f, 1.4f});
        look->AddComponent<LockedAreaButton>();
        auto* lockSprite = look->AddComponent<engine::SpriteRenderer>();
        lockSprite->sortingOrder = 3;
        auto* loading = look->AddComponent<ManualLoading>();
        // The renderer gets no sprite here: ManualLoading holds both the renderer and the path of
        // its picture. The room part below is set up the same way.
        loading->spriteRenderer = lockSprite;
        loading->path = "Room/Lock";
        go->transform()->SetLocalScale({1.4f, 1.4f, 1});
        GameObject* arc = Child("Arc", look->transform(), {0, 0, -0.01f});
        arc->transform()->SetLocalScale({0.8f, 0.8f, 1});
        auto* arcSprite = AddSprite(arc, "Room/LockArc", Color(0.3f, 0.9f, 0.4f, 1), 4);
        // Under the lock, a bar of the furniture handed out so far against the lock's threshold.
        GameObject* bar = Child("ProgressBar", look->transform(), {0, -0.8f, -0.01f});
        AddSprite(bar, "Room/LockProgress", Color::White(), 4);
        // The fill is 90 pixels wide, or 0.9 units, with its pivot at the left end. Placed at
        // -0.45 it spans -0.45 to 0.45 when full, which leaves 0.05 free at each end of the bar.
        GameObject* fill = Child("Fill", bar->transform(), {-0.45f, 0, -0.01f});
        AddSprite(fill, "Room/LockProgressFill", Color::White(), 5);
        auto* progress = look->AddComponent<LockedAreaProgressBar>();
        progress->progressBar = fill->transform();
        // Just the look is hidden. The root with its LockedArea stays active, so the lock exists
        // before it can be seen or pressed.
        look->SetActive(false);
        // The room part behind the lock: from the lock out to the area's edge.
        const float edge = l.left > 0 ? -l.left : l.right;
        // Centred between lock and edge, and scaled by the distance. The first lock at -25 with
        // its edge at -35 gives centre -30 and width 10; the patio's, from 16 to 37, gives 26.5
        // and 21.
        GameObject* part = Child("Part_" + name, room, {(l.x + edge) / 2, -0.6f, 6});
        part->transform()->SetLocalScale({std::fabs(edge - l.x), 1, 1});
        auto* partSprite = part->AddComponent<engine::SpriteRenderer>();
        // Far below the default order of 0, so sprites of the same sorting layer with ordinary
        // orders draw over it.
        partSprite->sortingOrder = -90;
        auto* partLoading = part->AddComponent<ManualLoading>();
        partLoading->spriteRenderer = partSprite;
        partLoading->path = "Room/AreaRug";
        part->SetActive(false);

        auto* lock = go->AddComponent<LockedArea>();
        lock->unlockFurnitureID = l.threshold;
        lock->area = l.area;
        lock->roomWidthLeft = l.left;
        lock->roomWidthRight = l.right;
        // This field takes the arc around the lock. The bar underneath belongs to
        // LockedAreaProgressBar, which has a field of the same name.
        lock->progressBar = arcSprite;
        lock->controller = controller;
        lock->lockLoading = loading;
        lock->mapPartsToUnlock = {partLoading};
        // The index must point at an earlier row, since made holds just the locks built so far.
        // The rows form two chains, glamn to kitchen to bedroom on the left and patio to pool to
        // egg chair on the right.
        if (l.previous >= 0) lock->thisUnlockedAfter = made[static_cast<size_t>(l.previous)];
        progress->lockedArea = lock;
        made.push_back(lock);
        controller->lockedAreas.emplace_back(lock);
    }
    if (!engine::Sprites::Contains("Room/LockArc"))
        engine::Sprites::Add("Room/LockArc", engine::Sprite::CreateSolid("", 100, 100, Color::White()));

}

// The speaker on the back wall, left of the disco ball: a press switches the room's music, as the
// music switch of the top bar does (the switch shows it).
void BuildSpeaker(World* world, Transform* room) {
    engine::Sprites::Register("Room/Speaker", 80, 100);
    GameObject* go = Child("Speaker", room, {-1.9f, 5.2f, 7.8f});
    AddSprite(go, "Room/Speaker", Color::White(), -2);
    go->AddComponent<engine::BoxCollider2D>()->SetSize({0.8f, 1.0f});
    // While the finger is down the speaker sinks a little.
    auto* curves = go->AddComponent<AnimationCurvesPrefab>();
    curves->animationCurves = {engine::AnimationCurve::EaseInOut(0, 0, 1, 1)};
    auto* button = go->AddComponent<UIAnimatedButton>();
    // The speaker serves as its own curve table, so the button needs no shared one.
    button->curvesPrefab = go;
    button->selectedCurve = curves->animationCurves.front();
    button->amplitude = -0.15f;
    auto* speaker = go->AddComponent<ItemSpeaker>();
    speaker->btn = button;
    // The listener keeps a handle and not the bare pointer: if the world or its music switch is
    // gone, the press does nothing.
    engine::Handle<World> h(world);
    speaker->onClick.AddListener([h] {
        World* w = h.Get();
        engine::Toggle* music = w ? w->toggleMusic.Get() : nullptr;
        if (!music) return;
        // The speaker plays its own click.
        const bool quiet = w->skipSound;
        // Changing the switch can set off its own click, so sound is skipped around the change.
        // The earlier value is put back instead of false, so a silence that was already in force
        // goes on.
        w->skipSound = true;
        // The switch holds the state and the speaker keeps none of its own, so the two cannot
        // disagree.
        music->SetIsOn(!music->isOn());
        w->skipSound = quiet;
        engine::Log::Info(std::string("World: the speaker turns the music ") + (music->isOn() ? "on" : "off"));
    });
}

GameObject* CreateUi(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::CreateWith<engine::RectTransform>(name, parent);
    go->layer = kUiLayer;
    return go;
}

// Both anchors are the same point, so size is the object's real size and does not follow the
// parent. Like Stretch, it needs an object made by CreateUi, as the cast is unchecked.
void Place(GameObject* go, engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 offset = {0, 0}) {
    static_cast<engine::RectTransform*>(go->transform())->SetLayoutValues(anchor, anchor, size, offset);
}

void Stretch(GameObject* go) {
    static_cast<engine::RectTransform*>(go->transform())->SetLayoutValues({0, 0}, {1, 1}, {0, 0}, {0, 0});
}

engine::Text* Label(GameObject* parent, const std::string& text, int size) {
    GameObject* go = CreateUi("Label", parent->transform());
    Stretch(go);
    auto* label = go->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = size;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->color = Color::Black();
    // The text fills its parent, so it must let presses through to the button underneath.
    label->raycastTarget = false;
    return label;
}

}  // namespace

void BuildRoomClueHunt(World* world, Transform* room) {
    // The capsule takes its copy of the ball prefab here, so prefabVobbleBall must be set before
    // this call.
    world->prefabCapsule = CapsulePrefab(world->prefabVobbleBall);
    BuildClues(world, room);
    BuildMagnifier(world, room);
    BuildLocks(world, room);
    BuildSpeaker(world, room);
    GameObject::Create("HintManager")->AddComponent<HintManager>();
}

void BuildGamesList(World* world, Transform* list, Transform* gamesButton) {
    struct Entry {
        GamesList game;
        void (World::*play)();
        int dolls;
    };
    const Entry entries[] = {{GamesList::Coloring, &World::PlayDrawing, 1},
                             {GamesList::Dancing, &World::PlayDancingMiniGame, 2},
                             {GamesList::Zerizezaziduzira, &World::PlayZerizezaziduzira, 3},
                             {GamesList::JaxWoodSquares, &World::PlayJaxWoodSquares, 4}};
    auto* manager = GameObject::Create("GamesManager")->AddComponent<GamesManager>();
    engine::Handle<World> h(world);
    // The count is written out and must match the table. The cards' anchors come to 0.2, 0.4, 0.6
    // and 0.8 of the list's width, so a fifth card would need new spacing as well.
    for (int i = 0; i < 4; ++i) {
        const Entry& e = entries[i];
        const std::string name = GamesListName(e.game);
        GameObject* go = CreateUi(name + "Game", list);
        Place(go, {0.2f + 0.2f * static_cast<float>(i), 0.5f}, {320, 320});
        go->AddComponent<engine::Image>()->sprite = engine::Sprites::Get("UI/Games/" + name);
        auto* background = go->AddComponent<engine::CanvasGroup>();
        // Copied out because the table is gone when the button is pressed; the listener keeps the
        // method pointer by value.
        auto play = e.play;
        go->AddComponent<engine::Button>()->onClick.AddListener([h, play] {
            if (World* w = h.Get()) (w->*play)();
        });
        // A long name gets a smaller font so it stays on the card's name plate (about 240 wide).
        engine::Text* title = Label(go, name, 36);
        const float nameWidth = engine::Text::Measure(name, 36).x;
        // A name 300 wide at size 36 gets 36 * 240 / 300 = 28.8, cut to 28. Cutting instead of
        // rounding up keeps it within the plate.
        if (nameWidth > 240) title->fontSize = static_cast<int>(36 * 240 / nameWidth);
        GameObject* playButton = CreateUi("Play", go->transform());
        Place(playButton, {0.5f, 0}, {160, 70}, {0, 20});
        playButton->AddComponent<engine::Image>()->sprite = engine::Sprites::Get("UI/Games/PlayButton");
        playButton->GetComponent<engine::Image>()->raycastTarget = false;
        Label(playButton, "Play", 36);
        // The cover spans the card and has a button of its own, so a press on a locked card goes
        // to OnClickInactive and not to the game.
        GameObject* locked = CreateUi("Locked", go->transform());
        Stretch(locked);
        auto* lockedLook = locked->AddComponent<engine::Image>();
        lockedLook->sprite = engine::Sprites::Get("UI/Games/Locked");  // the card's rounded shape, dimmed
        lockedLook->color = Color(0.1f, 0.1f, 0.15f, 0.7f);
        auto* lockedGroup = locked->AddComponent<engine::CanvasGroup>();
        auto* gameButton = go->AddComponent<GameListGame>();
        engine::Handle<GameListGame> gh(gameButton);
        locked->AddComponent<engine::Button>()->onClick.AddListener([gh] {
            if (GameListGame* g = gh.Get()) g->OnClickInactive();
        });
        engine::Text* count = Label(locked, std::to_string(e.dolls) + " dolls", 40);
        count->color = Color::White();
        count->alignment = engine::TextAnchor::LowerCenter;
        gameButton->play = playButton;
        gameButton->background = background;
        gameButton->inactiveClickHandler = lockedGroup;
        gameButton->Disable(false);

        LockedGames data;
        data.game = e.game;
        data.displayObject = go;
        data.displaySprite = engine::Sprites::Get("UI/Games/" + name);
        data.canBePlayed = true;
        // The same number feeds the label on the cover, so the card asks for the count the manager
        // is given.
        data.dollsCountToUnlock = e.dolls;
        manager->lockData.push_back(data);
    }
    world->gamesManager = manager;
    // The games button's sign shines while a lock sends the player to the games.
    if (gamesButton) {
        auto* shine = gamesButton->gameObject()->AddComponent<engine::ShineEffect>();
        // BuildLocks looks for this component on the world's games button and keeps what it finds,
        // so it must have been added there before the locks are built.
        auto* selection = gamesButton->gameObject()->AddComponent<MinigameSelection>();
        selection->effect = shine;
        selection->SetEnabled(false);
    }
}

}  // namespace game
