/*
 * Runs one frame of the engine by calling the other modules in a fixed order. Step feeds the
 * clocks, polls input and loads, runs the fixed steps the accumulator has earned, then the
 * per-frame hooks, and ends with destroys and scene changes. Component hooks go through
 * ForEachStarted and module callbacks through RunSystems. The system list, the leftover fixed time
 * and the real clock share one LoopState, reached through S().
 */
#include "engine/core/frame_loop.h"

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object_store.h"
#include "engine/core/process_state.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/net/web_request.h"
#include "engine/platform/main_thread_queue.h"
#include "engine/tween/tween_update.h"

namespace engine {
namespace {

struct System {
    int id;
    FramePhase phase;
    std::function<void()> fn;
};

struct LoopState {
    std::vector<System> systems;
    int nextId = 1;
    bool inFrame = false;
    double fixedAccumulator = 0;
    double realNow = 0;
};

LoopState& S() {
    static ResettableState<LoopState> s;
    return s.Get();
}

void RunSystems(FramePhase phase) {
    // Iterates a copy, so a system may add or remove systems while it runs. One removed during the
    // pass is still called in it, and one added waits for the next pass of its phase.
    auto snapshot = S().systems;
    for (auto& sys : snapshot)
        if (sys.phase == phase) sys.fn();
}

// Calls a hook on every started, active and enabled component that existed when the phase began.
template <void (*Call)(Component*)>
void ForEachStarted(const char* hook) {
    const auto& list = ObjectStore::components();
    // The count is taken once and entries are read by index, so a component appended by a hook is
    // not visited in this pass. Entries can be null, hence the check before each call.
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->started() || c->IsPendingDestroy() || !c->isActiveAndEnabled()) continue;
        SafeInvoke(c, hook, Call);
    }
}

void CallFixedUpdate(Component* c) { c->FixedUpdate(); }
void CallUpdate(Component* c) { c->Update(); }
void CallLateUpdate(Component* c) { c->LateUpdate(); }
void CallPostRender(Component* c) { c->OnPostRender(); }
void CallGui(Component* c) { c->OnGUI(); }

// At most this many fixed steps in one frame, so a long frame cannot spiral.
constexpr int kMaxFixedStepsPerFrame = 20;

}  // namespace

bool FrameLoop::inFrame() { return S().inFrame; }

int FrameLoop::AddSystem(FramePhase phase, std::function<void()> fn) {
    auto& s = S();
    s.systems.push_back({s.nextId, phase, std::move(fn)});
    return s.nextId++;
}

void FrameLoop::RemoveSystem(int id) {
    std::erase_if(S().systems, [id](const System& sys) { return sys.id == id; });
}

void FrameLoop::Step(float dt) { Step(dt, dt); }

void FrameLoop::Step(float dt, double realDt) {
    auto& s = S();
    s.realNow += realDt;
    Time::BeginFrame(dt, s.realNow);
    s.inFrame = true;

    // 1. input
    MainThreadQueue::RunPending();
    WebRequests::Update();
    SceneManager::AdvanceLoads();
    Input::BeginFrame();
    RunSystems(FramePhase::Input);

    // 2. fixed steps (a microsecond of slack absorbs float rounding of frame times such as 0.05 s)
    s.fixedAccumulator += Time::deltaTime();
    int steps = 0;
    const double fixed = Time::fixedDeltaTime();
    // With a fixed step of 0.02 s and a frame of 0.05 s, two steps run and 0.01 s carries over, so
    // the next such frame runs three.
    while (s.fixedAccumulator + 1e-6 >= fixed && steps < kMaxFixedStepsPerFrame) {
        s.fixedAccumulator -= fixed;
        ++steps;
        Time::AdvanceFixedTime();
        Time::BeginFixedStep();
        ForEachStarted<CallFixedUpdate>("FixedUpdate");
        RunSystems(FramePhase::FixedPhysics);
        Time::EndFixedStep();
    }
    // At the limit the backlog is dropped: with 0.02 s steps, a 1 s frame simulates 0.4 s and
    // discards the other 0.6 s.
    if (steps == kMaxFixedStepsPerFrame) s.fixedAccumulator = 0;

    // 3-8
    ObjectStore::RunStarts();
    ForEachStarted<CallUpdate>("Update");
    RoutineScheduler::ResumeFrameWaits();
    TweenUpdate();
    ForEachStarted<CallLateUpdate>("LateUpdate");
    RunSystems(FramePhase::Render);
    ForEachStarted<CallPostRender>("OnPostRender");
    RunSystems(FramePhase::PostRender);
    ForEachStarted<CallGui>("OnGUI");
    RunSystems(FramePhase::Gui);

    // 9-11
    RoutineScheduler::ResumeEndOfFrame();
    ObjectStore::RunDeferredDestroys();
    ObjectStore::Compact();
    // Cleared before scenes are applied, so code run by that call sees inFrame() return false.
    s.inFrame = false;
    SceneManager::ApplyPending();
    ObjectStore::Compact();
}

}  // namespace engine
