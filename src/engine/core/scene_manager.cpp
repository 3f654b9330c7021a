/*
 * Keeps one scene active beside the persistent one and replaces it through SwitchTo, which
 * destroys the old objects before running the new scene's builder. A direct load switches at once
 * outside a frame and is parked in pendingIndex inside one. Background loads gain progress in
 * AdvanceLoads and are activated in ApplyPending, which also performs the parked load. Scene
 * values are copies identified by handle, and a switch takes a new handle, so a copy of the
 * replaced scene stops counting as loaded.
 */
#include "engine/core/scene_manager.h"

#include <algorithm>

#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object_store.h"
#include "engine/core/process_state.h"

namespace engine {
namespace {

constexpr int kPersistentHandle = 0;
// A background load reaches the ready point (0.9) after this many frames.
constexpr int kLoadFrames = 2;

struct BuildEntry {
    std::string name;
    SceneManager::Builder builder;
};

struct SceneState {
    std::vector<BuildEntry> build;
    Scene active{1, -1, ""};  // an empty untitled scene until the first load
    int nextHandle = 2;
    int buildingHandle = -1;
    int pendingIndex = -1;  // a LoadScene waiting for the end of the frame
    std::vector<std::shared_ptr<AsyncOperation>> loads;
    bool loading = false;
};

SceneState& S() {
    static ResettableState<SceneState> s;
    return s.Get();
}

bool ValidIndex(int i) { return i >= 0 && i < static_cast<int>(S().build.size()); }

// Unloads the active scene (its non-persistent objects) and builds the one at index.
void SwitchTo(int index) {
    auto& s = S();
    // Without this, a builder that loads another scene directly would destroy the objects it is in
    // the middle of making.
    if (s.loading) {
        Log::Error("SceneManager: a scene cannot be loaded while another one is being built.");
        return;
    }
    s.loading = true;
    int old = s.active.handle;
    ObjectStore::DestroyScene(old);
    Scene scene{s.nextHandle++, index, s.build[static_cast<size_t>(index)].name};
    // Made active before the builder runs, and as a copy: what the builder changes in its Scene
    // argument does not reach GetActiveScene.
    s.active = scene;
    s.buildingHandle = scene.handle;
    {
        // The block ends batch while loading is still true but after buildingHandle is cleared.
        // creationSceneHandle then falls back to the active scene, which has the same handle.
        ConstructionScope batch;
        try {
            if (s.build[static_cast<size_t>(index)].builder) s.build[static_cast<size_t>(index)].builder(scene);
        } catch (const std::exception& e) {
            // The old scene is already gone, so the new one stays active with whatever the builder
            // made before it threw.
            Log::Error("SceneManager: building scene '" + scene.name + "' failed: " + e.what());
        }
        s.buildingHandle = -1;
    }
    s.loading = false;
}

}  // namespace

bool Scene::isLoaded() const { return handle == kPersistentHandle || handle == S().active.handle; }

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (auto& go : ObjectStore::objects())
        if (go->sceneHandle() == handle && !go->transform()->parent() && !go->IsPendingDestroy())
            out.push_back(go.get());
    return out;
}

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> fn) {
    if (done_) {
        fn(*this);
        return;
    }
    completed_.push_back(std::move(fn));
}

void SceneManager::AddToBuild(const std::string& name, Builder builder) {
    auto& b = S().build;
    auto it = std::find_if(b.begin(), b.end(), [&](const BuildEntry& e) { return e.name == name; });
    if (it != b.end()) {
        // Replacing in place keeps the build index of a known name and keeps names unique.
        it->builder = std::move(builder);
        return;
    }
    b.push_back({name, std::move(builder)});
}

void SceneManager::ClearBuild() { S().build.clear(); }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(S().build.size()); }

std::string SceneManager::NameOfBuildIndex(int index) {
    return ValidIndex(index) ? S().build[static_cast<size_t>(index)].name : std::string();
}

int SceneManager::BuildIndexOf(std::string_view name) {
    auto& b = S().build;
    for (size_t i = 0; i < b.size(); ++i)
        if (b[i].name == name) return static_cast<int>(i);
    return -1;
}

void SceneManager::LoadScene(int index) {
    if (!ValidIndex(index)) {
        Log::Error("SceneManager: scene with build index " + std::to_string(index) + " is not in the build.");
        return;
    }
    if (FrameLoop::inFrame()) {
        // There is one slot, so a later call in the same frame overwrites an earlier one.
        S().pendingIndex = index;
        return;
    }
    SwitchTo(index);
}

void SceneManager::LoadScene(std::string_view name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("SceneManager: scene '" + std::string(name) + "' is not in the build.");
        return;
    }
    LoadScene(index);
}

std::shared_ptr<AsyncOperation> SceneManager::StartAsync(int index) {
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex_ = index;
    // The list shares ownership, so the load goes on even when the caller drops the returned
    // pointer.
    S().loads.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index) {
    if (!ValidIndex(index)) {
        Log::Error("SceneManager: scene with build index " + std::to_string(index) + " is not in the build.");
        return nullptr;
    }
    return StartAsync(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("SceneManager: scene '" + std::string(name) + "' is not in the build.");
        return nullptr;
    }
    return StartAsync(index);
}

Scene SceneManager::GetActiveScene() { return S().active; }

Scene SceneManager::persistentScene() { return Scene{kPersistentHandle, -1, "DontDestroyOnLoad"}; }

int SceneManager::creationSceneHandle() {
    return S().buildingHandle >= 0 ? S().buildingHandle : S().active.handle;
}

bool SceneManager::IsSceneLoaded(int handle) { return handle == kPersistentHandle || handle == S().active.handle; }

void SceneManager::AdvanceLoads() {
    for (auto& op : S().loads) {
        if (op->done_ || op->progress_ >= 0.9f) continue;
        // With two load frames the progress goes 0.45, then 0.9; the clamp stops it at the ready
        // mark that ApplyPending tests.
        op->progress_ = std::min(0.9f, op->progress_ + 0.9f / kLoadFrames);
    }
}

void SceneManager::ApplyPending() {
    auto& s = S();
    // The first ready background load that may activate wins; it replaces the active scene.
    for (size_t i = 0; i < s.loads.size(); ++i) {
        auto op = s.loads[i];
        // A load held back by its caller is passed over and does not block later ones.
        if (op->progress_ < 0.9f || !op->allow_) continue;
        s.loads.erase(s.loads.begin() + static_cast<long>(i));
        SwitchTo(op->buildIndex_);
        op->progress_ = 1.0f;
        op->done_ = true;
        // done_ is already set, so a callback that calls OnCompleted runs the new function at once
        // and does not alter the vector being walked.
        auto callbacks = std::move(op->completed_);
        for (auto& cb : callbacks) cb(*op);
        break;
    }
    // Comes after the callbacks, so a LoadScene parked by one of them is applied in this same call
    // and replaces the scene just activated.
    if (s.pendingIndex >= 0) {
        int index = s.pendingIndex;
        s.pendingIndex = -1;
        SwitchTo(index);
    }
}

}  // namespace engine
