/*
 * Plays synthetic touches on an 800 x 600 screen and checks which pointer handlers run and in what
 * order. Recorder components on images or colliders write to one journal shared by the whole test,
 * so the order across objects is checked as strictly as the events themselves. The first fixture
 * supplies an event system and a canvas; the second builds on it with a camera, a physics
 * raycaster and a circle in the world. Small handlers that throw, destroy their object or switch
 * dispatch off cover the awkward cases.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/physics/collider2d.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/physics_2d_raycaster.h"
#include "ui_test_support.h"

namespace engine {
namespace {

// Writes every pointer event it gets into a shared journal as "<object>:<event>".
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
public:
    // Not owned: Record() points it at the fixture's journal. While it is null, Note() does
    // nothing, so the handlers can run before it is set.
    std::vector<std::string>* journal = nullptr;
    void Note(const char* what) {
        if (journal) journal->push_back(gameObject()->name + ":" + what);
    }
    void OnPointerEnter(PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(PointerEventData&) override { Note("Exit"); }
    void OnPointerDown(PointerEventData&) override { Note("Down"); }
    void OnPointerUp(PointerEventData&) override { Note("Up"); }
    void OnPointerClick(PointerEventData& e) override {
        Note("Click");
        // The journal holds only names, so the length of the click series is kept here for the
        // double-click test.
        lastClickCount = e.clickCount;
    }
    int lastClickCount = 0;
};

// Adds the drag and drop interfaces to the plain recorder. An object with only a Recorder leaves a
// drag to an ancestor, which is why the two are separate classes. It stays a Recorder, so Record()
// can wire its journal in the same way.
class DragRecorder : public Recorder, public IBeginDragHandler, public IDragHandler, public IEndDragHandler, public IDropHandler {
public:
    void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(PointerEventData& e) override {
        Note("Drag");
        lastDelta = e.delta;
    }
    void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }
    void OnDrop(PointerEventData&) override { Note("Drop"); }
    Vector2 lastDelta;
};

class EventSystemTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        canvas = MakeCanvas();
    }

    // Works for any component, as only its game object is used. The recorder is added after
    // whatever the object already has, and the tests with Rude and SwitchOff rely on that: their
    // handler comes first, and the recorder shows whether dispatch went on to the next one.
    template <class R = Recorder>
    R* Record(Component* target) {
        auto* r = target->gameObject()->AddComponent<R>();
        r->journal = &journal;
        return r;
    }

    EventSystem* events = nullptr;
    Canvas* canvas = nullptr;
    // One list for all recorders of a test. The recorders keep a raw pointer to it.
    std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;
// Middle of the 800 x 600 screen, and so the middle of an image placed on the canvas with offset
// {}.
const Vector2 kCentre{400, 300};

// The child covers the tapped point but has no handler, so each event climbs to the parent. The
// closing Exit comes from the lift: a finger that is gone is over nothing.
TEST_F(EventSystemTest, TapGoesUpTheHierarchyToTheFirstHandler) {
    Image* parent = MakeImage("parent", canvas->transform(), {}, {200, 200});
    MakeImage("child", parent->transform(), {}, {50, 50});  // hit first, but handles nothing
    Record(parent);
    Tap(kCentre);
    EXPECT_EQ(journal, (Journal{"parent:Enter", "parent:Down", "parent:Up", "parent:Click", "parent:Exit"}));
}

TEST_F(EventSystemTest, DragBeyondTheThresholdPreventsTheClick) {
    Image* target = MakeImage("target", canvas->transform(), {}, {300, 300});
    Record(target);
    Down(kCentre);
    // 6 px is still within the threshold; only the next move crosses it. Passing it once is enough
    // to lose the click, even though the target has no drag handler.
    Move(kCentre + Vector2{6, 0});
    Move(kCentre + Vector2{12, 0});  // 12 px from the press: beyond the default 10
    Move(kCentre);                   // back where it started: still no click
    Up(kCentre);
    EXPECT_EQ(journal, (Journal{"target:Enter", "target:Down", "target:Up", "target:Exit"}));
}

TEST_F(EventSystemTest, SmallMovesWithinTheThresholdStillClick) {
    Image* target = MakeImage("target", canvas->transform(), {}, {300, 300});
    Record(target);
    // With the default of 10 the 15 px move below would cost the click.
    events->pixelDragThreshold = 20;
    Down(kCentre);
    Move(kCentre + Vector2{15, 0});
    Up(kCentre + Vector2{15, 0});
    // Entries 0 to 2 are Enter, Down and Up, so a click can only be entry 3.
    EXPECT_EQ(journal.at(3), "target:Click");
}

// The press is closed with Up, so a handler that shows a pressed state can reset it, but a cancel
// never counts as a tap.
TEST_F(EventSystemTest, CanceledTouchSendsUpButNoClick) {
    Record(MakeImage("target", canvas->transform(), {}, {300, 300}));
    Down(kCentre);
    Input::SyntheticTouchCancel(0);
    Step();
    EXPECT_EQ(journal, (Journal{"target:Enter", "target:Down", "target:Up", "target:Exit"}));
}

// The images span x 250 to 350 and 450 to 550, so the finger goes from one to the other. Up still
// goes to the object that took the press, after the Exit and Enter of the move, and neither object
// gets a click.
TEST_F(EventSystemTest, ReleaseOverAnotherObjectDoesNotClickEither) {
    Record(MakeImage("left", canvas->transform(), {-100, 0}, {100, 100}));
    Record(MakeImage("right", canvas->transform(), {100, 0}, {100, 100}));
    events->pixelDragThreshold = 1000;  // only the target matters here
    Down({300, 300});
    Move({500, 300});
    Up({500, 300});
    EXPECT_EQ(journal, (Journal{"left:Enter", "left:Down", "left:Exit", "right:Enter", "left:Up", "right:Exit"}));
}

// The panel spans x 200 to 600 and holds both a and b. Moving from a to b therefore leaves the
// panel entered: it gets one Enter and one Exit for the whole gesture. In both directions the
// child is told before its parent.
TEST_F(EventSystemTest, EnterAndExitStopAtTheSharedParent) {
    Image* panel = MakeImage("panel", canvas->transform(), {}, {400, 200});
    Image* a = MakeImage("a", panel->transform(), {-100, 0}, {100, 100});
    Image* b = MakeImage("b", panel->transform(), {100, 0}, {100, 100});
    Record(panel);
    Record(a);
    Record(b);
    events->pixelDragThreshold = 1000;
    Down({300, 300});
    Move({500, 300});
    Up({500, 300});
    EXPECT_EQ(journal, (Journal{"a:Enter", "panel:Enter", "a:Down",  // panel has a Down handler too, a takes it
                                "a:Exit", "b:Enter", "a:Up", "b:Exit", "panel:Exit"}));
}

// The item takes the press and the list, its parent, takes the drag. Once the drag starts, the
// item gets its Up early and no click can follow. The bin is made after the list and lies outside
// its hierarchy, so moving onto it exits the list, yet Drag keeps going to the list. On the lift
// the bin gets Drop before the list gets EndDrag.
TEST_F(EventSystemTest, DragEventsGoToTheDragHandler) {
    Image* list = MakeImage("list", canvas->transform(), {}, {400, 400});
    Image* item = MakeImage("item", list->transform(), {}, {100, 100});
    auto* drag = Record<DragRecorder>(list);
    Record(item);
    Image* bin = MakeImage("bin", canvas->transform(), {150, 0}, {60, 60});
    Record<DragRecorder>(bin);
    Down(kCentre);
    Move(kCentre + Vector2{20, 0});
    // 20 px is past the default threshold of 10, and the first Drag reports the full distance from
    // the press, with nothing held back for the threshold.
    EXPECT_EQ(drag->lastDelta, (Vector2{20, 0}));
    Move({550, 300});  // over the bin
    Up({550, 300});
    Journal expected{"item:Enter", "list:Enter", "item:Down",
                     "list:BeginDrag", "item:Up", "list:Drag",  // the drag takes the pointer from the press
                     "item:Exit", "list:Exit", "bin:Enter", "list:Drag",
                     "bin:Drop", "list:EndDrag", "bin:Exit"};
    EXPECT_EQ(journal, expected);
}

TEST_F(EventSystemTest, QuickSecondTapCountsAsADoubleClick) {
    auto* r = Record(MakeImage("target", canvas->transform(), {}, {300, 300}));
    Tap(kCentre);
    EXPECT_EQ(r->lastClickCount, 1);
    Tap(kCentre);  // within 0.3 s of the first press
    EXPECT_EQ(r->lastClickCount, 2);
    // The pause is longer than the 0.3 s limit, so the next tap starts a new series at 1.
    StepSeconds(0.5f);
    Tap(kCentre);
    EXPECT_EQ(r->lastClickCount, 1);
}

TEST_F(EventSystemTest, IsPointerOverGameObjectWhileDownAndOnTheReleaseFrame) {
    MakeImage("target", canvas->transform(), {}, {100, 100});
    EXPECT_FALSE(events->IsPointerOverGameObject());
    Down(kCentre);
    EXPECT_TRUE(events->IsPointerOverGameObject());
    EXPECT_TRUE(events->IsPointerOverGameObject(0));
    // The argument is a finger id: finger 0 is down, finger 1 does not exist.
    EXPECT_FALSE(events->IsPointerOverGameObject(1));
    Up(kCentre);
    EXPECT_TRUE(events->IsPointerOverGameObject());  // game code checks on the lift
    // The answer outlasts the lift by that one frame only.
    Step();
    EXPECT_FALSE(events->IsPointerOverGameObject());
    Down({10, 10});  // empty screen
    EXPECT_FALSE(events->IsPointerOverGameObject());
}

// Both touches are queued before one Step, so a single frame handles them, finger 0 completely
// before finger 1. They lift in the opposite order, and each click must still reach the object its
// own finger pressed.
TEST_F(EventSystemTest, TwoFingersAreSeparatePointers) {
    Record(MakeImage("left", canvas->transform(), {-200, 0}, {100, 100}));
    Record(MakeImage("right", canvas->transform(), {200, 0}, {100, 100}));
    Input::SyntheticTouchDown(0, {200, 300});
    Input::SyntheticTouchDown(1, {600, 300});
    Step();
    Input::SyntheticTouchUp(1, {600, 300});
    Step();
    Input::SyntheticTouchUp(0, {200, 300});
    Step();
    EXPECT_EQ(journal, (Journal{"left:Enter", "left:Down", "right:Enter", "right:Down", "right:Up", "right:Click",
                                "right:Exit", "left:Up", "left:Click", "left:Exit"}));
}

// Destroys its object when clicked, and throws from Down.
class Rude : public Component, public IPointerDownHandler, public IPointerClickHandler {
public:
    void OnPointerDown(PointerEventData&) override { throw std::runtime_error("boom"); }
    void OnPointerClick(PointerEventData&) override { Object::DestroyImmediate(gameObject()); }
};

TEST_F(EventSystemTest, HandlersMayThrowOrDestroyTheirObject) {
    Image* target = MakeImage("target", canvas->transform(), {}, {100, 100});
    // Added before the recorder, so the exception is thrown first and the recorder's Down proves
    // that dispatch carried on.
    target->gameObject()->AddComponent<Rude>();
    auto* r = Record(target);
    // A handle turns false once its object is destroyed. The raw pointers target and r must not be
    // used after the Up below.
    Handle<GameObject> handle = target->gameObject();
    Down(kCentre);
    EXPECT_TRUE(LogContains("Exception in a UI event handler: boom"));
    EXPECT_EQ(journal, (Journal{"target:Enter", "target:Down"}));  // the other handler still ran
    (void)r;
    Up(kCentre);
    EXPECT_FALSE(handle);
    Step();  // nothing left dangling
}

// Switches the event system off from inside its own dispatch.
class SwitchOff : public Component, public IPointerDownHandler {
public:
    void OnPointerDown(PointerEventData&) override { EventSystem::current()->gameObject()->SetActive(false); }
};

TEST_F(EventSystemTest, AHandlerMaySwitchTheEventSystemOff) {
    Image* a = MakeImage("a", canvas->transform(), {-200, 0}, {100, 100});
    // Placed ahead of the recorder on a, so the system is already off when a's second handler
    // runs.
    a->gameObject()->AddComponent<SwitchOff>();
    Record(a);
    Record(MakeImage("b", canvas->transform(), {200, 0}, {100, 100}));
    Input::SyntheticTouchDown(0, {200, 300});
    Input::SyntheticTouchDown(1, {600, 300});
    Step();
    // The first finger's Down ran (both handlers on a); the second finger was not dispatched.
    EXPECT_EQ(journal, (Journal{"a:Enter", "a:Down"}));
    // An inactive event system is not the current one, so game code must expect null here.
    EXPECT_EQ(EventSystem::current(), nullptr);
    events->gameObject()->SetActive(true);
    Input::SyntheticTouchUp(0, {200, 300});
    Input::SyntheticTouchUp(1, {600, 300});
    Step();  // the old pointer state is gone: the lifts do nothing
    // Still just the Enter and Down from before the switch.
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(EventSystemTest, NothingIsDispatchedWithoutAnEventSystem) {
    Record(MakeImage("target", canvas->transform(), {}, {100, 100}));
    Object::DestroyImmediate(events->gameObject());
    EXPECT_EQ(EventSystem::current(), nullptr);
    Tap(kCentre);
    EXPECT_TRUE(journal.empty());
}

// The usual press-feedback child of a button: forwards its click to the parent button.
class ForwardingTrigger : public EventTrigger {
public:
    // Runs the trigger's own entries first, then the button's listeners. The object needs a
    // parent, since the result of parent() is used unchecked.
    void OnPointerClick(PointerEventData& e) override {
        EventTrigger::OnPointerClick(e);
        if (auto* b = transform()->parent()->gameObject()->GetComponent<Button>()) b->onClick.Invoke();
    }
};

TEST_F(EventSystemTest, EventTriggerEntriesRunAndSubclassesKeepThem) {
    Image* button = MakeImage("button", canvas->transform(), {}, {200, 100});
    int clicks = 0;
    button->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    // Same size as the button and its child, so it is hit first and covers the button completely.
    Image* face = MakeImage("face", button->transform(), {}, {200, 100});
    auto* trigger = face->gameObject()->AddComponent<ForwardingTrigger>();
    std::vector<std::string> seen;
    trigger->AddListener(EventTriggerType::PointerDown, [&](BaseEventData&) { seen.push_back("down"); });
    // The cast holds because a PointerClick entry is given the pointer event data, passed as its
    // base type.
    trigger->AddListener(EventTriggerType::PointerClick, [&](BaseEventData& e) {
        seen.push_back("click at " + std::to_string(static_cast<int>(static_cast<PointerEventData&>(e).position.x)));
    });
    Tap(kCentre);
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "click at 400"}));
    // A count of 2 would mean that the click had also climbed to the button itself.
    EXPECT_EQ(clicks, 1);  // the trigger took the click; the button ran through the forward only
}

class WorldEventsTest : public EventSystemTest {
protected:
    void SetUp() override {
        EventSystemTest::SetUp();
        GameObject* camObj = GameObject::Create("Main Camera");
        camObj->transform()->SetPosition({0, 0, -10});
        camera = camObj->AddComponent<Camera>();  // 10 units tall: 60 px per unit on 800 x 600
        camObj->AddComponent<Physics2DRaycaster>();
        ball = GameObject::Create("ball");
        // 400 + 2 * 60 = 520. The radius of 0.5 gives a circle 30 px in radius around that point.
        ball->transform()->SetPosition({2, 0, 0});  // screen (520, 300)
        ball->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
        Record(ball->transform());
    }
    Camera* camera = nullptr;
    GameObject* ball = nullptr;
};

TEST_F(WorldEventsTest, CollidersTakeTapsThatNoGraphicTakes) {
    Tap({520, 300});
    EXPECT_EQ(journal, (Journal{"ball:Enter", "ball:Down", "ball:Up", "ball:Click", "ball:Exit"}));
    auto hits = events->RaycastAll({520, 300});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FALSE(hits[0].isUi);
}

TEST_F(WorldEventsTest, GraphicsInFrontBlockTheWorld) {
    // Spans x 470 to 570, right over the ball. It has no handler, yet it still keeps the tap from
    // the world behind it.
    MakeImage("panel", canvas->transform(), {120, 0}, {100, 100});
    Tap({520, 300});
    EXPECT_TRUE(journal.empty());
    // A graphic that takes no rays lets the tap through.
    canvas->gameObject()->GetComponentInChildren<Image>()->raycastTarget = false;
    Tap({520, 300});
    EXPECT_EQ(journal.at(3), "ball:Click");
}

TEST_F(WorldEventsTest, LayerMaskAndDisabledColliderHideObjects) {
    ball->layer = 5;
    // Every layer except 5, the ball's.
    camera->GetComponent<Physics2DRaycaster>()->eventMask = ~(1 << 5);
    Tap({520, 300});
    EXPECT_TRUE(journal.empty());
    // Opens all layers again, so that in the second half only the disabled collider can be what
    // hides the ball.
    camera->GetComponent<Physics2DRaycaster>()->eventMask = ~0;
    ball->GetComponent<CircleCollider2D>()->SetEnabled(false);
    Tap({520, 300});
    EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace engine
