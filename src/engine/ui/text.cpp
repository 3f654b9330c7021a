/*
 * Turns a label's string into styled runs, line boxes and caret positions using fixed metrics,
 * without asking a font. Scanner walks the bytes once, consumes known tags as style changes and
 * hands each remaining code point, with the style in force, to a callback. LayoutString uses it
 * for a first pass that measures x from each line's start, then shifts everything once line widths
 * and the block height are known. Measuring, preferred sizes and caret lookup all go through
 * LayoutString, so they agree with the layout.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// The comparison is exact, so the name must already be lower case. A name listed here is removed
// from the text even if ApplyTag has no branch for it; a name left out shows up as literal text.
bool IsKnownTag(const std::string& name) {
    static const char* kTags[] = {"b",     "i",        "u",         "s",      "color",  "size",   "mspace",
                                  "alpha", "material", "font",      "mark",   "cspace", "voffset", "sup",
                                  "sub",   "nobr",     "lowercase", "uppercase", "smallcaps", "align", "indent",
                                  "pos",   "space",    "width",     "margin", "style",  "link",   "line-height",
                                  "rotate", "strikethrough", "underline"};
    for (const char* t : kTags)
        if (name == t) return true;
    return false;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Unquote(std::string v) {
    // Only one matching pair is removed, so "red with a single leading quote stays as it is. The
    // size check keeps a lone quote from counting as both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    return v;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool ParseHexColor(const std::string& v, Color& out) {
    if (v.empty() || v[0] != '#') return false;
    std::string h = v.substr(1);
    // Rejecting bad digits up front lets byte() combine HexDigit results without handling -1, and
    // leaves out untouched on failure.
    for (char c : h)
        if (HexDigit(c) < 0) return false;
    auto byte = [&](size_t i, size_t len) {
        // A single digit stands for itself doubled, since d * 17 equals d * 16 + d: #f80 gives
        // 255, 136, 0, the same as #ff8800.
        int x = len == 1 ? HexDigit(h[i]) * 17 : HexDigit(h[i]) * 16 + HexDigit(h[i + 1]);
        return static_cast<float>(x) / 255.0f;
    };
    if (h.size() == 3 || h.size() == 4) {
        out = {byte(0, 1), byte(1, 1), byte(2, 1), h.size() == 4 ? byte(3, 1) : 1.0f};
        return true;
    }
    if (h.size() == 6 || h.size() == 8) {
        out = {byte(0, 2), byte(2, 2), byte(4, 2), h.size() == 8 ? byte(6, 2) : 1.0f};
        return true;
    }
    return false;
}

bool ParseColor(const std::string& raw, Color& out) {
    std::string v = Lower(Unquote(raw));
    if (ParseHexColor(v, out)) return true;
    struct Named {
        const char* name;
        const char* hex;
    };
    static const Named kNames[] = {
        {"aqua", "#00ffff"},   {"black", "#000000"},     {"blue", "#0000ff"},   {"brown", "#a52a2a"},
        {"cyan", "#00ffff"},   {"darkblue", "#0000a0"},  {"fuchsia", "#ff00ff"}, {"green", "#008000"},
        {"grey", "#808080"},   {"gray", "#808080"},      {"lightblue", "#add8e6"}, {"lime", "#00ff00"},
        {"magenta", "#ff00ff"}, {"maroon", "#800000"},   {"navy", "#000080"},   {"olive", "#808000"},
        {"orange", "#ffa500"}, {"purple", "#800080"},    {"red", "#ff0000"},    {"silver", "#c0c0c0"},
        {"teal", "#008080"},   {"white", "#ffffff"},     {"yellow", "#ffff00"},
    };
    // The table is lower case, as v is by now, so names match in any case. Its values go through
    // the hex parser and come out with alpha 1.
    for (auto& n : kNames)
        if (v == n.name) return ParseHexColor(n.hex, out);
    return false;
}

// A size value: "20", "150%", "+4", "-4", "0.6em", "12px".
bool ParseSize(const std::string& raw, float base, float current, float& out) {
    std::string v = Lower(Unquote(raw));
    if (v.empty()) return false;
    char* end = nullptr;
    // strtof leaves end at the first character it did not use, so the rest is the unit; if end has
    // not moved there was no number.
    float x = std::strtof(v.c_str(), &end);
    if (end == v.c_str()) return false;
    std::string unit(end);
    if (unit == "%") {
        // A percentage refers to the label's base size and em to the enclosing size: with base 20
        // inside size 30, 150% gives 30 and 0.6em gives 18.
        out = base * x / 100.0f;
    } else if (unit == "em") {
        out = current * x;
    } else if (unit.empty() || unit == "px") {
        // A leading sign makes the value relative to base: with base 20, +4 gives 24, -4 gives 16
        // and plain 4 gives 4.
        out = (v[0] == '+' || v[0] == '-') ? base + x : x;
    } else {
        return false;
    }
    // A negative result is refused after out has been written, so callers must use out only when
    // this returns true.
    return out >= 0;
}

struct Style {
    Color color;
    float size;
    bool bold;
    bool italic;
    float mspace;  // 0: proportional
};

// Walks the text: characters with their style, line breaks.
class Scanner {
public:
    // Seeds both stacks with the label's own colour and size. Those bottom entries are never
    // popped, so back() stays valid however many closing tags appear. The text is held by
    // reference and must outlive the scanner.
    Scanner(const std::string& text, float base, bool rich, Color color, FontStyle fs)
        : text_(text), base_(base), rich_(rich) {
        Style s{color, base, fs == FontStyle::Bold || fs == FontStyle::BoldAndItalic,
                fs == FontStyle::Italic || fs == FontStyle::BoldAndItalic, 0};
        colors_.push_back(s.color);
        sizes_.push_back(s.size);
        style_ = s;
    }

    // fn(codepointBytes, style, isNewline) for every visible code point.
    template <class Fn>
    void Run(Fn fn) {
        size_t i = 0;
        while (i < text_.size()) {
            char c = text_[i];
            if (rich_ && c == '<') {
                // When no '>' follows or the tag is unknown, only the '<' is emitted and scanning
                // goes on right after it. In "1 < 2 <b>x" the first '<' pairs with the '>' of <b>,
                // fails as a tag, and <b> is still found later.
                size_t close = text_.find('>', i + 1);
                if (close != std::string::npos && ApplyTag(text_.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            // Dropped before the callback, so "\r\n" yields one line break and no extra caret.
            if (c == '\r') {
                ++i;
                continue;
            }
            size_t len = 1;
            auto uc = static_cast<unsigned char>(c);
            // The lead byte gives the length of the UTF-8 sequence; 0xE2, for example, starts
            // three bytes. The min below shortens a sequence cut off by the end of the text.
            if (uc >= 0xF0) len = 4;
            else if (uc >= 0xE0) len = 3;
            else if (uc >= 0xC0) len = 2;
            len = std::min(len, text_.size() - i);
            fn(text_.substr(i, len), style_, c == '\n');
            i += len;
        }
    }

private:
    // Returns whether the tag is taken out of the text. A known tag is, even when its value cannot
    // be parsed.
    bool ApplyTag(const std::string& tag) {
        if (tag.empty()) return false;
        bool closing = tag[0] == '/';
        std::string body = closing ? tag.substr(1) : tag;
        size_t eq = body.find('=');
        size_t sp = body.find(' ');
        // npos is the largest size_t, so min picks whichever separator comes first, and with
        // neither present the whole body is the name.
        size_t nameEnd = std::min(eq, sp);
        std::string name = Lower(body.substr(0, nameEnd));
        std::string value = eq == std::string::npos ? "" : body.substr(eq + 1);
        if (!IsKnownTag(name)) return false;
        // Bold and italic are flags, not stacks: one closing tag ends them whatever the nesting,
        // and also when they came from the label's fontStyle.
        if (name == "b") style_.bold = !closing;
        else if (name == "i") style_.italic = !closing;
        else if (name == "color") {
            if (closing) {
                if (colors_.size() > 1) colors_.pop_back();
            } else {
                Color c;
                // A bad value pushes the current colour again, so the matching closing tag removes
                // this entry and not the outer one. Sizes below work the same way.
                colors_.push_back(ParseColor(value, c) ? c : colors_.back());
            }
            style_.color = colors_.back();
        } else if (name == "alpha" && !closing) {
            // Alpha is written to the current style and not to the stack, so it lasts until the
            // next opening or closing color tag sets the colour again. #80 gives 128 / 255, about
            // 0.5.
            std::string v = Unquote(value);
            if (v.size() == 3 && v[0] == '#' && HexDigit(v[1]) >= 0 && HexDigit(v[2]) >= 0)
                style_.color.a = static_cast<float>(HexDigit(v[1]) * 16 + HexDigit(v[2])) / 255.0f;
        } else if (name == "size") {
            if (closing) {
                if (sizes_.size() > 1) sizes_.pop_back();
            } else {
                float s;
                sizes_.push_back(ParseSize(value, base_, sizes_.back(), s) ? s : sizes_.back());
            }
            style_.size = sizes_.back();
        } else if (name == "mspace") {
            float w = 0;
            // The width is fixed when the tag is read: 0.6em at size 20 stays 12 even if a later
            // size tag changes the size. Closing returns to proportional widths.
            style_.mspace = closing ? 0 : (ParseSize(value, base_, style_.size, w) ? w : 0);
        }
        return true;
    }

    const std::string& text_;
    float base_;
    bool rich_;
    Style style_{};
    std::vector<Color> colors_;
    std::vector<float> sizes_;
};

}  // namespace

TextLayout Text::LayoutString(const std::string& text, int fontSize, bool richText, Color color, FontStyle style,
                              float lineSpacing, TextAnchor alignment, const Rect& rect) {
    TextLayout out;
    if (text.empty()) {
        // Empty text has no lines but still one caret, at the top left whatever the alignment, so
        // carets is never empty.
        out.carets.push_back({rect.x, rect.yMax()});
        return out;
    }
    const float base = static_cast<float>(std::max(fontSize, 0));
    // First pass: runs and carets per line, x from the line start; heights per line.
    struct PendingCaret {
        int line;
        float x;
    };
    std::vector<PendingCaret> carets;
    std::vector<float> maxSize{0};
    std::vector<float> widths{0};
    int line = 0;
    float x = 0;
    Scanner scanner(text, base, richText, color, style);
    scanner.Run([&](const std::string& cp, const Style& s, bool newline) {
        carets.push_back({line, x});
        if (newline) {
            ++line;
            x = 0;
            maxSize.push_back(0);
            widths.push_back(0);
            return;
        }
        float advance = s.mspace > 0 ? s.mspace : kCharWidth * s.size;
        maxSize[static_cast<size_t>(line)] = std::max(maxSize[static_cast<size_t>(line)], s.size);
        TextRun* last = out.runs.empty() ? nullptr : &out.runs.back();
        // Comparing the line as well keeps a run from crossing a break when the style does not
        // change.
        if (last && last->line == line && last->color == s.color && last->fontSize == s.size && last->bold == s.bold &&
            last->italic == s.italic) {
            last->text += cp;
            last->width += advance;
        } else {
            TextRun r;
            r.text = cp;
            r.color = s.color;
            r.fontSize = s.size;
            r.bold = s.bold;
            r.italic = s.italic;
            r.line = line;
            r.x = x;
            r.width = advance;
            out.runs.push_back(r);
        }
        x += advance;
        widths[static_cast<size_t>(line)] = x;
    });
    carets.push_back({line, x});

    // Lines: heights, block size, alignment.
    const size_t count = widths.size();
    out.lines.resize(count);
    for (size_t i = 0; i < count; ++i) {
        // A line without characters, such as the one between two breaks, takes the base size: at
        // size 20 and spacing 1 it is 24 high.
        float size = maxSize[i] > 0 ? maxSize[i] : base;
        out.lines[i].height = kLineHeight * size * lineSpacing;
        out.lines[i].width = widths[i];
        out.width = std::max(out.width, widths[i]);
        out.height += out.lines[i].height;
    }
    // Relies on TextAnchor being declared row by row, left to right: MiddleRight is 5, which gives
    // column 2 and row 1.
    int a = static_cast<int>(alignment);
    int column = a % 3, row = a / 3;
    // The upper edge of the block, with y pointing up. For a rectangle at y 0 with height 100 and
    // a block of 48, the middle row gives 74, leaving 26 above and below.
    float top = row == 0 ? rect.yMax() : row == 1 ? rect.y + (rect.height + out.height) / 2 : rect.y + out.height;
    for (auto& l : out.lines) {
        // Subtracted first because a line's y is its bottom edge.
        top -= l.height;
        l.y = top;
        l.x = column == 0 ? rect.x : column == 1 ? rect.x + (rect.width - l.width) / 2 : rect.xMax() - l.width;
    }
    for (auto& r : out.runs) {
        auto& l = out.lines[static_cast<size_t>(r.line)];
        // Until here r.x was measured from the line start; alignment could not be applied earlier
        // because the line's width was unknown.
        r.x += l.x;
        r.y = l.y;
    }
    out.carets.reserve(carets.size());
    for (auto& c : carets) {
        auto& l = out.lines[static_cast<size_t>(c.line)];
        out.carets.push_back({l.x + c.x, l.y});
    }
    return out;
}

Vector2 Text::Measure(const std::string& s, int size, bool rich) {
    // Only the size is read, and it does not depend on the rectangle or the anchor, so an empty
    // rectangle will do.
    TextLayout l = LayoutString(s, size, rich, Color::White(), FontStyle::Normal, 1, TextAnchor::UpperLeft, {});
    return {l.width, l.height};
}

float Text::preferredWidth() const {
    return LayoutString(text, fontSize, richText, color, fontStyle, lineSpacing, alignment, {}).width;
}

float Text::preferredHeight() const {
    return LayoutString(text, fontSize, richText, color, fontStyle, lineSpacing, alignment, {}).height;
}

std::string Text::visibleText() const {
    std::string out;
    Scanner scanner(text, static_cast<float>(fontSize), richText, color, fontStyle);
    // Breaks reach the callback too, so '\n' is kept while tags and '\r' are gone.
    scanner.Run([&](const std::string& cp, const Style&, bool) { out += cp; });
    return out;
}

TextLayout Text::Layout() const {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    return LayoutString(text, fontSize, richText, color, fontStyle, lineSpacing, alignment, r);
}

Vector2 Text::CaretLocalPosition(int index) const {
    TextLayout l = Layout();
    int n = static_cast<int>(l.carets.size());
    // n is at least 1 because LayoutString adds a caret even for empty text; clamp needs that for
    // a valid range. The highest index is the caret after the last character.
    return l.carets[static_cast<size_t>(std::clamp(index, 0, n - 1))];
}

}  // namespace engine
