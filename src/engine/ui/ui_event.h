#pragma once

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace engine {

// A list of callbacks that widgets raise (a button's click, a toggle's value change). Listeners
// run in the order they were added; one that throws is logged and the rest still run. Listeners
// added or removed while the event is being raised take effect from the next Invoke.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        listeners_.push_back({nextId_, std::move(listener)});
        return nextId_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) const {
        auto snapshot = listeners_;
        for (auto& e : snapshot) {
            try {
                e.fn(args...);
            } catch (const std::exception& ex) {
                Log::Error(std::string("Exception in a UI event listener: ") + ex.what());
            } catch (...) {
                Log::Error("Exception in a UI event listener");
            }
        }
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace engine
