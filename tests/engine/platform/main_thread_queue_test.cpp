/*
 * Checks the queue that carries work from other threads to the thread that calls RunPending. Post
 * stores a task and returns, and RunPending later executes the stored tasks in order on its
 * caller's thread. The queue is shared by the whole process, so the fixture resets it around each
 * test. Ordering, tasks that post further tasks, tasks that throw and dropped work are covered one
 * by one.
 */
#include "engine/platform/main_thread_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/process_state.h"

namespace engine {
namespace {

class MainThreadQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProcessState::ResetAll();
        Log::SetEchoToStderr(false);
    }
    void TearDown() override { ProcessState::ResetAll(); }
};

TEST_F(MainThreadQueueTest, PostFromAnotherThreadRunsOnTheNextRunPendingOnTheCaller) {
    int runs = 0;
    std::thread::id ranOn;
    std::thread worker([&] {
        MainThreadQueue::Post([&] {
            ++runs;
            ranOn = std::this_thread::get_id();
        });
    });
    // Joining guarantees that the post has happened before the checks. The task runs on this
    // thread, so the plain variables it writes need no lock.
    worker.join();
    EXPECT_EQ(runs, 0);  // posting never runs the task
    EXPECT_EQ(MainThreadQueue::PendingCount(), 1u);

    MainThreadQueue::RunPending();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    // A second call must find nothing, since a task is removed once it has been run.
    MainThreadQueue::RunPending();
    EXPECT_EQ(runs, 1);
}

TEST_F(MainThreadQueueTest, KeepsEachThreadsPostingOrder) {
    constexpr int kThreads = 4, kPerThread = 200;
    std::vector<std::pair<int, int>> ran;  // only touched on this thread
    std::vector<std::thread> workers;
    std::atomic<int> finished = 0;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&ran, &finished, t] {
            for (int i = 0; i < kPerThread; ++i) {
                MainThreadQueue::Post([&ran, t, i] { ran.emplace_back(t, i); });
            }
            // Counted after the worker's last post, so when the loop below sees 4 there are no
            // posts to come, though some tasks may still be waiting for the final RunPending.
            ++finished;
        });
    }
    // Run while the workers post: whatever a call picks up must still come out in order.
    while (finished < kThreads) {
        MainThreadQueue::RunPending();
        std::this_thread::yield();
    }
    for (auto& w : workers) w.join();
    MainThreadQueue::RunPending();
    ASSERT_EQ(ran.size(), static_cast<size_t>(kThreads * kPerThread));
    std::vector<int> next(kThreads, 0);
    // Holds the next index expected from each thread. Tasks of different threads may interleave
    // freely, but within one thread the indices must run 0, 1, 2 up to 199.
    for (auto [t, i] : ran) EXPECT_EQ(i, next[t]++) << "thread " << t;
}

// RunPending takes just the tasks that were waiting when it began. A task that keeps reposting
// itself thus runs once per call and cannot trap the caller in an endless loop.
TEST_F(MainThreadQueueTest, PostWhileRunningWaitsForTheNextRunPending) {
    std::vector<std::string> log;
    MainThreadQueue::Post([&] {
        log.push_back("a");
        MainThreadQueue::Post([&] {
            log.push_back("continuation");
            MainThreadQueue::Post([&] { log.push_back("third frame"); });
        });
    });
    MainThreadQueue::Post([&] { log.push_back("b"); });

    MainThreadQueue::RunPending();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    MainThreadQueue::RunPending();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "continuation"}));
    MainThreadQueue::RunPending();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "continuation", "third frame"}));
    EXPECT_EQ(MainThreadQueue::PendingCount(), 0u);
}

TEST_F(MainThreadQueueTest, AThrowingTaskIsLoggedAndTheRestRun) {
    std::vector<std::string> errors;
    Log::AddListener([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errors.push_back(line);
    });
    int after = 0;
    MainThreadQueue::Post([] { throw std::runtime_error("transfer vanished"); });
    // A thrown value that is not a std::exception has no message to quote, so its log line ends
    // without a detail.
    MainThreadQueue::Post([] { throw 7; });
    MainThreadQueue::Post([&] { ++after; });
    MainThreadQueue::Post(nullptr);  // ignored
    MainThreadQueue::RunPending();
    EXPECT_EQ(after, 1);
    EXPECT_EQ(errors, (std::vector<std::string>{"MainThreadQueue: a posted task failed: transfer vanished",
                                                "MainThreadQueue: a posted task failed"}));
}

TEST_F(MainThreadQueueTest, ResetDropsPendingWork) {
    int runs = 0;
    MainThreadQueue::Post([&] { ++runs; });
    ProcessState::ResetAll();
    EXPECT_EQ(MainThreadQueue::PendingCount(), 0u);
    MainThreadQueue::RunPending();
    EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace engine
