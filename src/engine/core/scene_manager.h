#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene. The persistent objects live in the pseudo-scene "DontDestroyOnLoad".
struct Scene {
    int handle = -1;
    int buildIndex = -1;
    std::string name;
    bool IsValid() const { return handle >= 0; }
    bool isLoaded() const;
    std::vector<GameObject*> GetRootGameObjects() const;
    bool operator==(const Scene& o) const { return handle == o.handle; }
};

// A background scene load. Progress climbs to 0.9 while the scene "loads"; it stays at 0.9 while
// activation is held and becomes 1 with isDone once the scene has replaced the active one.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation() const { return allow_; }
    // Allowing twice is harmless.
    void SetAllowSceneActivation(bool allow) { allow_ = allow; }
    // Runs once the operation is done (at once if it already is).
    void OnCompleted(std::function<void(AsyncOperation&)> fn);

private:
    friend class SceneManager;
    int buildIndex_ = -1;
    float progress_ = 0;
    bool done_ = false;
    bool allow_ = true;
    bool activating_ = false;
    std::vector<std::function<void(AsyncOperation&)>> completed_;
};

// The build list (scene names by index), their builders, and loading.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    // Registers a scene at the next build index (or replaces the builder of a known name).
    static void AddToBuild(const std::string& name, Builder builder);
    static void ClearBuild();
    static int sceneCountInBuildSettings();
    static std::string NameOfBuildIndex(int index);  // empty when out of range
    static int BuildIndexOf(std::string_view name);  // -1 when unknown

    // Replaces the active scene. Inside a frame the switch happens at the end of that frame;
    // outside one it happens at once. An unknown name or index logs an error and does nothing.
    static void LoadScene(int buildIndex);
    static void LoadScene(std::string_view name);
    // Background load; returns null (and logs) for an unknown scene.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

    static Scene GetActiveScene();
    static Scene persistentScene();

    // Frame loop use: advances background loads and performs pending switches.
    static void AdvanceLoads();
    static void ApplyPending();
    // The scene objects are created into while a builder runs, else the active scene.
    static int creationSceneHandle();
    // Objects created from now on go into the scene with this handle (used while building).
    static bool IsSceneLoaded(int handle);

private:
    static std::shared_ptr<AsyncOperation> StartAsync(int index);
};

}  // namespace engine
