#pragma once

#include <memory>
#include <string>

namespace engine {

class Object;
class GameObject;

namespace detail {
// Shared by an object and every handle to it; cleared when the object is really destroyed.
struct ObjectToken {
    Object* ptr = nullptr;
};
}  // namespace detail

// Base of scene objects and components: a name, an id and the liveness token that handles read.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return instanceId_; }
    // True once Destroy was called; the object stays usable until it is destroyed at the end of
    // the frame (handles read as empty from then on).
    bool IsPendingDestroy() const { return pendingDestroy_; }

    // Deferred destroy: the object (a GameObject with its children and components, or one
    // component) goes at the end of the current frame, or after `delay` seconds of game time.
    static void Destroy(Object* object, float delay = 0);
    // Destroys now: hooks run and handles read as empty when this returns.
    static void DestroyImmediate(Object* object);
    // Keeps a root object (and its children) alive across scene loads.
    static void DontDestroyOnLoad(GameObject* object);

    const std::shared_ptr<detail::ObjectToken>& Token() const { return token_; }

protected:
    friend class ObjectStore;
    std::shared_ptr<detail::ObjectToken> token_;
    bool pendingDestroy_ = false;

private:
    int instanceId_;
};

// A weak reference to an object or component. A destroyed one reads as empty (null).
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}  // NOLINT
    Handle(T* p) : token_(p ? p->Token() : nullptr) {}  // NOLINT: implicit, like assigning a reference
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& o) : Handle(o.Get()) {}  // NOLINT

    T* Get() const { return token_ && token_->ptr ? static_cast<T*>(token_->ptr) : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }  // NOLINT
    void Reset() { token_.reset(); }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    std::shared_ptr<detail::ObjectToken> token_;
};

}  // namespace engine
