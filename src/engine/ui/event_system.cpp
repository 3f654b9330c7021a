/*
 * Turns the frame's touches into enter, exit, press, drag, click and drop calls on objects.
 * ProcessFrame hands control to the current system, whose ProcessTouches raycasts each touch and
 * routes it by phase to the press, move, drag and release steps. Those steps share one Pointer
 * record per finger id, kept between frames, so each relies on what the earlier ones stored. The
 * record holds objects as handles, because a handler can destroy them between two steps.
 * Raycasters and event systems enter a common state when enabled and leave it when disabled.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <set>

#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/ui_frame.h"

namespace engine {
namespace {

// Plain pointers in enabling order that own nothing, so a component has to be erased when it is
// disabled. The front entry of systems is the current one.
struct EventState {
    std::vector<BaseRaycaster*> raycasters;
    std::vector<EventSystem*> systems;
};

EventState& S() {
    static ResettableState<EventState> s;
    return s.Get();
}

// Successive presses of one object within this time count as a multi-click.
constexpr float kMultiClickSeconds = 0.3f;

// Priority is compared before distance: a world hit at priority 1 and distance 5 comes before one
// at priority 0 and distance 2. A hit without a module counts as priority 0. The index counts
// within one raycaster's list, so hits of two raycasters can still tie; the stable sort then keeps
// them in raycaster order.
bool ResultBefore(const RaycastResult& a, const RaycastResult& b) {
    if (a.isUi != b.isUi) return a.isUi;
    if (a.isUi) return a.drawOrder > b.drawOrder;
    float pa = a.module ? a.module->sortOrderPriority() : 0;
    float pb = b.module ? b.module->sortOrderPriority() : 0;
    if (pa != pb) return pa > pb;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.index < b.index;
}

// Gives the deepest object that is in both parent chains, counting a and b themselves: if a is the
// parent of b, the result is a. Null when either is null or the chains never meet.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    for (GameObject* x = a; x; x = x->parentObject())
        for (GameObject* y = b; y; y = y->parentObject())
            if (x == y) return x;
    return nullptr;
}

}  // namespace

// ---- BaseRaycaster

void BaseRaycaster::OnEnable() { S().raycasters.push_back(this); }
void BaseRaycaster::OnDisable() { std::erase(S().raycasters, this); }
const std::vector<BaseRaycaster*>& BaseRaycaster::all() { return S().raycasters; }

// ---- EventSystem

EventSystem* EventSystem::current() {
    auto& list = S().systems;
    return list.empty() ? nullptr : list.front();
}

void EventSystem::OnEnable() {
    UiFrame::EnsureRegistered();
    S().systems.push_back(this);
}

void EventSystem::OnDisable() {
    std::erase(S().systems, this);
    // A handler disabling the event system mid-dispatch: the pointer being handled must live on.
    if (processing_)
        clearPointers_ = true;
    else
        pointers_.clear();
}

// The new selection is stored before any handler runs, so a Deselect handler already reads it from
// currentSelectedGameObject. Passing null only deselects.
void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (selecting_) return;  // a Select / Deselect handler selecting again
    if (selected_.Get() == go) return;
    selecting_ = true;
    BaseEventData data;
    GameObject* old = selected_.Get();
    selected_ = go;
    if (old) ExecuteEvents::Execute<IDeselectHandler>(old, data, &IDeselectHandler::OnDeselect);
    // Read back through the handle, as the Deselect handler may have destroyed the new object.
    if (GameObject* now = selected_.Get()) ExecuteEvents::Execute<ISelectHandler>(now, data, &ISelectHandler::OnSelect);
    selecting_ = false;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    results.clear();
    // A copy, so a raycaster that registers or leaves during the loop does not invalidate it.
    auto raycasters = S().raycasters;
    for (BaseRaycaster* r : raycasters)
        if (r->isActiveAndEnabled()) r->Raycast(eventData, results);
    std::stable_sort(results.begin(), results.end(), ResultBefore);
    // The world only sees a point that no graphic takes.
    if (!results.empty() && results.front().isUi)
        std::erase_if(results, [](const RaycastResult& r) { return !r.isUi; });
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) const {
    PointerEventData data;
    data.position = screenPosition;
    std::vector<RaycastResult> out;
    RaycastAll(data, out);
    return out;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* p = GetPointerData(pointerId < 0 ? 0 : pointerId);
    if (!p) return false;
    // The record outlives the touch and keeps its last hit, so without the frame check a lifted
    // finger would go on counting as over that object.
    auto it = pointers_.find(p->pointerId);
    bool live = p->pressed || it->second.releasedFrame == Time::frameCount();
    return live && p->pointerCurrentRaycast.isValid();
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

void EventSystem::ProcessFrame() {
    if (EventSystem* es = current(); es && es->isActiveAndEnabled()) es->Process();
}

// ProcessTouches and its helpers hold references into pointers_, so while processing_ is set
// OnDisable only asks for the clearing, which happens here once they have returned.
void EventSystem::Process() {
    processing_ = true;
    ProcessTouches();
    processing_ = false;
    if (clearPointers_) {
        clearPointers_ = false;
        pointers_.clear();
    }
}

void EventSystem::ProcessTouches() {
    std::set<int> seen;
    std::vector<RaycastResult> hits;
    const std::vector<Touch> touches = Input::touches();
    for (const Touch& t : touches) {
        if (!isActiveAndEnabled()) return;  // a handler switched the event system off
        seen.insert(t.fingerId);
        // Creates the record on a finger's first touch. References into a std::map stay valid when
        // other ids are added.
        Pointer& p = pointers_[t.fingerId];
        PointerEventData& d = p.data;
        d.pointerId = t.fingerId;
        d.button = PointerButton::Left;
        d.used = false;
        // Runs before the position and raycast are updated, so the handlers of the old press still
        // see its last known state.
        if (t.phase == TouchPhase::Began && d.pressed) ProcessRelease(p, true);  // a lost release
        // The stored position may belong to an earlier touch with the same id, so a new touch
        // starts with no movement.
        d.delta = t.phase == TouchPhase::Began ? Vector2{} : t.position - d.position;
        d.position = t.position;
        RaycastAll(d, hits);
        if (hits.empty())
            d.pointerCurrentRaycast.Clear();
        else
            d.pointerCurrentRaycast = hits.front();
        switch (t.phase) {
            case TouchPhase::Began:
                ProcessPress(p);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (!d.pressed) {  // a touch that was already down when this system came up
                    ProcessPress(p);
                    break;
                }
                ProcessMove(p);
                ProcessDrag(p);
                break;
            case TouchPhase::Ended:
                if (!d.pressed) break;
                // The last movement is handled before the release, so a touch that crosses the
                // drag threshold in its final frame loses its click.
                ProcessMove(p);
                ProcessDrag(p);
                ProcessRelease(p, false);
                break;
            case TouchPhase::Canceled:
                if (d.pressed) ProcessRelease(p, true);
                break;
        }
    }
    if (!isActiveAndEnabled()) return;
    // Fingers that vanished without an end.
    for (auto& [id, p] : pointers_)
        if (p.data.pressed && !seen.count(id)) ProcessRelease(p, true);
}

// Compares the nearest select handler at or above the pressed object, so pressing a child of the
// selected object keeps the selection, while pressing empty space clears it. This runs before
// Down, which lets a Down handler select its own object afterwards.
void EventSystem::DeselectIfSelectionChanged(GameObject* pressed) {
    GameObject* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(pressed);
    if (selectHandler != selected_.Get()) SetSelectedGameObject(nullptr);
}

// The hovered list holds the objects that got Enter and are still owed an Exit. Moving from C
// (parents B, then A) to D (parent A) sends Exit to C and B and Enter to D; A is shared and gets
// neither.
void EventSystem::HandleEnterExit(Pointer& p, GameObject* newEnter) {
    PointerEventData& d = p.data;
    if (!newEnter || !d.pointerEnter) {
        // Leave everything: the entered object and its parents first (child before parent), then
        // whatever else is still recorded (objects moved elsewhere meanwhile).
        std::vector<Handle<GameObject>> leaving;
        for (GameObject* t = d.pointerEnter.Get(); t; t = t->parentObject())
            if (std::any_of(p.hovered.begin(), p.hovered.end(), [t](const Handle<GameObject>& h) { return h.Get() == t; }))
                leaving.emplace_back(t);
        for (auto& h : p.hovered)
            if (h && std::none_of(leaving.begin(), leaving.end(), [&h](const Handle<GameObject>& l) { return l.Get() == h.Get(); }))
                leaving.push_back(h);
        p.hovered.clear();
        for (auto& h : leaving)
            if (GameObject* go = h.Get()) ExecuteEvents::Execute<IPointerExitHandler>(go, d, &IPointerExitHandler::OnPointerExit);
        d.pointerEnter = nullptr;
        if (!newEnter) return;
    }
    // When there was no previous target, control arrives here with pointerEnter null, so there is
    // no common root and the whole parent chain of newEnter is entered.
    if (d.pointerEnter.Get() == newEnter) return;
    GameObject* common = CommonRoot(d.pointerEnter.Get(), newEnter);
    if (GameObject* old = d.pointerEnter.Get()) {
        std::vector<GameObject*> leaving;
        for (GameObject* t = old; t && t != common; t = t->parentObject()) leaving.push_back(t);
        for (GameObject* t : leaving) {
            // Taken off the list before Exit is sent, so it cannot be sent a second one later.
            // Handles to destroyed objects are dropped in the same sweep.
            std::erase_if(p.hovered, [t](const Handle<GameObject>& h) { return h.Get() == t || !h; });
            ExecuteEvents::Execute<IPointerExitHandler>(t, d, &IPointerExitHandler::OnPointerExit);
        }
    }
    d.pointerEnter = newEnter;
    std::vector<Handle<GameObject>> entering;
    for (GameObject* t = newEnter; t && t != common; t = t->parentObject()) entering.emplace_back(t);
    for (auto& h : entering) {
        GameObject* t = h.Get();
        if (!t) continue;
        p.hovered.push_back(h);
        ExecuteEvents::Execute<IPointerEnterHandler>(t, d, &IPointerEnterHandler::OnPointerEnter);
    }
}

void EventSystem::ProcessPress(Pointer& p) {
    PointerEventData& d = p.data;
    d.pressed = true;
    d.eligibleForClick = true;
    d.delta = {};
    d.dragging = false;
    // Reset for each press, before InitializePotentialDrag goes out, so a handler that clears it
    // affects this press only.
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    GameObject* hit = d.pointerCurrentRaycast.gameObject.Get();

    DeselectIfSelectionChanged(hit);
    HandleEnterExit(p, hit);
    hit = d.pointerCurrentRaycast.gameObject.Get();  // Enter handlers may have destroyed it

    // Without a Down handler the nearest click handler becomes the press object, so an object that
    // only handles clicks can still be clicked.
    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit, d, &IPointerDownHandler::OnPointerDown);
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    float now = Time::unscaledTime();
    // Each press is timed against the one before: presses of one object at 1.0, 1.2 and 1.6 s give
    // counts of 1, 2 and 1.
    if (pressed && pressed == d.lastPress.Get() && now - d.clickTime < kMultiClickSeconds)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;
    d.pointerPress = pressed;
    d.rawPointerPress = hit;

    d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    if (GameObject* drag = d.pointerDrag.Get())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(drag, d, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::ProcessMove(Pointer& p) { HandleEnterExit(p, p.data.pointerCurrentRaycast.gameObject.Get()); }

void EventSystem::ProcessDrag(Pointer& p) {
    PointerEventData& d = p.data;
    float threshold = static_cast<float>(pixelDragThreshold);
    // Squared lengths avoid a root. With a threshold of 10, a move of (6, 8) gives 36 + 64 = 100
    // and counts as beyond. The lost click does not return if the pointer moves back; only a new
    // press restores it.
    bool beyond = (d.position - d.pressPosition).SqrMagnitude() >= threshold * threshold;
    if (beyond) d.eligibleForClick = false;
    GameObject* drag = d.pointerDrag.Get();
    if (!drag) return;
    if (!d.dragging && (beyond || !d.useDragThreshold) && d.IsPointerMoving()) {
        ExecuteEvents::Execute<IBeginDragHandler>(drag, d, &IBeginDragHandler::OnBeginDrag);
        // Set after the call, so BeginDrag handlers still see dragging as false. The first Drag
        // follows in the same frame.
        d.dragging = true;
    }
    if (!d.dragging || !d.IsPointerMoving()) return;
    // A drag takes the pointer from a press object that is not the dragged one.
    if (d.pointerPress.Get() != d.pointerDrag.Get()) {
        if (GameObject* press = d.pointerPress.Get())
            ExecuteEvents::Execute<IPointerUpHandler>(press, d, &IPointerUpHandler::OnPointerUp);
        d.eligibleForClick = false;
        d.lastPress = d.pointerPress;
        // With the press object cleared, the later release sends it neither a second Up nor a
        // Click.
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    if (GameObject* target = d.pointerDrag.Get()) ExecuteEvents::Execute<IDragHandler>(target, d, &IDragHandler::OnDrag);
}

// The order is Up, then Click or Drop, then EndDrag, then Exit. The fields are cleared between
// these steps, so each handler sees the state that its event needs.
void EventSystem::ProcessRelease(Pointer& p, bool canceled) {
    PointerEventData& d = p.data;
    GameObject* over = d.pointerCurrentRaycast.gameObject.Get();
    if (GameObject* press = d.pointerPress.Get())
        ExecuteEvents::Execute<IPointerUpHandler>(press, d, &IPointerUpHandler::OnPointerUp);
    GameObject* clickHandler = canceled ? nullptr : ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // Looked up again because the Up handler may have destroyed it. Comparing handlers rather than
    // hit objects means that pressing one child of a button and releasing over another still
    // clicks the button.
    GameObject* press = d.pointerPress.Get();
    if (!canceled && press && press == clickHandler && d.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(press, d, &IPointerClickHandler::OnPointerClick);
    else if (!canceled && d.dragging && d.pointerDrag)
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, d, &IDropHandler::OnDrop);
    d.eligibleForClick = false;
    d.lastPress = d.pointerPress;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    if (d.dragging)
        if (GameObject* drag = d.pointerDrag.Get())
            ExecuteEvents::Execute<IEndDragHandler>(drag, d, &IEndDragHandler::OnEndDrag);
    // Cleared only after EndDrag, whose handlers can still read dragging and pointerDrag.
    d.dragging = false;
    d.pointerDrag = nullptr;
    HandleEnterExit(p, nullptr);
    d.pressed = false;
    p.releasedFrame = Time::frameCount();
}

}  // namespace engine
