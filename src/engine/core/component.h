#pragma once

#include <functional>
#include <string>

#include "engine/core/object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Collider2D;
struct Collision;
struct Collision2D;
class Routine;
class RoutineHandle;

// A behaviour attached to a GameObject. The frame loop calls the hooks below; see frame_loop.h for
// the order within one frame.
//
// Creation: Awake runs once when the component first exists on an object that is active in the
// hierarchy. Inside a scene build or an Instantiate it runs after the whole batch is built (so the
// builder's field values and the template's other objects are already there); otherwise at once.
// OnEnable follows Awake, and runs again each time the component becomes enabled and active.
// Start runs once before the first Update, in the next frame's first-frame phase.
// OnDisable / OnDestroy run when it stops being active or is destroyed (OnDestroy only after Awake).
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    // The enabled flag of behaviours (the transform is always enabled).
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Resumable routines owned by this component: they stop when it is destroyed or its object
    // becomes inactive. The routine runs at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();
    // Calls fn after `delay` seconds of game time, as a routine of this component.
    RoutineHandle Invoke(std::function<void()> fn, float delay);

    // ---- hooks ----
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnGUI() {}
    virtual void OnPostRender() {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerStay(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionStay(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}
    virtual void OnTriggerEnter2D(Collider2D* other) {}
    virtual void OnTriggerStay2D(Collider2D* other) {}
    virtual void OnTriggerExit2D(Collider2D* other) {}
    virtual void OnCollisionEnter2D(const Collision2D& collision) {}
    virtual void OnCollisionStay2D(const Collision2D& collision) {}
    virtual void OnCollisionExit2D(const Collision2D& collision) {}

    // Lifecycle flags, read by the frame loop.
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

private:
    friend class GameObject;
    friend class ObjectStore;
    friend class FrameLoop;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    int registryIndex_ = -1;
};

}  // namespace engine

#include "engine/core/game_object.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
}  // namespace engine
