#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/text.h"

namespace engine {

// The look of an immediate-mode control (the window draws it; fontSize 0 means the default 14).
struct GUIStyle {
    int fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    FontStyle fontStyle = FontStyle::Normal;
    Color textColor = Color::White();
};

struct GUISkin {
    GUIStyle label{0, TextAnchor::UpperLeft, FontStyle::Normal, Color::White()};
    GUIStyle box{0, TextAnchor::UpperCenter, FontStyle::Normal, Color::White()};
    GUIStyle button{0, TextAnchor::MiddleCenter, FontStyle::Normal, Color::White()};
};

enum class GuiControlType { Label, Box, Button };

// One control drawn this frame, in call order (later ones on top).
struct GuiControl {
    GuiControlType type = GuiControlType::Label;
    Rect rect;  // GUI coordinates: pixels, origin top-left, y down
    std::string text;
    GUIStyle style;
    Color color;            // GUI::color() when it was made (tints everything)
    Color backgroundColor;  // GUI::backgroundColor() (boxes and buttons)
    Color contentColor;     // GUI::contentColor() (texts)
    bool clicked = false;   // a button that returned true
};

// Immediate-mode controls for developer menus, called from OnGUI hooks. Each call records a
// control for this frame (the window draws controls() after the GUI phase); Button returns true
// when a click of this frame landed in its rectangle, and each click goes to the first button
// that claims it.
//
// Clicks: a touch (the mouse included) that went down and came up inside the rectangle, the
// frame it comes up; or a SyntheticClick. The frame's controls and clicks are taken in the
// post-render phase, just before the OnGUI hooks; the system registers itself on the first use
// of GUI after a reset (so a click made before any GUI call counts from the next frame).
class GUI {
public:
    static void Label(const Rect& rect, const std::string& text);
    static void Label(const Rect& rect, const std::string& text, const GUIStyle& style);
    static void Box(const Rect& rect, const std::string& text);
    static void Box(const Rect& rect, const std::string& text, const GUIStyle& style);
    static bool Button(const Rect& rect, const std::string& text);
    static bool Button(const Rect& rect, const std::string& text, const GUIStyle& style);

    static Color color();
    static void SetColor(Color c);
    static Color backgroundColor();
    static void SetBackgroundColor(Color c);
    static Color contentColor();
    static void SetContentColor(Color c);
    static const GUISkin& skin();
    static void SetSkin(const GUISkin& skin);

    // The controls of the current (or last finished) frame.
    static const std::vector<GuiControl>& controls();
    // A click at a GUI point, taken by the next GUI phase.
    static void SyntheticClick(Vector2 guiPoint);
    static Vector2 ScreenToGuiPoint(Vector2 screenPoint);
    static Vector2 GuiToScreenPoint(Vector2 guiPoint);

    // Starts a GUI frame: clears the controls and takes the frame's clicks (the system's work).
    static void BeginFrame();

private:
    static void Record(GuiControlType type, const Rect& rect, const std::string& text, const GUIStyle& style);
};

}  // namespace engine
