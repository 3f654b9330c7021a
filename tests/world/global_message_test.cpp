/*
 * Drives GlobalMessage through its static Show, Hide and IsActive calls while simulated time is
 * stepped by hand. The shared state is GlobalMessage::Instance: the static calls do nothing when
 * no toast was made. The tests cover the timeout, its restart by a second Show, hiding by tap, and
 * which copy keeps Instance when two scenes each create one.
 */
#include "world/global_message.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "support/engine_test.h"

namespace game {
namespace {

using engine::GameObject;

class GlobalMessageTest : public testsupport::EngineTest {
protected:
    static GlobalMessage* CreateToast() {
        return GameObject::Create("GlobalMessage")->AddComponent<GlobalMessage>();
    }
};

TEST_F(GlobalMessageTest, WithoutAToastNothingShowsAndNothingFails) {
    EXPECT_FALSE(GlobalMessage::IsActive());
    GlobalMessage::Show();
    GlobalMessage::Hide();
    EXPECT_FALSE(GlobalMessage::IsActive());
}

TEST_F(GlobalMessageTest, StartsHiddenShowsAndHidesItselfAfterTwoAndAHalfSeconds) {
    GlobalMessage* toast = CreateToast();
    EXPECT_EQ(GlobalMessage::Instance.Get(), toast);
    EXPECT_FALSE(GlobalMessage::IsActive());

    GlobalMessage::Show("ignored");
    EXPECT_TRUE(GlobalMessage::IsActive());
    // The two steps bracket the 2.5 s limit: at 2.4 s the toast is still up, at 2.4 + 0.15 = 2.55
    // s it is gone.
    StepSeconds(2.4f);
    EXPECT_TRUE(GlobalMessage::IsActive());
    StepSeconds(0.15f);
    EXPECT_FALSE(GlobalMessage::IsActive());
    EXPECT_EQ(toast->visibleTimer, 0);
}

TEST_F(GlobalMessageTest, ShowingAgainRestartsTheTime) {
    CreateToast();
    GlobalMessage::Show();
    StepSeconds(2);
    GlobalMessage::Show();
    StepSeconds(2);
    EXPECT_TRUE(GlobalMessage::IsActive()) << "four seconds after the first show, two after the second";
    StepSeconds(0.6f);
    EXPECT_FALSE(GlobalMessage::IsActive());
}

TEST_F(GlobalMessageTest, ATapHidesIt) {
    GlobalMessage* toast = CreateToast();
    GlobalMessage::Show();
    Step();
    toast->HideOnClick();
    EXPECT_FALSE(GlobalMessage::IsActive());
}

TEST_F(GlobalMessageTest, TheFirstToastOutlivesSceneLoadsAndALaterCopyRemovesItself) {
    engine::SceneManager::AddToBuild("A", [](engine::Scene&) { CreateToast(); });
    engine::SceneManager::AddToBuild("B", [](engine::Scene&) { CreateToast(); });
    engine::SceneManager::LoadScene("A");
    engine::Handle<GlobalMessage> first = GlobalMessage::Instance;
    ASSERT_TRUE(first);
    engine::SceneManager::LoadScene("B");
    // This frame gives the second copy time to remove itself before the objects are counted.
    Step();
    EXPECT_EQ(GlobalMessage::Instance.Get(), first.Get());
    EXPECT_EQ(GameObject::FindObjectsOfType<GlobalMessage>(true).size(), 1u);
    GlobalMessage::Show();
    EXPECT_TRUE(GlobalMessage::IsActive());
}

}  // namespace
}  // namespace game
