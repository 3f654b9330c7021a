/*
 * Owns the game objects, keeps a flat registry of components and drives their hooks from Awake to
 * OnDestroy. OnAttached and OnActiveChanged feed OnEnabledChanged, which compares a component's
 * state with the hooks already called and queues it for RunStarts. Destruction goes through
 * DestroyNow, directly or from the deferred list. All of it shares one StoreState, and hooks may
 * re-enter the store at almost any point. Lists are therefore moved out or copied to handles
 * before hooks run, flags are set before the hook they describe, and liveness is checked again
 * afterwards.
 */
#include "engine/core/object_store.h"

#include <algorithm>
#include <exception>
#include <iterator>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// Holds the token rather than a pointer, so an entry whose object has already gone is recognised
// and skipped.
struct DeferredDestroy {
    std::shared_ptr<detail::ObjectToken> token;
    double due;  // game time
};

// objects owns; components holds bare pointers whose owners are the game objects, so a slot must
// be nulled before its component is freed.
struct StoreState {
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Component*> components;
    std::vector<Handle<Component>> startQueue;
    std::vector<Handle<Component>> pendingAwake;
    std::vector<DeferredDestroy> deferred;
    int constructionDepth = 0;
    int nextId = 1;
    bool hasHoles = false;
};

// Allocated once and never deleted, so the store stays usable while other statics are torn down at
// exit. First use also registers the process reset.
StoreState& S() {
    static StoreState* s = [] {
        auto* st = new StoreState();
        ProcessState::RegisterReset([] { ObjectStore::DestroyAll(); });
        return st;
    }();
    return *s;
}

bool Alive(const std::shared_ptr<detail::ObjectToken>& t) { return t && t->ptr; }

}  // namespace

// Swallowing the exception lets the caller go on to the remaining components and finish its own
// bookkeeping.
void SafeInvoke(Component* c, const char* hookName, void (*call)(Component*)) {
    try {
        call(c);
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in ") + hookName + ": " + e.what());
    } catch (...) {
        Log::Error(std::string("Exception in ") + hookName);
    }
}

int ObjectStore::nextInstanceId() { return S().nextId++; }

// The raw pointer stays valid when the vector grows, because only the unique_ptr moves, not the
// object.
GameObject* ObjectStore::Adopt(std::unique_ptr<GameObject> go) {
    GameObject* raw = go.get();
    S().objects.push_back(std::move(go));
    return raw;
}

const std::vector<std::unique_ptr<GameObject>>& ObjectStore::objects() { return S().objects; }
// A hook that attaches a component can grow this vector, so a walk that calls hooks needs indexes,
// not iterators.
const std::vector<Component*>& ObjectStore::components() { return S().components; }

void ObjectStore::BeginConstruction() { ++S().constructionDepth; }

void ObjectStore::EndConstruction() {
    auto& s = S();
    // Only the outermost batch flushes: with two nested scopes the first end goes from 2 to 1 and
    // returns, the second reaches 0.
    if (--s.constructionDepth > 0) return;
    // Components made by these hooks are outside the batch and activate at once.
    auto batch = std::move(s.pendingAwake);
    s.pendingAwake.clear();
    for (auto& h : batch) {
        Component* c = h.Get();
        // Components on inactive objects are dropped here; OnActiveChanged reaches them once their
        // object is activated. A component queued twice is harmless, since the second call finds
        // its flags already set.
        if (!c || c->IsPendingDestroy() || !c->gameObject()->activeInHierarchy()) continue;
        OnEnabledChanged(c);
    }
}

void ObjectStore::OnAttached(Component* c) {
    auto& s = S();
    // Transforms stay out of the registry but still go through the activation steps below.
    if (!dynamic_cast<Transform*>(c)) {
        c->registryIndex_ = static_cast<int>(s.components.size());
        s.components.push_back(c);
    }
    if (!c->gameObject()->activeInHierarchy()) return;
    if (s.constructionDepth > 0) {
        s.pendingAwake.emplace_back(c);
        return;
    }
    OnEnabledChanged(c);
}

// Brings a component in line with its object's active state and its enabled flag: Awake on first
// activity, OnEnable / OnDisable on changes, Start queued once.
void ObjectStore::OnEnabledChanged(Component* c) {
    // For example, a disabled component on an active object gets Awake but neither OnEnable nor a
    // Start entry; a later call with enabled_ set supplies both. The token is copied first because
    // c may be freed by its own hook, after which only the token can be read.
    if (!c) return;
    auto token = c->Token();
    bool active = c->gameObject()->activeInHierarchy() && !c->IsPendingDestroy();
    if (active && !c->awoken_) {
        if (S().constructionDepth > 0) {
            S().pendingAwake.emplace_back(c);
            return;
        }
        c->awoken_ = true;
        SafeInvoke(c, "Awake", [](Component* x) { x->Awake(); });
        if (!Alive(token)) return;
        // Awake may have deactivated the object or asked for its destruction, so the earlier
        // answer is stale.
        active = c->gameObject()->activeInHierarchy() && !c->IsPendingDestroy();
    }
    bool shouldBeEnabled = active && c->awoken_ && c->enabled_;
    if (shouldBeEnabled && !c->enabledCalled_) {
        // Set before the hook, so a nested call from inside OnEnable doesn't run it again.
        c->enabledCalled_ = true;
        SafeInvoke(c, "OnEnable", [](Component* x) { x->OnEnable(); });
        if (!Alive(token)) return;
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            S().startQueue.emplace_back(c);
        }
    } else if (!shouldBeEnabled && c->enabledCalled_) {
        c->enabledCalled_ = false;
        SafeInvoke(c, "OnDisable", [](Component* x) { x->OnDisable(); });
    }
}

void ObjectStore::OnActiveChanged(GameObject* go, bool nowActive) {
    // Walk the subtree whose activity changed with go; children that are inactive themselves
    // don't change. Handles, because hooks may destroy what comes next.
    std::vector<Handle<GameObject>> stack{go};
    // The whole walk finishes before the first hook runs, so hooks that change the hierarchy can't
    // disturb it.
    std::vector<Handle<Component>> comps;
    while (!stack.empty()) {
        GameObject* g = stack.back().Get();
        stack.pop_back();
        if (!g) continue;
        for (auto& c : g->components()) comps.emplace_back(c.get());
        for (GameObject* child : g->childObjects())
            if (child->activeSelf()) stack.emplace_back(child);
    }
    for (auto& h : comps)
        if (Component* c = h.Get()) OnEnabledChanged(c);
    (void)nowActive;
}

// Parents come before their children, which lets DestroyNow free in child-first order by walking
// the list backwards.
static void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (GameObject* child : go->childObjects()) CollectSubtree(child, out);
}

void ObjectStore::DestroyNow(Object* o) {
    if (!o) return;
    auto& s = S();
    if (auto* c = dynamic_cast<Component*>(o)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Destroying the transform component is not allowed; destroy the GameObject instead.");
            return;
        }
        if (c->registryIndex_ < 0 && !c->gameObject()) return;
        auto token = c->Token();
        // Set before OnDisable so that a nested OnEnabledChanged treats the component as inactive
        // and can't enable it again.
        c->pendingDestroy_ = true;
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            SafeInvoke(c, "OnDisable", [](Component* x) { x->OnDisable(); });
        }
        // OnDestroy is paired with Awake: a component that never awoke gets neither.
        if (Alive(token) && c->awoken_) SafeInvoke(c, "OnDestroy", [](Component* x) { x->OnDestroy(); });
        if (!Alive(token)) return;
        RoutineScheduler::StopAll(c);
        if (c->registryIndex_ >= 0) {
            // Nulled rather than erased, so the other components' stored indexes stay right and a
            // walk in progress doesn't shift.
            s.components[c->registryIndex_] = nullptr;
            s.hasHoles = true;
            c->registryIndex_ = -1;
        }
        GameObject* go = c->gameObject();
        auto& list = go->components_;
        auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
        if (it != list.end()) {
            // Ownership moves to a local first, so the list is already consistent when the
            // component's destructor runs at the end of this block.
            std::unique_ptr<Component> owned = std::move(*it);
            list.erase(it);
        }
        return;
    }
    auto* go = dynamic_cast<GameObject*>(o);
    if (!go) return;
    // The loop below marks the whole subtree, so a hook that destroys this object or a descendant
    // again returns here instead of freeing it mid-teardown.
    if (go->destroying_) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(go, subtree);
    for (GameObject* g : subtree) {
        g->destroying_ = true;
        g->pendingDestroy_ = true;
    }
    std::vector<Handle<Component>> comps;
    for (GameObject* g : subtree)
        for (auto& c : g->components_) comps.emplace_back(c.get());
    // OnDisable goes through the whole subtree before the first OnDestroy, so OnDisable hooks
    // still find their siblings and children undestroyed by this call. The handles skip components
    // that an earlier hook removed.
    for (auto& h : comps) {
        Component* c = h.Get();
        if (!c) continue;
        c->pendingDestroy_ = true;
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            SafeInvoke(c, "OnDisable", [](Component* x) { x->OnDisable(); });
        }
    }
    for (auto& h : comps) {
        Component* c = h.Get();
        if (c && c->awoken_) SafeInvoke(c, "OnDestroy", [](Component* x) { x->OnDestroy(); });
    }
    for (auto& h : comps)
        if (Component* c = h.Get()) {
            RoutineScheduler::StopAll(c);
            if (c->registryIndex_ >= 0) {
                s.components[c->registryIndex_] = nullptr;
                s.hasHoles = true;
                c->registryIndex_ = -1;
            }
        }
    // The parent survives this call, so it must forget the child or it would keep a dangling
    // pointer.
    if (Transform* p = go->transform()->parent()) {
        auto& kids = p->children_;
        kids.erase(std::remove(kids.begin(), kids.end(), go->transform()), kids.end());
        go->transform()->parent_ = nullptr;
    }
    // Free children before parents; ownership is flat, so each is erased from the store.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* g = *it;
        // The children were freed in earlier rounds, so these pointers are stale and must go
        // before g is destroyed.
        g->transform()->children_.clear();
        g->transform()->parent_ = nullptr;
        // Searched from the back: what is destroyed is mostly what was made lately (effects,
        // sparkles), so the search and the shift stay short.
        auto pos = std::find_if(s.objects.rbegin(), s.objects.rend(), [g](auto& p) { return p.get() == g; });
        if (pos != s.objects.rend()) {
            std::unique_ptr<GameObject> owned = std::move(*pos);
            // base() of a reverse iterator points one past its element, hence the next: for the
            // last of three objects pos.base() is end, and next(pos).base() is index 2.
            s.objects.erase(std::next(pos).base());
        }
    }
}

void ObjectStore::DestroyLater(Object* o, float delay) {
    if (!o || o->IsPendingDestroy()) return;
    // Only an immediate request marks the object, so delayed ones can be queued repeatedly and the
    // earliest wins. At time 10, delays of 2 and 0.5 fall due at 12 and 10.5; the entry for 12
    // then finds a dead token.
    if (delay <= 0) o->pendingDestroy_ = true;
    S().deferred.push_back({o->Token(), Time::timeAsDouble() + std::max(0.0f, delay)});
}

void ObjectStore::RunDeferredDestroys() {
    auto& s = S();
    if (s.deferred.empty()) return;
    double now = Time::timeAsDouble();
    std::vector<DeferredDestroy> due;
    std::vector<DeferredDestroy> keep;
    // Split before anything is destroyed, because hooks may call DestroyLater and append to
    // s.deferred. Such requests wait for the next run, even with no delay.
    for (auto& d : s.deferred) (d.due <= now ? due : keep).push_back(d);
    s.deferred = std::move(keep);
    for (auto& d : due)
        if (Alive(d.token)) DestroyNow(d.token->ptr);
}

void ObjectStore::DestroyScene(int sceneHandle) {
    // Collected first because DestroyNow erases from the vector being walked. Children go with
    // their roots.
    std::vector<Handle<GameObject>> roots;
    for (auto& go : S().objects)
        if (go->sceneHandle() == sceneHandle && !go->transform()->parent()) roots.emplace_back(go.get());
    for (auto& h : roots)
        if (GameObject* g = h.Get()) DestroyNow(g);
}

void ObjectStore::RunStarts() {
    auto& s = S();
    // Components enabled by a Start hook land in the fresh queue and start on the next run.
    auto queue = std::move(s.startQueue);
    s.startQueue.clear();
    for (auto& h : queue) {
        Component* c = h.Get();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_) continue;
        if (!c->isActiveAndEnabled()) continue;  // queued again when it becomes enabled
        // Set before the call, so Start runs at most once even if it throws.
        c->started_ = true;
        SafeInvoke(c, "Start", [](Component* x) { x->Start(); });
    }
}

void ObjectStore::Compact() {
    auto& s = S();
    if (!s.hasHoles) return;
    auto& v = s.components;
    v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
    // Removal keeps creation order but shifts positions: [A, null, B] becomes [A, B] and B's index
    // drops from 2 to 1. DestroyNow writes through that index, so a stale one would null another
    // component's slot.
    for (size_t i = 0; i < v.size(); ++i) v[i]->registryIndex_ = static_cast<int>(i);
    s.hasHoles = false;
}

void ObjectStore::DestroyAll() {
    auto& s = S();
    // Everything goes without hooks: this is a process reset, not a scene change.
    RoutineScheduler::Clear();
    for (Component* c : s.components)
        if (c) c->registryIndex_ = -1;
    s.components.clear();
    s.startQueue.clear();
    s.pendingAwake.clear();
    s.deferred.clear();
    // Cleared after the registry and queues, so none of them holds freed components while
    // destructors run. nextId is left alone, so ids are not reused after a reset.
    s.objects.clear();
    s.constructionDepth = 0;
    s.hasHoles = false;
}

}  // namespace engine
