#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class Component;

// What a routine waits for. The frame loop resumes routines after the per-frame hooks, and
// end-of-frame waits after rendering (see frame_loop.h).
struct WaitState {
    enum class Kind { None, NextFrame, Seconds, RealSeconds, Until, EndOfFrame, Child };
    Kind kind = Kind::None;
    int frame = 0;        // NextFrame: resume in a frame after this one
    double until = 0;     // Seconds / RealSeconds: the clock value to reach
    std::function<bool()> predicate;  // Until
};

// A resumable routine: a coroutine returning Routine. Inside it:
//   co_await NextFrame{};            resume in the next frame
//   co_await WaitForSeconds{1.5f};   game time (scaled)
//   co_await WaitForSecondsRealtime{1.5f};
//   co_await WaitUntil{[&] { return done; }};   checked once per frame from the next frame on
//   co_await WaitWhile{[&] { return busy; }};
//   co_await WaitForEndOfFrame{};    after this frame's rendering
//   co_await OtherRoutine();         runs the inner routine to its end, then continues
// Start one with Component::StartRoutine; an exception escaping a routine is logged and ends it.
class Routine {
public:
    struct promise_type {
        WaitState wait;
        std::coroutine_handle<promise_type> child;   // the inner routine being awaited
        std::coroutine_handle<promise_type> parent;  // who awaits this one
        bool finished = false;
        bool failed = false;  // an exception escaped the body

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            finished = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(h_); }

    // Awaiting a routine inside another runs it as a child.
    bool await_ready() const noexcept { return !h_; }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
    void await_resume() const noexcept {}

private:
    Handle h_;
};

namespace detail {
struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(state); }
    void await_resume() const noexcept {}
};
}  // namespace detail

struct NextFrame {
    detail::WaitAwaiter operator co_await() const;
};
struct WaitForSeconds {
    float seconds;
    detail::WaitAwaiter operator co_await() const;
};
struct WaitForSecondsRealtime {
    float seconds;
    detail::WaitAwaiter operator co_await() const;
};
struct WaitUntil {
    std::function<bool()> predicate;
    detail::WaitAwaiter operator co_await() const;
};
struct WaitWhile {
    std::function<bool()> predicate;
    detail::WaitAwaiter operator co_await() const;
};
struct WaitForEndOfFrame {
    detail::WaitAwaiter operator co_await() const;
};

// Identifies a started routine; empty once it has ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool running() const;
    explicit operator bool() const { return running(); }
    int id() const { return id_; }

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(int id) : id_(id) {}
    int id_ = 0;
};

// Owns every running routine. The frame loop drives it.
class RoutineScheduler {
public:
    static RoutineHandle Start(Component* owner, Routine routine);
    static void Stop(const RoutineHandle& handle);
    static void StopAll(const Component* owner);
    // Resumes what waits on frames, time or conditions (after the per-frame hooks).
    static void ResumeFrameWaits();
    // Resumes what waits for the end of the frame.
    static void ResumeEndOfFrame();
    static int runningCount();
    static void Clear();
};

}  // namespace engine
