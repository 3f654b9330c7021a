/*
 * Holds the application's flags and settings in one shared state and passes quit, pause and focus
 * changes on to components. Quit only leaves a request that can be read back through quitRequested
 * and exitCode; the hooks run when NotifyQuit is called. The Notify methods share
 * ForEachLiveComponent, which picks its targets before it calls the first hook.
 */
#include "engine/core/application.h"

#include "engine/core/game_object.h"
#include "engine/core/object_store.h"
#include "engine/core/process_state.h"
#include "engine/storage/player_prefs.h"

namespace engine {
namespace {
struct AppState {
    bool quitRequested = false;
    bool quitting = false;
    bool paused = false;
    int exitCode = 0;
    int targetFrameRate = -1;
    bool repeatable = false;
    ThreadPriority backgroundLoadingPriority = ThreadPriority::BelowNormal;
#ifdef NDEBUG
    bool debugBuild = false;
#else
    bool debugBuild = true;
#endif
};
AppState& S() {
    static ResettableState<AppState> s;
    return s.Get();
}

// Handles are collected first because a hook may create or destroy components and so change the
// list being walked. Components added by a hook are not visited, and a handle that no longer
// yields one is skipped. Activity is checked only while collecting, so a component switched off by
// an earlier hook is still called.
template <class Fn>
void ForEachLiveComponent(Fn fn) {
    std::vector<Handle<Component>> all;
    for (Component* c : ObjectStore::components())
        if (c && c->isActiveAndEnabled()) all.emplace_back(c);
    for (auto& h : all)
        if (Component* c = h.Get()) fn(c);
}
}  // namespace

void Application::Quit(int code) {
    // A second request before the stop replaces the exit code of the first.
    S().quitRequested = true;
    S().exitCode = code;
}
bool Application::quitRequested() { return S().quitRequested; }
int Application::exitCode() { return S().exitCode; }
bool Application::isQuitting() { return S().quitting; }
bool Application::isPaused() { return S().paused; }

void Application::NotifyQuit() {
    if (S().quitting) return;
    // Set before the hooks run, so isQuitting() is already true inside them and a nested
    // NotifyQuit returns at once.
    S().quitting = true;
    ForEachLiveComponent([](Component* c) { SafeInvoke(c, "OnApplicationQuit", [](Component* x) { x->OnApplicationQuit(); }); });
    // Saved last, so that preferences written in OnApplicationQuit are flushed too.
    PlayerPrefs::Save();
}

void Application::NotifyPause(bool paused) {
    // The state starts as not paused, so a first NotifyPause(false) calls nobody.
    if (S().paused == paused) return;
    S().paused = paused;
    if (paused)
        ForEachLiveComponent([](Component* c) { SafeInvoke(c, "OnApplicationPause", [](Component* x) { x->OnApplicationPause(true); }); });
    else
        ForEachLiveComponent([](Component* c) { SafeInvoke(c, "OnApplicationPause", [](Component* x) { x->OnApplicationPause(false); }); });
}

void Application::NotifyFocus(bool focused) {
    // No focus state is kept, so unlike pause, repeating the same value notifies the components
    // again.
    if (focused)
        ForEachLiveComponent([](Component* c) { SafeInvoke(c, "OnApplicationFocus", [](Component* x) { x->OnApplicationFocus(true); }); });
    else
        ForEachLiveComponent([](Component* c) { SafeInvoke(c, "OnApplicationFocus", [](Component* x) { x->OnApplicationFocus(false); }); });
}

int Application::targetFrameRate() { return S().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }
bool Application::isDebugBuild() { return S().debugBuild; }
void Application::SetDebugBuild(bool value) { S().debugBuild = value; }
bool Application::isRepeatable() { return S().repeatable; }
void Application::SetRepeatable(bool value) { S().repeatable = value; }
ThreadPriority Application::backgroundLoadingPriority() { return S().backgroundLoadingPriority; }
void Application::SetBackgroundLoadingPriority(ThreadPriority priority) { S().backgroundLoadingPriority = priority; }

}  // namespace engine
