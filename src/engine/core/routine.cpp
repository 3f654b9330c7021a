/*
 * Runs coroutines cooperatively, with one entry per started routine holding a chain of frames from
 * the outermost routine down to the inner one it awaits. A co_await stores a WaitState in the
 * waiting frame's promise; ResumeWhere later looks at the innermost frame and, when its wait is
 * due, has Drive resume it. Drive passes control back up the chain as inner routines finish. Ended
 * entries leave null slots, so indexes stay valid during a pass, and the slots are removed when it
 * ends.
 */
#include "engine/core/routine.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// Owns the frames reachable from top. ownerRaw serves just as an address to compare in StopAll;
// whether the owner still lives is asked through the handle.
struct Entry {
    int id = 0;
    Handle<Component> owner;
    const Component* ownerRaw = nullptr;
    Routine::Handle top;
    bool running = false;
    bool stopRequested = false;
};

// Entries sit behind unique_ptr so that the raw pointers in byId, and references held while a
// routine runs, survive a growing list.
struct SchedulerState {
    std::vector<std::unique_ptr<Entry>> list;  // start order; ended ones leave null until compacted
    std::unordered_map<int, Entry*> byId;
    int nextId = 1;
    bool hasHoles = false;
    void DestroyAllFrames();
    void Remove(Entry& e);
    void Compact();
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
    // Makes a second call do nothing: Drive destroys the frames of an ended routine, and Drop or
    // Remove then calls this again.
    e.top = {};
}

void SchedulerState::DestroyAllFrames() {
    // Taken out first, so destructors of frame locals that call the scheduler find it empty.
    auto all = std::move(list);
    list.clear();
    byId.clear();
    hasHoles = false;
    for (auto& e : all)
        if (e) DestroyFrames(*e);
}

void SchedulerState::Remove(Entry& e) {
    DestroyFrames(e);
    byId.erase(e.id);
    for (auto& p : list)
        if (p.get() == &e) {
            p.reset();
            break;
        }
    hasHoles = true;
}

void SchedulerState::Compact() {
    if (!hasHoles) return;
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    hasHoles = false;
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
        // Tested before finished, because a frame that failed also reaches its final suspend and
        // has both flags set. The failure ends the whole chain: an awaiting parent is not resumed
        // and cannot catch it.
        if (h.promise().failed) {
            e.stopRequested = true;
            break;
        }
        if (!h.promise().finished) {
            e.running = false;
            return true;
        }
        // An inner routine has ended. It is unlinked before its frame is freed, or Deepest would
        // walk into freed memory. If A awaits B and B ends, A runs on at once and the loop then
        // looks at A.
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

// The frame test makes a wait last at least until the next frame: WaitForSeconds{0} in frame 7 is
// due in frame 8. An Until wait without a predicate stays false, and end-of-frame waits are picked
// out by ResumeWhere itself.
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

// Empties the slot instead of erasing it, since ResumeWhere and StopAll are walking the list by
// index.
void Drop(SchedulerState& s, size_t index) {
    Entry& e = *s.list[index];
    DestroyFrames(e);
    s.byId.erase(e.id);
    s.list[index].reset();
    s.hasHoles = true;
}

void ResumeWhere(bool endOfFrame) {
    auto& s = S();
    // Routines started while resuming are appended and wait for the next pass.
    const size_t n = s.list.size();
    for (size_t i = 0; i < n; ++i) {
        Entry* e = s.list[i].get();
        if (!e || e->running) continue;
        // Tested before the wait, so an owner that was destroyed or deactivated ends its routine
        // for good instead of pausing it.
        if (!OwnerAlive(*e)) {
            Drop(s, i);
            continue;
        }
        const WaitState& w = Deepest(e->top).promise().wait;
        bool due = endOfFrame ? w.kind == WaitState::Kind::EndOfFrame : Due(w);
        if (!due) continue;
        if (!Drive(*e, true) && s.list[i].get() == e) Drop(s, i);
    }
    s.Compact();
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

// Called while the exception is being handled, so the bare throw can recover its type. The
// exception is swallowed here, so resume returns normally and Drive reads failed.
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
    // Ownership moves from the Routine object to the chain; without the release, its destructor
    // would free a child that is still linked.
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

bool RoutineHandle::running() const { return id_ != 0 && S().byId.count(id_) > 0; }

// The body runs inside this call up to its first wait, so a routine that ends without waiting
// gives back an empty handle. On a refusal the parameter's destructor frees the frame, whose body
// has not run.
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
    s.byId.emplace(id, e.get());
    s.list.push_back(std::move(e));
    if (!Drive(ref, true)) {
        if (s.byId.count(id)) s.Remove(ref);
        return {};
    }
    return RoutineHandle(id);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    auto& s = S();
    auto it = s.byId.find(handle.id());
    if (it == s.byId.end()) return;
    // Destroying a coroutine while it executes is undefined behaviour, so a routine that stops
    // itself, directly or through a call, is just flagged and Drive ends it.
    if (it->second->running) {
        it->second->stopRequested = true;  // ends when it next waits
        return;
    }
    s.Remove(*it->second);
}

void RoutineScheduler::StopAll(const Component* owner) {
    auto& s = S();
    for (size_t i = 0; i < s.list.size(); ++i) {
        Entry* e = s.list[i].get();
        if (!e || e->ownerRaw != owner) continue;
        if (e->running) {
            e->stopRequested = true;  // ends when it next waits
            continue;
        }
        Drop(s, i);
    }
}

void RoutineScheduler::ResumeFrameWaits() { ResumeWhere(false); }
void RoutineScheduler::ResumeEndOfFrame() { ResumeWhere(true); }
int RoutineScheduler::runningCount() { return static_cast<int>(S().byId.size()); }
void RoutineScheduler::Clear() { S().DestroyAllFrames(); }

}  // namespace engine
