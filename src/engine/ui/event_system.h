#pragma once

#include <map>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/event_data.h"
#include "engine/ui/event_handlers.h"

namespace engine {

// Something that finds objects under a screen point for the event system: GraphicRaycaster on
// canvases, Physics2DRaycaster on cameras. Live from OnEnable to OnDisable (subclasses that
// override them call these).
class BaseRaycaster : public Component {
public:
    // Appends the objects under eventData.position (any order; the event system sorts).
    virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;
    // Among world raycasters, a higher priority is nearer the viewer (a camera's depth).
    virtual float sortOrderPriority() const { return 0; }

    void OnEnable() override;
    void OnDisable() override;

    // The live raycasters in enabling order.
    static const std::vector<BaseRaycaster*>& all();
};

// Turns the frame's touches into pointer events for the objects under them.
//
// Each frame, in the input phase (after Input has taken the frame's touches), the current event
// system handles every touch of Input::touches() (the mouse is touch 0 while its button is held):
// - the objects under the touch are looked up (RaycastAll): the UI first, topmost first, and
//   only when no graphic takes the point, the 2D colliders seen by Physics2DRaycaster cameras;
// - Began: the pointer enters the hit object (Enter to it and its parents, up to the part shared
//   with the previous target); Down goes up the hierarchy from the hit object to the first
//   handler, and that object is the press (else the first click handler up the hierarchy);
//   the first drag handler up the hierarchy gets InitializePotentialDrag;
// - Moved / Stationary: Enter and Exit follow the object under the touch; once the touch is
//   pixelDragThreshold pixels or more from where it went down, the press can no longer click,
//   the drag handler gets BeginDrag and then Drag in every frame the touch moves (a press object
//   other than the drag handler gets its Up at that point; a handler may ask for the drag at once
//   by clearing useDragThreshold in InitializePotentialDrag, as sliders do);
// - Ended: Up to the press; Click to it when the first click handler up the hierarchy of the
//   object under the release point is the press and the touch never went beyond the threshold;
//   otherwise, after a drag, Drop up the hierarchy of the object under it; then EndDrag, and Exit
//   from everything the touch was over;
// - Canceled (or a touch that vanished): Up, EndDrag and Exit, never a Click.
// A press also deselects the selected object unless the press lands on it (selectables select
// themselves on Down). Handlers may destroy objects (the event system only holds handles) and
// may disable or Destroy the event system (dispatch stops after the current handler); an
// immediate destroy of the event system itself from one of its handlers is not supported.
class EventSystem : public Component {
public:
    // The first enabled event system (null when there is none; then nothing is dispatched).
    static EventSystem* current();

    int pixelDragThreshold = 10;

    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    // Sends Deselect to the old object and Select to the new one.
    void SetSelectedGameObject(GameObject* go);

    // The objects under a screen point over every live raycaster, in dispatch order (see above:
    // UI results topmost first, then world results nearest first; world results only when no UI
    // result exists).
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
    // True while the pointer (finger id; -1 means the mouse, finger 0) is down over an object of
    // a raycaster, including the frame it lifts.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The state of a pointer that has been seen (null otherwise).
    const PointerEventData* GetPointerData(int pointerId) const;

    void OnEnable() override;
    void OnDisable() override;

    // One frame of dispatch by the current event system (what the UI frame system runs).
    static void ProcessFrame();

private:
    struct Pointer {
        PointerEventData data;
        std::vector<Handle<GameObject>> hovered;
        int releasedFrame = -1;
    };
    void Process();
    void ProcessTouches();
    void ProcessPress(Pointer& p);
    void ProcessMove(Pointer& p);
    void ProcessDrag(Pointer& p);
    void ProcessRelease(Pointer& p, bool canceled);
    void HandleEnterExit(Pointer& p, GameObject* newEnter);
    void DeselectIfSelectionChanged(GameObject* pressed);

    std::map<int, Pointer> pointers_;
    Handle<GameObject> selected_;
    bool selecting_ = false;
    bool processing_ = false;
    bool clearPointers_ = false;
};

}  // namespace engine
