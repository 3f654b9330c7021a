/*
 * Checks the popup parts that work without the house room: the growing and hiding panel, its close
 * button, the entry animation of the continue screen and the trophy picture. Each test builds its
 * objects by hand, advances simulated time and reads scale, position and active state. Where a
 * component reads its fields on activation, the root is kept inactive until they are filled. The
 * trophy test also depends on SavedData, which the fixture initialises.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "foundation/saved_data.h"
#include "progression/continue_for_ad_popup_animations.h"
#include "progression/popup_base.h"
#include "progression/trophy_for_pop_up.h"
#include "progression/ui_button_close_popup_on_click.h"
#include "support/engine_test.h"
#include "world/ui_pulsate.h"

namespace game {
namespace {

using engine::GameObject;
using Kelvanto::SavedData;

class PopupFamilyTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SavedData::Init();
    }
};

TEST_F(PopupFamilyTest, APanelShownGrowsToActiveAndAHiddenOneGoesAtTheNextFrame) {
    GameObject* go = GameObject::Create("Panel");
    auto* panel = go->AddComponent<PopupBase>();
    // Set before the first frame, in which the panel acts on it. A panel left at its default hides
    // itself instead, as the last part of this test shows.
    panel->defaultState = PopupState::BeginShow;
    Step();
    EXPECT_EQ(panel->state, PopupState::BeginShow);
    // Strictly between 0 and 1 after one frame: the growth has begun and does not jump to full
    // size.
    EXPECT_GT(go->transform()->localScale().x, 0);
    EXPECT_LT(go->transform()->localScale().x, 1);
    StepSeconds(2);
    EXPECT_EQ(panel->state, PopupState::Active);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1);

    auto* button = GameObject::Create("Close")->AddComponent<UIButtonClosePopupOnClick>();
    button->popup = panel;
    button->Close();
    // Close only changes the state. The object is switched off in the next frame, so it is still
    // active at this point.
    EXPECT_EQ(panel->state, PopupState::BeginHide);
    Step();
    EXPECT_EQ(panel->state, PopupState::Inactive);
    EXPECT_FALSE(go->activeSelf());
    // An inactive object gets no updates, so Show() has to activate it itself and cannot leave
    // that to the next frame.
    panel->Show();
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(panel->state, PopupState::BeginShow);

    GameObject* hidden = GameObject::Create("Hidden");
    hidden->AddComponent<PopupBase>();  // BeginHide when created
    Step();
    EXPECT_FALSE(hidden->activeSelf());
}

TEST_F(PopupFamilyTest, TheContinueScreenFliesItsPicturesInThenPopsItsElementsInOrder) {
    GameObject* root = GameObject::Create("Continue");
    // Kept inactive while the lists are filled, because the entry starts on activation and would
    // otherwise find them empty.
    root->SetActive(false);
    auto* entry = root->AddComponent<ContinueForAdPopupAnimations>();
    GameObject* picture = GameObject::Create("Picture", root->transform());
    // The order is object, start position, start scale, end position, end scale: from (10, 20) at
    // double size to (100, 200) at normal size.
    entry->popupStartGraphics.push_back({picture, {10, 20}, {2, 2}, {100, 200}, {1, 1}});
    std::vector<GameObject*> elements;
    for (int i = 0; i < 2; ++i) {
        GameObject* e = GameObject::Create("E" + std::to_string(i), root->transform());
        auto* pulse = e->AddComponent<UIPulsate>();
        // Enabled on purpose, so the check below proves that the entry switches pulsing off;
        // otherwise it could fight over the scale while the element pops in.
        pulse->SetEnabled(true);
        entry->scaleInElements.push_back(e);
        elements.push_back(e);
    }
    root->SetActive(true);
    // Checked without a frame in between: the start pose must be in place on activation, or the
    // picture would flash at its old place.
    EXPECT_EQ(picture->transform()->localPosition(), (engine::Vector3{10, 20, 0}));
    EXPECT_EQ(picture->transform()->localScale(), (engine::Vector3{2, 2, 1}));
    EXPECT_FALSE(elements[0]->GetComponent<UIPulsate>()->enabled());
    EXPECT_EQ(elements[0]->transform()->localScale().x, 0);
    StepSeconds(1.45f);
    EXPECT_EQ(picture->transform()->localPosition(), (engine::Vector3{10, 20, 0})) << "waits 1.5 s";
    StepSeconds(0.4f);
    EXPECT_EQ(picture->transform()->localPosition(), (engine::Vector3{100, 200, 0}));
    EXPECT_EQ(picture->transform()->localScale(), (engine::Vector3{1, 1, 1}));
    // 1.85 s: the first element has begun, the second (from 2.0 s) not yet.
    EXPECT_GT(elements[0]->transform()->localScale().x, 0);
    EXPECT_EQ(elements[1]->transform()->localScale().x, 0);
    // Now at 2.85 s, time enough for the second element, which began at 2.0 s, to reach full size.
    StepSeconds(1);
    EXPECT_FLOAT_EQ(elements[0]->transform()->localScale().x, 1);
    EXPECT_FLOAT_EQ(elements[1]->transform()->localScale().x, 1);
}

TEST_F(PopupFamilyTest, TheTrophyShowsTheSavedLevelsSpriteOrHides) {
    const auto a = engine::Sprite::CreateSolid("A", 4, 4, engine::Color::White());
    const auto b = engine::Sprite::CreateSolid("B", 4, 4, engine::Color::White());
    struct Case {
        int level;
        int allCollected;
        size_t sprites;
        bool shown;
        const char* sprite;
        int allAfter;
    };
    // Levels count from 1, so level 1 shows the first sprite and level 2 the second. Level 3 is
    // past the two sprites and hides the picture without marking all as collected. A mark already
    // set hides it even at a valid level.
    const Case cases[] = {
        {0, 0, 2, false, "", 0},  // nothing writes the level: hidden
        {1, 0, 2, true, "A", 0},  {2, 0, 2, true, "B", 1},  // the last one marks all collected
        {3, 0, 2, false, "", 0},  {1, 1, 2, false, "", 1},
        {0, 0, 0, false, "", 1},  // no sprites: all collected
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.allCollected << " " << c.sprites);
        // Emptied in each round, so a mark written by one case, such as level 2, does not hide the
        // trophy in the next.
        SavedData::Clear();
        SavedData::SetInt("trophieLevel", c.level);
        SavedData::SetInt("AllTrophiesCollected", c.allCollected);
        GameObject* root = GameObject::Create("Popup");
        root->SetActive(false);
        GameObject* image = GameObject::CreateWith<engine::RectTransform>("Trophy", root->transform());
        auto* trophy = root->AddComponent<TrophyForPopUp>();
        trophy->trophy = image->AddComponent<engine::Image>();
        trophy->trophies = {a, b};
        // Keeps both sprites for size 2 and drops them for size 0, which gives the case with an
        // empty list.
        trophy->trophies.resize(c.sprites);
        root->SetActive(true);
        EXPECT_EQ(image->activeSelf(), c.shown);
        // The sprite is compared only when the picture is shown; the hidden cases carry an empty
        // name that stands for no sprite.
        if (c.shown) {
            EXPECT_EQ(trophy->trophy->sprite, std::string(c.sprite) == "A" ? a : b);
        }
        EXPECT_EQ(SavedData::GetInt("AllTrophiesCollected", 0), c.allAfter);
        engine::Object::Destroy(root);
        Step();
    }
}

}  // namespace
}  // namespace game
