/*
 * Turns timed input written as JSON Lines into a checked list of events and replays it as
 * synthetic touches, mouse, keys and text. LoadFile reads the bytes and hands them to Parse, which
 * builds one LineParser per line and gives up at the first bad one. Coordinates stay top-left
 * based in the events and are flipped only at playback. The player walks the sorted list with
 * next_ and keeps events that span frames in active_, so BeforeFrame has to run once per frame.
 */
#include "engine/app/input_script.h"

#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {
using json = nlohmann::json;

// In KeyCode order, so the index is the enum value.
constexpr std::array<const char*, 69> kKeyNames = {
    "None", "Escape", "Space", "Return", "Backspace", "Tab", "LeftShift", "RightShift", "LeftControl",
    "RightControl", "LeftAlt", "RightAlt", "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
    "U", "V", "W", "X", "Y", "Z", "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6",
    "Alpha7", "Alpha8", "Alpha9", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11",
    "F12", "BackQuote", "Mouse0", "Mouse1", "Mouse2", nullptr};
// Indices 0 to 67 hold names and index 68 holds the nullptr that ends the search in KeyFromName. A
// key added to the enum needs its name at the same index, before that nullptr.
static_assert(static_cast<int>(KeyCode::Mouse2) == 67, "key names follow KeyCode");

constexpr size_t kMaxTextBytes = 1024;

// Text of a line for an error: at most 60 bytes, control characters escaped.
std::string Shown(const std::string& s) {
    std::string out;
    // The bytes are read as unsigned so that UTF-8 bytes from 0x80 up do not compare as negative
    // and get escaped as control characters.
    for (unsigned char ch : s.substr(0, 60)) {
        if (ch < 0x20 || ch == 0x7f)
            out += fmt::format("\\x{:02x}", ch);
        else
            out += static_cast<char>(ch);
    }
    if (s.size() > 60) out += "...";
    return out;
}

// Checks one parsed line. It holds j by reference, so the JSON value must outlive it. The checks
// are chained with ||, so the first failure stops the chain and its message is the one kept in
// error.
struct LineParser {
    const json& j;
    int width, height;
    std::string error;

    // Returns false so that a check can store its message and leave in one statement.
    bool Fail(std::string message) {
        error = std::move(message);
        return false;
    }
    bool Number(const char* key, double& out) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_number() || !std::isfinite(it->get<double>()))
            return Fail(fmt::format("\"{}\" must be a number", key));
        out = it->get<double>();
        return true;
    }
    bool Int(const char* key, int lo, int hi, int& out) {
        auto it = j.find(key);
        if (it == j.end()) return true;  // optional: keeps the default
        // The range is tested as int64_t before narrowing, so 4294967296 is refused instead of
        // becoming 0. A number written as 10.0 is a float in JSON terms and is refused too.
        if (!it->is_number_integer() || it->get<int64_t>() < lo || it->get<int64_t>() > hi)
            return Fail(fmt::format("\"{}\" must be a whole number from {} to {}", key, lo, hi));
        out = static_cast<int>(it->get<int64_t>());
        return true;
    }
    bool Numbers(const char* key, size_t count, std::array<double, 4>& out) {
        // The const operator[] needs the key to exist. Parse guarantees that, because it comes
        // here only after contains found the same key.
        const json& v = j[key];
        bool ok = v.is_array() && v.size() == count;
        // count must not exceed the four slots of out. A bad element ends the loop, and out may
        // then be partly filled, which is harmless as the whole line is rejected.
        for (size_t i = 0; ok && i < count; ++i) {
            ok = v[i].is_number() && std::isfinite(v[i].get<double>());
            if (ok) out[i] = v[i].get<double>();
        }
        if (!ok) return Fail(fmt::format("\"{}\" must be an array of {} numbers", key, count));
        return true;
    }
    bool Inside(double x, double y) {
        // The far edges count as inside: in a 1280x720 window x = 1280 passes and 1280.5 does not.
        if (x < 0 || y < 0 || x > width || y > height)
            return Fail(fmt::format("point ({}, {}) is outside the {}x{} window", x, y, width, height));
        return true;
    }
    // Catches misspelled optional members: "frame" instead of "frames" would otherwise go
    // unnoticed and leave the default of 10.
    bool OnlyMembers(std::initializer_list<const char*> allowed) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* a : allowed) known = known || it.key() == a;
            if (!known) return Fail(fmt::format("unknown member \"{}\"", Shown(it.key())));
        }
        return true;
    }

    bool Parse(InputEvent& e) {
        if (!j.is_object()) return Fail("not a JSON object");
        if (!Number("t", e.t)) return false;
        if (e.t < 0) return Fail("\"t\" must not be negative");
        // The order matches InputEvent::Kind, since the index found is cast to it below: "pinch"
        // at index 3 becomes Kind::Pinch.
        static constexpr std::array<const char*, 7> kinds = {"touch", "click", "drag", "pinch", "key", "text", "wheel"};
        int found = -1;
        // The loop goes on after a match so that a line with two kinds is reported instead of the
        // first one winning.
        for (size_t k = 0; k < kinds.size(); ++k) {
            if (!j.contains(kinds[k])) continue;
            if (found >= 0) return Fail(fmt::format("both \"{}\" and \"{}\" in one line", kinds[found], kinds[k]));
            found = static_cast<int>(k);
        }
        if (found < 0) return Fail("unknown kind: expected one of touch, click, drag, pinch, key, text, wheel");
        e.kind = static_cast<InputEvent::Kind>(found);
        // Zeroed because most kinds fill only some slots; a click leaves x1 and y1 at 0.
        std::array<double, 4> v{};
        switch (e.kind) {
            case InputEvent::Kind::Touch: {
                if (!OnlyMembers({"t", "touch", "id", "x", "y"})) return false;
                const json& step = j["touch"];
                static constexpr std::array<const char*, 4> steps = {"down", "move", "up", "cancel"};
                int s = -1;
                for (size_t k = 0; k < steps.size(); ++k)
                    if (step.is_string() && step.get<std::string>() == steps[k]) s = static_cast<int>(k);
                // A value that is not a string also leaves s at -1 and gets this message.
                if (s < 0) return Fail("\"touch\" must be one of down, move, up, cancel");
                e.touch = static_cast<InputEvent::TouchStep>(s);
                if (!Int("id", 0, InputScript::kMaxFingerId, e.id) || !Number("x", v[0]) || !Number("y", v[1]) ||
                    !Inside(v[0], v[1]))
                    return false;
                break;
            }
            case InputEvent::Kind::Click:
                if (!OnlyMembers({"t", "click"}) || !Numbers("click", 2, v) || !Inside(v[0], v[1])) return false;
                break;
            case InputEvent::Kind::Drag:
                // Checking both ends is enough: the window is a rectangle, so the points between
                // them are inside as well. The lower bound of 1 for frames keeps the division in
                // ApplyStep away from zero.
                if (!OnlyMembers({"t", "drag", "frames", "id"}) || !Numbers("drag", 4, v) ||
                    !Int("frames", 1, InputScript::kMaxFrames, e.frames) ||
                    !Int("id", 0, InputScript::kMaxFingerId, e.id) || !Inside(v[0], v[1]) || !Inside(v[2], v[3]))
                    return false;
                break;
            case InputEvent::Kind::Pinch:
                // There is no "id" here because playback uses fingers 0 and 1 for a pinch. With
                // centre x 640 and span 400 they sit at 440 and 840.
                if (!OnlyMembers({"t", "pinch", "frames"}) || !Numbers("pinch", 4, v) ||
                    !Int("frames", 1, InputScript::kMaxFrames, e.frames))
                    return false;
                if (v[2] < 0 || v[3] < 0) return Fail("pinch spans must not be negative");
                // Both fingers stay inside the window at either span.
                for (double span : {v[2], v[3]})
                    if (!Inside(v[0] - span / 2, v[1]) || !Inside(v[0] + span / 2, v[1])) return false;
                break;
            case InputEvent::Kind::Wheel:
                if (!OnlyMembers({"t", "wheel"}) || !Numbers("wheel", 3, v) || !Inside(v[0], v[1])) return false;
                if (std::fabs(v[2]) > 100) return Fail("\"wheel\" turns at most 100 notches");
                break;
            case InputEvent::Kind::Key: {
                if (!OnlyMembers({"t", "key"})) return false;
                const json& k = j["key"];
                // KeyFromName returns None both for an unknown name and for "None" itself, so
                // neither gets past the check below.
                e.key = k.is_string() ? InputScript::KeyFromName(k.get<std::string>()) : KeyCode::None;
                if (e.key == KeyCode::None)
                    return Fail(k.is_string() ? fmt::format("unknown key \"{}\"", Shown(k.get<std::string>()))
                                              : std::string("\"key\" must be a key name"));
                break;
            }
            case InputEvent::Kind::Text: {
                if (!OnlyMembers({"t", "text"})) return false;
                const json& s = j["text"];
                if (!s.is_string()) return Fail("\"text\" must be a string");
                e.text = s.get<std::string>();
                if (e.text.size() > kMaxTextBytes)
                    return Fail(fmt::format("\"text\" is longer than {} bytes", kMaxTextBytes));
                break;
            }
        }
        // The meaning of the slots depends on the kind: a wheel's notches land in x1, a pinch's
        // two spans in x1 and y1.
        e.x0 = static_cast<float>(v[0]);
        e.y0 = static_cast<float>(v[1]);
        e.x1 = static_cast<float>(v[2]);
        e.y1 = static_cast<float>(v[3]);
        return true;
    }
};
}  // namespace

// A case-sensitive linear search that stops at the closing nullptr; "escape" gives None.
KeyCode InputScript::KeyFromName(const std::string& name) {
    // None is not a key to press.
    for (size_t i = 1; kKeyNames[i]; ++i)
        if (name == kKeyNames[i]) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

// Events collect in a local script that is moved to out only after the last line passes, so a
// failure leaves out as it was. Empty text succeeds with no events.
bool InputScript::Parse(const std::string& text, InputScript& out, std::string& error, int width, int height) {
    InputScript script;
    double lastT = 0;
    int lineNo = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before blank lines are skipped, so the numbers in errors match those in a text
        // editor.
        ++lineNo;
        // Drops the carriage return of files with Windows line ends, so that a line holding
        // nothing else counts as blank.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;

        json j = json::parse(line, nullptr, /*allow_exceptions=*/false);
        if (j.is_discarded()) {
            error = fmt::format("line {}: not valid JSON: {}", lineNo, Shown(line));
            return false;
        }
        InputEvent e;
        e.line = lineNo;
        LineParser p{j, width, height, {}};
        if (!p.Parse(e)) {
            error = fmt::format("line {}: {}", lineNo, p.error);
            return false;
        }
        // Equal times are allowed and start in file order. Going back is refused because
        // BeforeFrame stops at the first event not yet due, which would delay an earlier one
        // placed behind it.
        if (!script.events.empty() && e.t < lastT) {
            error = fmt::format("line {}: time {} goes back before {}", lineNo, e.t, lastT);
            return false;
        }
        lastT = e.t;
        script.events.push_back(std::move(e));
    }
    out = std::move(script);
    return true;
}

bool InputScript::LoadFile(const std::string& path, InputScript& out, std::string& error, int width, int height) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("cannot read the input file '{}'", Shown(path));
        return false;
    }
    // Read at most one byte past the limit, so a endless source (a device) cannot hold us.
    std::string text;
    text.resize(kMaxFileBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer puts the stream in a failed state, so the length comes from
    // gcount and not from the stream's status.
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes) {
        error = fmt::format("the input file '{}' is larger than {} bytes", Shown(path), kMaxFileBytes);
        return false;
    }
    if (!Parse(text, out, error, width, height)) {
        error = fmt::format("input file '{}' {}", Shown(path), error);
        return false;
    }
    return true;
}

InputScriptPlayer::InputScriptPlayer(InputScript script, int logicalHeight)
    : script_(std::move(script)), logicalHeight_(logicalHeight) {}

// Both tests are needed: next_ reaches the end when the last event starts, while a drag or a key
// release may still have steps to come.
bool InputScriptPlayer::Done() const { return next_ >= script_.events.size() && active_.empty(); }

Vector2 InputScriptPlayer::Screen(float x, float y) const {
    // Flips y to an origin at the bottom left: with a height of 720, y = 396 becomes 324.
    return {x, static_cast<float>(logicalHeight_) - y};
}

// gameSeconds decides only when events start. Those under way move one step per call whatever the
// time, so a second call in the same frame would put a press and its release together.
void InputScriptPlayer::BeforeFrame(double gameSeconds) {
    // Events already under way take their next step first, in the order they started.
    std::vector<Active> still;
    for (Active a : active_) {
        ApplyStep(*a.event, a.step);
        if (a.step + 1 < StepCount(*a.event)) still.push_back({a.event, a.step + 1});
    }
    active_ = std::move(still);
    // A small tolerance: the runner sums float frame times, and 1.5 s must start at frame 90.
    while (next_ < script_.events.size() && script_.events[next_].t <= gameSeconds + 1e-6) {
        // The pointer stays valid across frames because script_.events is not changed after
        // construction.
        const InputEvent* e = &script_.events[next_++];
        ApplyStep(*e, 0);
        // Step 0 has just been applied, so step 1 waits for the next call; the loop over active_
        // has already run for this frame.
        if (StepCount(*e) > 1) active_.push_back({e, 1});
    }
}

// Must agree with the steps ApplyStep handles: too small a count would drop the final release. A
// drag with 20 frames has 22 steps: down, 20 moves and up.
int InputScriptPlayer::StepCount(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::Touch:
        case InputEvent::Kind::Wheel:
        case InputEvent::Kind::Text: return 1;
        case InputEvent::Kind::Click:
        case InputEvent::Kind::Key: return 2;
        case InputEvent::Kind::Drag:
        case InputEvent::Kind::Pinch: return e.frames + 2;
    }
    return 1;
}

bool InputScriptPlayer::ApplyStep(const InputEvent& e, int step) const {
    using Kind = InputEvent::Kind;
    switch (e.kind) {
        case Kind::Touch: {
            if (step > 0) return false;
            Vector2 at = Screen(e.x0, e.y0);
            switch (e.touch) {
                case InputEvent::TouchStep::Down: Input::SyntheticTouchDown(e.id, at); break;
                case InputEvent::TouchStep::Move: Input::SyntheticTouchMove(e.id, at); break;
                case InputEvent::TouchStep::Up: Input::SyntheticTouchUp(e.id, at); break;
                case InputEvent::TouchStep::Cancel: Input::SyntheticTouchCancel(e.id); break;
            }
            return true;
        }
        case Kind::Click:
            if (step == 0) {
                // The move comes first because the button call carries no position.
                Input::SyntheticMouseMove(Screen(e.x0, e.y0));
                Input::SyntheticMouseButton(0, true);
            } else if (step == 1) {
                Input::SyntheticMouseButton(0, false);
            } else {
                return false;
            }
            return true;
        case Kind::Drag: {
            // Down, `frames` moves along the line (the last on the end point), up: as SyntheticInput::Drag.
            Vector2 from = Screen(e.x0, e.y0), to = Screen(e.x1, e.y1);
            // With frames = 20, step 5 is a quarter of the way: from x 100 to 300 it gives 150.
            // The cast to float prevents an integer division that would stay at 0 until the last
            // move.
            if (step == 0)
                Input::SyntheticTouchDown(e.id, from);
            else if (step <= e.frames)
                Input::SyntheticTouchMove(e.id, Vector2::LerpUnclamped(from, to, static_cast<float>(step) / e.frames));
            else if (step == e.frames + 1)
                Input::SyntheticTouchUp(e.id, to);
            else
                return false;
            return true;
        }
        case Kind::Pinch: {
            // Fingers 0 and 1 side by side about the centre, as SyntheticInput::Pinch.
            Vector2 centre = Screen(e.x0, e.y0);
            // The span at a step, linear from x1 to y1: from 100 to 300 over 20 frames, step 5
            // gives 150, so each finger is 75 from the centre.
            auto at = [&](int s) { return e.x1 + (e.y1 - e.x1) * static_cast<float>(s) / e.frames; };
            auto left = [&](float span) { return centre - Vector2(span / 2, 0); };
            auto right = [&](float span) { return centre + Vector2(span / 2, 0); };
            if (step == 0) {
                Input::SyntheticTouchDown(0, left(e.x1));
                Input::SyntheticTouchDown(1, right(e.x1));
            } else if (step <= e.frames) {
                Input::SyntheticTouchMove(0, left(at(step)));
                Input::SyntheticTouchMove(1, right(at(step)));
            } else if (step == e.frames + 1) {
                Input::SyntheticTouchUp(0, left(e.y1));
                Input::SyntheticTouchUp(1, right(e.y1));
            } else {
                return false;
            }
            return true;
        }
        case Kind::Key:
            if (step > 1) return false;
            // Step 0 presses and step 1, a frame later, releases.
            Input::SyntheticKey(e.key, step == 0);
            return true;
        case Kind::Text:
            if (step > 0) return false;
            Input::SyntheticText(e.text);
            return true;
        case Kind::Wheel:
            if (step > 0) return false;
            // As with a click, the mouse goes to the point first, since the wheel call carries
            // only the amount turned.
            Input::SyntheticMouseMove(Screen(e.x0, e.y0));
            Input::SyntheticMouseWheel({0, e.x1});
            return true;
    }
    return false;
}

}  // namespace engine
