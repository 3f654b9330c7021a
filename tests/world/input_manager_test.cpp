/*
 * Checks how InputManager turns platform touches into shared KelvTouch records and decides who
 * gets them. A new finger is tried against the interface first, then against the nearest collider
 * that is not a hidden clue, and otherwise pans the room through the camera mover; an open popup,
 * games list or shop blocks all three. The fixture's TouchProbe objects store the records they
 * receive in got, so a test can compare them with input->touches and mover->touch. Later tests
 * follow a record through movement, lift, cancel, blocking and the swipe test, where one world
 * unit is 108 screen pixels.
 */
#include "world/input_manager.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/input/input.h"
#include "progression/clue_item.h"
#include "world/furniture/collideable.h"
#include "world/room_input_fixture.h"

namespace game {
namespace {

using engine::Vector2;
using engine::Vector3;
using testing::RoomInputTest;
using testing::TouchProbe;

class InputManagerTest : public RoomInputTest {
protected:
    void SetUp() override {
        RoomInputTest::SetUp();
        // Interface: a touchable button over a dropped coin, and a plain panel.
        button = AddImage("Button", 0, 0, 200, 200)->AddComponent<TouchProbe>();
        AddImage("Panel", 1700, 900, 220, 180);
        // The coin spans x from -8 to -6. The route table touches it at -6.2, near its right edge,
        // where the button no longer covers it.
        coin = AddBox("Coin", {-7, -1.5f, 0}, {2, 1})->AddComponent<TouchProbe>();
        // A doll whose collider sits on a child of the touchable object.
        engine::GameObject* dollObject = engine::GameObject::Create("Doll");
        doll = dollObject->AddComponent<TouchProbe>();
        AddBox("Body", {3, 2.5f, 0}, {2, 2}, dollObject->transform());
        // A sofa (drop target) with a doll standing in front of its right end.
        engine::GameObject* sofaObject = AddBox("Sofa", {-4, 2.5f, 0}, {4, 2});
        sofaObject->AddComponent<Collideable>();
        sofa = sofaObject->AddComponent<TouchProbe>();
        // The sofa spans x from -6 to -2 and this doll from -3 to -2, at z -1 instead of 0. A
        // touch at x -2.5 therefore hits both and must go to the doll, while x -5 hits the sofa
        // alone.
        front = AddBox("DollOnSofa", {-2.5f, 2.5f, -1}, {1, 2})->AddComponent<TouchProbe>();
        AddBox("Wall", {8, 2.5f, 0}, {1, 4});
        // Hidden clues (seen only under the magnifier): one on the empty wall, one nearer than the doll.
        for (engine::GameObject* clue : {AddBox("Clue", {0, 4, 0}, {0.8f, 0.8f}), AddBox("ClueBeforeDoll", {3, 3, -2}, {0.8f, 0.8f})}) {
            // The second clue covers (3, 3) at z -2, in front of the doll's body at z 0, so a
            // touch there reaches the doll only if hidden clues are skipped in the search for the
            // nearest collider.
            clue->GetComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
            clue->AddComponent<ClueItem>();
        }
    }
    void ClearProbes() {
        for (TouchProbe* p : {button, coin, doll, sofa, front}) p->got.clear();
    }

public:  // read by the case tables
    // These have to be public: the tests derive from this fixture, and C++ does not let a derived
    // class form &InputManagerTest::button from a protected member.
    TouchProbe* button = nullptr;
    TouchProbe* coin = nullptr;
    TouchProbe* doll = nullptr;
    TouchProbe* sofa = nullptr;
    TouchProbe* front = nullptr;
};

struct RouteCase {
    const char* what;
    Vector2 worldPoint;  // where the finger lands (x, y in the world), or
    Vector2 screen;      // a screen point when worldPoint is not used
    bool useScreen;
    std::function<void(InputManagerTest&)> block;  // makes the room busy (popup, list, shop)
    TouchProbe* InputManagerTest::*touched;        // who gets the finger (null: nobody)
    bool pans;
};

TEST_F(InputManagerTest, RoutesEachNewFinger) {
    // A do-nothing function and not an empty one, because c.block is called for every case and
    // calling an empty std::function throws.
    auto none = [](InputManagerTest&) {};
    auto popup = [](InputManagerTest& t) { t.world->popupActive = true; };
    auto list = [](InputManagerTest& t) { t.gamesList->SetActive(true); };
    auto shop = [](InputManagerTest& t) { t.world->uiShop->OpenShop(); };
    const RouteCase cases[] = {
        {"interface first: the button over a coin", {}, {100, 100}, true, none, &InputManagerTest::button, false},
        {"interface without a touchable swallows the finger", {}, {1800, 1000}, true, none, nullptr, false},
        {"a collider's touchable, found on its parent", {3, 2.5f}, {}, false, none, &InputManagerTest::doll, false},
        {"the coin where the button does not cover it", {-6.2f, -1.5f}, {}, false, none, &InputManagerTest::coin, false},
        {"a drop target pans and gets the finger", {-5, 2.5f}, {}, false, none, &InputManagerTest::sofa, true},
        {"the nearest collider wins: a doll in front of the sofa", {-2.5f, 2.5f}, {}, false, none,
         &InputManagerTest::front, false},
        {"a collider without a touchable swallows the finger", {8, 3}, {}, false, none, nullptr, false},
        {"empty room pans", {0, 5}, {}, false, none, nullptr, true},
        {"a hidden clue on the empty room: the room pans", {0, 4}, {}, false, none, nullptr, true},
        {"a hidden clue before a doll: the doll", {3, 3}, {}, false, none, &InputManagerTest::doll, false},
        {"popup open: a doll is not touched", {3, 2.5f}, {}, false, popup, nullptr, false},
        {"popup open: no pan", {0, 5}, {}, false, popup, nullptr, false},
        {"games list open: nothing", {-5, 2.5f}, {}, false, list, nullptr, false},
        {"shop open: nothing", {}, {100, 100}, true, shop, nullptr, false},
        {"shop open: no pan", {0, 5}, {}, false, shop, nullptr, false},
    };
    int finger = 0;
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.what);
        ClearProbes();
        // A pan from the previous case would leave the mover holding its record, and the pans
        // check below would then judge the wrong finger.
        mover->touch.reset();
        mover->dragging = false;
        c.block(*this);
        Vector2 at = c.useScreen ? c.screen : ScreenOf(c.worldPoint);
        Down(at, finger);

        for (TouchProbe* p : {button, coin, doll, sofa, front}) {
            // The null check must come first: applying a null member pointer with ->* is
            // undefined.
            bool expected = c.touched && p == this->*c.touched;
            ASSERT_EQ(p->got.size(), expected ? 1u : 0u) << p->name();
            if (expected) {
                EXPECT_EQ(p->got[0]->touch.fingerId, finger);
            }
        }
        EXPECT_EQ(mover->dragging, c.pans);
        // A swallowed finger leaves no record at all. The sofa is both touched and panned, yet it
        // counts as one record because target and mover share it.
        bool kept = c.touched || c.pans;
        ASSERT_EQ(input->touches.size(), kept ? 1u : 0u);
        if (c.pans) {
            EXPECT_EQ(mover->touch, input->touches[0]);
        }
        if (c.touched) {
            EXPECT_EQ((this->*c.touched)->got[0], input->touches[0]) << "one record, shared";
        }

        // Every kind of block is undone whichever one the case used, and before the lift, so the
        // finger ends in a free room. The extra Step is needed because a lifted record stays
        // listed for one frame.
        world->popupActive = false;
        gamesList->SetActive(false);
        world->uiShop->CloseShop();
        Up(at, finger);
        Step();
        EXPECT_TRUE(input->touches.empty());
        ++finger;
    }
}

TEST_F(InputManagerTest, RecordFollowsTheFingerAndEndsOneFrameAfterItLifts) {
    Vector2 start = ScreenOf({3, 2.5f});
    Down(start);
    ASSERT_EQ(doll->got.size(), 1u);
    std::shared_ptr<KelvTouch> record = doll->got[0];
    EXPECT_FLOAT_EQ(record->startPos.x, 3);
    // At 108 pixels per unit this is 1 unit right and 2 up, so the world position goes from (3,
    // 2.5) to (4, 4.5).
    Move(start + Vector2(108, 216));
    EXPECT_NEAR(record->pos.x, 4, 1e-3);
    EXPECT_NEAR(record->pos.y, 4.5f, 1e-3);
    EXPECT_EQ(record->screenPos, Vector3(start.x + 108, start.y + 216, 0));
    EXPECT_TRUE(record->active);

    Up(start + Vector2(108, 216));
    EXPECT_TRUE(record->ended());
    EXPECT_FALSE(record->active);
    EXPECT_EQ(input->touches.size(), 1u) << "the holder sees the lifted finger for one frame";
    Step();
    EXPECT_TRUE(input->touches.empty());
    // Movement and lift update the record the doll already holds; it is not handed over a second
    // time.
    EXPECT_EQ(doll->got.size(), 1u);
}

// A finger the platform cancels, or one that lifts while the room is busy, must not stay held.
TEST_F(InputManagerTest, CancelledOrUnseenLiftStillEndsTheRecord) {
    // Each case runs in three phases: whileDown sets the state, lift takes finger 0 away in that
    // state, and after restores the normal one before the records are checked.
    struct Case {
        const char* what;
        std::function<void(InputManagerTest&)> whileDown;  // what happens with the finger down
        std::function<void(InputManagerTest&)> lift;       // how the finger goes away
        std::function<void(InputManagerTest&)> after;      // back to normal
    };
    auto up = [](InputManagerTest&) { engine::Input::SyntheticTouchUp(0, {960, 900}); };
    auto cancel = [](InputManagerTest&) { engine::Input::SyntheticTouchCancel(0); };
    auto nothing = [](InputManagerTest&) {};
    const Case cases[] = {
        {"cancelled", nothing, cancel, nothing},
        {"lifted while a popup is open", [](InputManagerTest& t) { t.world->popupActive = true; }, up,
         [](InputManagerTest& t) { t.world->popupActive = false; }},
        {"cancelled while the games list is open", [](InputManagerTest& t) { t.gamesList->SetActive(true); },
         cancel, [](InputManagerTest& t) { t.gamesList->SetActive(false); }},
        {"lifted while the shop is open", [](InputManagerTest& t) { t.world->uiShop->OpenShop(); }, up,
         [](InputManagerTest& t) { t.world->uiShop->CloseShop(); }},
        {"lifted while the manager did not run (the finger is simply gone)",
         [](InputManagerTest& t) { t.input->SetEnabled(false); }, up,
         [](InputManagerTest& t) { t.input->SetEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two records: a pan (finger 0, empty room) and a dragged doll (finger 1).
        engine::Input::SyntheticTouchDown(0, {960, 900});
        engine::Input::SyntheticTouchDown(1, ScreenOf({3, 2.5f}));
        Step();
        ASSERT_EQ(input->touches.size(), 2u);
        ASSERT_TRUE(mover->dragging);
        std::shared_ptr<KelvTouch> pan = input->touches[0];
        std::shared_ptr<KelvTouch> held = doll->got.back();

        c.whileDown(*this);
        Step(3);
        EXPECT_TRUE(pan->active) << "a finger still down stays held";
        c.lift(*this);
        engine::Input::SyntheticTouchUp(1, ScreenOf({3, 2.5f}));
        // Three frames let the platform forget both fingers while the room is still blocked or the
        // manager off. In the last case the manager therefore sees no lift phase when it is
        // enabled again and has to end the records because their fingers are missing.
        Step(3);
        c.after(*this);
        Step(2);
        EXPECT_TRUE(pan->ended());
        EXPECT_FALSE(pan->active);
        EXPECT_FALSE(held->active);
        EXPECT_FALSE(mover->dragging) << "the pan let go";
        EXPECT_TRUE(input->touches.empty());

        float x = CamX();
        Move({100, 900});  // the platform no longer knows the finger: a stray move changes nothing
        EXPECT_FLOAT_EQ(CamX(), x);
    }
}

// The frame in which the platform cancels a finger is that finger's last: its record ends in that
// frame, as for a lift, so the holder lets go at once, whether or not the room is blocked.
TEST_F(InputManagerTest, ACancelledFingerEndsItsRecordInThatSameFrame) {
    for (bool popup : {false, true}) {
        SCOPED_TRACE(popup ? "popup open" : "room free");
        Down(ScreenOf({3, 2.5f}));
        ASSERT_FALSE(doll->got.empty());
        std::shared_ptr<KelvTouch> held = doll->got.back();
        world->popupActive = popup;
        engine::Input::SyntheticTouchCancel(0);
        Step();
        // The platform still lists the finger in this frame, with the phase Canceled; the record
        // must already be ended here and not one frame later, when the finger is gone.
        ASSERT_EQ(engine::Input::touches().size(), 1u);
        ASSERT_EQ(engine::Input::touches()[0].phase, engine::TouchPhase::Canceled) << "the cancel frame";
        EXPECT_TRUE(held->ended());
        EXPECT_FALSE(held->active);
        world->popupActive = false;
        Step();
        EXPECT_TRUE(input->touches.empty());
    }
}

TEST_F(InputManagerTest, FingerHeldWhileBlockedIsFrozenThenFollowedAgain) {
    Down({960, 900});
    std::shared_ptr<KelvTouch> pan = input->touches.at(0);
    world->popupActive = true;
    Move({1500, 900});
    EXPECT_FLOAT_EQ(pan->screenPos.x, 960) << "records are not refreshed while a popup is open";
    EXPECT_FLOAT_EQ(CamX(), 0);
    world->popupActive = false;
    // The finger is now 1608 - 960 = 648 pixels from where it landed, which is 6 units, and the
    // room follows the finger, so the camera goes to -6. The 540 pixels moved under the popup are
    // included.
    Move({1608, 900});
    EXPECT_FLOAT_EQ(pan->screenPos.x, 1608);
    EXPECT_NEAR(CamX(), -6, 1e-3) << "the pan resumes from where the finger is";
    Up({1608, 900});
}

TEST_F(InputManagerTest, TwoFingersGetTwoRecordsAndTheLaterOneTakesThePan) {
    engine::Input::SyntheticTouchDown(0, {960, 900});
    Step();
    engine::Input::SyntheticTouchDown(1, {400, 900});
    Step();
    ASSERT_EQ(input->touches.size(), 2u);
    EXPECT_NE(input->touches[0], input->touches[1]);
    EXPECT_EQ(mover->touch, input->touches[1]);
    // 80 pixels by finger 0 leave the camera still; then 108 pixels by finger 1 move it one unit,
    // against the finger's direction.
    Move({1040, 900}, 0);  // the first finger no longer pans
    EXPECT_FLOAT_EQ(CamX(), 0);
    Move({508, 900}, 1);
    EXPECT_NEAR(CamX(), -1, 1e-3);
}

TEST_F(InputManagerTest, OtherGameTypesIgnoreTheHouseBlocking) {
    input->gameType = GameType::Basketball;
    world->popupActive = true;
    Down(ScreenOf({3, 2.5f}));
    EXPECT_EQ(doll->got.size(), 1u);
}

TEST_F(InputManagerTest, WithoutAHouseControllerNothingBlocks) {
    // The flag is still set on the world object, but with the instance handle reset the manager
    // has no controller to ask and treats the room as free.
    World::instance.Reset();
    world->popupActive = true;
    Down(ScreenOf({3, 2.5f}));
    EXPECT_EQ(doll->got.size(), 1u);
}

TEST_F(InputManagerTest, SwipeIsTestedOnceAfterAFewFrames) {
    Vector2 start = ScreenOf({3, 2.5f});
    engine::Input::SyntheticTouchDown(0, start);
    engine::Input::SyntheticTouchDown(1, ScreenOf({-6.2f, -1.5f}));
    Step();
    std::shared_ptr<KelvTouch> quick = doll->got.at(0);
    std::shared_ptr<KelvTouch> slow = coin->got.at(0);
    // Finger 0 moves 54 / 108 = 0.5 units and counts as a swipe; finger 1 moves 10 / 108, about
    // 0.09, and does not.
    engine::Input::SyntheticTouchMove(0, start + Vector2(54, 0));  // half a world unit
    engine::Input::SyntheticTouchMove(1, ScreenOf({-6.2f, -1.5f}) + Vector2(10, 0));
    Step(4);
    EXPECT_TRUE(quick->swipeTested);
    EXPECT_EQ(quick->gesture, TouchGesture::Swipe);
    EXPECT_NEAR(quick->swipeDistance, 0.5f, 1e-3);
    EXPECT_TRUE(slow->swipeTested);
    EXPECT_EQ(slow->gesture, TouchGesture::None);
    // 300 pixels is about 2.8 units, well beyond the distance that made finger 0 a swipe, so the
    // gesture stays None because the test is not repeated.
    engine::Input::SyntheticTouchMove(1, ScreenOf({-6.2f, -1.5f}) + Vector2(300, 0));
    Step();
    EXPECT_EQ(slow->gesture, TouchGesture::None) << "tested only once";
}

}  // namespace
}  // namespace game
