/*
 * Tests the sequence minigame on three levels: the random draw of a turn, the correction of level
 * data, and whole games played in the loaded scene. The scene tests save their starting values
 * first, open the scene, tap to start, then wait for the input state and tap the dolls in the
 * order the controller holds. Taps go through the input system at screen points worked out from
 * the dolls' positions, so they depend on the layout and the camera. Score, saved values and state
 * are read a few frames after the last tap.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "foundation/saved_data.h"
#include "minigames/sequence/sequence_controller.h"
#include "minigames/sequence/sequence_game_over.h"
#include "scenes/scenes.h"
#include "support/scene_test.h"

namespace game {
namespace {

using engine::SceneManager;
using Kelvanto::SavedData;

// One draw to test: how many dolls there are, how long the new turn is, and the sequence of the
// turn before, which may be empty or of another length.
struct DrawCase {
    int dolls;
    int jumps;
    std::vector<int> last;
};

class SequenceDrawTest : public testsupport::EngineTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(SequenceDrawTest, NeverTheSameDollTwiceAndNeverTheLastTurnsDollWhereAnotherIsLeft) {
    const DrawCase c = GetParam();
    // The draw is random, so each case is repeated to give a rare bad sequence a chance to show.
    for (int round = 0; round < 300; ++round) {
        const std::vector<int> s = SequenceController::DrawSequence(c.dolls, c.jumps, c.last);
        ASSERT_EQ(static_cast<int>(s.size()), c.jumps);
        for (size_t i = 0; i < s.size(); ++i) {
            ASSERT_GE(s[i], 0);
            ASSERT_LT(s[i], c.dolls);
            // A single doll has to repeat, so for it only the length and the range are checked.
            if (c.dolls < 2) continue;
            if (i > 0) {
                ASSERT_NE(s[i], s[i - 1]);
            }
            // The last turn's doll is avoided unless it is the only one besides the previous entry.
            const bool another = c.dolls > 2 || i == 0 || i >= c.last.size() || c.last[i] == s[i - 1];
            // With two dolls and a last turn of {3, 2, 1}, a draw that begins 1, 0 leaves only
            // doll 1 for position 2. There c.last[2] is 1 and s[1] is 0, so another is false and
            // the repeat is allowed. A draw that begins 0, 1 has to go on with 0, which is not the
            // last turn's doll, so the check applies.
            if (i < c.last.size() && another) {
                ASSERT_NE(s[i], c.last[i]) << "position " << i;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    DollsAndHistories, SequenceDrawTest,
    ::testing::Values(DrawCase{3, 2, {}}, DrawCase{3, 4, {0, 1, 2, 0}}, DrawCase{4, 8, {3, 2, 1, 0, 1, 2, 3, 2}},
                      DrawCase{4, 3, {0, 1}},  // a longer turn than the last one
                      DrawCase{2, 4, {0, 1, 0, 1}}, DrawCase{2, 5, {1, 0, 1, 0, 1, 0, 1}},
                      DrawCase{2, 3, {3, 2, 1}},  // the last turn had more dolls
                      DrawCase{1, 3, {0, 0, 0}}, DrawCase{3, 1, {2}}));

TEST(SequenceLevels, OutOfBoundsLevelsAreBroughtIntoThem) {
    std::vector<SequenceLevel> levels{{3, 2, 1}, {1, 0, 1}, {5, 3, -2}, {4, 3, 2}};
    // False means that something had to be corrected. The levels are changed in place, so the
    // checks below read the same vector.
    EXPECT_FALSE(SequenceController::ValidateLevels(levels));
    // The count of 1 is raised to the 3 of the level before it; the 5 in the next level is cut to
    // 4.
    EXPECT_EQ(levels[1].animalCount, 3);  // never fewer dolls than before
    EXPECT_EQ(levels[1].jumpCount, 1);
    EXPECT_EQ(levels[2].animalCount, 4);
    EXPECT_EQ(levels[2].coins, 0);
    std::vector<SequenceLevel> good{{3, 2, 1}, {4, 3, 2}};
    EXPECT_TRUE(SequenceController::ValidateLevels(good));
}

// The real scene; taps go in through the input system under the game camera.
class SequenceSceneTest : public testsupport::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        SavedData::Init();
        RegisterScenes();
    }
    // Values that shape the start must be saved before this call, because the controller picks its
    // level and score while the scene opens. The instance is read only after the load and two
    // frames, so a second call returns the controller of the newly loaded scene.
    SequenceController* Open() {
        SceneManager::LoadScene("SequenceMiniGame");
        Step(2);
        return SequenceController::instance.Get();
    }
    // Takes the doll's current x but a fixed height of -1.5, so the tap point follows the dolls
    // when they move apart to make room for a fourth.
    engine::Vector2 ButtonAt(SequenceController* c, int doll) {
        const engine::Vector3 p = c->animals[static_cast<size_t>(doll)]->position();
        const engine::Vector3 s = c->gameCamera->WorldToScreenPoint({p.x, -1.5f, 0});
        return {s.x, s.y};
    }
    // Down and up get a frame each, so one tap is finished before the next begins. The controller
    // counts a tap when the finger goes down.
    void TapDolls(SequenceController* c, const std::vector<int>& dolls) {
        for (int d : dolls) {
            engine::Input::SyntheticTouchDown(0, ButtonAt(c, d));
            Step();
            engine::Input::SyntheticTouchUp(0, ButtonAt(c, d));
            Step();
        }
    }
    void StartGame() {
        engine::Input::SyntheticTouchDown(0, {640, 600});
        Step();
        engine::Input::SyntheticTouchUp(0, {640, 600});
        Step();
    }
    // Returns at once if the state is already reached, and gives up after the given number of
    // frames, so a stuck game fails the caller's ASSERT.
    bool WaitFor(SequenceController* c, SequenceState state, int frames = 900) {
        for (int i = 0; i < frames && c->state != state; ++i) Step();
        return c->state == state;
    }
    // Plays one correct turn.
    void PlayTurn(SequenceController* c) {
        ASSERT_TRUE(WaitFor(c, SequenceState::WaitingForInput));
        TapDolls(c, c->sequence);
        Step(2);
    }
};

TEST_F(SequenceSceneTest, ASavedLevelPicksTheStart) {
    struct Case {
        int saved;
        int index;
    };
    // The cases sit on both sides of the steps: up to 8 the game starts at index 0, from 9 at
    // index 2, from 17 at index 5. The score starts at the same number as the index.
    for (const Case c : {Case{0, 0}, Case{8, 0}, Case{9, 2}, Case{16, 2}, Case{17, 5}, Case{40, 5}}) {
        SavedData::SetInt("SequenceLevel", c.saved);
        SequenceController* game = Open();
        EXPECT_EQ(game->levelIndex, c.index) << c.saved;
        EXPECT_EQ(game->score, c.index) << c.saved;
    }
}

TEST_F(SequenceSceneTest, CorrectTurnsPayAndRaiseTheLevelAndAWrongOneEndsWithThePopup) {
    SavedData::SetInt("Coins", 4);
    SavedData::SetInt("SequenceHighscore", 5);
    SequenceController* game = Open();
    StartGame();
    PlayTurn(game);
    EXPECT_EQ(game->score, 1);
    EXPECT_EQ(SavedData::GetInt("SequenceLevel", 0), 1);
    EXPECT_EQ(SavedData::GetInt("Coins", 0), 5);
    ASSERT_TRUE(WaitFor(game, SequenceState::WaitingForInput));
    std::vector<int> wrong = game->sequence;
    // Neighbours in a sequence differ whenever there are two or more dolls, so swapping the first
    // two entries is sure to give a wrong answer.
    std::swap(wrong[0], wrong[1]);
    TapDolls(game, wrong);
    Step(2);
    EXPECT_EQ(game->state, SequenceState::GameOver);
    SequenceGameOver* popup = engine::GameObject::FindObjectOfType<SequenceGameOver>();
    ASSERT_TRUE(popup);
    // The score of 1 is below the saved best of 5, so the popup keeps showing 5.
    EXPECT_EQ(popup->textBestScore->text, "Best: 5");
    EXPECT_FALSE(game->backButton);
}

TEST_F(SequenceSceneTest, TwoTapsInOneFrameNeverGoPastTheSequence) {
    SequenceController* game = Open();
    StartGame();
    ASSERT_TRUE(WaitFor(game, SequenceState::WaitingForInput));
    // The test rests on this length: three fingers are one more than the turn has room for.
    ASSERT_EQ(game->sequence.size(), 2u);
    // Three fingers at once on three different dolls: two inputs at most.
    engine::Input::SetMultiTouchEnabled(true);
    for (int d = 0; d < 3; ++d) engine::Input::SyntheticTouchDown(d, ButtonAt(game, d));
    Step();
    EXPECT_LE(game->inputs, 2);
    EXPECT_EQ(game->inputSequence.size(), 2u);
}

TEST_F(SequenceSceneTest, AGiftLevelStoresTheGiftOnceAndEndsTheGame) {
    // The list has to exist, even if empty: without the key the gift is shown but not stored.
    SavedData::SetJSON("GiftList", "{\"list\":[]}");
    SavedData::SetInt("ToyGiftIndex", 3);
    SequenceController* game = Open();
    StartGame();
    for (int i = 0; i < 3; ++i) PlayTurn(game);
    ASSERT_TRUE(WaitFor(game, SequenceState::GameOver));
    EXPECT_TRUE(game->giftCollected);
    EXPECT_EQ(SavedData::GetJSON("GiftList", ""),
              "{\"list\":[{\"x\":0.0,\"z\":0.0,\"type\":1,\"coinAmount\":0,\"giftIndex\":3}]}");
    EXPECT_EQ(SavedData::GetInt("ToyGiftIndex", 0), 4);
    // The fallback of -5 is neither the -1 that an absent key counts as nor the expected 0, so a
    // stage that was not saved would fail here.
    EXPECT_EQ(SavedData::GetInt("MinigameLevel", -5), 0);  // absent counts as -1
}

TEST_F(SequenceSceneTest, PastTheLastFurnitureTheGiftIsFifteenCoins) {
    SavedData::SetJSON("GiftList", "{\"list\":[]}");
    // At index 15 the stored gift changes kind: type 0 with 15 coins and giftIndex 0, where index
    // 3 above gave type 1 with giftIndex 3 and no coins.
    SavedData::SetInt("ToyGiftIndex", 15);
    SequenceController* game = Open();
    StartGame();
    for (int i = 0; i < 3; ++i) PlayTurn(game);
    ASSERT_TRUE(WaitFor(game, SequenceState::GameOver));
    EXPECT_EQ(SavedData::GetJSON("GiftList", ""),
              "{\"list\":[{\"x\":0.0,\"z\":0.0,\"type\":0,\"coinAmount\":15,\"giftIndex\":0}]}");
}

TEST_F(SequenceSceneTest, WithoutAGiftListTheGiftShowsButIsNotStored) {
    SequenceController* game = Open();
    StartGame();
    for (int i = 0; i < 3; ++i) PlayTurn(game);
    ASSERT_TRUE(WaitFor(game, SequenceState::GameOver));
    EXPECT_TRUE(game->giftCollected);
    EXPECT_FALSE(SavedData::HasKey("GiftList"));
    EXPECT_FALSE(SavedData::HasKey("ToyGiftIndex"));
}

TEST_F(SequenceSceneTest, TheFourthDollJoinsAndTheTurnsGoOn) {
    SavedData::SetInt("SequenceLevel", 17);  // starts at index 5, the last level with three dolls
    SavedData::SetInt("MinigameLevel", 3);   // the next gift is at 18
    SequenceController* game = Open();
    StartGame();
    PlayTurn(game);
    // One correct turn lifts the score from 5 to 6, and the level reached there brings in the
    // fourth doll before input opens again.
    EXPECT_EQ(game->state, SequenceState::NewAnimal);
    EXPECT_TRUE(game->animals[3]->gameObject()->activeSelf());
    ASSERT_TRUE(WaitFor(game, SequenceState::WaitingForInput));
    EXPECT_NEAR(game->animals[1]->localPosition().x, -1.3333334f, 1e-4f);
    EXPECT_NEAR(game->animals[3]->localPosition().y, 0, 1e-4f);
    PlayTurn(game);
    EXPECT_EQ(game->score, 7);
}

TEST_F(SequenceSceneTest, DamagedSavedStagesAndLevelsAreClampedWithALine) {
    SavedData::SetInt("MinigameLevel", -4);
    SavedData::SetString("SequenceLevel", "far");
    // Both lines are allowed before Open, since the controller reads the damaged values and logs
    // them while the scene loads.
    AllowLog("the saved \"SequenceLevel\" is not a number");
    AllowLog("SequenceController: the saved gift stage -4 counts as 0");
    SequenceController* game = Open();
    EXPECT_EQ(game->levelIndex, 0);
    EXPECT_EQ(game->giftLevel, 0);
}

}  // namespace
}  // namespace game
