/*
 * Keeps callbacks in entries by event type: AddListener extends the first entry of a type or
 * appends a new one, and Execute invokes every entry whose type matches.
 */
#include "engine/ui/event_trigger.h"

namespace engine {

int EventTrigger::AddListener(EventTriggerType type, std::function<void(BaseEventData&)> fn) {
    for (auto& e : triggers)
        if (e.eventID == type) return e.callback.AddListener(std::move(fn));
    triggers.push_back({});
    triggers.back().eventID = type;
    return triggers.back().callback.AddListener(std::move(fn));
}

void EventTrigger::Execute(EventTriggerType type, BaseEventData& data) {
    // Callbacks may add entries; index, not iterators.
    for (size_t i = 0; i < triggers.size(); ++i)
        if (triggers[i].eventID == type) triggers[i].callback.Invoke(data);
}

}  // namespace engine
