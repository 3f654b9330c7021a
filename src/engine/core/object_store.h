#pragma once

#include <memory>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Component;
class GameObject;

// Owner of every GameObject and the registry of components the frame loop walks. Engine-internal:
// game code uses GameObject, Component and Object.
class ObjectStore {
public:
    static GameObject* Adopt(std::unique_ptr<GameObject> go);
    static const std::vector<std::unique_ptr<GameObject>>& objects();
    // Components in creation order; destroyed ones leave null slots until Compact.
    static const std::vector<Component*>& components();

    // Lifecycle.
    static void OnAttached(Component* c);
    static void OnActiveChanged(GameObject* go, bool nowActive);
    static void OnEnabledChanged(Component* c);
    static void DestroyNow(Object* o);
    static void DestroyLater(Object* o, float delay);
    static void DestroyScene(int sceneHandle);
    static void RunDeferredDestroys();
    static void RunStarts();
    static void Compact();
    static void DestroyAll();

    // Awake of components made inside a construction batch waits for the batch's end.
    static void BeginConstruction();
    static void EndConstruction();
    static int nextInstanceId();
};

// A construction batch (a scene build, an Instantiate): Awake and OnEnable of the components
// made inside run when the outermost batch ends, in creation order.
class ConstructionScope {
public:
    ConstructionScope() { ObjectStore::BeginConstruction(); }
    ~ConstructionScope() { ObjectStore::EndConstruction(); }
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
};

// Calls a hook, logging (not propagating) anything it throws.
void SafeInvoke(Component* c, const char* hookName, void (*call)(Component*));

}  // namespace engine
