/*
 * Keeps the state behind the immediate-mode calls: recorded controls, claimable clicks, and the
 * colours and skin for the next controls. The first access to the state registers BeginFrame,
 * which empties the control and click lists and refills the clicks from synthetic points and
 * finished touches. Label, Box and Button then append controls, and Button also looks for a click
 * to claim. Colours, skin and open presses carry over from frame to frame.
 */
#include "engine/ui/gui.h"

#include <map>

#include "engine/core/frame_loop.h"
#include "engine/core/process_state.h"
#include "engine/input/input.h"
#include "engine/platform/device.h"

namespace engine {
namespace {

struct Click {
    Vector2 press, release;  // GUI points
    bool used = false;
};

struct GuiState {
    bool registered = false;
    std::vector<GuiControl> controls;
    std::vector<Click> clicks;           // this frame's
    std::vector<Vector2> synthetic;      // for the next frame
    std::map<int, Vector2> pressPoints;  // finger id -> where it went down
    Color color = Color::White();
    Color backgroundColor = Color::White();
    Color contentColor = Color::White();
    GUISkin skin;
};

GuiState& S() {
    static ResettableState<GuiState> s;
    auto& st = s.Get();
    // The flag is part of the resettable state, so the first use after a reset registers the
    // system again.
    if (!st.registered) {
        st.registered = true;
        FrameLoop::AddSystem(FramePhase::PostRender, [] { GUI::BeginFrame(); });
    }
    return st;
}

// All four edges count as inside, so a click on an edge shared by two buttons goes to the one
// called first.
bool Inside(const Rect& r, Vector2 p) { return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax(); }

}  // namespace

// Flips y about the screen height: on a screen 1080 high, y 1000 becomes 80. The flip is its own
// inverse, which is why both directions use the same formula.
Vector2 GUI::ScreenToGuiPoint(Vector2 p) { return {p.x, static_cast<float>(Device::ScreenHeight()) - p.y}; }
Vector2 GUI::GuiToScreenPoint(Vector2 p) { return {p.x, static_cast<float>(Device::ScreenHeight()) - p.y}; }

void GUI::BeginFrame() {
    auto& s = S();
    s.controls.clear();
    s.clicks.clear();
    // Press and release are the same point, so a synthetic click needs only to lie inside the
    // button.
    for (Vector2 p : s.synthetic) s.clicks.push_back({p, p, false});
    s.synthetic.clear();
    for (const Touch& t : Input::touches()) {
        Vector2 g = ScreenToGuiPoint(t.position);
        if (t.phase == TouchPhase::Began) {
            s.pressPoints[t.fingerId] = g;
        } else if (t.phase == TouchPhase::Ended) {
            // A touch whose start was not recorded here gives no click, because there is no press
            // point to test.
            auto it = s.pressPoints.find(t.fingerId);
            if (it != s.pressPoints.end()) {
                s.clicks.push_back({it->second, g, false});
                s.pressPoints.erase(it);
            }
        } else if (t.phase == TouchPhase::Canceled) {
            s.pressPoints.erase(t.fingerId);
        }
    }
}

void GUI::Record(GuiControlType type, const Rect& rect, const std::string& text, const GUIStyle& style) {
    auto& s = S();
    GuiControl c;
    c.type = type;
    c.rect = rect;
    c.text = text;
    c.style = style;
    // The colours are copied at the time of the call, so a later SetColor affects only the
    // controls that follow.
    c.color = s.color;
    c.backgroundColor = s.backgroundColor;
    c.contentColor = s.contentColor;
    s.controls.push_back(std::move(c));
}

void GUI::Label(const Rect& rect, const std::string& text) { Label(rect, text, S().skin.label); }
void GUI::Label(const Rect& rect, const std::string& text, const GUIStyle& style) {
    Record(GuiControlType::Label, rect, text, style);
}
void GUI::Box(const Rect& rect, const std::string& text) { Box(rect, text, S().skin.box); }
void GUI::Box(const Rect& rect, const std::string& text, const GUIStyle& style) {
    Record(GuiControlType::Box, rect, text, style);
}
bool GUI::Button(const Rect& rect, const std::string& text) { return Button(rect, text, S().skin.button); }

bool GUI::Button(const Rect& rect, const std::string& text, const GUIStyle& style) {
    Record(GuiControlType::Button, rect, text, style);
    auto& s = S();
    for (auto& click : s.clicks) {
        // A click that does not fit stays unused and remains available to later buttons; dragging
        // off the button before release therefore claims nothing.
        if (click.used || !Inside(rect, click.press) || !Inside(rect, click.release)) continue;
        click.used = true;
        // Record has just appended this button, so the last control is the one to mark.
        s.controls.back().clicked = true;
        return true;
    }
    return false;
}

Color GUI::color() { return S().color; }
void GUI::SetColor(Color c) { S().color = c; }
Color GUI::backgroundColor() { return S().backgroundColor; }
void GUI::SetBackgroundColor(Color c) { S().backgroundColor = c; }
Color GUI::contentColor() { return S().contentColor; }
void GUI::SetContentColor(Color c) { S().contentColor = c; }
const GUISkin& GUI::skin() { return S().skin; }
void GUI::SetSkin(const GUISkin& skin) { S().skin = skin; }
const std::vector<GuiControl>& GUI::controls() { return S().controls; }
void GUI::SyntheticClick(Vector2 guiPoint) { S().synthetic.push_back(guiPoint); }

}  // namespace engine
