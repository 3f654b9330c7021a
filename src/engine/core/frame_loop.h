#pragma once

#include <functional>

namespace engine {

// One frame, in this order:
//   1. input: the main-thread task queue, web requests polled, background scene loads advanced,
//      Input systems (touches, keys)
//   2. fixed steps, as many as the accumulated scaled time asks (each: FixedUpdate hooks, then the
//      FixedPhysics systems, which step physics and send contact/trigger callbacks)
//   3. first-frame hooks (Start) of components that have not started
//   4. per-frame hooks (Update)
//   5. routines resumed (frame, time and condition waits)
//   6. tweens and delayed calls
//   7. late per-frame hooks (LateUpdate)
//   8. rendering (Render systems), post-render hooks, GUI (OnGUI)
//   9. end-of-frame routines
//  10. deferred destroys (Destroy calls of this frame, and delayed ones that are due)
//  11. pending scene activation (LoadScene, background loads allowed to activate)
enum class FramePhase { Input, FixedPhysics, Render, PostRender, Gui };

class FrameLoop {
public:
    // Runs one frame of dt seconds (unscaled). Real time advances by realDt (defaults to dt).
    static void Step(float dt);
    static void Step(float dt, double realDt);
    static bool inFrame();
    // Systems of the other engine modules (input, physics, rendering) hook into phases.
    // Returns an id for RemoveSystem.
    static int AddSystem(FramePhase phase, std::function<void()> fn);
    static void RemoveSystem(int id);
};

}  // namespace engine
