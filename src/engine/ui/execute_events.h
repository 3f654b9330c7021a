#pragma once

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/event_handlers.h"

namespace engine {

// Sends one event to the handlers of an object. A handler is an enabled component of an active
// object that derives from the handler interface. A handler that throws is logged; the others
// still run.
class ExecuteEvents {
public:
    // Calls fn on every handler of type H on go. True when there was at least one.
    template <class H, class D>
    static bool Execute(GameObject* go, D& data, void (H::*fn)(D&)) {
        if (!go || go->IsPendingDestroy() || !go->activeInHierarchy()) return false;
        std::vector<std::pair<Handle<Component>, H*>> handlers;
        for (auto& c : go->components())
            if (auto* h = dynamic_cast<H*>(c.get()); h && !c->IsPendingDestroy() && c->isActiveAndEnabled())
                handlers.emplace_back(c.get(), h);
        for (auto& [handle, h] : handlers) {
            if (!handle) continue;
            try {
                (h->*fn)(data);
            } catch (const std::exception& e) {
                Log::Error(std::string("Exception in a UI event handler: ") + e.what());
            } catch (...) {
                Log::Error("Exception in a UI event handler");
            }
        }
        return !handlers.empty();
    }

    // Sends to the first object from go upwards that has a handler; returns that object (null
    // when none took it).
    template <class H, class D>
    static GameObject* ExecuteHierarchy(GameObject* go, D& data, void (H::*fn)(D&)) {
        for (GameObject* g = go; g; g = g->parentObject())
            if (Execute<H>(g, data, fn)) return g;
        return nullptr;
    }

    template <class H>
    static bool CanHandle(const GameObject* go) {
        if (!go || go->IsPendingDestroy() || !go->activeInHierarchy()) return false;
        for (auto& c : go->components())
            if (dynamic_cast<H*>(c.get()) && !c->IsPendingDestroy() && c->isActiveAndEnabled()) return true;
        return false;
    }

    // The first object from go upwards that has a handler of type H (null when none).
    template <class H>
    static GameObject* GetEventHandler(GameObject* go) {
        for (GameObject* g = go; g; g = g->parentObject())
            if (CanHandle<H>(g)) return g;
        return nullptr;
    }
};

}  // namespace engine
