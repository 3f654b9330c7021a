/*
 * Builds the colouring book by creating its objects one by one and handing them to
 * ColoringController, PaletteController and PaletteLock as fields and callbacks. Cameras are told
 * apart by layer masks, so what is painted, what is shown and what is saved stay separate. The
 * controller and the palettes hang under objects kept inactive while their fields are filled, and
 * switching those on is nearly the last step. Taps travel from button listeners through handles
 * into the controllers' methods. Under the canvas, creation order is also drawing order: screens,
 * rows, lock overlay, then the fade.
 */
#include "scenes/coloring_scene.h"

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "minigames/colouring/coloring_background.h"
#include "minigames/colouring/coloring_controller.h"
#include "minigames/colouring/coloring_mode.h"
#include "minigames/colouring/coloring_pictures.h"
#include "minigames/colouring/coloring_save.h"
#include "minigames/colouring/coloring_sprites.h"
#include "minigames/colouring/glitter_effect.h"
#include "minigames/colouring/holographic_effect.h"
#include "minigames/colouring/palette_controller.h"
#include "minigames/colouring/palette_lock.h"
#include "world/black_light_toggle.h"
#include "world/developer_keys.h"
#include "world/visual/lerp_color.h"
#include "scenes/debug_console_scene.h"
#include "scenes/minigame_ui.h"

namespace game {
namespace {
using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;

using minigame_ui::kUiLayer;
// Shared by the background, its pattern and the shadow. It must differ from the picture layer, the
// one layer the save camera sees, or the backdrop would end up in saved pictures. The game camera
// still draws it, since its mask leaves out just the two stamp layers.
constexpr int kBackdropLayer = 10;

using minigame_ui::AddLabel;
using minigame_ui::CreateCanvas;
using minigame_ui::CreateUi;
using minigame_ui::Place;
using minigame_ui::Rt;

// The name does double duty: it names the object and picks its picture, so "Back" looks up
// "Coloring/UI/Back" and renaming a button changes its sprite. An empty click adds no listener,
// which leaves the caller or a controller to bind one later; an empty text adds no label.
GameObject* Button(const std::string& name, Transform* parent, const std::string& text,
                   std::function<void()> click, Vector2 anchor, Vector2 size, Vector2 offset) {
    GameObject* go = CreateUi(name, parent);
    Place(go, anchor, size, offset);
    go->AddComponent<engine::Image>()->sprite = engine::Sprites::Get("Coloring/UI/" + name);
    auto* button = go->AddComponent<engine::Button>();
    if (click) button->onClick.AddListener(std::move(click));
    if (!text.empty()) AddLabel(go, text, 32);
    return go;
}

// Turns a member function into a click callback. The handle is resolved at each click rather than
// now, so a button that outlives its target does nothing instead of calling through a stale
// pointer.
template <class T>
std::function<void()> Call(engine::Handle<T> h, void (T::*method)()) {
    return [h, method] {
        if (T* t = h.Get()) (t->*method)();
    };
}

// Shows its child panel exactly while developer mode is on: the background tuning is for
// developers, and a child of a hidden panel takes no input.
class DeveloperPanel : public engine::Component {
public:
    // The panel must be a child of the object carrying this component, not that object itself: the
    // holder stays active, so Update keeps running and can bring back a panel it has hidden.
    engine::Handle<GameObject> panel;
    void Update() override {
        // Comparing with the current state first means SetActive is called when the mode changes
        // and not on every frame.
        if (GameObject* p = panel.Get(); p && p->activeSelf() != DeveloperKeys::On())
            p->SetActive(DeveloperKeys::On());
    }
};

// The background tuning: a saturation and a value slider, each with a number field.
void BuildBackgroundTuning(Transform* parent, ColoringController* controller) {
    engine::Handle<ColoringController> h(controller);
    GameObject* holder = CreateUi("DeveloperControls", parent);
    Place(holder, {0.5f, 0}, {700, 220}, {0, 130});
    GameObject* panel = CreateUi("BackgroundTuning", holder->transform());
    Rt(panel)->SetLayoutValues({0, 0}, {1, 1}, {0, 0}, {0, 0});
    panel->AddComponent<engine::Image>()->color = Color(1, 1, 1, 0.6f);
    holder->AddComponent<DeveloperPanel>()->panel = panel;
    // One line of the tuning table. The two handle pointers aim at the controller's own fields, so
    // the loop can store each new slider and input there; the member pointer picks the parser that
    // belongs to that channel.
    struct Row {
        const char* name;
        float y, value;
        engine::Handle<engine::Slider>* slider;
        engine::Handle<engine::InputField>* input;
        void (ColoringController::*parse)(const std::string&);
    };
    // S sits 50 above the panel's centre and starts at 0.5, V sits 50 below and starts at 0.6. The
    // names also end up in the object names, such as SliderS and InputV.
    const Row rows[] = {{"S", 50, 0.5f, &controller->sliderS, &controller->inputS, &ColoringController::OnInputChangeS},
                        {"V", -50, 0.6f, &controller->sliderV, &controller->inputV, &ColoringController::OnInputChangeV}};
    for (const Row& r : rows) {
        GameObject* sliderObject = CreateUi(std::string("Slider") + r.name, panel->transform());
        Place(sliderObject, {0.5f, 0.5f}, {420, 60}, {-110, r.y});
        sliderObject->AddComponent<engine::Image>()->color = Color(0.3f, 0.3f, 0.35f, 1);
        auto* slider = sliderObject->AddComponent<engine::Slider>();
        slider->SetMinValue(0);
        slider->SetMaxValue(1);
        // The start value is set silently and before the listener exists, so building the panel
        // does not trigger a background update on a controller whose fields are still being
        // filled.
        slider->SetValueWithoutNotify(r.value);
        // Developer mode is asked again at the moment of the change, because the panel is hidden
        // only at the holder's next Update and a slider could still report a value before that.
        slider->onValueChanged.AddListener([h](float) {
            if (ColoringController* c = h.Get(); c && DeveloperKeys::On()) c->UpdateBackground();
        });
        *r.slider = slider;
        GameObject* field = CreateUi(std::string("Input") + r.name, panel->transform());
        Place(field, {0.5f, 0.5f}, {180, 60}, {220, r.y});
        field->AddComponent<engine::Image>()->color = Color::White();
        auto* input = field->AddComponent<engine::InputField>();
        input->contentType = engine::InputField::ContentType::DecimalNumber;
        input->textComponent = AddLabel(field, "", 32);
        // The parser is copied into the callback, since the rows array it comes from is local and
        // gone once this function returns. Text arrives at the end of an edit, not with each typed
        // character.
        input->onEndEdit.AddListener([h, parse = r.parse](const std::string& text) {
            if (ColoringController* c = h.Get(); c && DeveloperKeys::On()) (c->*parse)(text);
        });
        *r.input = input;
    }
    // Hidden to begin with; the holder's Update shows it once developer mode is on.
    panel->SetActive(false);
}

// The mask holds one bit per layer, so callers pass 1 << layer, joined with | for several layers
// or inverted to leave some out. A camera made with enabled = false has an active object all the
// same, so other components on that object can work.
engine::Camera* MakeCamera(const std::string& name, int mask, bool enabled) {
    GameObject* go = GameObject::Create(name);
    auto* cam = go->AddComponent<engine::Camera>();
    cam->cullingMask = mask;
    cam->SetEnabled(enabled);
    return cam;
}
}  // namespace

void BuildColoringScene(engine::Scene&) {
    // Runs ahead of the sprite lookups below, which fetch pictures by name.
    ColoringSprites::Ensure();
    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();

    // Cameras: the game camera sees everything but the one-frame stamps; the draw, additional and
    // save cameras stay off until a region or the drawing area is theirs.
    engine::Camera* gameCamera =
        MakeCamera("Main Camera", ~((1 << kColoringStampLayer) | (1 << kBlackLightStampLayer)), true);
    gameCamera->gameObject()->tag = "MainCamera";
    // Half the visible height, so the view is 14 world units tall.
    gameCamera->orthographicSize = 7;
    gameCamera->backgroundColor = Color(0.55f, 0.75f, 0.9f, 1);
    gameCamera->transform()->SetPosition({0, 0, -10});
    engine::Camera* drawCamera =
        MakeCamera("DrawCamera", (1 << kColoringStampLayer) | (1 << kBlackLightStampLayer), false);
    // Without clearing, each render adds its stamps to what the target already holds. Clearing
    // here would wipe the earlier strokes every time the camera draws.
    drawCamera->clearFlags = engine::CameraClearFlags::Nothing;
    // Sees the black-light stamps alone, whereas the draw camera sees both stamp layers.
    // Black-light strokes can thus be rendered a second time apart from the ordinary colours.
    engine::Camera* additionalCamera = MakeCamera("AdditionalCamera", 1 << kBlackLightStampLayer, false);
    additionalCamera->clearFlags = engine::CameraClearFlags::Nothing;
    engine::Camera* saveCamera = MakeCamera("SaveCamera", 1 << kColoringPictureLayer, false);
    // Its mask holds nothing but the picture layer, so wherever the picture leaves a gap the saved
    // image shows this white.
    saveCamera->backgroundColor = Color::White();
    auto* save = saveCamera->gameObject()->AddComponent<ColoringSave>();
    save->cam = saveCamera;

    GameObject* background = GameObject::Create("Background");
    background->layer = kBackdropLayer;
    // Depth and sorting order agree here: the background at z 20 with order -10 is farthest from
    // the camera at z -10, then the pattern at 19 with -9, then the shadow at 0 with -5.
    background->transform()->SetPosition({0, 0, 20});
    auto* backgroundSprite = background->AddComponent<engine::SpriteRenderer>();
    // A plain white picture takes on whatever colour its renderer multiplies it with, so the
    // background and the shadow below can share it. It has to be added before either of them looks
    // it up.
    engine::Sprites::Add("Coloring/Plain", engine::Sprite::CreateSolid("", 100, 100, Color::White()));
    backgroundSprite->sprite = engine::Sprites::Get("Coloring/Plain");
    backgroundSprite->sortingOrder = -10;
    backgroundSprite->color = Color(0.78f, 0.86f, 0.95f, 1);
    // Added after its sprite: it takes the sprite's size when it is created.
    background->AddComponent<ColoringBackground>();
    GameObject* pattern = GameObject::Create("BackgroundPattern");
    pattern->layer = kBackdropLayer;
    pattern->transform()->SetPosition({0, 0, 19});
    auto* patternSprite = pattern->AddComponent<engine::SpriteRenderer>();
    // Registered under its name and size before the lookup on the next line.
    engine::Sprites::Register("Coloring/BackgroundPattern", 2400, 1400);
    patternSprite->sprite = engine::Sprites::Get("Coloring/BackgroundPattern");
    patternSprite->sortingOrder = -9;
    patternSprite->color = Color(1, 1, 1, 0.25f);
    pattern->AddComponent<ColoringBackgroundPattern>();
    GameObject* shadow = GameObject::Create("Shadow");
    shadow->layer = kBackdropLayer;
    shadow->transform()->SetLocalScale({10, 12, 1});
    auto* shadowSprite = shadow->AddComponent<engine::SpriteRenderer>();
    shadowSprite->sprite = engine::Sprites::Get("Coloring/Plain");
    shadowSprite->color = Color(0, 0, 0, 0.25f);
    shadowSprite->sortingOrder = -5;
    // The shadow stays off until the controller, which receives the object below, shows it.
    shadow->SetActive(false);

    // The controller and its scene values. Awake runs when it is added: its fields come first.
    GameObject* root = GameObject::Create("ColoringController");
    // Keeping the root inactive holds back the start of the components beneath it, the painting
    // modes and the lock included, until the whole interface has been built and wired.
    root->SetActive(false);
    auto* controller = root->AddComponent<ColoringController>();
    engine::Handle<ColoringController> h(controller);
    controller->gameCamera = gameCamera;
    controller->drawCamera = drawCamera;
    controller->additionalCamera = additionalCamera;
    controller->save = save;
    controller->shadow = shadow;
    controller->backgroundRenderer = backgroundSprite;
    controller->drawSize = 40;
    controller->nightLayerColor = Color(0.1f, 0.05f, 0.25f, 1);
    controller->nightLayerAlpha = 0.85f;
    controller->colorsList = {Color(0.9f, 0.1f, 0.1f, 1),    Color(1, 0.55f, 0.1f, 1),
                              Color(1, 0.9f, 0.15f, 1),      Color(0.2f, 0.75f, 0.25f, 1),
                              Color(0.15f, 0.45f, 0.95f, 1), Color(0.55f, 0.25f, 0.8f, 1),
                              Color(1, 0.5f, 0.75f, 1),      Color(0.45f, 0.3f, 0.15f, 1)};
    // Names, camera sizes and locks are parallel lists: index i means the same picture in all
    // three, and the picture buttons made later follow the same order. An entry added to one list
    // alone would shift every picture after it.
    for (const ColoringPictureData& p : ColoringPictures::All()) {
        controller->names.push_back(p.name);
        controller->pictureCamSizes.push_back(p.camSize);
        controller->pictureLocks.push_back(p.locked);
    }

    // The painting modes with their scene values.
    GameObject* modes = GameObject::Create("ColoringModes", root->transform());
    auto* plain = GameObject::Create("DefaultEffect", modes->transform())->AddComponent<DefaultEffect>();
    auto* glitter = GameObject::Create("GlitterEffect", modes->transform())->AddComponent<GlitterEffect>();
    glitter->prefabs = {{"Coloring/Sparkle", {0.4f, 0.9f}, 2}, {"Coloring/SparkleDot", {0.3f, 0.6f}, 0}};
    glitter->fillerSize = 1;
    glitter->overlapPercent = 10;
    GameObject* fillers = GameObject::Create("GlitterFillers", modes->transform());
    glitter->fillersContainer = fillers;
    auto* holo =
        GameObject::Create("HolographicEffect", modes->transform())->AddComponent<HolographicEffect>();
    // The three entries use the same circle and rectangle pictures and differ in tint and in the
    // first two numbers behind the names.
    holo->colorList = {
        {Color(0.75f, 0.85f, 1, 1), "Coloring/HoloCircle", "Coloring/HoloRect", "", 0.2f, 4, 1},
        {Color(1, 0.8f, 0.95f, 1), "Coloring/HoloCircle", "Coloring/HoloRect", "", 0.25f, 4.5f, 1},
        {Color(0.8f, 1, 0.85f, 1), "Coloring/HoloCircle", "Coloring/HoloRect", "", 0.18f, 3.5f, 1}};
    auto* blackLight =
        GameObject::Create("BlackLightEffect", modes->transform())->AddComponent<BlackLightEffect>();
    // The list type is spelled out because the four pointers have different classes; a bare brace
    // list would find no common element type and would not compile.
    for (ColoringMode* m : std::initializer_list<ColoringMode*>{plain, glitter, holo, blackLight})
        m->drawLength = 5;

    // The interface, 1920 x 1080 reference pixels.
    Transform* canvas = CreateCanvas("Canvas")->transform();

    // The selection screen: a grid of pictures, each with its lock mark as child 2.
    GameObject* selection = CreateUi("UISelection", canvas);
    Rt(selection)->SetLayoutValues({0, 0}, {1, 1}, {0, 0}, {0, 0});
    for (size_t i = 0; i < controller->names.size(); ++i) {
        // Three cards fill a row. The row uses whole-number division before the cast: picture 4
        // gets column 1 and row 1, hence the offset (0, -200), while picture 2 gets column 2 and
        // row 0, hence (500, 200).
        const float col = static_cast<float>(i % 3), row = static_cast<float>(i / 3);
        GameObject* b = CreateUi("Picture" + std::to_string(i), selection->transform());
        Place(b, {0.5f, 0.5f}, {400, 300}, {-500 + 500 * col, 200 - 400 * row});
        b->AddComponent<engine::Image>()->sprite = engine::Sprites::Get("Coloring/UI/PictureCard");
        controller->pictureButtons.emplace_back(b->AddComponent<engine::Button>());
        std::string label = controller->names[i];
        // Strips the nine characters of the prefix from a copy, so "Coloring_X" reads "X" on the
        // card while the controller's list keeps the full name. Names without the prefix are shown
        // unchanged.
        if (label.rfind("Coloring_", 0) == 0) label.erase(0, 9);
        AddLabel(b, label, 36);
        // Has no picture of its own here, but its place between label and lock matters: without it
        // the lock mark would no longer be child 2.
        GameObject* thumb = CreateUi("Thumb", b->transform());
        Place(thumb, {0.5f, 0.3f}, {60, 60});
        GameObject* lock = CreateUi("Lock", b->transform());
        Place(lock, {1, 1}, {90, 90}, {-40, -40});
        lock->AddComponent<engine::Image>()->sprite = engine::Sprites::Get("Coloring/UI/LockMark");
        lock->SetActive(controller->pictureLocks[i]);
    }
    controller->uiSelection = selection;
    // Hangs on the canvas, not on the selection screen, so hiding that screen does not hide it. It
    // takes the same corner and size as the Back button of the colouring screen, and the
    // controller keeps a reference to it.
    controller->btnHome = Button("HomeButton", canvas, "", Call(h, &ColoringController::ExitGameManually),
                                 {0, 1}, {160, 120}, {120, -100});

    // The colouring screen: tools on the left, palettes beside them, colours on the right. Tool and
    // palette buttons show pictograms of their own and no words.
    GameObject* game = CreateUi("UIGame", canvas);
    Rt(game)->SetLayoutValues({0, 0}, {1, 1}, {0, 0}, {0, 0});
    Transform* g = game->transform();
    Button("Back", g, "", Call(h, &ColoringController::BackSelection), {0, 1}, {160, 120}, {120, -100});
    Button("Done", g, "", Call(h, &ColoringController::Done), {1, 1}, {160, 120}, {-120, -100});
    controller->btnBrush =
        Button("Brush", g, "", Call(h, &ColoringController::Brush), {0, 0.5f}, {160, 150}, {150, 300})
            ->GetComponent<engine::Button>();
    controller->btnBucket =
        Button("Bucket", g, "", Call(h, &ColoringController::Bucket), {0, 0.5f}, {160, 150}, {150, 100})
            ->GetComponent<engine::Button>();
    controller->btnEraser = Button("Eraser", g, "", Call(h, &ColoringController::Eraser), {0, 0.5f},
                                   {160, 150}, {150, -100})
                                ->GetComponent<engine::Button>();
    Button("Clear", g, "", Call(h, &ColoringController::Clear), {0, 0.5f}, {160, 150}, {150, -300});
    // The scene opens on the selection screen; the colouring screen is complete but hidden until
    // the controller shows it.
    game->SetActive(false);
    controller->uiGame = game;

    GameObject* paletteObject = GameObject::Create("PaletteController", root->transform());
    // Inactive in its own right, so switching on the root does not start it. It gets its own
    // activation at the end, after the controller's.
    paletteObject->SetActive(false);
    auto* palettes = paletteObject->AddComponent<PaletteController>();
    engine::Handle<PaletteController> ph(palettes);
    palettes->coloringController = controller;
    // The order, plain, glitter, holographic, black light, matches the tabs and marks below, and a
    // change must be made in all of them. Each pointer is wrapped as a ColoringMode handle because
    // the four classes differ.
    palettes->coloringModes = {engine::Handle<ColoringMode>(plain), engine::Handle<ColoringMode>(glitter),
                               engine::Handle<ColoringMode>(holo), engine::Handle<ColoringMode>(blackLight)};
    palettes->blackLightMode = blackLight;
    struct Tab {
        const char* name;
        void (PaletteController::*call)();
        float y;
    };
    const Tab tabs[] = {{"Plain", &PaletteController::TurnOnDefaultColor, 300},
                        {"Glitter", &PaletteController::TurnOnGlitterColor, 100},
                        {"Holographic", &PaletteController::TurnOnHolographicColor, -100},
                        {"Light", nullptr, -300}};
    std::vector<GameObject*> tabObjects;
    GameObject* lightTab = nullptr;
    for (const Tab& t : tabs) {
        // The Light tab has no method in the table, so it gets an empty callback and Button adds
        // no listener; its click is bound further down to the black-light toggle.
        GameObject* tab = Button(t.name, g, "", t.call ? Call(ph, t.call) : nullptr, {0, 0.5f}, {170, 150},
                                 {345, t.y});
        if (!t.call) lightTab = tab;
        // The list collects these marks and not the tabs, despite its name. Code that needs a tab
        // itself goes through the mark's parent, as the lock loop further down does.
        GameObject* mark = CreateUi("Mark", tab->transform());
        Place(mark, {0.5f, 0}, {120, 16}, {0, 10});
        mark->AddComponent<engine::Image>()->color = Color(1, 1, 1, 1);
        // The first tab is the one placed at y 300, so Plain starts out marked. Moving that tab in
        // the table without changing this test would leave no mark showing.
        mark->SetActive(t.y == 300);
        tabObjects.push_back(mark);
    }
    palettes->defaultMark = tabObjects[0];
    palettes->glitterMark = tabObjects[1];
    palettes->holographicMark = tabObjects[2];
    palettes->blackLightMark = tabObjects[3];
    // The disco ball of the book is its black-light tab: it switches the light through the book's own
    // black-light controller, and the palettes switch the light off through that controller too, so
    // the two never disagree.
    auto* discoBall = lightTab->AddComponent<BlackLightToggle>();
    discoBall->location = BlackLightToggle::BlackLightLocation::DRAWING_MINIGAME;
    discoBall->multipler = 350;
    discoBall->colors = {engine::Color32{150, 80, 230, 255}, engine::Color32{220, 70, 190, 255},
                         engine::Color32{70, 110, 240, 255}, engine::Color32{40, 190, 200, 255}};
    discoBall->dollColors = {engine::Color32{205, 165, 255, 255}, engine::Color32{255, 165, 230, 255},
                             engine::Color32{165, 195, 255, 255}, engine::Color32{160, 245, 245, 255}};
    // Bound only now because the toggle has to exist before a handle to it can be captured.
    lightTab->GetComponent<engine::Button>()->onClick.AddListener(
        Call(engine::Handle<BlackLightToggle>(discoBall), &BlackLightToggle::ToggleBlackLight));
    controller->discoBallUI = false;
    controller->discoBall = lightTab;
    Button("NextPalette", g, "", Call(ph, &PaletteController::ChangePalette), {0, 1}, {160, 120},
           {320, -100});
    // The colour rows are made beside this reference when the palettes start; their holder comes
    // before the lock overlay so the overlay and its buttons draw over them and take the taps first.
    GameObject* rows = CreateUi("ColorRows", g);
    Rt(rows)->SetLayoutValues({0, 0}, {1, 1}, {0, 0}, {0, 0});
    GameObject* reference = CreateUi("ColorsRow", rows->transform());
    Place(reference, {1, 0.5f}, {140, 900}, {-150, 0});
    palettes->referenceContainer = reference;
    // Called later by the palettes, so it captures nothing and relies on its arguments alone. The
    // placement repeats that of the reference row, which puts every colour row on the same spot.
    palettes->makeRow = [](Transform* parent, const std::string& name) {
        GameObject* row = CreateUi(name, parent);
        Place(row, {1, 0.5f}, {140, 900}, {-150, 0});
        return row;
    };
    // The row's child count is read before the swatch is created, so it is the new swatch's index.
    // The first sits at -125 from the row's top edge, the ninth at -125 - 8 * 95 = -885, within
    // the row's height of 900.
    palettes->makeButton = [](Transform* row, const std::string& sprite) {
        const int i = row->childCount();
        GameObject* b = CreateUi("Color" + std::to_string(i), row);
        // Nine swatches (the glitter row's rainbow and eight colours) fit between the Done button
        // and the screen's bottom edge.
        Place(b, {0.5f, 1}, {90, 90}, {0, -125 - 95.0f * static_cast<float>(i)});
        b->AddComponent<engine::Image>()->sprite = engine::Sprites::Get(sprite);
        b->AddComponent<engine::Button>();
        return b;
    };
    // The swatches are the book's own picture (a white paint blob tinted by each button's colour).
    engine::Sprites::Register("Coloring/ColorButton", 90, 90);
    GameObject* mark = CreateUi("PaletteMark", g);
    Place(mark, {0.5f, 0.5f}, {110, 110});
    auto* markImage = mark->AddComponent<engine::Image>();
    markImage->sprite = engine::Sprites::Get("Coloring/UI/SelectedColor");
    // The mark is drawn over the swatches, being created after their holder, so it must let taps
    // through or the selected colour could not be touched.
    markImage->raycastTarget = false;
    controller->paletteMark = mark->transform();

    // The lock overlay over the colour row.
    GameObject* lockRoot = GameObject::Create("PaletteLock", root->transform());
    auto* lock = lockRoot->AddComponent<PaletteLock>();
    palettes->paletteLock = lock;
    // With boxes centred on their offsets, the overlay reaches from 371 above the screen's middle
    // to 499 below it. The Done button's lower edge lies at 380 and the screen's at -540, which
    // leaves 9 units free above and 41 below.
    GameObject* overlay = CreateUi("LockOverlay", g);
    // Over the row's swatches, inside the screen and below the Done button, which stays free.
    Place(overlay, {1, 0.5f}, {260, 870}, {-150, -64});
    overlay->AddComponent<engine::Image>()->sprite = engine::Sprites::Get("Coloring/UI/LockOverlay");
    lock->lockObject = overlay;
    lock->lockedBg = CreateUi("LockedBackground", overlay->transform());
    Place(lock->lockedBg.Get(), {0.5f, 0.85f}, {200, 100});
    AddLabel(lock->lockedBg.Get(), "Locked", 36)->color = Color::White();
    // The lock binds its three buttons itself.
    GameObject* free =
        Button("UnlockFree", overlay->transform(), "", nullptr, {0.5f, 0.5f}, {220, 150}, {0, 150});
    lock->btnUnlockFree = free->GetComponent<engine::Button>();
    // A starting text only; the lock keeps the label itself and can rewrite it, as it can the
    // price and the coin count below.
    lock->freeKeysCount = AddLabel(free, "3x", 40);
    GameObject* coins =
        Button("UnlockWithCoins", overlay->transform(), "", nullptr, {0.5f, 0.5f}, {220, 150}, {0, -50});
    lock->btnUnlockWithCoins = coins->GetComponent<engine::Button>();
    lock->coinsPrice = AddLabel(coins, "15", 40);
    lock->btnUnlockWithAd =
        Button("UnlockWithAd", overlay->transform(), "Ad", nullptr, {0.5f, 0.5f}, {220, 150}, {0, -250})
            ->GetComponent<engine::Button>();
    GameObject* coinsBar = CreateUi("CoinsBar", overlay->transform());
    Place(coinsBar, {0.5f, 0.05f}, {220, 70});
    auto* coinsBarImage = coinsBar->AddComponent<engine::Image>();
    coinsBarImage->raycastTarget = false;
    lock->coinsText = AddLabel(coinsBar, "0", 36);
    lock->coinsBar = coinsBar;
    // Works on the bar's own image, and the lock gets a reference so that it can set off the
    // colour change.
    auto* flash = coinsBar->AddComponent<LerpColor>();
    flash->image = coinsBarImage;
    lock->lerpColor = flash;
    overlay->SetActive(false);
    // Starts at 1 because the plain palette has no lock. The conditional picks the lock's field
    // itself and not a copy, so i = 1 fills the glitter lock, 2 the holographic one and 3 the
    // black-light one.
    for (int i = 1; i <= 3; ++i) {
        GameObject* tabLock = CreateUi("Lock", tabObjects[static_cast<size_t>(i)]->transform()->parent());
        Place(tabLock, {1, 1}, {50, 50}, {-20, -20});
        tabLock->AddComponent<engine::Image>()->sprite = engine::Sprites::Get("Coloring/UI/LockMark");
        (i == 1 ? lock->glitterLock : i == 2 ? lock->holographicLock : lock->blackLightLock) = tabLock;
    }

    // Built under the colouring screen, so the tuning is never visible on the selection screen,
    // even in developer mode.
    BuildBackgroundTuning(g, controller);

    // The fade over everything lets every touch through.
    GameObject* fade = CreateUi("Fade", canvas);
    // Stretched over the canvas and created after both screens, so it draws above them.
    Rt(fade)->SetLayoutValues({0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* fadeImage = fade->AddComponent<engine::Image>();
    fadeImage->color = Color::Black();
    fadeImage->raycastTarget = false;
    controller->imgFade = fadeImage;

    // The order counts: the controller, the modes and the lock start here, and the palettes, which
    // refer to all of them, start on the next line. Fields set after this point would come too
    // late for their start.
    root->SetActive(true);
    paletteObject->SetActive(true);
    BuildSceneDiagnostics();
}

}  // namespace game
