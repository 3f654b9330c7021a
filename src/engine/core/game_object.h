#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Component;
class Transform;
struct Scene;

// A scene object: a name, a tag, a layer, an active flag, a Transform and owned components.
// Objects are created into the scene being built, or else the active scene, and are owned by
// the engine; game code keeps raw pointers only for the moment and Handles across frames.
class GameObject final : public Object {
public:
    // Creates an object (under parent when given; local values identity).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // Creates an object whose transform is a subclass of Transform (a rect transform for UI).
    template <class TransformT>
    static GameObject* CreateWith(std::string name, Transform* parent = nullptr);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool CompareTag(std::string_view t) const { return tag == t; }

    Transform* transform() const { return transform_; }
    int sceneHandle() const { return sceneHandle_; }
    Scene scene() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool value);

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The objects of the direct children, and of the parent (null for a root).
    std::vector<GameObject*> childObjects() const;
    GameObject* parentObject() const;

    // Lookups over every live object (pending destroys included, as the engine does).
    static GameObject* Find(std::string_view name);  // active objects only; "a/b" paths allowed
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);
    static std::vector<GameObject*> AllObjects();

private:
    friend class ObjectStore;
    friend class Component;
    friend class Transform;
    friend class Object;
    GameObject() = default;
    Component* Attach(std::unique_ptr<Component> c);
    void MoveToScene(int handle);
    static GameObject* CreateInternal(std::string name, Transform* parent, std::unique_ptr<Transform> t);

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool destroying_ = false;
    int sceneHandle_ = 0;
};

}  // namespace engine

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

template <class TransformT>
GameObject* GameObject::CreateWith(std::string n, Transform* parent) {
    static_assert(std::is_base_of_v<Transform, TransformT>);
    return CreateInternal(std::move(n), parent, std::make_unique<TransformT>());
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsPendingDestroy()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsPendingDestroy()) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (GameObject* child : childObjects())
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (GameObject* child : childObjects())
        for (T* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* go = this; go; go = go->parentObject())
        if (auto* c = go->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    for (GameObject* go : AllObjects()) {
        if (!includeInactive && !go->activeInHierarchy()) continue;
        for (auto& c : go->components_) {
            auto* t = dynamic_cast<T*>(c.get());
            if (t && !c->IsPendingDestroy() && (includeInactive || c->enabled())) return t;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* go : AllObjects()) {
        if (!includeInactive && !go->activeInHierarchy()) continue;
        for (auto& c : go->components_) {
            auto* t = dynamic_cast<T*>(c.get());
            if (t && !c->IsPendingDestroy() && (includeInactive || c->enabled())) out.push_back(t);
        }
    }
    return out;
}

}  // namespace engine
