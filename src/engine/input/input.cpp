/*
 * Collects touch, mouse, key, text and wheel input as it arrives and turns it into a picture that
 * stays fixed for the frame. The Synthetic calls only store input; BeginFrame saves the previous
 * button state, drops finished touches, applies the queue through EventApplier, works out phases
 * and deltas, lets a finger drive the mouse and publishes the touches before it feeds Gestures.
 * That order matters, as the later steps read what the earlier ones wrote. All of it shares one
 * InputState, reached through S().
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/frame_loop.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "engine/input/gestures.h"

namespace engine {
namespace {

enum class EventKind { TouchDown, TouchMove, TouchUp, TouchCancel, MouseMove, MouseButton, Key, Text, MouseTouchCancel };

struct Event {
    EventKind kind = EventKind::Text;
    int id = 0;  // finger id or mouse button
    Vector2 pos;
    bool down = false;
    KeyCode key = KeyCode::None;
    std::string text;
};

// Key codes index the held arrays directly, so Mouse2 has to stay the highest code and the three
// mouse codes have to be consecutive. A code above Mouse2 is ignored.
constexpr int kKeyCount = static_cast<int>(KeyCode::Mouse2) + 1;
constexpr int kMouse0 = static_cast<int>(KeyCode::Mouse0);

// A touch being reported, with what BeginFrame needs to build the next frame's record.
struct Tracked {
    Touch touch;
    bool isMouse = false;
    Vector2 frameStartPos;  // position when this frame began
    double lastChange = 0;  // real time of the last frame in which it began, moved or ended
    bool stepped = false;   // took its one step of this frame (began, lifted or was canceled)
};

// A finished touch stays tracked for the frame it ends in, so it can be reported once; the next
// BeginFrame drops it.
bool Finished(const Tracked& t) {
    return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
}

struct InputState {
    std::vector<Event> queue;
    // Kept in the order the touches began; BeginFrame copies the touch records from here into
    // touches.
    std::vector<Tracked> tracked;
    std::vector<Touch> touches;
    std::array<bool, kKeyCount> held{};
    std::array<bool, kKeyCount> prevHeld{};
    bool mouse0 = false;  // button 0, the real one or the simulating finger
    bool prevMouse0 = false;
    std::string text;
    Vector2 mousePos;
    bool multiTouch = true;
    bool simulateMouse = true;
    // The real finger that drives the mouse.
    bool simActive = false;
    int simFinger = 0;
    bool simHeld = false;
    // Where and when the previous touch ended, for tap counts.
    bool haveLastEnd = false;
    Vector2 lastEndPos;
    double lastEndTime = 0;
    int lastEndTapCount = 0;
    // The frame count BeginFrame last ran for, which lets it skip a second call in the same frame.
    int lastFrame = -1;
    Vector2 pendingScroll;
    Vector2 scrollDelta;
};

InputState& S() {
    static ResettableState<InputState> s;
    return s.Get();
}

// The pointer is into the tracked vector and may dangle after BeginTouch adds an element.
Tracked* FindReal(int fingerId) {
    for (auto& t : S().tracked)
        if (!t.isMouse && t.touch.fingerId == fingerId) return &t;
    return nullptr;
}

Tracked* FindMouse() {
    for (auto& t : S().tracked)
        if (t.isMouse) return &t;
    return nullptr;
}

bool AnyReal(bool liveOnly) {
    for (auto& t : S().tracked)
        if (!t.isMouse && (!liveOnly || !Finished(t))) return true;
    return false;
}

void BeginTouch(bool isMouse, int fingerId, Vector2 pos, double now) {
    auto& s = S();
    Tracked t;
    t.isMouse = isMouse;
    // The mouse touch reports finger 0, which a real finger may use too, so lookups tell them
    // apart by isMouse and not by id alone.
    t.touch.fingerId = isMouse ? 0 : fingerId;
    t.touch.position = t.touch.rawPosition = pos;
    t.touch.phase = TouchPhase::Began;
    t.touch.tapCount = 1;
    // A down soon after the last end and close to it continues the count: 1, then 2, then 3.
    // Otherwise it stays at 1.
    if (s.haveLastEnd && now - s.lastEndTime <= Input::kMultiTapSeconds &&
        Vector2::Distance(pos, s.lastEndPos) <= Input::kMultiTapPixels)
        t.touch.tapCount = s.lastEndTapCount + 1;
    t.frameStartPos = pos;
    t.lastChange = now;
    // Beginning uses up this frame's step, so a lift queued in the same frame waits and Began is
    // visible for a whole frame.
    t.stepped = true;
    s.tracked.push_back(t);
}

// Applies the queued events in order. Each finger, each key and the mouse take at most one step per
// frame; an event that would take a second one waits for the next frame, with every later event of
// the same finger, key or mouse, so the order of each stays as reported.
class EventApplier {
public:
    explicit EventApplier(double now) : now_(now) {}

    void Run() {
        auto& s = S();
        std::vector<Event> events;
        events.swap(s.queue);
        for (auto& e : events) Apply(e);
        // Deferred events are older than anything queued meanwhile, so they go in front.
        later_.insert(later_.end(), std::make_move_iterator(s.queue.begin()), std::make_move_iterator(s.queue.end()));
        s.queue = std::move(later_);
    }

private:
    void Apply(Event& e) {
        switch (e.kind) {
        case EventKind::TouchDown: return TouchDown(e);
        case EventKind::TouchMove:
        case EventKind::TouchUp:
        case EventKind::TouchCancel: return TouchStep(e);
        case EventKind::MouseMove: return MouseMove(e);
        case EventKind::MouseButton: return MouseButton(e);
        case EventKind::MouseTouchCancel: return MouseTouchCancel(e);
        case EventKind::Key: return Key(e);
        case EventKind::Text: S().text += e.text; return;
        }
    }

    bool FingerBlocked(int id) const { return std::find(blockedFingers_.begin(), blockedFingers_.end(), id) != blockedFingers_.end(); }
    void DeferFinger(Event& e) {
        if (!FingerBlocked(e.id)) blockedFingers_.push_back(e.id);
        later_.push_back(std::move(e));
    }
    void DeferMouse(Event& e) {
        // Blocks moves, buttons and the touch cancel together; otherwise a deferred press would
        // land at the position of a later move.
        mouseBlocked_ = true;
        later_.push_back(std::move(e));
    }

    void TouchDown(Event& e) {
        auto& s = S();
        if (FingerBlocked(e.id)) return DeferFinger(e);
        if (Tracked* t = FindReal(e.id)) {
            if (Finished(*t)) return DeferFinger(e);  // lifted this frame; it comes back next frame
            t->touch.position = e.pos;                // a second down of a finger that is down
            return;
        }
        if (Tracked* m = FindMouse()) {
            // The mouse touch gives way to the real finger, which begins once it is gone.
            if (!Finished(*m)) {
                // Applied directly so the mouse touch can end in this frame. If it only began in
                // this frame, say 5, the cancel is deferred: it shows as Canceled in 6 and the
                // finger begins in 7.
                Event cancel;
                cancel.kind = EventKind::MouseTouchCancel;
                MouseTouchCancel(cancel);
            }
            return DeferFinger(e);
        }
        if (!s.multiTouch && AnyReal(true)) return;  // ignored; its later events find no touch
        BeginTouch(false, e.id, e.pos, now_);
    }

    void TouchStep(Event& e) {
        if (FingerBlocked(e.id)) return DeferFinger(e);
        Tracked* t = FindReal(e.id);
        if (!t) return;  // not down (or ignored): nothing to move or lift
        // A move is not a step, so several in one frame merge into the last position, even in the
        // frame the finger began.
        if (e.kind == EventKind::TouchMove) {
            if (Finished(*t)) return DeferFinger(e);
            t->touch.position = e.pos;
            return;
        }
        // A down and an up that arrive together become Began in this frame and Ended in the next.
        if (t->stepped) return DeferFinger(e);
        if (e.kind == EventKind::TouchUp) {
            t->touch.position = e.pos;
            t->touch.phase = TouchPhase::Ended;
        } else {
            // A cancel event carries no position, so the touch keeps its last one.
            t->touch.phase = TouchPhase::Canceled;
        }
        t->stepped = true;
    }

    void MouseTouchCancel(Event& e) {
        if (mouseBlocked_) return DeferMouse(e);
        Tracked* m = FindMouse();
        if (!m || Finished(*m)) return;
        if (m->stepped) return DeferMouse(e);  // it began this frame: canceled next frame
        m->touch.phase = TouchPhase::Canceled;
        m->stepped = true;
    }

    void MouseMove(Event& e) {
        if (mouseBlocked_) return DeferMouse(e);
        S().mousePos = e.pos;
        if (Tracked* m = FindMouse(); m && !Finished(*m)) m->touch.position = e.pos;
    }

    void MouseButton(Event& e) {
        auto& s = S();
        // Checked first, because the id is used to index the key arrays below.
        if (e.id < 0 || e.id > 2) return;
        if (mouseBlocked_) return DeferMouse(e);
        const int key = kMouse0 + e.id;
        // A quick click reads as down in one frame and up in the next. Deferring the whole mouse
        // keeps the moves after it in order.
        if (keyStepped_[key]) return DeferMouse(e);
        // Repeating the state already held changes nothing and does not use up the button's step.
        if (s.held[key] == e.down) return;
        s.held[key] = e.down;
        keyStepped_[key] = true;
        if (e.id != 0) return;
        Tracked* m = FindMouse();
        if (e.down) {
            // The press makes a touch only when no real finger is tracked, not even one that
            // lifted in this frame.
            if (!m && !AnyReal(false)) BeginTouch(true, 0, s.mousePos, now_);
        } else if (m && !Finished(*m) && !m->stepped) {
            m->touch.position = s.mousePos;
            m->touch.phase = TouchPhase::Ended;
            m->stepped = true;
        }
    }

    void Key(Event& e) {
        auto& s = S();
        const int key = static_cast<int>(e.key);
        // Mouse buttons sent as key codes take the button path, so they keep the mouse's order and
        // button 0 can still make a touch.
        if (key >= kMouse0 && key < kKeyCount) {
            e.kind = EventKind::MouseButton;
            e.id = key - kMouse0;
            return MouseButton(e);
        }
        if (key <= 0 || key >= kKeyCount) return;
        // Keys are blocked one by one, so a waiting key holds up no other. Two full presses of one
        // key queued together take four frames: down, up, down, up.
        if (keyBlocked_[key] || keyStepped_[key]) {
            keyBlocked_[key] = true;
            later_.push_back(std::move(e));
            return;
        }
        if (s.held[key] == e.down) return;
        s.held[key] = e.down;
        keyStepped_[key] = true;
    }

    // An applier lives for one BeginFrame, so the marks below start clear in each frame.
    double now_;
    std::vector<Event> later_;
    std::vector<int> blockedFingers_;
    bool mouseBlocked_ = false;
    std::array<bool, kKeyCount> keyStepped_{};
    std::array<bool, kKeyCount> keyBlocked_{};
};

// Phases, deltas and times of the frame's records, once every event of the frame is in.
void FinishTouches(double now) {
    auto& s = S();
    for (auto& t : s.tracked) {
        Touch& touch = t.touch;
        touch.rawPosition = touch.position;
        switch (touch.phase) {
        case TouchPhase::Began:
            touch.deltaPosition = Vector2::Zero();
            touch.deltaTime = 0;
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            // Measured from the frame's start across all merged moves: from x 10 to 14 and then to
            // 20 gives 10. A finger that goes away and comes back within the frame is Stationary.
            touch.deltaPosition = touch.position - t.frameStartPos;
            // Time since the touch last changed, not since the last frame: one that began at 1.0 s
            // and first moves at 1.5 s gets 0.5.
            touch.deltaTime = static_cast<float>(now - t.lastChange);
            if (touch.deltaPosition == Vector2::Zero()) {
                touch.phase = TouchPhase::Stationary;
            } else {
                touch.phase = TouchPhase::Moved;
                t.lastChange = now;
            }
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            touch.deltaPosition = touch.position - t.frameStartPos;
            touch.deltaTime = static_cast<float>(now - t.lastChange);
            t.lastChange = now;
            // A cancel clears this, so the next down starts again at tap count 1.
            s.haveLastEnd = touch.phase == TouchPhase::Ended;
            s.lastEndPos = touch.position;
            s.lastEndTime = now;
            s.lastEndTapCount = touch.tapCount;
            break;
        }
    }
}

// Has to run after the queued events, because the driving finger's position replaces whatever
// mouse moves set.
void SimulateMouse() {
    auto& s = S();
    if (!s.simulateMouse) {
        s.simActive = s.simHeld = false;
    } else {
        if (!s.simActive) {
            // Only a finger that goes down while no other real finger is on the screen.
            bool othersDown = false;
            // Fingers that began in this frame do not count as others; when two land together, the
            // first in the list drives the mouse.
            for (auto& t : s.tracked)
                if (!t.isMouse && t.touch.phase != TouchPhase::Began) othersDown = true;
            if (!othersDown)
                for (auto& t : s.tracked)
                    if (!t.isMouse) {
                        s.simActive = true;
                        s.simFinger = t.touch.fingerId;
                        break;
                    }
        }
        const Tracked* t = s.simActive ? FindReal(s.simFinger) : nullptr;
        // In the frame it lifts, the finger still places the pointer but no longer holds the
        // button, so the button goes up at the lift point.
        s.simHeld = t && !Finished(*t);
        if (t) s.mousePos = t->touch.position;
        if (!s.simHeld) s.simActive = false;
    }
    // Button 0 stays down while either source holds it, so a change from one to the other without
    // a gap gives no extra down or up.
    s.mouse0 = s.held[kMouse0] || s.simHeld;
}

Event MakeEvent(EventKind kind, int id = 0, Vector2 pos = {}) {
    Event e;
    e.kind = kind;
    e.id = id;
    e.pos = pos;
    return e;
}

// Nothing that can be polled changes until BeginFrame applies the event.
void Push(Event e) { S().queue.push_back(std::move(e)); }

bool ValidButton(int button) { return button >= 0 && button <= 2; }

}  // namespace

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index) {
    const auto& list = S().touches;
    // An index out of range gives a default Touch instead of reading past the list.
    if (index < 0 || index >= static_cast<int>(list.size())) return Touch{};
    return list[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return S().touches; }

Vector2 Input::mousePosition() { return S().mousePos; }

bool Input::GetMouseButton(int button) {
    if (!ValidButton(button)) return false;
    // Button 0 reads the combined state, so a simulating finger counts as a press; the other
    // buttons read the real mouse only.
    return button == 0 ? S().mouse0 : S().held[kMouse0 + button];
}

bool Input::GetMouseButtonDown(int button) {
    if (!ValidButton(button)) return false;
    const auto& s = S();
    return button == 0 ? s.mouse0 && !s.prevMouse0 : s.held[kMouse0 + button] && !s.prevHeld[kMouse0 + button];
}

bool Input::GetMouseButtonUp(int button) {
    if (!ValidButton(button)) return false;
    const auto& s = S();
    return button == 0 ? !s.mouse0 && s.prevMouse0 : !s.held[kMouse0 + button] && s.prevHeld[kMouse0 + button];
}

bool Input::GetKey(KeyCode key) {
    const int k = static_cast<int>(key);
    // Mouse codes go through the button query, so asking for Mouse0 as a key also sees the
    // simulating finger.
    if (k >= kMouse0 && k < kKeyCount) return GetMouseButton(k - kMouse0);
    return k > 0 && k < kKeyCount && S().held[k];
}

bool Input::GetKeyDown(KeyCode key) {
    const int k = static_cast<int>(key);
    if (k >= kMouse0 && k < kKeyCount) return GetMouseButtonDown(k - kMouse0);
    // The range test comes first and keeps the array index valid.
    return k > 0 && k < kKeyCount && S().held[k] && !S().prevHeld[k];
}

bool Input::GetKeyUp(KeyCode key) {
    const int k = static_cast<int>(key);
    if (k >= kMouse0 && k < kKeyCount) return GetMouseButtonUp(k - kMouse0);
    return k > 0 && k < kKeyCount && !S().held[k] && S().prevHeld[k];
}

bool Input::anyKeyDown() {
    // The mouse codes are part of the range, so a click or a simulated press counts as a key.
    for (int k = 1; k < kKeyCount; ++k)
        if (GetKeyDown(static_cast<KeyCode>(k))) return true;
    return false;
}

bool Input::multiTouchEnabled() { return S().multiTouch; }
// Applies to downs handled from now on; fingers already tracked carry on.
void Input::SetMultiTouchEnabled(bool value) { S().multiTouch = value; }
bool Input::simulateMouseWithTouches() { return S().simulateMouse; }
// Turning this off while a finger drives the mouse releases the simulated press at the next
// BeginFrame that runs.
void Input::SetSimulateMouseWithTouches(bool value) { S().simulateMouse = value; }

const std::string& Input::inputString() { return S().text; }

void Input::SyntheticTouchDown(int fingerId, Vector2 screenPos) {
    Push(MakeEvent(EventKind::TouchDown, fingerId, screenPos));
}
void Input::SyntheticTouchMove(int fingerId, Vector2 screenPos) {
    Push(MakeEvent(EventKind::TouchMove, fingerId, screenPos));
}
void Input::SyntheticTouchUp(int fingerId, Vector2 screenPos) {
    Push(MakeEvent(EventKind::TouchUp, fingerId, screenPos));
}
void Input::SyntheticTouchCancel(int fingerId) { Push(MakeEvent(EventKind::TouchCancel, fingerId)); }
void Input::SyntheticMouseMove(Vector2 screenPos) { Push(MakeEvent(EventKind::MouseMove, 0, screenPos)); }
void Input::SyntheticMouseButton(int button, bool down) {
    Event e = MakeEvent(EventKind::MouseButton, button);
    e.down = down;
    Push(std::move(e));
}
void Input::SyntheticKey(KeyCode key, bool down) {
    Event e = MakeEvent(EventKind::Key);
    e.key = key;
    e.down = down;
    Push(std::move(e));
}
void Input::SyntheticText(const std::string& utf8) {
    if (utf8.empty()) return;
    Event e = MakeEvent(EventKind::Text);
    e.text = utf8;
    Push(std::move(e));
}

// Summed and not queued: three calls of one notch before a frame read as 3 in that frame, and the
// next reads 0 if no more arrive.
void Input::SyntheticMouseWheel(Vector2 notches) { S().pendingScroll += notches; }
Vector2 Input::mouseScrollDelta() { return S().scrollDelta; }

void Input::BeginFrame() {
    auto& s = S();
    // Inside a frame, a repeated call with the same frame count returns, so a second run cannot
    // wipe the down and up edges. Outside a frame, each call is a full step.
    if (FrameLoop::inFrame()) {
        if (s.lastFrame == Time::frameCount()) return;
        s.lastFrame = Time::frameCount();
    }
    const double now = Time::realtimeSinceStartupAsDouble();
    // Saved before the events are applied, because the Down and Up queries compare the two states.
    s.prevHeld = s.held;
    s.prevMouse0 = s.mouse0;
    s.text.clear();
    // These were reported as finished in the last frame. Removing them before the events run lets
    // a deferred down of the same finger begin now.
    std::erase_if(s.tracked, [](const Tracked& t) { return Finished(t); });
    for (auto& t : s.tracked) {
        t.frameStartPos = t.touch.position;
        t.stepped = false;
        // A provisional value: FinishTouches turns it into Moved if the position changed, unless
        // an event ends the touch first.
        t.touch.phase = TouchPhase::Stationary;
    }
    EventApplier(now).Run();
    s.scrollDelta = s.pendingScroll;
    s.pendingScroll = Vector2::Zero();
    FinishTouches(now);
    SimulateMouse();
    s.touches.clear();
    for (auto& t : s.tracked) s.touches.push_back(t.touch);
    // Comes last because recognizers and their callbacks may poll this frame's keys, mouse and
    // scroll, as the pinch does.
    Gestures::Update(s.touches, now);
}

}  // namespace engine
