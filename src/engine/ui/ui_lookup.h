#pragma once

#include "engine/core/game_object.h"

namespace engine::ui_detail {

// The first enabled component of type T on the object (pending destroys skipped), without the
// vector GetComponents makes: these lookups run for every graphic in every raycast.
template <class T>
T* FirstEnabled(const GameObject* go) {
    for (auto& c : go->components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && c->enabled() && !c->IsPendingDestroy()) return t;
    return nullptr;
}

// Calls fn(T*) for each enabled component of type T on the object; fn returns false to stop.
template <class T, class Fn>
bool ForEachEnabled(const GameObject* go, Fn fn) {
    for (auto& c : go->components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && c->enabled() && !c->IsPendingDestroy())
            if (!fn(t)) return false;
    return true;
}

}  // namespace engine::ui_detail
