/*
 * Presses the room's speaker with synthetic touches and checks that it switches the music and the
 * saved "Music" preference once per press, however long it is held or however many fingers land.
 * SetUp enters the room and fixes the screen point that Down and Up share.
 */
#include "progression/item_speaker.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/toggle.h"
#include "house_room_fixture.h"
#include "world/ui_animated_button.h"

namespace game::testing {
namespace {

class ItemSpeakerTest : public HouseRoomTest {
protected:
    void SetUp() override {
        HouseRoomTest::SetUp();
        Kelvanto::SavedData::SetInt("Zarabel", 1);
        EnterRoom();
        engine::GameObject* go = engine::GameObject::Find("Room/Speaker");
        ASSERT_NE(go, nullptr);
        speaker = go->GetComponent<ItemSpeaker>();
        ASSERT_NE(speaker, nullptr);
        // The camera moves and a frame passes before the screen point is taken; computed earlier,
        // it would miss the speaker.
        world().CenterCameraOn(go->transform()->position().x);
        Step();
        at = ScreenOf(go->transform()->position());
    }
    bool MusicOn() { return world().toggleMusic->isOn(); }
    void Down(int fingers) {
        for (int f = 0; f < fingers; ++f) engine::Input::SyntheticTouchDown(f, at);
        Step();
    }
    void Up(int fingers) {
        for (int f = 0; f < fingers; ++f) engine::Input::SyntheticTouchUp(f, at);
        Step();
    }

    ItemSpeaker* speaker = nullptr;
    engine::Vector2 at;
};

TEST_F(ItemSpeakerTest, APressSwitchesTheMusicOnceAndTheButtonSinksUntilTheFingerLifts) {
    ASSERT_TRUE(MusicOn());
    // Clicks are compared with a count taken just before the press, so sounds from entering the
    // room don't matter.
    const int clicks = Played("ButtonClick");
    Down(1);
    EXPECT_FALSE(MusicOn());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Music", 1), 0);
    EXPECT_EQ(Played("ButtonClick"), clicks + 1) << "its own click, not the switch's too";
    EXPECT_TRUE(speaker->btn->clicked);
    StepSeconds(0.5f);
    EXPECT_LT(speaker->transform()->localScale().x, 0.9f) << "held down";
    EXPECT_FALSE(MusicOn()) << "holding presses once";
    Up(1);
    // One more frame passes after the lift before the button has to be free again.
    Step();
    EXPECT_FALSE(speaker->btn->clicked);
    StepSeconds(0.6f);
    EXPECT_NEAR(speaker->transform()->localScale().x, 1.0f, 1e-3);
    Down(1);
    Up(1);
    EXPECT_TRUE(MusicOn()) << "the next press switches it back";
}

TEST_F(ItemSpeakerTest, TwoFingersInOneFramePressItOnce) {
    Down(2);
    // Two switches in one frame would cancel out and leave the music on, so finding it off proves
    // a single press.
    EXPECT_FALSE(MusicOn());
    Up(2);
    Step();
    EXPECT_FALSE(speaker->btn->clicked);
}

}  // namespace
}  // namespace game::testing
