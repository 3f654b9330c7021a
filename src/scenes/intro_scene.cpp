/*
 * Builds the opening scene as a tree of objects and wires their components together by hand: the
 * service root, the debug console, the logo animation with its jingle, and the loader with its
 * bar. Order counts, because later pieces receive pointers to earlier ones: the loader is given
 * the animator of the intro object and the bar made by the helper. The helpers work on objects
 * that carry a rectangle transform, and their casts rely on that. Nothing plays here; the jingle
 * starts later, from an event on the animation's timeline.
 */
#include "scenes/intro_scene.h"

#include <memory>

#include "ads/kelv_ads.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/skeleton/animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/analytics_wrapper.h"
#include "foundation/firebase_wrapper.h"
#include "foundation/intro_scene_controller.h"
#include "foundation/intro_sound_controller.h"
#include "foundation/kelvanto.h"
#include "foundation/loader.h"
#include "foundation/menu_scene_manager.h"
#include "foundation/orientation_fix.h"
#include "foundation/singular_wrapper.h"
#include "scenes/debug_console_scene.h"
#include "scenes/shell_art.h"

namespace game {
namespace {
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

constexpr int kUiLayer = 5;

// Creates the object with a RectTransform as its transform, which is what makes the static casts
// in the helpers below valid. A null parent gives an object at the top of the scene, as for the
// loader's canvas.
GameObject* CreateUi(const char* name, engine::Transform* parent) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    go->layer = kUiLayer;
    return go;
}

// Anchors on opposite corners with a zero size difference make the rectangle equal to its
// parent's, and it follows when the parent changes size. The cast is unchecked, so the object must
// come from CreateUi.
void Stretch(GameObject* go) {
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
}

// A bar across the lower part of the screen: a horizontal fill and a percent label.
engine::ProgressBar* BuildProgressBar(GameObject* holder) {
    GameObject* barObject = CreateUi("ProgressBar", holder->transform());
    auto* rt = static_cast<RectTransform*>(barObject->transform());
    // The anchors span 20 to 80 percent of the holder's width at a tenth of its height, and the
    // bar is 40 units tall. On a holder 1000 units wide it is 600 wide.
    rt->SetLayoutValues({0.2f, 0.1f}, {0.8f, 0.1f}, {0, 40}, {0, 0});
    auto* back = barObject->AddComponent<engine::Image>();
    back->color = engine::Color(0.2f, 0.2f, 0.2f, 1);

    GameObject* fillObject = CreateUi("Fill", barObject->transform());
    Stretch(fillObject);
    auto* fill = fillObject->AddComponent<engine::Image>();
    // The fill's rectangle always keeps the full size of the bar; progress shows by how much of
    // the image is drawn from one side, so nothing has to be resized.
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->color = engine::Color(1.0f, 0.8f, 0.2f, 1);

    GameObject* labelObject = CreateUi("Label", barObject->transform());
    Stretch(labelObject);
    auto* label = labelObject->AddComponent<engine::Text>();
    label->alignment = engine::TextAnchor::MiddleCenter;

    auto* bar = barObject->AddComponent<engine::ProgressBar>();
    bar->fill = fill;
    bar->label = label;
    return bar;
}
}  // namespace

void BuildIntroScene(engine::Scene&) {
    // The root comes first: its creation starts the services before anything else can use them.
    GameObject* root = GameObject::Create("Kelvanto");
    root->AddComponent<Kelvanto::Kelvanto>();
    // The analytics wrappers live on the root: persistent with it, and gone with a second root.
    root->AddComponent<Kelvanto::SingularWrapper>();
    root->AddComponent<Kelvanto::FirebaseWrapper>();
    root->AddComponent<Kelvanto::AnalyticsWrapper>();
    // The own ad network's facade: native notifications address the root by its name.
    root->AddComponent<Kelvanto::Ads::KelvAds>();
    GameObject* overlay = CreateUi(Kelvanto::Kelvanto::AD_OVERLAY_NAME, root->transform());
    auto* overlayCanvas = overlay->AddComponent<engine::Canvas>();
    overlayCanvas->sortingOrder = 1000;  // over every other interface while an ad shows
    GameObject* cover = CreateUi("Cover", overlay->transform());
    Stretch(cover);
    cover->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 1);

    BuildDebugConsole();

    GameObject::Create("IntroSceneController")->AddComponent<IntroSceneController>();

    // The maker's intro: two logos, the jingle, and the animation that holds the house back.
    GameObject* intro = GameObject::Create("Intro");
    GameObject* zad = GameObject::Create("ZadLogo", intro->transform());
    GameObject* kelv = GameObject::Create("KelvLogo", intro->transform());
    kelv->transform()->SetLocalPosition({0, -2, 0});
    auto* fix = intro->AddComponent<OrientationFix>();
    fix->zad = zad->transform();
    fix->kelv = kelv->transform();

    auto* source = intro->AddComponent<engine::AudioSource>();
    // The jingle must wait for the animation event below, so the source may not start by itself
    // when the scene wakes.
    source->playOnAwake = false;
    auto* sound = intro->AddComponent<IntroSoundController>();
    sound->audioPlayer = source;
    engine::AudioClips::Register("Sounds/IntroJingle", 2.5f);
    sound->intro = engine::AudioClips::Get("Sounds/IntroJingle");

    auto controller = std::make_shared<engine::AnimatorController>();
    // The main state plays once for 3 seconds and then passes to the idle state, which loops, so
    // the animator always has a state to be in after the logos have played.
    controller->AddState("zad_full_4", kIntroMainStateSeconds, false, "zad_idle")
        .AddState("zad_idle", 1.0f, true);
    controller->AddEvent("zad_full_4", 0.2f, "PlayIntroSound");
    auto* animator = intro->AddComponent<engine::Animator>();
    animator->controller = controller;
    // The event handler keeps a handle instead of the raw pointer: if the sound component is
    // destroyed before the event fires, Get returns null and the event does nothing.
    engine::Handle<IntroSoundController> soundHandle(sound);
    animator->AddEventHandler("PlayIntroSound", [soundHandle](const std::string&) {
        if (IntroSoundController* s = soundHandle.Get()) s->PlayIntroSound();
    });

    // The loader with its bar, on a canvas of its own.
    GameObject* canvasObject = CreateUi("LoaderCanvas", nullptr);
    canvasObject->AddComponent<engine::Canvas>();
    BuildIntroLook(canvasObject->transform());
    GameObject* holder = CreateUi("ProgressBarHolder", canvasObject->transform());
    Stretch(holder);
    engine::ProgressBar* bar = BuildProgressBar(holder);
    auto* loader = canvasObject->AddComponent<Loader>();
    loader->progressBarHolder = holder;
    loader->progressBar = bar;
    // This is the same animator that runs the logo states above, so a change to their names or
    // lengths also changes what the loader sees.
    loader->animator = animator;

    GameObject::Create("MenuSceneManager")->AddComponent<MenuSceneManager>();
}

}  // namespace game
