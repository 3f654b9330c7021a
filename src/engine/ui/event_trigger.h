#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_event.h"

namespace engine {

enum class EventTriggerType {
    PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, Drag, Drop,
    Select, Deselect, InitializePotentialDrag, BeginDrag, EndDrag,
};

// Runs configured callbacks for the pointer events its object receives. Callbacks get the
// event's data as BaseEventData; pointer events pass a PointerEventData (static_cast it).
// Being a handler of every event, it takes them all for its object (a drag on it does not reach a
// scroll view above). Subclasses override the On* methods and call these to keep the entries.
class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public ISelectHandler,
                     public IDeselectHandler {
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        UiEvent<BaseEventData&> callback;
    };
    std::vector<Entry> triggers;

    // Adds a callback to the entry of that type (made when missing); returns the listener id.
    int AddListener(EventTriggerType type, std::function<void(BaseEventData&)> fn);

    void OnPointerEnter(PointerEventData& e) override { Execute(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Execute(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Execute(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Execute(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Execute(EventTriggerType::PointerClick, e); }
    void OnInitializePotentialDrag(PointerEventData& e) override {
        Execute(EventTriggerType::InitializePotentialDrag, e);
    }
    void OnBeginDrag(PointerEventData& e) override { Execute(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Execute(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Execute(EventTriggerType::EndDrag, e); }
    void OnDrop(PointerEventData& e) override { Execute(EventTriggerType::Drop, e); }
    void OnSelect(BaseEventData& e) override { Execute(EventTriggerType::Select, e); }
    void OnDeselect(BaseEventData& e) override { Execute(EventTriggerType::Deselect, e); }

protected:
    // Runs every entry of that type, in list order.
    void Execute(EventTriggerType type, BaseEventData& data);
};

}  // namespace engine
