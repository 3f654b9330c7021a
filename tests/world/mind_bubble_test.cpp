/*
 * Builds one bubble over a doll object and checks its scale, collider, icon and state through
 * public fields and getters. The fixture makes a fresh doll and bubble for each test and runs one
 * frame, so every test body begins with a started, hidden bubble. Most tests then call a show or
 * hide method and step time, because the scale is smoothed towards its goal over several frames,
 * while the state and the icon can be read straight after the call.
 */
#include "world/mind_bubble.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "support/engine_test.h"
#include "world/black_light_toggle.h"

namespace game {
namespace {

class MindBubbleTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        doll = engine::GameObject::Create("Doll");
        bubble = BuildMindBubble(doll->transform());
        Step();  // Start: not showing, so hidden
    }

    // Reads x alone, so the scale checks say nothing about y or z.
    float Scale() const { return bubble->transform()->localScale().x; }
    bool ColliderOn() const { return bubble->boxCollider2D->enabled(); }

    engine::GameObject* doll = nullptr;
    MindBubble* bubble = nullptr;
};

TEST_F(MindBubbleTest, BuiltHiddenAboveTheDollWithIconsAndThemes) {
    EXPECT_EQ(bubble->transform()->parent(), doll->transform());
    EXPECT_GT(bubble->transform()->localPosition().y, 1.5f) << "above the head";
    EXPECT_FALSE(bubble->IsShowing());
    EXPECT_EQ(Scale(), 0);
    EXPECT_FALSE(ColliderOn());
    EXPECT_EQ(bubble->background->sprite->path, "UI/MindBubble");
    const std::vector<std::string> icons{"BabyEat", "AdultEat", "Poop", "Growup", "Love", "Heart", "Happy"};
    ASSERT_EQ(bubble->icons.size(), icons.size());
    // The size assertion above keeps the index in range for both lists, and the comparison by
    // index makes the icon order part of the contract.
    for (size_t i = 0; i < icons.size(); ++i) EXPECT_EQ(bubble->icons[i]->path, "Icons/" + icons[i]);
    ASSERT_FALSE(bubble->dialogs.empty());
    for (const DialogTheme& theme : bubble->dialogs) {
        EXPECT_GE(theme.communicateEmojis.size(), 6u) << theme.theme;
        // rfind with position 0 can match only at the very start, so 0 means the path has the
        // prefix; a match further in gives npos.
        for (const SpritePtr& emoji : theme.communicateEmojis) EXPECT_EQ(emoji->path.rfind("Emoji/", 0), 0u);
    }
}

TEST_F(MindBubbleTest, GrowupPulsesBetweenItsBoundsUntilHidden) {
    bubble->Show(MindBubbleState::Growup, 0);
    EXPECT_TRUE(bubble->CanGrowUp());
    StepSeconds(2);  // the smoothing settles
    // Both start beyond the wrong end of the pulse range, so the first frame replaces them.
    float lo = 10, hi = -10;
    for (int i = 0; i < 6 * 60; ++i) {
        Step();
        lo = std::min(lo, Scale());
        hi = std::max(hi, Scale());
    }
    EXPECT_TRUE(bubble->IsShowing()) << "a growing bubble stays";
    EXPECT_TRUE(ColliderOn());
    EXPECT_GE(lo, 1.75f);
    EXPECT_LE(hi, 2.25f);
    // The smoothing trims the peaks a little, but the pulse spans most of 1.75..2.25.
    EXPECT_LT(lo, 1.82f);
    EXPECT_GT(hi, 2.18f);

    bubble->Hide();
    StepSeconds(2);
    EXPECT_NEAR(Scale(), 0, 0.01f);
    EXPECT_FALSE(ColliderOn());
}

TEST_F(MindBubbleTest, CommunicateBubbleHidesAfterItsTime) {
    struct Case {
        float customTime, shownFor;
    };
    // 0 takes the bubble's displayTime.
    for (const Case c : {Case{1.5f, 1.5f}, Case{0, 3}}) {
        SCOPED_TRACE(c.customTime);
        bubble->Show(MindBubbleState::Heart, c.customTime);
        EXPECT_FALSE(bubble->CanGrowUp());
        EXPECT_TRUE(bubble->iconPlaceholder->gameObject()->activeSelf());
        EXPECT_EQ(bubble->iconPlaceholder->sprite->path, "Icons/Heart");
        // The two steps straddle the deadline: 1.5 s is checked at 1.45 and 1.55, the default 3 s
        // at 2.95 and 3.05.
        StepSeconds(c.shownFor - 0.05f);
        EXPECT_TRUE(bubble->IsShowing());
        EXPECT_NEAR(Scale(), 2, 0.05f);
        StepSeconds(0.1f);
        EXPECT_FALSE(bubble->IsShowing());
        StepSeconds(2);
        EXPECT_NEAR(Scale(), 0, 0.01f);
    }
}

TEST_F(MindBubbleTest, IconIsFittedAndRegisteredWithTheBlackLight) {
    // The toggle is made after the bubble has started and no frame is stepped here, so the listing
    // has to happen within these calls.
    auto* light = engine::GameObject::Create("DiscoBall")->AddComponent<BlackLightToggle>();
    auto tall = engine::Sprite::CreateSolid("Tall", 90, 180, engine::Color::White());
    bubble->SetImage(tall);
    EXPECT_EQ(bubble->iconPlaceholder->sprite, tall);
    const engine::Vector3 s = bubble->iconPlaceholder->transform()->localScale();
    // The height is the tighter side: 45 / 180 = 0.25 against 45 / 90 = 0.5. Using the smaller
    // ratio on both axes keeps the proportions.
    EXPECT_FLOAT_EQ(s.x, 0.25f);  // min(45 / 180, 45 / 90)
    EXPECT_FLOAT_EQ(s.y, 0.25f);
    EXPECT_EQ(s.z, 0);
    const auto& listed = light->spriteRenderers;
    for (engine::SpriteRenderer* r : {bubble->background.Get(), bubble->iconPlaceholder.Get()})
        EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [r](const auto& h) { return h.Get() == r; }));
}

TEST_F(MindBubbleTest, ThemeEmojiIsTakenFromTheList) {
    std::vector<SpritePtr> none;
    bubble->ShowEmojiFromTheme(none, 0);
    EXPECT_FALSE(bubble->IsShowing()) << "nothing for an empty list";

    // Starting from Growup makes the later CanGrowUp check prove that the emoji replaced the
    // state.
    bubble->Show(MindBubbleState::Growup, 0);
    std::vector<SpritePtr> list{engine::Sprites::Get("Emoji/Sun"), engine::Sprites::Get("Emoji/Moon")};
    // The call removes the shown emoji from the caller's list, so a copy is needed to know what
    // was on offer. Either entry may be picked.
    const std::vector<SpritePtr> before = list;
    bubble->ShowEmojiFromTheme(list, 0);
    EXPECT_TRUE(bubble->IsShowing());
    EXPECT_FALSE(bubble->CanGrowUp()) << "an emoji is a Communicate bubble";
    ASSERT_EQ(list.size(), 1u);
    const SpritePtr shown = bubble->iconPlaceholder->sprite;
    EXPECT_TRUE(shown == before[0] || shown == before[1]);
    EXPECT_NE(list[0], shown);
}

}  // namespace
}  // namespace game
