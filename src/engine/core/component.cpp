/*
 * Gives components access to their object's data and passes enabling and routines on to
 * ObjectStore and RoutineScheduler. Lookups also work while no object is attached, giving null, an
 * empty name or the default tag.
 */
#include "engine/core/component.h"

#include "engine/core/object_store.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
    // The method returns a reference, so the fallback has to outlive the call.
    static const std::string empty;
    return gameObject_ ? gameObject_->name : empty;
}

const std::string& Component::tag() const {
    static const std::string untagged = "Untagged";
    return gameObject_ ? gameObject_->tag : untagged;
}

bool Component::CompareTag(const std::string& t) const { return tag() == t; }

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    // Changed before the store is told, so the store reads the new value.
    enabled_ = value;
    ObjectStore::OnEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
    // enabledCalled_ keeps this false until OnEnable has run, even when the flag and the object
    // are already on.
    return enabled_ && enabledCalled_ && gameObject_ && gameObject_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) { return RoutineScheduler::Start(this, std::move(routine)); }

void Component::StopRoutine(const RoutineHandle& handle) { RoutineScheduler::Stop(handle); }

void Component::StopAllRoutines() { RoutineScheduler::StopAll(this); }

namespace {
// Both parameters are taken by value so that they live in the coroutine's own frame; references
// could dangle by the time the wait ends.
Routine InvokeAfter(std::function<void()> fn, float delay) {
    co_await WaitForSeconds{delay};
    fn();
}
}  // namespace

RoutineHandle Component::Invoke(std::function<void()> fn, float delay) {
    return StartRoutine(InvokeAfter(std::move(fn), delay));
}

}  // namespace engine
