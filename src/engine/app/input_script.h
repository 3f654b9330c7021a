#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/input/input.h"

namespace engine {

// A file of timed input for scripted runs: JSON Lines, one event an object, in game-time order.
// Coordinates are logical window pixels (origin top left, y down), as a player sees the window:
//   {"t":1.5,"touch":"down|move|up|cancel","id":0,"x":640,"y":396}   one finger step
//   {"t":2,"click":[640,396]}                                         mouse press, a frame, release
//   {"t":3,"drag":[x0,y0,x1,y1],"frames":20}                          finger down, moves, up
//   {"t":4,"pinch":[cx,cy,span0,span1],"frames":20}                   two fingers spread or closed
//   {"t":5,"key":"Escape"}                                            key down, a frame, key up
//   {"t":5.5,"wheel":[x,y,notches]}                                   mouse moved there, wheel turned
//   {"t":6,"text":"abc"}                                              typed text
// "frames" is optional (default 10). Blank lines are skipped. Key names are the engine's KeyCode
// names ("Escape", "Space", "A", "Alpha1", "F5", "UpArrow" ...).
struct InputEvent {
    enum class Kind { Touch, Click, Drag, Pinch, Key, Text, Wheel };
    enum class TouchStep { Down, Move, Up, Cancel };

    int line = 0;
    double t = 0;
    Kind kind = Kind::Touch;
    TouchStep touch = TouchStep::Down;
    int id = 0;
    // Touch and click: x0, y0. Drag: from (x0, y0) to (x1, y1). Pinch: centre (x0, y0), spans x1 -> y1.
    // Wheel: at (x0, y0), x1 notches (> 0: away from the user).
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int frames = 10;
    KeyCode key = KeyCode::None;
    std::string text;
};

struct InputScript {
    static constexpr size_t kMaxFileBytes = 16u << 20;
    static constexpr int kMaxFrames = 100000;
    static constexpr int kMaxFingerId = 9;

    std::vector<InputEvent> events;

    // Checks every line before anything runs. On failure returns false with one line in error that
    // names the line number ("line 3: ..."). width/height: the logical window.
    static bool Parse(const std::string& text, InputScript& out, std::string& error, int width = 1280,
                      int height = 720);
    // Reads and parses a file; the error names the file and the line.
    static bool LoadFile(const std::string& path, InputScript& out, std::string& error, int width = 1280,
                         int height = 720);
    // The KeyCode of a name, KeyCode::None for an unknown one.
    static KeyCode KeyFromName(const std::string& name);
};

// Plays an InputScript through the Input::Synthetic* calls, exactly as SyntheticInput does in tests:
// the runner calls BeforeFrame with the game time at the start of each frame, and every event whose
// time has come starts then; an event that spans frames (click, drag, pinch, key) takes its next
// step before each following frame.
class InputScriptPlayer {
public:
    InputScriptPlayer(InputScript script, int logicalHeight = 720);

    void BeforeFrame(double gameSeconds);
    bool Done() const;

private:
    struct Active {
        const InputEvent* event;
        int step;
    };
    // Frames an event spans: one step before each.
    static int StepCount(const InputEvent& e);
    // Applies step `step` of the event; returns false when the event has no such step.
    bool ApplyStep(const InputEvent& e, int step) const;
    Vector2 Screen(float x, float y) const;

    InputScript script_;
    int logicalHeight_;
    size_t next_ = 0;
    std::vector<Active> active_;
};

}  // namespace engine
