#include "engine/storage/json_mapping.h"

#include <charconv>
#include <exception>
#include <string_view>

namespace engine::Json {

Value FloatValue(float value) {
    if (!std::isfinite(value)) return Value(nullptr);
    // JSON numbers are doubles; widening the float would print its binary expansion
    // (0.100000001490116...). Go through the float's own shortest digits instead, and keep the
    // exact widened value in the rare case where those digits would not survive a double.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec == std::errc()) {
        double shortest = 0;
        auto parsed = std::from_chars(buf, end, shortest);
        if (parsed.ec == std::errc() && detail::NarrowToFloat(shortest) == value) return Value(shortest);
    }
    return Value(static_cast<double>(value));
}

std::optional<Value> Parse(const std::string& text, std::string* error) {
    try {
        return Value::parse(text);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
    }
    return std::nullopt;
}

namespace {
void AppendString(std::string& out, const std::string& text) {
    // nlohmann's escaping (control characters as \u00XX, bad UTF-8 replaced).
    out += Value(text).dump(-1, ' ', false, Value::error_handler_t::replace);
}

void AppendNumber(std::string& out, double d) {
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
    std::string_view text(buf, static_cast<size_t>(end - buf));
    out += text;
    // Keep a fraction mark on whole numbers so the text still reads as a real number ("2.0").
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void Write(std::string& out, const Value& v, bool pretty, int depth) {
    auto newline = [&](int d) {
        if (!pretty) return;
        out += '\n';
        out.append(static_cast<size_t>(d) * 4, ' ');
    };
    switch (v.type()) {
        case Value::value_t::object: {
            if (v.empty()) {
                out += "{}";
                return;
            }
            out += '{';
            bool first = true;
            for (const auto& [key, item] : v.items()) {
                if (!first) out += ',';
                first = false;
                newline(depth + 1);
                AppendString(out, key);
                out += pretty ? ": " : ":";
                Write(out, item, pretty, depth + 1);
            }
            newline(depth);
            out += '}';
            return;
        }
        case Value::value_t::array: {
            if (v.empty()) {
                out += "[]";
                return;
            }
            out += '[';
            bool first = true;
            for (const auto& item : v) {
                if (!first) out += ',';
                first = false;
                newline(depth + 1);
                Write(out, item, pretty, depth + 1);
            }
            newline(depth);
            out += ']';
            return;
        }
        case Value::value_t::string: AppendString(out, v.get_ref<const std::string&>()); return;
        case Value::value_t::number_float: AppendNumber(out, v.get<double>()); return;
        default: out += v.dump(); return;  // null, bools, integers, binary
    }
}
}  // namespace

std::string Dump(const Value& value, bool pretty) {
    std::string out;
    Write(out, value, pretty, 0);
    return out;
}

}  // namespace engine::Json
