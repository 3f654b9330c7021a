#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace engine {

// Tells code that is running on behalf of an object whether that object was destroyed by a
// callback it made. The object holds a LifeGuard member; the running code keeps a
// LifeGuard::Watch on its stack and asks alive() after every callback. Nested watches are fine.
class LifeGuard {
public:
    LifeGuard() = default;
    LifeGuard(const LifeGuard&) = delete;
    LifeGuard& operator=(const LifeGuard&) = delete;
    ~LifeGuard() {
        for (Watch* w = top_; w; w = w->outer_) w->dead_ = true;
    }

    class Watch {
    public:
        explicit Watch(LifeGuard& guard) : guard_(&guard), outer_(guard.top_) { guard.top_ = this; }
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;
        ~Watch() {
            if (!dead_) guard_->top_ = outer_;
        }
        bool alive() const { return !dead_; }

    private:
        friend class LifeGuard;
        LifeGuard* guard_;
        Watch* outer_;
        bool dead_ = false;
    };

private:
    Watch* top_ = nullptr;
};

// Subscription token of a Notifier; 0 is never handed out.
using ListenerId = std::uint64_t;

// A list of handlers for one kind of notification (an animation event, an entry's completion).
//
// Dispatch calls the handlers in subscription order. It is safe against everything a handler
// may do:
// - Unsubscribe (its own token or another's) takes effect at once: a handler removed during a
//   dispatch and not yet called is not called.
// - Subscribe during a dispatch takes effect from the next dispatch.
// - Dispatching the same notifier again from a handler runs a nested dispatch of the handlers
//   live at that moment; the outer one then goes on.
// - A handler that destroys the notifier (or its owner) ends the dispatch; Dispatch returns
//   false so the caller stops touching the owner.
// A handler that throws is logged at error level and the others still run.
template <class... Args>
class Notifier {
public:
    using Handler = std::function<void(Args...)>;

    Notifier() = default;
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;

    ListenerId Subscribe(Handler handler) {
        if (!handler) return 0;
        ListenerId id = ++lastId_;
        slots_.push_back(std::make_shared<Slot>(Slot{id, std::move(handler), true}));
        ++liveCount_;
        return id;
    }
    // True when the token named a live subscription of this notifier.
    bool Unsubscribe(ListenerId id) {
        if (id == 0) return false;
        for (auto& s : slots_) {
            if (s->id == id && s->live) {
                s->live = false;
                --liveCount_;
                if (depth_ == 0) Compact();
                return true;
            }
        }
        return false;
    }
    void Clear() {
        for (auto& s : slots_) s->live = false;
        liveCount_ = 0;
        if (depth_ == 0) slots_.clear();
    }
    int count() const { return liveCount_; }
    bool empty() const { return liveCount_ == 0; }

    // Returns false when a handler destroyed this notifier.
    bool Dispatch(Args... args) {
        if (liveCount_ == 0) return true;
        LifeGuard::Watch watch(guard_);
        const size_t n = slots_.size();
        ++depth_;
        for (size_t i = 0; i < n; ++i) {
            // Held for the call: the handler may subscribe (the list grows) or destroy the notifier
            // (the list goes), and its own closure must outlive its run.
            std::shared_ptr<Slot> s = slots_[i];
            if (!s->live) continue;
            try {
                s->fn(args...);
            } catch (const std::exception& e) {
                Log::Error(std::string("Skeleton: a notification handler failed: ") + e.what());
            } catch (...) {
                Log::Error("Skeleton: a notification handler failed");
            }
            if (!watch.alive()) return false;
        }
        if (--depth_ == 0) Compact();
        return true;
    }

private:
    struct Slot {
        ListenerId id;
        Handler fn;
        bool live;
    };
    void Compact() {
        std::erase_if(slots_, [](const std::shared_ptr<Slot>& s) { return !s->live; });
    }

    std::vector<std::shared_ptr<Slot>> slots_;
    ListenerId lastId_ = 0;
    int liveCount_ = 0;
    int depth_ = 0;
    LifeGuard guard_;  // last member: destroyed first, while the slots still exist
};

}  // namespace engine
