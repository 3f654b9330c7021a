#pragma once

#include <functional>

namespace engine {

// Every piece of process-wide state (statics, singletons, registries) registers a reset here
// the first time it is touched, so a test can bring the whole process back to a fresh start.
class ProcessState {
public:
    // Registers fn to run on ResetAll. Registrations themselves are never cleared.
    static void RegisterReset(std::function<void()> fn);
    // Runs every registered reset, most recent registration first.
    static void ResetAll();
};

// Holder of one static state value that resets itself to a default-constructed T.
// Usage: static T& State() { static ResettableState<T> s; return s.Get(); }
template <class T>
class ResettableState {
public:
    ResettableState() {
        ProcessState::RegisterReset([this] { value = T{}; });
    }
    T& Get() { return value; }

private:
    T value{};
};

}  // namespace engine
