/*
 * Plays a small intro scene frame by frame and checks how the loader joins two things that end
 * independently: the background scene load and the intro animation. The next scene is held back
 * until both are done, and the progress bar appears only when the animation ends first. The scene
 * builder reads introSeconds and sceneToLoad each time the scene is loaded, so a test sets them
 * before LoadScene(0). The handle `loader` turns false once the next scene has replaced the intro,
 * which is how the tests notice the switch. The last tests cover small intro components on their
 * own.
 */
#include "foundation/loader.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/device.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/text.h"
#include "foundation/intro_sound_controller.h"
#include "foundation/menu_scene_manager.h"
#include "foundation/orientation_fix.h"
#include "support/engine_test.h"

namespace game {
namespace {

using engine::GameObject;
using engine::SceneManager;

// An intro scene with the loader, its bar and an animation whose main state lasts `introSeconds`;
// the house ("Game", index 1) and another scene after it.
class LoaderTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The order of these calls gives the build indices: the intro is 0, the house 1, the other
        // scene 2. The builder captures the fixture and runs at each load, not here.
        SceneManager::AddToBuild("Intro", [this](engine::Scene&) {
            GameObject* animObject = GameObject::Create("Intro");
            auto* anim = animObject->AddComponent<engine::Animator>();
            auto controller = std::make_shared<engine::AnimatorController>();
            // The main state plays once and then moves to the looping idle state; leaving the main
            // state is what counts as the end of the intro.
            controller->AddState("zad_full_4", introSeconds, false, "zad_idle").AddState("zad_idle", 1, true);
            anim->controller = controller;
            GameObject* loaderObject = GameObject::Create("Loader");
            GameObject* holder = GameObject::Create("ProgressBarHolder", loaderObject->transform());
            GameObject* barObject = GameObject::Create("ProgressBar", holder->transform());
            auto* bar = barObject->AddComponent<engine::ProgressBar>();
            bar->label = barObject->AddComponent<engine::Text>();
            auto* l = loaderObject->AddComponent<Loader>();
            // The references are set only after AddComponent has returned, so nothing the loader
            // does while being added can use them.
            l->progressBarHolder = holder;
            l->progressBar = bar;
            l->animator = anim;
            l->sceneToLoad = sceneToLoad;
            loader = l;
        });
        SceneManager::AddToBuild("Game", [](engine::Scene&) { GameObject::Create("World"); });
        SceneManager::AddToBuild("Other", [](engine::Scene&) { GameObject::Create("Elsewhere"); });
    }

    // Steps until the intro is gone (bounded); returns the frames it took and notes whether the bar
    // was ever shown.
    int StepUntilReplaced(int maxFrames = 600) {
        for (int frame = 1; frame <= maxFrames; ++frame) {
            Step();
            // Checked straight after the step, before the holder is touched: once the scene is
            // replaced, the loader and its bar are gone.
            if (!loader) return frame;
            if (loader->progressBarHolder->activeSelf()) barShown = true;
        }
        // A loader that never finishes gives -1 instead of hanging, and fails the callers' lower
        // bounds.
        return -1;
    }

    float introSeconds = 3.0f;
    std::string sceneToLoad;
    engine::Handle<Loader> loader;
    // Stays true once set, so a test that loads more than once resets it.
    bool barShown = false;
};

TEST_F(LoaderTest, StartsWithTheBarHiddenAtZero) {
    SceneManager::LoadScene(0);
    ASSERT_TRUE(loader);
    EXPECT_FALSE(loader->progressBarHolder->activeSelf());
    EXPECT_EQ(loader->progressBar->value(), 0);
    EXPECT_EQ(loader->progressBar->label->text, "0%") << "stepped once at creation";
    EXPECT_FALSE(loader->asyncOperation) << "the load starts after one frame";
    Step();
    ASSERT_TRUE(loader->asyncOperation);
    // With activation off the load can proceed, but the scene cannot change before the intro has
    // ended.
    EXPECT_FALSE(loader->asyncOperation->allowSceneActivation()) << "held";
}

TEST_F(LoaderTest, LoadsTheNamedSceneOrTheHouse) {
    // An empty name falls back to the house. The second pass loads the intro again from the scene
    // the first pass ended in.
    for (std::string name : {"", "Other"}) {
        SCOPED_TRACE(name);
        sceneToLoad = name;
        barShown = false;
        introSeconds = 0.5f;
        SceneManager::LoadScene(0);
        EXPECT_GT(StepUntilReplaced(), 0);
        EXPECT_EQ(SceneManager::GetActiveScene().name, name.empty() ? "Game" : "Other");
    }
}

TEST_F(LoaderTest, IntroEndingAfterTheLoadActivatesInThatFrameWithoutTheBar) {
    // One second is far longer than the load takes, so here the finished load waits for the
    // animation.
    introSeconds = 1.0f;
    SceneManager::LoadScene(0);
    const int frames = StepUntilReplaced();
    EXPECT_FALSE(barShown);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Game");
    // The animation leaves its main state in frame 60 or 61 (1 s of 1/60 s frames); the house
    // replaces the intro at the end of that same frame.
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 61);
}

TEST_F(LoaderTest, IntroEndingBeforeTheLoadShowsTheBarAndActivatesWhenItIsDone) {
    // Shorter than one frame of 1/60 s, so the first step already ends the animation.
    introSeconds = 0.001f;
    SceneManager::LoadScene(0);
    engine::Handle<engine::ProgressBar> bar = loader->progressBar;
    Step();
    EXPECT_TRUE(loader->progressBarHolder->activeSelf()) << "the load is not ready yet";
    float last = 0;
    bool rising = true;
    // Starts at 1 to count the step taken above.
    int frames = 1;
    for (; loader && frames < 600; ++frames) {
        // The value is read before the step, while the loader is known to be alive, because that
        // step may destroy the bar with the scene.
        if (bar->value() < last) rising = false;
        last = bar->value();
        Step();
    }
    EXPECT_FALSE(loader);
    EXPECT_TRUE(rising);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Game");
    // The bar eases towards full (its blend factor grows with the time the load has run) and only
    // reports done once it is full: not as soon as the load is ready (frame 3).
    EXPECT_GT(frames, 20);
}

class IntroComponentsTest : public testsupport::EngineTest {};

TEST_F(IntroComponentsTest, LogosShrinkOnlyInPortrait) {
    // The upside-down portrait is included because it must not count as portrait here.
    for (auto orientation : {engine::ScreenOrientation::Portrait, engine::ScreenOrientation::LandscapeLeft,
                             engine::ScreenOrientation::PortraitUpsideDown}) {
        SCOPED_TRACE(engine::ScreenOrientationName(orientation));
        engine::Device::SetOrientation(orientation);
        GameObject* zad = GameObject::Create("zad");
        // The depth of 5 differs from the other two so that the check can tell it is kept: only x
        // and y become 0.3. New objects are made in each pass, so a scale set earlier cannot carry
        // over.
        zad->transform()->SetLocalScale({2, 2, 5});
        auto* fix = GameObject::Create("fix")->AddComponent<OrientationFix>();
        fix->zad = zad->transform();  // kelv left empty
        Step();
        const bool portrait = orientation == engine::ScreenOrientation::Portrait;
        EXPECT_EQ(zad->transform()->localScale(),
                  portrait ? engine::Vector3(0.3f, 0.3f, 5) : engine::Vector3(2, 2, 5));
    }
}

TEST_F(IntroComponentsTest, IntroSoundPlaysTheJingleAndTheMenuLoadsScenes) {
    GameObject* go = GameObject::Create("intro");
    auto* source = go->AddComponent<engine::AudioSource>();
    // Otherwise the source could be playing by itself and the checks below would say nothing about
    // PlayIntroSound.
    source->playOnAwake = false;
    auto* sound = go->AddComponent<IntroSoundController>();
    sound->intro = engine::AudioClip::CreateTone("jingle", 1.0f, 440);
    // The object does have an audio source, but the controller uses only the one assigned to
    // audioPlayer.
    sound->PlayIntroSound();  // no source yet: nothing
    EXPECT_FALSE(source->isPlaying());
    sound->audioPlayer = source;
    sound->PlayIntroSound();
    EXPECT_EQ(source->clip, sound->intro);
    EXPECT_TRUE(source->isPlaying());

    SceneManager::AddToBuild("A", nullptr);
    SceneManager::AddToBuild("B", [](engine::Scene&) { GameObject::Create("in B"); });
    go->AddComponent<MenuSceneManager>()->LoadScene("B");
    // The new scene is active as soon as the call returns; no step is needed.
    EXPECT_EQ(SceneManager::GetActiveScene().name, "B");
}

}  // namespace
}  // namespace game
