#pragma once

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class BaseRaycaster;

// One object under a screen point. UI hits come before world (2D collider) hits; among UI hits
// the topmost first; among world hits the nearest to the camera first.
struct RaycastResult {
    Handle<GameObject> gameObject;
    BaseRaycaster* module = nullptr;  // the raycaster that found it (valid during dispatch only)
    bool isUi = true;                 // a graphic of a canvas (else a world collider)
    int drawOrder = 0;                // UI: position in the frame's draw order (higher is on top)
    float distance = 0;               // world: distance in front of the camera
    int index = 0;                    // position in the raycaster's own list
    Vector2 screenPosition;
    Vector3 worldPosition;

    bool isValid() const { return gameObject.Get() != nullptr; }
    void Clear() { *this = RaycastResult{}; }
};

enum class PointerButton { Left, Right, Middle };

// Data of events that are not about a pointer (select, deselect).
struct BaseEventData {
    bool used = false;
    void Use() { used = true; }
};

// The state of one pointer (a finger; the mouse is finger 0) handed to every pointer event.
struct PointerEventData : BaseEventData {
    int pointerId = 0;
    Vector2 position;       // screen pixels, origin bottom-left
    Vector2 delta;          // since the previous frame
    Vector2 pressPosition;  // where the press began
    PointerButton button = PointerButton::Left;

    RaycastResult pointerCurrentRaycast;  // the topmost object under the pointer now
    RaycastResult pointerPressRaycast;    // the topmost object under the pointer when it went down

    Handle<GameObject> pointerEnter;     // the object the pointer is over (that got Enter)
    Handle<GameObject> pointerPress;     // the object that took the Down (or would take the click)
    Handle<GameObject> rawPointerPress;  // the object hit when the pointer went down
    Handle<GameObject> pointerDrag;      // the object that takes the drag events
    Handle<GameObject> lastPress;        // the previous press object (multi-click counting)

    bool eligibleForClick = false;  // pressed and not dragged beyond the threshold
    bool dragging = false;          // BeginDrag was sent
    bool useDragThreshold = true;
    int clickCount = 0;             // successive clicks (a click within 0.3 s of the last adds one)
    float clickTime = 0;            // unscaled time of the last press
    bool pressed = false;           // the pointer is down

    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0; }
};

}  // namespace engine
