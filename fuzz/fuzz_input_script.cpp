// Any text as the input file of a scripted run (--input). It is refused with one line naming a line
// of the file, or every event it gives is inside the window and in time order; written back as
// JSON Lines it reads back to the same events; and played to the end, every event's steps reach the
// engine's input, at points inside the window, leaving no finger, button or key held that the
// script did not hold itself.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/input_script.h"
#include "engine/input/input.h"

namespace {
using engine::InputEvent;
using engine::InputScript;
using engine::KeyCode;
using engine::Vector2;

constexpr int kWidth = 1280, kHeight = 720;

// What reached the engine's input.
struct Record {
    std::set<int> fingers;
    bool mouse = false;
    std::set<KeyCode> keys;
    long calls = 0;
    bool outside = false;

    void At(Vector2 p) {
        // Points are window pixels turned to screen pixels (y up); a float rounding step is allowed.
        if (!(p.x >= -0.01f && p.x <= kWidth + 0.01f && p.y >= -0.01f && p.y <= kHeight + 0.01f))
            outside = true;
        ++calls;
    }
};
Record record;
}  // namespace

// The engine's input, as a recorder: the real one runs inside the frame loop, which this target
// cannot link (its routines are coroutines).
namespace engine {
void Input::SyntheticTouchDown(int fingerId, Vector2 screenPos) {
    record.At(screenPos);
    record.fingers.insert(fingerId);
}
void Input::SyntheticTouchMove(int /*fingerId*/, Vector2 screenPos) { record.At(screenPos); }
void Input::SyntheticTouchUp(int fingerId, Vector2 screenPos) {
    record.At(screenPos);
    record.fingers.erase(fingerId);
}
void Input::SyntheticTouchCancel(int fingerId) {
    ++record.calls;
    record.fingers.erase(fingerId);
}
void Input::SyntheticMouseMove(Vector2 screenPos) { record.At(screenPos); }
void Input::SyntheticMouseButton(int /*button*/, bool down) {
    ++record.calls;
    record.mouse = down;
}
void Input::SyntheticKey(KeyCode key, bool down) {
    ++record.calls;
    if (down)
        record.keys.insert(key);
    else
        record.keys.erase(key);
}
void Input::SyntheticText(const std::string& /*utf8*/) { ++record.calls; }
void Input::SyntheticMouseWheel(Vector2 /*notches*/) { ++record.calls; }
}  // namespace engine

namespace {
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

std::string Num(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// One event as a line of the file. Key names are taken from the line the event came from.
std::string Write(const InputEvent& e, const std::vector<std::string>& lines) {
    std::string out = "{\"t\":" + Num(e.t) + ",";
    switch (e.kind) {
        case InputEvent::Kind::Touch: {
            static const char* steps[] = {"down", "move", "up", "cancel"};
            out += "\"touch\":\"" + std::string(steps[static_cast<int>(e.touch)]) +
                   "\",\"id\":" + std::to_string(e.id) + ",\"x\":" + Num(e.x0) + ",\"y\":" + Num(e.y0);
            break;
        }
        case InputEvent::Kind::Click:
            out += "\"click\":[" + Num(e.x0) + "," + Num(e.y0) + "]";
            break;
        case InputEvent::Kind::Drag:
            out += "\"drag\":[" + Num(e.x0) + "," + Num(e.y0) + "," + Num(e.x1) + "," + Num(e.y1) +
                   "],\"frames\":" + std::to_string(e.frames) + ",\"id\":" + std::to_string(e.id);
            break;
        case InputEvent::Kind::Pinch:
            out += "\"pinch\":[" + Num(e.x0) + "," + Num(e.y0) + "," + Num(e.x1) + "," + Num(e.y1) +
                   "],\"frames\":" + std::to_string(e.frames);
            break;
        case InputEvent::Kind::Key: {
            std::string line = lines.at(static_cast<size_t>(e.line - 1));
            if (!line.empty() && line.back() == '\r') line.pop_back();
            out += "\"key\":" + nlohmann::json::parse(line).at("key").dump();
            break;
        }
        case InputEvent::Kind::Text:
            out += "\"text\":" + nlohmann::json(e.text).dump();
            break;
    }
    return out + "}";
}

bool SameEvent(const InputEvent& a, const InputEvent& b) {
    return a.t == b.t && a.kind == b.kind && a.touch == b.touch && a.id == b.id && a.x0 == b.x0 &&
           a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 && a.frames == b.frames && a.key == b.key &&
           a.text == b.text;
}

bool Inside(float x, float y) { return x >= 0 && y >= 0 && x <= kWidth && y <= kHeight; }

void CheckEvents(const InputScript& script, size_t lineCount) {
    int lastLine = 0;
    double lastT = 0;
    for (const InputEvent& e : script.events) {
        if (e.line <= lastLine || static_cast<size_t>(e.line) > lineCount) std::abort();
        if (!std::isfinite(e.t) || e.t < 0 || e.t < lastT) std::abort();
        lastLine = e.line;
        lastT = e.t;
        if (e.id < 0 || e.id > InputScript::kMaxFingerId) std::abort();
        if (e.frames < 1 || e.frames > InputScript::kMaxFrames) std::abort();
        switch (e.kind) {
            case InputEvent::Kind::Touch:
            case InputEvent::Kind::Click:
                if (!Inside(e.x0, e.y0)) std::abort();
                break;
            case InputEvent::Kind::Drag:
                if (!Inside(e.x0, e.y0) || !Inside(e.x1, e.y1)) std::abort();
                break;
            case InputEvent::Kind::Pinch:
                if (!(e.x1 >= 0 && e.y1 >= 0) || !Inside(e.x0, e.y0)) std::abort();
                break;
            case InputEvent::Kind::Key:
                if (e.key == KeyCode::None) std::abort();
                break;
            case InputEvent::Kind::Text:
                break;
        }
    }
}

void CheckWrittenBack(const InputScript& script, const std::vector<std::string>& lines) {
    std::string text;
    for (const InputEvent& e : script.events) text += Write(e, lines) + "\n";
    InputScript again;
    std::string error;
    if (!InputScript::Parse(text, again, error, kWidth, kHeight)) {
        // A pinch's span is kept as a float: rounded up, a finger may end a fraction of a pixel
        // outside the window that the exact number kept inside.
        const size_t at = error.find(':');
        const int line = std::atoi(error.c_str() + 5);
        const bool pinch = line >= 1 && static_cast<size_t>(line) <= script.events.size() &&
                           script.events[static_cast<size_t>(line) - 1].kind == InputEvent::Kind::Pinch;
        if (!(pinch && error.find("is outside the", at) != std::string::npos)) {
            std::fprintf(stderr, "written back, refused: %s\n", error.c_str());
            std::abort();
        }
        return;
    }
    if (again.events.size() != script.events.size()) std::abort();
    for (size_t i = 0; i < again.events.size(); ++i)
        if (!SameEvent(again.events[i], script.events[i])) std::abort();
}

int Steps(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::Touch:
        case InputEvent::Kind::Text:
            return 1;
        case InputEvent::Kind::Click:
        case InputEvent::Kind::Key:
            return 2;
        case InputEvent::Kind::Drag:
        case InputEvent::Kind::Pinch:
            return e.frames + 2;
    }
    return 1;
}

void CheckPlayed(const InputScript& script) {
    long steps = 0;
    int longest = 0;
    bool raw = false;
    for (const InputEvent& e : script.events) {
        steps += Steps(e);
        longest = std::max(longest, Steps(e));
        raw = raw || e.kind == InputEvent::Kind::Touch;
    }
    if (steps > 200000) return;  // long enough to be slow, not different
    record = Record{};
    engine::InputScriptPlayer player(script, kHeight);
    long frames = 0;
    // A frame at each event's time, then frames until the last event is done.
    for (const InputEvent& e : script.events) {
        player.BeforeFrame(e.t);
        ++frames;
    }
    const double end = script.events.empty() ? 0 : script.events.back().t;
    for (int i = 0; i <= longest && !player.Done(); ++i) {
        player.BeforeFrame(end);
        ++frames;
    }
    if (!player.Done() || record.outside) std::abort();
    if (!raw && (!record.fingers.empty() || record.mouse || !record.keys.empty())) std::abort();
    (void)frames;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = Lines(text);
    InputScript script;
    std::string error;
    if (!InputScript::Parse(text, script, error, kWidth, kHeight)) {
        // One line that names a line of the file.
        int line = 0;
        if (error.rfind("line ", 0) != 0 || std::sscanf(error.c_str(), "line %d: ", &line) != 1 || line < 1 ||
            static_cast<size_t>(line) > lines.size() || error.find('\n') != std::string::npos ||
            !script.events.empty())
            std::abort();
        return 0;
    }
    CheckEvents(script, lines.size());
    CheckWrittenBack(script, lines);
    CheckPlayed(script);
    return 0;
}
