/*
 * Hooks one render pass into the frame loop and carries it out. Each pass goes from particle
 * simulation to cameras with target textures to the visibility test, so the later steps work with
 * particles already advanced this frame. Drawing and hooks can change the scene midway, so the
 * code holds cameras and components through handles and checks them again just before use.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/object_store.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

struct SystemState {
    bool registered = false;
};

SystemState& S() {
    static ResettableState<SystemState> s;
    return s.Get();
}

// Components of the list by index: hooks run below may add components (the list grows) or
// destroy them (slots go null), so neither pointers nor iterators are kept.
template <class T, class Fn>
void ForEachLive(Fn&& fn) {
    const auto& list = ObjectStore::components();
    // The count is fixed here, so components added during the walk wait for the next pass; the
    // second bound in the loop covers a list that shrinks.
    size_t n = list.size();
    for (size_t i = 0; i < n && i < list.size(); ++i)
        if (auto* t = dynamic_cast<T*>(list[i]); t && !t->IsPendingDestroy()) fn(t);
}

// Handles, because a notification may destroy a camera at once.
bool SeenBy(const Renderer& r, const std::vector<Handle<Camera>>& cameras) {
    if (!r.isActiveAndEnabled() || !r.HasContent()) return false;
    int layer = r.gameObject()->layer;
    // The layer is used as a shift count below, which is only defined for 0 to 31.
    if (layer < 0 || layer > 31) return false;
    // Bounds are fetched at most once, and only after some camera's mask accepts the layer.
    bool boundsDone = false;
    Bounds b;
    for (const auto& h : cameras) {
        const Camera* cam = h.Get();
        if (!cam || !cam->isActiveAndEnabled()) continue;
        // Layer 5 with mask 32 gives 32 >> 5 = 1, so the camera goes on to the view test.
        if (((static_cast<unsigned>(cam->cullingMask) >> layer) & 1u) == 0) continue;
        if (!boundsDone) {
            b = r.bounds();
            boundsDone = true;
        }
        if (cam->IsVisible(b)) return true;
    }
    return false;
}

void CallVisible(Component* c) { c->OnBecameVisible(); }
void CallInvisible(Component* c) { c->OnBecameInvisible(); }

void Notify(Renderer& r, bool visible) {
    std::vector<Handle<Component>> targets;
    for (auto& c : r.gameObject()->components()) targets.emplace_back(c.get());
    for (auto& h : targets) {
        Component* c = h.Get();
        // Checked per component, since an earlier hook in this loop may have destroyed or disabled
        // it.
        if (!c || c->IsPendingDestroy() || !c->isActiveAndEnabled()) continue;
        SafeInvoke(c, visible ? "OnBecameVisible" : "OnBecameInvisible",
                   visible ? CallVisible : CallInvisible);
    }
}

}  // namespace

void RenderSystem::EnsureRegistered() {
    auto& s = S();
    if (s.registered) return;
    s.registered = true;
    FrameLoop::AddSystem(FramePhase::Render, [] { RunFrame(); });
}

void RenderSystem::RunFrame() {
    ForEachLive<ParticleSystem>([](ParticleSystem* ps) {
        if (!ps->isActiveAndEnabled()) return;
        float dt = ps->useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
        ps->Simulate(dt * ps->simulationSpeed);
    });

    std::vector<Camera*> targets;
    for (Camera* c : Camera::allCameras())
        if (c->targetTexture) targets.push_back(c);
    // Stable, so equal depths keep their list order: A, B, C with depths 1, 0, 1 render as B, A,
    // C.
    std::stable_sort(targets.begin(), targets.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    std::vector<Handle<Camera>> handles(targets.begin(), targets.end());
    for (auto& h : handles)
        if (Camera* c = h.Get(); c && c->isActiveAndEnabled()) c->Render();

    UpdateVisibility();
}

void RenderSystem::UpdateVisibility() {
    const auto& all = Camera::allCameras();
    const std::vector<Handle<Camera>> cameras(all.begin(), all.end());
    ForEachLive<Renderer>([&](Renderer* r) {
        if (!r->isActiveAndEnabled()) {
            r->visible_ = false;  // silently: see Renderer
            return;
        }
        bool now = SeenBy(*r, cameras);
        if (now == r->visible_) return;
        // Stored before the hooks run, because a hook may destroy the renderer, and a nested pass
        // must not report the same change twice.
        r->visible_ = now;
        Notify(*r, now);
    });
}

}  // namespace engine
