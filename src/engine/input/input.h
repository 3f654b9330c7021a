#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen during this frame. Screen positions are in pixels, origin at the
// bottom-left corner, y up.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 rawPosition;    // as the platform reported it; no filtering here, so equal to position
    Vector2 deltaPosition;  // since the previous frame
    float deltaTime = 0;    // since the previous change of this touch
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
    None, Escape, Space, Return, Backspace, Tab, LeftShift, RightShift, LeftControl, RightControl,
    LeftAlt, RightAlt, UpArrow, DownArrow, LeftArrow, RightArrow,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, BackQuote, Mouse0, Mouse1, Mouse2
};

// The frame's input, refreshed once per frame in the input phase from what the platform (the window
// backend, or a test through the Synthetic* calls) reported since the previous frame. Main thread only.
//
// Touches (BeginFrame builds the list, oldest touch first):
//   - a finger that went down this frame is Began (even if it also moved; deltaPosition 0);
//   - one that moved is Moved, with deltaPosition since the previous frame; one held still is
//     Stationary;
//   - one that lifted is Ended, one the platform gave up on is Canceled: reported for exactly one
//     frame, then removed.
//   Nothing is lost: a finger takes at most one step per frame and the rest of its events wait for
//   the next frame, so a down and up within one frame show Began in that frame and Ended in the next;
//   likewise a key pressed and released within one frame is down in that frame and up in the next.
//   deltaTime is the real time since the touch's previous change (0 when it begins). tapCount counts
//   quick successive touches at one place: a touch that begins within kMultiTapSeconds of the end of
//   the previous touch and within kMultiTapPixels of where it ended gets the previous count + 1.
// The mouse as a touch: while mouse button 0 is held, the mouse is reported as the touch with finger
//   id 0 (Began on the press, Ended on the release), unless real touches exist: a press while any real
//   touch is in the list makes no touch, and a real finger going down ends the mouse touch (Canceled)
//   and itself begins the frame after, so two touches never share finger id 0.
// Touches as the mouse (simulateMouseWithTouches, on by default): the first real finger to go down
//   while no other real finger is on the screen also drives mousePosition and mouse button 0 until it
//   lifts, so code that reads the mouse works on a touch screen. It never makes a mouse touch.
// Mouse buttons 0-2 are also the keys Mouse0-Mouse2 (GetKey(KeyCode::Mouse0) == GetMouseButton(0)).
class Input {
public:
    static int touchCount();
    static Touch GetTouch(int index);  // index in [0, touchCount); a default Touch otherwise
    static const std::vector<Touch>& touches();
    // The mouse, which is also reported as the touch with finger id 0 while button 0 is held (see
    // above). mousePosition keeps its last value when the mouse or simulating finger stops.
    static Vector2 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown();
    // Mouse wheel notches of this frame (y > 0: away from the user); zero without a wheel.
    static Vector2 mouseScrollDelta();
    // When off, only the first finger is reported; fingers that go down while another real touch is
    // in the list are ignored until they lift. On by default.
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool value);
    static bool simulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool value);
    // Text typed this frame (for input fields), UTF-8, in typing order.
    static const std::string& inputString();

    // Successive touches closer than this in time (end to next begin) and space count as multi-taps.
    static constexpr double kMultiTapSeconds = 0.3;
    static constexpr float kMultiTapPixels = 40;

    // ---- platform side: the window backend and tests report events (queued, in order); the next
    // BeginFrame applies them. Events of unknown fingers (a move or lift of a finger that is not
    // down) are dropped; a second down of a finger that is down counts as a move; a key pressed while
    // already down (auto-repeat) changes nothing. Buttons other than 0-2 are ignored.
    static void SyntheticTouchDown(int fingerId, Vector2 screenPos);
    static void SyntheticTouchMove(int fingerId, Vector2 screenPos);
    static void SyntheticTouchUp(int fingerId, Vector2 screenPos);
    static void SyntheticTouchCancel(int fingerId);
    static void SyntheticMouseMove(Vector2 screenPos);
    static void SyntheticMouseButton(int button, bool down);
    static void SyntheticKey(KeyCode key, bool down);
    static void SyntheticText(const std::string& utf8);
    // Wheel notches (y > 0: away from the user); they add up until the next frame takes them.
    static void SyntheticMouseWheel(Vector2 notches);
    // Called by the frame loop at the start of each frame (input phase): applies the queued events,
    // builds the frame's touches and key edges, then feeds the gesture recognizers (Gestures::Update).
    // A second call within the same frame-loop frame does nothing; outside a frame each call is a frame.
    static void BeginFrame();
};

}  // namespace engine
