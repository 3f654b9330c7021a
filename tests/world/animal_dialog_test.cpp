/*
 * Runs talks between two dolls frame by frame and checks who speaks when, how a talk ends and what
 * state it leaves the dolls in. The fixture makes two waiting dolls and a driver object that
 * advances the talk on each Step; two tests use a talk held by a doll instead. Tests set the
 * talk's options before Init, since Init fixes the turn count, the sides and the first emoji at
 * once. Watch then turns bubble changes into a list of turns. Table tests call Fresh per case, so
 * no case sees the world, log or turns of the one before.
 */
#include "world/animal_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"
#include "support/engine_test.h"
#include "world/base_animal_behaviour.h"
#include "world/mind_bubble.h"
#include "world/talk_dolls.h"

namespace game {
namespace {

using testing::MakeTalkDoll;

// Holds and advances a talk each frame, as the doll that started it does.
class DialogDriver : public engine::Component {
public:
    // Held by the driver and not by a doll, so a test can destroy one doll and still inspect the
    // talk afterwards.
    AnimalDialog dialog;
    // Also runs on frames where the talk has not been started or is already over, so updating such
    // a talk must do nothing.
    void Update() override { dialog.Update(); }
};

// One emoji shown: which doll and what.
struct Turn {
    std::string doll;
    // Compared by address only, never dereferenced.
    engine::Sprite* emoji;
};

class AnimalDialogTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Build();
    }
    // A fresh process and room for the next case of a table.
    void Fresh() {
        // Ends the previous case's process; the test framework's own TearDown then closes the last
        // case, so set-ups and tear-downs stay paired.
        TearDown();
        EngineTest::SetUp();
        // A line logged by an earlier case could otherwise satisfy LogContains in this one.
        ClearLog();
        turns.clear();
        // A sprite pointer kept from the previous case could equal the new case's first emoji and
        // hide that turn.
        lastLeft = lastRight = nullptr;
        Build();
    }
    void Build() {
        left = MakeTalkDoll("Left", {0, 0, 0});
        right = MakeTalkDoll("Right", {1, 0, 0});
        // Waiting differs from both Talking and Walking, so a doll the talk did not touch can be
        // told from one it started or released.
        left->SetState(AnimalState::Waiting);
        right->SetState(AnimalState::Waiting);
        driver = engine::GameObject::Create("Driver")->AddComponent<DialogDriver>();
    }

    AnimalDialog& dialog() { return driver->dialog; }

    // A new emoji in either doll's bubble since the last look is a turn.
    void Watch() {
        for (DollBehaviour* doll : {left, right}) {
            // Skips a doll whose pointer a test cleared after destroying it.
            if (!doll) continue;
            MindBubble* bubble = doll->mindBubble.Get();
            engine::Sprite* shown = bubble->iconPlaceholder->sprite.get();
            // A reference, so the assignment at the end of the loop updates the fixture's field
            // for this doll.
            engine::Sprite*& last = doll == left ? lastLeft : lastRight;
            // A showing bubble without a sprite is no turn at first, as null equals the initial
            // null. The same emoji twice running from one doll counts once.
            if (bubble->IsShowing() && shown != last) turns.push_back({doll->gameObject()->name, shown});
            // Stored even while the bubble is hidden, so an emoji that was already set before the
            // bubble opened is not counted when it appears.
            last = shown;
        }
    }
    // Steps (watching turns) until the talk is no longer in progress, at most `limit` seconds.
    void RunTalk(float limit = 60) {
        // Init already shows the first emoji, so it is recorded before a frame can change it.
        Watch();
        // The limit keeps a talk that does not end from hanging the test; the caller's check for
        // Completed then fails instead.
        for (float t = 0; t < limit && dialog().state == AnimalDialogState::InProgress; t += kFrame) {
            Step();
            Watch();
        }
    }

    // Not owned: the pointers are good until the doll is destroyed or Fresh rebuilds the world.
    DollBehaviour* left = nullptr;
    DollBehaviour* right = nullptr;
    DialogDriver* driver = nullptr;
    std::vector<Turn> turns;
    engine::Sprite* lastLeft = nullptr;
    engine::Sprite* lastRight = nullptr;
};

TEST_F(AnimalDialogTest, LongTalkHasExactlyItsTurnsAlternatingLeftFirstWithoutRepeats) {
    struct Case {
        int minIterations, maxIterations, turns;
    };
    // The upper bound is exclusive, so each range holds one count: 2 to 3 gives 2 turns, 5 to 6
    // gives 5. An odd count lets the left doll speak once more than the right.
    for (const Case c : {Case{2, 3, 2}, Case{5, 6, 5}}) {
        SCOPED_TRACE(c.turns);
        Fresh();
        dialog().minIterations = c.minIterations;
        dialog().maxIterations = c.maxIterations;
        dialog().forcedType = DialogType::Long;
        // The bumped doll to the right (a small angle): the bumping one is the left doll.
        dialog().Init(left, right, 10);
        ASSERT_EQ(dialog().state, AnimalDialogState::InProgress);
        EXPECT_EQ(dialog().iterations, c.turns);
        EXPECT_EQ(left->State(), AnimalState::Talking);
        EXPECT_EQ(right->State(), AnimalState::Talking);
        RunTalk();

        EXPECT_EQ(dialog().state, AnimalDialogState::Completed);
        ASSERT_EQ(static_cast<int>(turns.size()), c.turns);
        std::set<engine::Sprite*> seen;
        for (size_t i = 0; i < turns.size(); ++i) {
            EXPECT_EQ(turns[i].doll, i % 2 == 0 ? "Left" : "Right") << "turn " << i;
            // insert reports false for a sprite already in the set, whichever doll showed it.
            EXPECT_TRUE(seen.insert(turns[i].emoji).second) << "emoji repeated at turn " << i;
        }
        for (DollBehaviour* doll : {left, right}) {
            EXPECT_EQ(doll->State(), AnimalState::Walking);
            EXPECT_FALSE(doll->mindBubble->IsShowing());
        }
        // A finished talk lets go of both dolls.
        EXPECT_FALSE(dialog().animalLeft);
        EXPECT_FALSE(dialog().animalRight);
    }
}

// The doll at x 0 bumps, yet becomes the right one: the angle passed to Init decides the sides,
// not the positions. No frame passes, so this also shows that Init itself starts the first turn.
TEST_F(AnimalDialogTest, LargeAngleMakesTheBumpingDollTheRightOne) {
    dialog().forcedType = DialogType::Long;
    dialog().Init(left, right, 170);
    EXPECT_EQ(dialog().animalLeft.Get(), right);
    EXPECT_EQ(dialog().animalRight.Get(), left);
    Watch();
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_EQ(turns[0].doll, "Right") << "the doll on the left speaks first";
}

TEST_F(AnimalDialogTest, ShortTalkEndsForEachDollOnItsOwnTimer) {
    struct Case {
        float leftTurn, rightTurn;
    };
    // Each side runs out first in one of the cases.
    for (const Case c : {Case{2.6f, 4.0f}, Case{4.5f, 3.0f}}) {
        SCOPED_TRACE(c.leftTurn);
        Fresh();
        dialog().forcedType = DialogType::Short;
        dialog().Init(left, right, 10);
        Watch();
        EXPECT_EQ(turns.size(), 2u) << "both speak at once";
        // Set after Init, so the countdown runs from the test's values and not from those the talk
        // started with.
        dialog().animalLeftTimer = c.leftTurn;
        dialog().animalRightTimer = c.rightTurn;

        // -1 stands for still talking; each end is recorded once, on the first frame the doll is
        // seen in another state.
        float leftEnd = -1, rightEnd = -1;
        const float start = engine::Time::time();
        while (engine::Time::time() - start < 10 && dialog().state == AnimalDialogState::InProgress) {
            Step();
            const float t = engine::Time::time() - start;
            if (leftEnd < 0 && left->State() != AnimalState::Talking) leftEnd = t;
            if (rightEnd < 0 && right->State() != AnimalState::Talking) rightEnd = t;
            // True only while exactly one doll has finished.
            if ((leftEnd < 0) != (rightEnd < 0)) {
                // The first one walks away while the other keeps talking.
                DollBehaviour* gone = leftEnd >= 0 ? left : right;
                DollBehaviour* still = leftEnd >= 0 ? right : left;
                EXPECT_EQ(gone->State(), AnimalState::Walking);
                EXPECT_FALSE(gone->mindBubble->IsShowing());
                EXPECT_EQ(still->State(), AnimalState::Talking);
            }
        }
        // The frame in which one doll walks away counts nothing for the other: up to a frame later.
        EXPECT_NEAR(leftEnd, c.leftTurn, 3 * kFrame);
        EXPECT_NEAR(rightEnd, c.rightTurn, 3 * kFrame);
        EXPECT_EQ(left->State(), AnimalState::Walking);
        EXPECT_EQ(right->State(), AnimalState::Walking);
        EXPECT_EQ(dialog().state, AnimalDialogState::Completed);
    }
}

TEST_F(AnimalDialogTest, DraggingEitherDollEndsTheTalkAndTheOtherWalks) {
    struct Case {
        DialogType type;
        bool dragLeft;
    };
    for (const Case c : {Case{DialogType::Long, true}, Case{DialogType::Long, false},
                         Case{DialogType::Short, true}, Case{DialogType::Short, false}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + (c.dragLeft ? " left" : " right"));
        Fresh();
        dialog().forcedType = c.type;
        dialog().Init(left, right, 10);
        Step(10);
        DollBehaviour* dragged = c.dragLeft ? left : right;
        DollBehaviour* other = c.dragLeft ? right : left;
        // The state is changed behind the talk's back; the talk finds out at its next update,
        // hence the Step that follows.
        dragged->SetState(AnimalState::Dragging);
        Step();
        EXPECT_EQ(dialog().state, AnimalDialogState::Completed);
        EXPECT_EQ(other->State(), AnimalState::Walking);
        // Ending the talk must not overwrite the dragged doll's state with Walking.
        EXPECT_EQ(dragged->State(), AnimalState::Dragging);
        EXPECT_FALSE(left->mindBubble->IsShowing());
        EXPECT_FALSE(right->mindBubble->IsShowing());
        EXPECT_FALSE(dialog().animalLeft);
        EXPECT_FALSE(dialog().animalRight);
    }
}

// A long talk whose partner leaves it another way: the one still talking walks away on the next
// frame; the one that left keeps what took it, and a destroyed doll is simply gone.
TEST_F(AnimalDialogTest, LongTalkEndsWhenADollLeavesItOtherwise) {
    enum class Leave { RightDestroyed, RightWaits, LeftWaits };
    for (const Leave how : {Leave::RightDestroyed, Leave::RightWaits, Leave::LeftWaits}) {
        SCOPED_TRACE(static_cast<int>(how));
        Fresh();
        dialog().forcedType = DialogType::Long;
        dialog().Init(left, right, 10);
        Step(5);
        DollBehaviour* stays = how == Leave::LeftWaits ? right : left;
        DollBehaviour* leaves = how == Leave::LeftWaits ? left : right;
        if (how == Leave::RightDestroyed) {
            engine::Object::Destroy(right->gameObject());
            // The driver's update in this frame still finds the doll, so the talk can react only
            // in the next Step.
            Step();  // gone at the end of the frame
            right = nullptr;
        } else {
            leaves->SetState(AnimalState::Waiting);
        }
        Step();
        EXPECT_EQ(dialog().state, AnimalDialogState::Completed);
        EXPECT_EQ(stays->State(), AnimalState::Walking);
        EXPECT_FALSE(stays->mindBubble->IsShowing());
        // After a destruction, leaves still points at the dead doll and must not be read.
        if (how != Leave::RightDestroyed) {
            EXPECT_EQ(leaves->State(), AnimalState::Waiting);
        }
    }
}

TEST_F(AnimalDialogTest, TalkEndsWithTheDollThatHoldsIt) {
    // Here the doll owns the talk and the driver's own talk stays unstarted, so the partner can
    // only be released by the destruction itself. One Step is therefore enough.
    left->dialog = std::make_unique<AnimalDialog>();
    left->dialog->forcedType = DialogType::Long;
    left->dialog->Init(left, right, 10);
    ASSERT_EQ(right->State(), AnimalState::Talking);
    engine::Object::Destroy(left->gameObject());
    Step();
    EXPECT_EQ(right->State(), AnimalState::Walking) << "nothing else would advance the talk";
    EXPECT_FALSE(right->mindBubble->IsShowing());
}

TEST_F(AnimalDialogTest, NoThemeStartsNoTalk) {
    struct Case {
        const char* name;
        bool removeBubble;
    };
    for (const Case c : {Case{"empty theme list", false}, Case{"no bubble", true}}) {
        SCOPED_TRACE(c.name);
        Fresh();
        if (c.removeBubble) {
            // Immediate, because a deferred destruction would leave the bubble in place for the
            // Init below.
            engine::Object::DestroyImmediate(left->mindBubble->gameObject());
        } else {
            left->mindBubble->dialogs.clear();
        }
        dialog().Init(left, right, 10);
        EXPECT_EQ(dialog().state, AnimalDialogState::Dismissed);
        EXPECT_EQ(left->State(), AnimalState::Waiting);
        EXPECT_EQ(right->State(), AnimalState::Waiting);
        EXPECT_FALSE(right->mindBubble->IsShowing());
        EXPECT_FALSE(dialog().animalLeft);
        EXPECT_TRUE(LogContains("no talk starts"));
        // Later updates must not revive a dismissed talk.
        Step(10);
        EXPECT_EQ(dialog().state, AnimalDialogState::Dismissed);
    }
}

// Fewer emojis than the smallest turn count leaves the turn range empty: the smallest count holds
// and the talk runs to its end (turns without an emoji left show nothing new).
TEST_F(AnimalDialogTest, EmptyTurnRangeUsesTheSmallestCount) {
    struct Case {
        int emojis, minIterations, iterations;
    };
    // With no emoji or one, the minimum of 2 still holds; in the last two cases the emojis just
    // cover the minimum.
    for (const Case c : {Case{0, 2, 2}, Case{1, 2, 2}, Case{2, 2, 2}, Case{3, 3, 3}}) {
        SCOPED_TRACE(c.emojis);
        Fresh();
        DialogTheme theme{"Few", {}};
        for (const char* name : {"Emoji/Heart", "Emoji/Star", "Emoji/Sun"})
            if (static_cast<int>(theme.communicateEmojis.size()) < c.emojis)
                theme.communicateEmojis.push_back(engine::Sprites::Get(name));
        // Only the bumping doll's list is replaced: the theme for both speakers comes from it.
        left->mindBubble->dialogs = {theme};
        dialog().minIterations = c.minIterations;
        dialog().forcedType = DialogType::Long;
        dialog().Init(left, right, 10);
        EXPECT_EQ(dialog().iterations, c.iterations);
        RunTalk();
        EXPECT_EQ(dialog().state, AnimalDialogState::Completed);
        // With one emoji and two turns only the first turn shows something, so one is recorded;
        // with none, zero.
        EXPECT_EQ(static_cast<int>(turns.size()), std::min(c.emojis, c.iterations));
        EXPECT_EQ(left->State(), AnimalState::Walking);
        EXPECT_EQ(right->State(), AnimalState::Walking);
    }
}

// The doll's own frame advances the talk it started with a bump (through BeginCommunication).
TEST_F(AnimalDialogTest, DollsOwnFrameRunsTheTalkToItsEnd) {
    DollBehaviour* a = MakeTalkDoll("A", {0, 0, 0}, false);
    DollBehaviour* b = MakeTalkDoll("B", {1, 0, 0}, false);
    // Lets the new dolls' first frame pass before their state is set.
    Step();
    a->SetState(AnimalState::Waiting);
    b->SetState(AnimalState::Waiting);
    BaseAnimalBehaviour::BeginCommunication(a, b, 10);
    ASSERT_TRUE(a->dialog);
    EXPECT_EQ(a->dialog->state, AnimalDialogState::InProgress);
    EXPECT_EQ(b->State(), AnimalState::Talking);
    StepSeconds(40);
    EXPECT_EQ(a->dialog->state, AnimalDialogState::Completed);
    // Not checked for Walking: the dolls live on after the talk and may have moved to another
    // state within the 40 seconds.
    EXPECT_NE(a->State(), AnimalState::Talking);
    EXPECT_NE(b->State(), AnimalState::Talking);
}

}  // namespace
}  // namespace game
