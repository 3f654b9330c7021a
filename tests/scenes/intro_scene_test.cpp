#include "scenes/intro_scene.h"

#include <gtest/gtest.h>

#include "ads/ad_service.h"
#include "ads/ad_services.h"
#include "ads/sdk/vendra_bridge_stand_in.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/java_interop.h"
#include "foundation/kelvanto.h"
#include "foundation/loader.h"
#include "foundation/saved_data.h"
#include "foundation/stand_in_calls.h"
#include "scenes/scenes.h"
#include "support/scene_test.h"

namespace game {
namespace {

using engine::GameObject;
using engine::SceneManager;

class IntroSceneTest : public testsupport::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        RegisterScenes();
        // The own network's native library as the program has it (not drawn).
        engine::JavaInterop::Set(std::make_shared<Kelvanto::Ads::VendraBridgeStandIn>(
            std::make_shared<Kelvanto::SimulatedAdNetwork>("KelvAds", Kelvanto::AdService::SERVICE_KELVANTO)));
    }
    // A call counts when its whole text equals the name given; a longer text that merely contains
    // it does not.
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : Kelvanto::StandInCalls::Calls()) n += c == call;
        return n;
    }
};

TEST_F(IntroSceneTest, IntroPlaysThenTheHouseReplacesItAndTheRootStays) {
    ASSERT_EQ(SceneManager::NameOfBuildIndex(0), "KelvantoIntro");
    ASSERT_EQ(SceneManager::NameOfBuildIndex(1), "Game");
    SceneManager::LoadScene(0);
    // There is no Step before this: the root, the saved data and the hidden overlay must be ready
    // as soon as LoadScene returns.
    engine::Handle<Kelvanto::Kelvanto> root = Kelvanto::Kelvanto::instance;
    ASSERT_TRUE(root);
    EXPECT_TRUE(Kelvanto::SavedData::initialized);
    ASSERT_TRUE(Kelvanto::Kelvanto::adOverlay);
    EXPECT_FALSE(Kelvanto::Kelvanto::adOverlay->gameObject()->activeSelf());

    StepSeconds(0.5f);
    auto* jingle = GameObject::Find("Intro")->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(jingle);
    EXPECT_TRUE(jingle->isPlaying()) << "the intro animation's event played the jingle";
    EXPECT_TRUE(GameObject::FindObjectOfType<Loader>());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "KelvantoIntro") << "held back by the intro animation";

    int frames = 0;
    // The limit of 600 frames, 10 seconds at 60 a second, turns a load that never finishes into a
    // failed check instead of an endless loop.
    while (SceneManager::GetActiveScene().name != "Game" && frames < 600) {
        Step();
        ++frames;
    }
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Game");
    // The 0.5 seconds stepped earlier are 30 frames, so they are added to the loop's count: frames
    // = 90 would give 120 / 60 = 2.0 seconds. Two frames either way are allowed.
    EXPECT_NEAR((30 + frames) / 60.0f, kIntroMainStateSeconds, 2.0f / 60)
        << "when the intro left its main state";
    EXPECT_TRUE(GameObject::Find("World"));
    EXPECT_FALSE(GameObject::FindObjectOfType<Loader>());
    EXPECT_EQ(Kelvanto::Kelvanto::instance.Get(), root.Get()) << "the root survives the scene change";
    EXPECT_TRUE(Kelvanto::Kelvanto::adOverlay);

    // The overlay follows the mediation in the house as well.
    auto showing = std::make_shared<Kelvanto::AdService>();
    // The service's own state and the mediation's state are set to match, and the overlay is
    // looked at after a Step because it follows them frame by frame.
    showing->state = Kelvanto::AdService::STATE_SHOWING_AD;
    Kelvanto::AdServices::active_service = showing;
    Kelvanto::AdServices::state = Kelvanto::AdServices::STATE_SHOWING_AD;
    Step();
    EXPECT_TRUE(Kelvanto::Kelvanto::adOverlay->gameObject()->activeSelf());
}

TEST_F(IntroSceneTest, LoadingTheIntroAgainKeepsTheFirstRoot) {
    // Recording starts before the first load, so that the one expected AppConfig::Init is among
    // the calls counted later.
    Kelvanto::StandInCalls::SetRecording(true);
    SceneManager::LoadScene(0);
    Step();
    engine::Handle<Kelvanto::Kelvanto> root = Kelvanto::Kelvanto::instance;
    const int session = Kelvanto::SavedData::session_num;

    SceneManager::LoadScene(0);  // outside a frame: at once
    EXPECT_EQ(Kelvanto::Kelvanto::instance.Get(), root.Get());
    EXPECT_EQ(GameObject::FindObjectsOfType<Kelvanto::Kelvanto>().size(), 1u)
        << "the second root is gone already";
    EXPECT_EQ(Count("AppConfig::Init"), 1) << "the services started once";
    EXPECT_EQ(Kelvanto::SavedData::session_num, session);

    // Clearing drops the calls of both loads, so the count covers just the next three frames. A
    // second root still updating beside the first would raise it above 3.
    Kelvanto::StandInCalls::Clear();
    Step(3);
    EXPECT_EQ(Count("AppConfig::Update"), 3) << "one step per frame";
    EXPECT_TRUE(GameObject::FindObjectOfType<Loader>()) << "the new intro's loader runs";
}

}  // namespace
}  // namespace game
