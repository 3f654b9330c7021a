#include "engine/core/routine.h"

#include <algorithm>
#include <map>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"

namespace engine {
namespace {

struct Entry {
    int id = 0;
    Handle<Component> owner;
    const Component* ownerRaw = nullptr;
    Routine::Handle top;
    bool running = false;
    bool stopRequested = false;
};

struct SchedulerState {
    std::map<int, std::unique_ptr<Entry>> entries;  // by id: start order
    int nextId = 1;
    void DestroyAllFrames();
};

// Never destroyed: frames still suspended at exit are left to the process, not to static teardown.
SchedulerState& S() {
    static SchedulerState* s = [] {
        auto* st = new SchedulerState();
        ProcessState::RegisterReset([st] {
            st->DestroyAllFrames();
            st->nextId = 1;
        });
        return st;
    }();
    return *s;
}

Routine::Handle Deepest(Routine::Handle h) {
    while (h.promise().child) h = h.promise().child;
    return h;
}

void DestroyFrames(Entry& e) {
    if (!e.top) return;
    // Children first: each frame's locals may refer to what its parent owns.
    std::vector<Routine::Handle> chain;
    for (Routine::Handle h = e.top; h; h = h.promise().child) chain.push_back(h);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) it->destroy();
    e.top = {};
}

void SchedulerState::DestroyAllFrames() {
    auto all = std::move(entries);
    entries.clear();
    for (auto& [id, e] : all) DestroyFrames(*e);
}

// Runs the routine from its current point until it waits or ends. Returns false when it ended.
bool Drive(Entry& e, bool resumeFirst) {
    e.running = true;
    if (resumeFirst) {
        Routine::Handle h = Deepest(e.top);
        h.promise().wait = {};
        h.resume();
    }
    for (;;) {
        if (e.stopRequested) break;
        Routine::Handle h = Deepest(e.top);
        if (h.promise().failed) {
            e.stopRequested = true;
            break;
        }
        if (!h.promise().finished) {
            e.running = false;
            return true;
        }
        Routine::Handle parent = h.promise().parent;
        if (!parent) break;
        parent.promise().child = {};
        h.destroy();
        parent.promise().wait = {};
        parent.resume();
    }
    e.running = false;
    DestroyFrames(e);
    return false;
}

bool OwnerAlive(const Entry& e) {
    Component* c = e.owner.Get();
    return c && !c->IsPendingDestroy() && c->gameObject() && !c->gameObject()->IsPendingDestroy() &&
           c->gameObject()->activeInHierarchy();
}

bool Due(const WaitState& w) {
    switch (w.kind) {
        case WaitState::Kind::None:
        case WaitState::Kind::NextFrame: return Time::frameCount() > w.frame;
        case WaitState::Kind::Seconds: return Time::frameCount() > w.frame && Time::timeAsDouble() >= w.until;
        case WaitState::Kind::RealSeconds:
            return Time::frameCount() > w.frame && Time::realtimeSinceStartupAsDouble() >= w.until;
        case WaitState::Kind::Until: return Time::frameCount() > w.frame && w.predicate && w.predicate();
        case WaitState::Kind::EndOfFrame:
        case WaitState::Kind::Child: return false;
    }
    return false;
}

void ResumeWhere(bool endOfFrame) {
    auto& s = S();
    std::vector<int> ids;
    ids.reserve(s.entries.size());
    for (auto& [id, e] : s.entries) ids.push_back(id);
    for (int id : ids) {
        auto it = s.entries.find(id);
        if (it == s.entries.end()) continue;
        Entry& e = *it->second;
        if (e.running) continue;
        if (!OwnerAlive(e)) {
            DestroyFrames(e);
            s.entries.erase(it);
            continue;
        }
        const WaitState& w = Deepest(e.top).promise().wait;
        bool due = endOfFrame ? w.kind == WaitState::Kind::EndOfFrame : Due(w);
        if (!due) continue;
        if (!Drive(e, true)) s.entries.erase(id);
    }
}

detail::WaitAwaiter Make(WaitState::Kind kind, double until = 0, std::function<bool()> pred = nullptr) {
    WaitState w;
    w.kind = kind;
    w.frame = Time::frameCount();
    w.until = until;
    w.predicate = std::move(pred);
    return detail::WaitAwaiter{std::move(w)};
}

}  // namespace

void Routine::promise_type::unhandled_exception() {
    failed = true;
    try {
        throw;
    } catch (const std::exception& ex) {
        Log::Error(std::string("Routine stopped by an exception: ") + ex.what());
    } catch (...) {
        Log::Error("Routine stopped by an exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
    Handle child = Release();
    child.promise().parent = awaiting;
    awaiting.promise().child = child;
    awaiting.promise().wait = WaitState{WaitState::Kind::Child, 0, 0, nullptr};
    return child;  // the inner routine runs at once up to its first wait
}

detail::WaitAwaiter NextFrame::operator co_await() const { return Make(WaitState::Kind::NextFrame); }
detail::WaitAwaiter WaitForSeconds::operator co_await() const {
    return Make(WaitState::Kind::Seconds, Time::timeAsDouble() + seconds);
}
detail::WaitAwaiter WaitForSecondsRealtime::operator co_await() const {
    return Make(WaitState::Kind::RealSeconds, Time::realtimeSinceStartupAsDouble() + seconds);
}
detail::WaitAwaiter WaitUntil::operator co_await() const { return Make(WaitState::Kind::Until, 0, predicate); }
detail::WaitAwaiter WaitWhile::operator co_await() const {
    auto p = predicate;
    return Make(WaitState::Kind::Until, 0, [p] { return !p(); });
}
detail::WaitAwaiter WaitForEndOfFrame::operator co_await() const { return Make(WaitState::Kind::EndOfFrame); }

bool RoutineHandle::running() const { return id_ != 0 && S().entries.count(id_) > 0; }

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine) return {};
    if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the the game object '" +
                   (owner ? owner->name() : std::string()) + "' is inactive!");
        return {};
    }
    auto& s = S();
    auto e = std::make_unique<Entry>();
    e->id = s.nextId++;
    e->owner = owner;
    e->ownerRaw = owner;
    e->top = routine.Release();
    int id = e->id;
    Entry& ref = *e;
    s.entries.emplace(id, std::move(e));
    if (!Drive(ref, true)) {
        s.entries.erase(id);
        return {};
    }
    return RoutineHandle(id);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    auto& s = S();
    auto it = s.entries.find(handle.id());
    if (it == s.entries.end()) return;
    if (it->second->running) {
        it->second->stopRequested = true;  // ends when it next waits
        return;
    }
    DestroyFrames(*it->second);
    s.entries.erase(it);
}

void RoutineScheduler::StopAll(const Component* owner) {
    auto& s = S();
    for (auto it = s.entries.begin(); it != s.entries.end();) {
        Entry& e = *it->second;
        if (e.ownerRaw != owner) {
            ++it;
            continue;
        }
        if (e.running) {
            e.stopRequested = true;
            ++it;
            continue;
        }
        DestroyFrames(e);
        it = s.entries.erase(it);
    }
}

void RoutineScheduler::ResumeFrameWaits() { ResumeWhere(false); }
void RoutineScheduler::ResumeEndOfFrame() { ResumeWhere(true); }
int RoutineScheduler::runningCount() { return static_cast<int>(S().entries.size()); }
void RoutineScheduler::Clear() { S().DestroyAllFrames(); }

}  // namespace engine
