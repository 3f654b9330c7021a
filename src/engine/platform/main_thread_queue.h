#pragma once

#include <cstddef>
#include <functional>

namespace engine {

// Hands work from other threads (web transfers, SDK workers, texture workers) to the main thread.
// The frame loop calls RunPending once per frame, on the main thread. ProcessState::ResetAll drops
// work that has not run.
class MainThreadQueue {
public:
    // Any thread. The task runs on the main thread at the next RunPending.
    static void Post(std::function<void()> task);
    // Main thread, once per frame. Runs, in posting order, exactly the tasks posted before this call;
    // a task posted while they run (a continuation) waits for the next call, i.e. the next frame.
    // A task that throws is logged and the rest still run.
    static void RunPending();
    // Any thread; tasks waiting for the next RunPending.
    static std::size_t PendingCount();
};

}  // namespace engine
