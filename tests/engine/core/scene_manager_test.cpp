/*
 * Checks the build list, immediate and background scene loads, and objects that survive a change
 * of scene. The fixture registers two scenes whose builder functions create marker objects, and
 * the tests look for those markers to see which scene is there. A load requested between frames
 * takes effect within the call, one requested during a frame waits for the end of that frame, and
 * a background load advances as frames are stepped.
 */
#include "engine/core/scene_manager.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "support/engine_test.h"

namespace engine {
namespace {

// A persistent singleton of the kind the game's service root is.
struct Root : Component {
    // Static, so the values outlive a test; the fixture resets both before registering the scenes.
    static Handle<Root> instance;
    static int inits;
    void Awake() override {
        // The first claim keeps this object across scene loads. A later root is refused and
        // destroyed, so it must leave here before counting itself.
        if (!ClaimPersistentInstance(instance, this)) return;
        ++inits;
    }
    int updates = 0;
    void Update() override { ++updates; }
};
Handle<Root> Root::instance;
int Root::inits = 0;

class SceneManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Root::instance = nullptr;
        Root::inits = 0;
        // Registration order fixes the build indices: Intro is 0 and House is 1.
        SceneManager::AddToBuild("Intro", [](Scene&) {
            GameObject::Create("root")->AddComponent<Root>();
            GameObject::Create("introThing");
        });
        SceneManager::AddToBuild("House", [](Scene&) { GameObject::Create("houseThing"); });
    }
};

TEST_F(SceneManagerTest, BuildListByIndexAndName) {
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
    EXPECT_EQ(SceneManager::NameOfBuildIndex(1), "House");
    EXPECT_EQ(SceneManager::BuildIndexOf("Intro"), 0);
    EXPECT_EQ(SceneManager::BuildIndexOf("Nope"), -1);
    // An unknown name only logs an error, and an index outside the list gives a null operation.
    SceneManager::LoadScene("Nope");
    EXPECT_TRUE(LogContains("[error] SceneManager: scene 'Nope' is not in the build."));
    EXPECT_EQ(SceneManager::LoadSceneAsync(7), nullptr);
}

TEST_F(SceneManagerTest, LoadReplacesTheSceneAndKeepsPersistentObjects) {
    SceneManager::LoadScene(0);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Intro");
    Handle<GameObject> introThing = GameObject::Find("introThing");
    ASSERT_TRUE(introThing);
    SceneManager::LoadScene("House");
    EXPECT_EQ(SceneManager::GetActiveScene().name, "House");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_FALSE(introThing);
    EXPECT_TRUE(Root::instance);
    // Persistent objects are moved to a scene of their own, which is why replacing the active
    // scene leaves them alone.
    EXPECT_EQ(Root::instance->gameObject()->scene().name, "DontDestroyOnLoad");
    EXPECT_NE(GameObject::Find("houseThing"), nullptr);
}

TEST_F(SceneManagerTest, ASecondRootDestroysItselfInTheSameFrame) {
    SceneManager::LoadScene(0);
    Step();
    SceneManager::LoadScene(0);  // the intro again: a second root is built
    EXPECT_EQ(Root::inits, 1);
    // No frame has run since the load, so the duplicate is already gone when LoadScene returns.
    EXPECT_EQ(GameObject::FindObjectsOfType<Root>().size(), 1u);
    int before = Root::instance->updates;
    Step();
    // Exactly one more update shows that the surviving root is neither paused nor updated twice by
    // the reload.
    EXPECT_EQ(Root::instance->updates, before + 1);
}

TEST_F(SceneManagerTest, LoadInsideAFrameHappensAtItsEnd) {
    SceneManager::LoadScene(0);
    struct Loader : Component {
        // Replacing the scene at once would destroy this component in the middle of its own
        // Update.
        void Update() override { SceneManager::LoadScene("House"); }
    };
    GameObject::Create("loader")->AddComponent<Loader>();
    Step();  // Start frame: Update runs and asks for the load
    EXPECT_EQ(SceneManager::GetActiveScene().name, "House");
}

TEST_F(SceneManagerTest, BackgroundLoadHoldsActivation) {
    SceneManager::LoadScene(0);
    auto op = SceneManager::LoadSceneAsync(1);
    ASSERT_NE(op, nullptr);
    // Must be set before the first Step, or the scene could activate by itself. While it is held,
    // progress stops at 0.9 and the old scene stays active.
    op->SetAllowSceneActivation(false);
    int completions = 0;
    op->OnCompleted([&](AsyncOperation&) { ++completions; });
    Step(10);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Intro");
    op->SetAllowSceneActivation(true);
    op->SetAllowSceneActivation(true);  // harmless
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "House");
    EXPECT_EQ(completions, 1);
    // Extra frames make sure that the finished operation does not activate the scene again.
    Step(3);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "House");
    EXPECT_TRUE(Root::instance);
}

TEST_F(SceneManagerTest, BackgroundLoadProgressClimbsThenActivatesWhenAllowed) {
    SceneManager::LoadScene(0);
    auto op = SceneManager::LoadSceneAsync("House");
    std::vector<float> seen;
    // Reading stops once the load is done, and the bound of 4 frames keeps a stuck load from
    // hanging the test. It must take at least two frames, with the first still below 0.9.
    for (int i = 0; i < 4 && !op->isDone(); ++i) {
        Step();
        seen.push_back(op->progress());
    }
    ASSERT_GE(seen.size(), 2u);
    EXPECT_LT(seen.front(), 0.9f);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "House");
}

}  // namespace
}  // namespace engine
