#pragma once

#include <functional>
#include <string>

#include "engine/core/game_object.h"

namespace engine {

// An object template: a name and a builder that fills in a fresh root object (components, field
// values, children). Instantiating runs the builder as one construction batch, so Awake sees the
// finished copy.
// A template whose root must carry a Transform subclass (a UI template's rect transform) names the
// factory, e.g. &GameObject::CreateWith<RectTransform>.
struct Prefab {
    using RootFactory = GameObject* (*)(std::string name, Transform* parent);
    std::string name;
    std::function<void(GameObject&)> build;
    RootFactory createRoot = nullptr;  // null: a plain Transform
    explicit operator bool() const { return static_cast<bool>(build); }
};

// Clones are named after the template with "(Clone)" appended.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

// Returns the component of type T on a fresh copy of the template (null if it has none).
template <class T>
T* InstantiateAs(const Prefab& prefab, Transform* parent = nullptr) {
    GameObject* go = Instantiate(prefab, parent);
    return go ? go->GetComponent<T>() : nullptr;
}

// The "only one copy lives" pattern of persistent singletons: when `instance` is empty (a destroyed
// one counts as empty) self becomes the instance and its object persistent, and true is returned;
// otherwise self's object is destroyed at once and false is returned (self is gone: return at once).
template <class T>
bool ClaimPersistentInstance(Handle<T>& instance, T* self) {
    if (instance && instance.Get() != self) {
        Object::DestroyImmediate(self->gameObject());
        return false;
    }
    instance = self;
    Object::DontDestroyOnLoad(self->gameObject());
    return true;
}

}  // namespace engine
