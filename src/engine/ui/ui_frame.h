#pragma once

namespace engine {

// The UI module's place in the frame: one input-phase system (after the Input module's own)
// that brings the canvases up to date with the screen and then dispatches the frame's pointer
// events (EventSystem). Registered the first time a canvas or an event system is enabled after a
// reset.
class UiFrame {
public:
    static void EnsureRegistered();
    // What the system runs each frame (tests and the window may call it directly).
    static void Run();
};

}  // namespace engine
