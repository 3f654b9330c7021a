#pragma once

#include <string>
#include <vector>

#include "engine/ui/graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// A piece of a laid-out text with one look, placed in the text's local space.
struct TextRun {
    std::string text;  // the visible characters (tags removed), UTF-8
    Color color;       // the run's colour before the graphic's tint and groups
    float fontSize = 0;
    bool bold = false;
    bool italic = false;
    int line = 0;
    float x = 0;      // left edge
    float y = 0;      // bottom of its line
    float width = 0;  // advance of the run
};

struct TextLayout {
    struct Line {
        float y = 0;  // bottom edge, local space
        float height = 0;
        float width = 0;
        float x = 0;  // left edge after alignment
    };
    std::vector<Line> lines;
    std::vector<TextRun> runs;
    // Caret positions (x, bottom of the line) before each visible character and after the last
    // one; a line break counts as a character.
    std::vector<Vector2> carets;
    float width = 0;   // widest line
    float height = 0;  // all lines
};

// A label. With richText, tags stay in `text` and shape the look: <b>, <i>, <color=#rrggbb[aa]>
// or <color=red> (the usual colour names), <size=N> (also N% and +N / -N of fontSize),
// <mspace=Nem> (every character N × the size wide); further known tags (<u>, <s>, <alpha>,
// <material>, <font>, <mark>, <cspace>, <voffset>, <sup>, <sub>, ...) are kept out of the
// measure but not drawn differently. An unknown or unclosed "<" is an ordinary character.
//
// Metrics are deterministic (the window backend draws with a real font inside the same boxes):
// each character (UTF-8 code point) is 0.55 × its size wide, a line is 1.2 × the largest size in
// it × lineSpacing high, lines break only at '\n' ('\r' is ignored), and tags take no room. An
// empty text measures 0 × 0. The preferred size ignores wrapping and the rectangle.
class Text : public Graphic {
public:
    static constexpr float kCharWidth = 0.55f;
    static constexpr float kLineHeight = 1.2f;

    std::string text;
    std::string font = "DejaVuSans";
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    float lineSpacing = 1;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // An outline drawn behind the characters, offset by outlineDistance.
    bool outline = false;
    Color outlineColor{0, 0, 0, 0.5f};
    Vector2 outlineDistance{1, -1};

    float preferredWidth() const;
    float preferredHeight() const;
    // The text without its tags.
    std::string visibleText() const;
    // Lines and runs placed in the rectangle by the alignment (local space, origin at the pivot).
    TextLayout Layout() const;
    // The caret before visible character `index` (clamped to 0..count): x, and the bottom of
    // its line, in local space.
    Vector2 CaretLocalPosition(int index) const;

    // The same measure for any string (size and rich-text flag given).
    static Vector2 Measure(const std::string& text, int fontSize, bool richText = true);
    static TextLayout LayoutString(const std::string& text, int fontSize, bool richText, Color color,
                                   FontStyle style, float lineSpacing, TextAnchor alignment, const Rect& rect);
};

}  // namespace engine
