/*
 * Collects callables from other threads in one mutex-guarded list and runs them in batches on the
 * thread that calls RunPending. The lock covers only list access, never a running task, so tasks
 * may post more work.
 */
#include "engine/platform/main_thread_queue.h"

#include <exception>
#include <mutex>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/process_state.h"

namespace engine {
namespace {
struct QueueState {
    std::mutex mutex;
    std::vector<std::function<void()>> pending;
};

QueueState& State() {
    // Never destroyed: a worker thread may still post while the process exits.
    static QueueState* s = [] {
        auto* state = new QueueState();
        // Registered inside the static's initialiser, so it happens exactly once, on first use of
        // the queue.
        ProcessState::RegisterReset([state] {
            std::vector<std::function<void()>> dropped;
            {
                std::lock_guard lock(state->mutex);
                dropped.swap(state->pending);
            }
            // Destroyed outside the lock: a captured object's destructor may post.
        });
        return state;
    }();
    return *s;
}
}  // namespace

void MainThreadQueue::Post(std::function<void()> task) {
    // Calling an empty std::function would throw later in RunPending, so it is dropped here.
    if (!task) return;
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.pending.push_back(std::move(task));
}

void MainThreadQueue::RunPending() {
    auto& s = State();
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(s.mutex);
        // The swap empties the shared list in one step; anything posted from now on lands in the
        // next batch.
        batch.swap(s.pending);
    }
    for (auto& task : batch) {
        try {
            task();
        } catch (const std::exception& e) {
            Log::Error(std::string("MainThreadQueue: a posted task failed: ") + e.what());
        } catch (...) {
            Log::Error("MainThreadQueue: a posted task failed");
        }
    }
}

std::size_t MainThreadQueue::PendingCount() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.pending.size();
}

}  // namespace engine
