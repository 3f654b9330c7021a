#pragma once

// JSON mapping of plain records: how saved lists, configuration documents and other data
// records are written to and read from JSON text.
//
// A record declares its mapped members once, at namespace scope in the record's own namespace
// (so that the mapping finds the declaration by argument-dependent lookup), in declaration order:
//
//     struct TrashData {
//         float x = 0, z = 0, y = 0;
//         uint8_t coinAmount = 0;
//         GameObject* go = nullptr;          // not listed: not mapped
//     };
//     ENGINE_JSON_RECORD(TrashData, x, z, y, coinAmount)
//
//     struct TrashList { std::vector<TrashData> list; };
//     ENGINE_JSON_RECORD(TrashList, list)
//
// A nested class is declared with its qualified name (ENGINE_JSON_RECORD(Capsule::ClueData, ...)),
// still at namespace scope. A record with private members declares itself inside its class body
// with ENGINE_JSON_RECORD_FRIEND(Type, members...). A JSON name that differs from the member's
// name is written out by hand, which is all the macros expand to:
//
//     inline auto EngineJsonFields(const Settings*) {
//         return std::tuple{engine::Json::Field("default", &Settings::defaultValue)};
//     }
//
// Writing (ToJson): one JSON object per record with the listed members in the listed order;
// floats and doubles as the shortest text that reads back to the same value (NaN and infinities,
// which JSON cannot hold, are written as null); enums as their integer value; an empty
// std::optional member is left out, an engaged one is written as its value (so an empty text is
// "" and an empty list []). Texts that are not valid UTF-8 have the bad bytes replaced by U+FFFD.
//
// Reading (FromJson) starts from a default-constructed record, so every member missing from the
// text keeps the value the record's constructor gives it; unknown members are ignored; a member
// whose JSON value has the wrong type (a text for a number, a fraction or an out-of-range number for
// an integer, anything but true/false for a bool, null for a non-optional) keeps its default
// too. An element of a list with the wrong type becomes a default-constructed element, so the list
// keeps its length. An optional member reads null as empty. Nothing throws: a text that does not
// parse, or whose top level is not of the requested kind (an object for a record), makes FromJson
// return false with `out` untouched and the reason in *error.
//
// Supported member types: bool, every integer type (int, int64_t, uint8_t ...), float, double,
// std::string, enums, records, std::vector<T>, std::optional<T>, nlohmann::ordered_json (kept as
// it is), and the engine's Vector2/3/4, Quaternion, Color, Color32 and Rect (declared below).
//
// Main thread or any thread: the functions keep no state.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace engine::Json {

using Value = nlohmann::ordered_json;

// One mapped member: its JSON name and the member pointer.
template <class Record, class Member>
struct FieldInfo {
    const char* name;
    Member Record::*member;
};

template <class Record, class Member>
constexpr FieldInfo<Record, Member> Field(const char* name, Member Record::*member) {
    return {name, member};
}

// A float as the JSON number that reads back to exactly the same float, written with the
// float's own shortest digits ("0.1", not the 17 digits of the widened double).
Value FloatValue(float value);

// Parses text; on failure returns nullopt and puts the parser's message in *error.
std::optional<Value> Parse(const std::string& text, std::string* error = nullptr);

// Compact text (or indented by four spaces). Numbers are written as the shortest text that reads
// back to the same double (nlohmann's own dump() is sometimes longer); invalid UTF-8 in texts is
// replaced, never thrown.
std::string Dump(const Value& value, bool pretty = false);

namespace detail {

template <class T>
concept Record = requires(const T* p) { EngineJsonFields(p); };

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
concept Integer = std::is_integral_v<T> && !std::is_same_v<T, bool>;

// Integer conversion with range checks (std::in_range refuses char types).
template <class T>
bool FitsSigned(int64_t i) {
    if constexpr (std::is_signed_v<T>)
        return i >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
               i <= static_cast<int64_t>(std::numeric_limits<T>::max());
    else
        return i >= 0 && static_cast<uint64_t>(i) <= static_cast<uint64_t>(std::numeric_limits<T>::max());
}
template <class T>
bool FitsUnsigned(uint64_t u) {
    return u <= static_cast<uint64_t>(std::numeric_limits<T>::max());
}

template <class T>
bool ReadInteger(const Value& v, T& out) {
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (!FitsUnsigned<T>(u)) return false;
        out = static_cast<T>(u);
        return true;
    }
    if (v.is_number_integer()) {
        auto i = v.get<int64_t>();
        if (!FitsSigned<T>(i)) return false;
        out = static_cast<T>(i);
        return true;
    }
    if (v.is_number_float()) {
        // A whole number written with a fraction part or exponent (5.0, 1e3) still counts.
        double d = v.get<double>();
        if (!std::isfinite(d) || d != std::trunc(d)) return false;
        // Compared in double: the limits of 64-bit types round to 2^63 / 2^64 exactly, and
        // max + 1 is then the first value out of range.
        if (d < static_cast<double>(std::numeric_limits<T>::min()) ||
            d >= static_cast<double>(std::numeric_limits<T>::max()) + 1.0)
            return false;
        out = static_cast<T>(d);
        return true;
    }
    return false;
}

// d rounded to float; nullopt when it is beyond the largest float (converting would be undefined).
// Up to half a step above it still rounds down to the largest float, as "3.4028235e+38" does.
inline std::optional<float> NarrowToFloat(double d) {
    if (std::isfinite(d) && std::fabs(d) >= 0x1.ffffffp+127) return std::nullopt;
    if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return d > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
    return static_cast<float>(d);
}

template <class T>
Value Write(const T& value);
template <class T>
bool Read(const Value& v, T& out);

template <class T>
Value Write(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return Value(value);
    } else if constexpr (std::is_enum_v<T>) {
        return Write(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (Integer<T>) {
        // Widened so that char-sized integers are numbers, not characters.
        if constexpr (std::is_signed_v<T>)
            return Value(static_cast<int64_t>(value));
        else
            return Value(static_cast<uint64_t>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        return FloatValue(value);
    } else if constexpr (std::is_same_v<T, double>) {
        return std::isfinite(value) ? Value(value) : Value(nullptr);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Value(value);
    } else if constexpr (std::is_same_v<T, Value>) {
        return value;
    } else if constexpr (IsOptional<T>::value) {
        return value ? Write(*value) : Value(nullptr);
    } else if constexpr (IsVector<T>::value) {
        Value arr = Value::array();
        for (const auto& e : value) arr.push_back(Write(static_cast<const typename T::value_type&>(e)));
        return arr;
    } else if constexpr (Record<T>) {
        Value obj = Value::object();
        std::apply(
            [&](const auto&... field) {
                auto one = [&](const auto& f) {
                    const auto& m = value.*(f.member);
                    using M = std::remove_cvref_t<decltype(m)>;
                    if constexpr (IsOptional<M>::value) {
                        if (!m) return;  // absent stays absent
                    }
                    obj[f.name] = Write(m);
                };
                (void)one;  // a record with no members
                (one(field), ...);
            },
            EngineJsonFields(static_cast<const T*>(nullptr)));
        return obj;
    } else {
        static_assert(sizeof(T) == 0, "type has no JSON mapping: declare it with ENGINE_JSON_RECORD");
    }
}

// Returns false (and leaves out as it was) when v is not of T's JSON kind.
template <class T>
bool Read(const Value& v, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_boolean()) return false;
        out = v.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!ReadInteger(v, raw)) return false;
        out = static_cast<T>(raw);
        return true;
    } else if constexpr (Integer<T>) {
        return ReadInteger(v, out);
    } else if constexpr (std::is_same_v<T, float>) {
        if (!v.is_number()) return false;
        auto f = NarrowToFloat(v.get<double>());
        if (!f) return false;
        out = *f;
        return true;
    } else if constexpr (std::is_same_v<T, double>) {
        if (!v.is_number()) return false;
        out = v.get<double>();
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!v.is_string()) return false;
        out = v.get<std::string>();
        return true;
    } else if constexpr (std::is_same_v<T, Value>) {
        out = v;
        return true;
    } else if constexpr (IsOptional<T>::value) {
        if (v.is_null()) {
            out.reset();
            return true;
        }
        typename T::value_type inner = out ? *out : typename T::value_type{};
        if (!Read(v, inner)) return false;
        out = std::move(inner);
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!v.is_array()) return false;
        T result;
        result.reserve(v.size());
        for (const auto& e : v) {
            typename T::value_type item{};
            Read(e, item);  // a wrong-typed element stays default
            result.push_back(std::move(item));
        }
        out = std::move(result);
        return true;
    } else if constexpr (Record<T>) {
        if (!v.is_object()) return false;
        std::apply(
            [&](const auto&... field) {
                auto one = [&](const auto& f) {
                    auto it = v.find(f.name);
                    if (it != v.end()) Read(*it, out.*(f.member));  // wrong type keeps the default
                };
                (void)one;  // a record with no members
                (one(field), ...);
            },
            EngineJsonFields(static_cast<const T*>(nullptr)));
        return true;
    } else {
        static_assert(sizeof(T) == 0, "type has no JSON mapping: declare it with ENGINE_JSON_RECORD");
    }
}

}  // namespace detail

// The JSON value of any supported type (a record gives an object). Turn it into text with
// Json::Dump, not Value::dump, to keep the shortest number texts.
template <class T>
Value ToJsonValue(const T& value) {
    return detail::Write(value);
}

// JSON text of any supported type, compact unless pretty.
template <class T>
std::string ToJson(const T& value, bool pretty = false) {
    return Dump(detail::Write(value), pretty);
}

// Maps value onto a default-constructed T and moves it into out. False (out untouched) when the
// top level is not of T's kind.
template <class T>
bool FromJsonValue(const Value& value, T& out, std::string* error = nullptr) {
    T fresh{};
    if (!detail::Read(value, fresh)) {
        if (error) *error = std::string("JSON value is ") + value.type_name() + ", not of the expected kind";
        return false;
    }
    out = std::move(fresh);
    return true;
}

// Parses text and maps it as FromJsonValue does. False (out untouched) on a parse error.
template <class T>
bool FromJson(const std::string& text, T& out, std::string* error = nullptr) {
    auto value = Parse(text, error);
    if (!value) return false;
    return FromJsonValue(*value, out, error);
}

// Like FromJson, but members missing from the text keep out's current values.
template <class T>
bool FromJsonOverwrite(const std::string& text, T& out, std::string* error = nullptr) {
    auto value = Parse(text, error);
    if (!value) return false;
    T copy = out;
    if (!detail::Read(*value, copy)) {
        if (error) *error = std::string("JSON value is ") + value->type_name() + ", not of the expected kind";
        return false;
    }
    out = std::move(copy);
    return true;
}

}  // namespace engine::Json

// Preprocessor loop over the member list (up to 256 members).
#define ENGINE_JSON_PARENS_ ()
#define ENGINE_JSON_EXPAND_(...) ENGINE_JSON_EXPAND4_(ENGINE_JSON_EXPAND4_(ENGINE_JSON_EXPAND4_(ENGINE_JSON_EXPAND4_(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND4_(...) ENGINE_JSON_EXPAND3_(ENGINE_JSON_EXPAND3_(ENGINE_JSON_EXPAND3_(ENGINE_JSON_EXPAND3_(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND3_(...) ENGINE_JSON_EXPAND2_(ENGINE_JSON_EXPAND2_(ENGINE_JSON_EXPAND2_(ENGINE_JSON_EXPAND2_(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND2_(...) ENGINE_JSON_EXPAND1_(ENGINE_JSON_EXPAND1_(ENGINE_JSON_EXPAND1_(ENGINE_JSON_EXPAND1_(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND1_(...) __VA_ARGS__
#define ENGINE_JSON_FIELDS_(Type, ...) __VA_OPT__(ENGINE_JSON_EXPAND_(ENGINE_JSON_FIELDS_HELPER_(Type, __VA_ARGS__)))
#define ENGINE_JSON_FIELDS_HELPER_(Type, m, ...) \
    ::engine::Json::Field(#m, &Type::m), __VA_OPT__(ENGINE_JSON_FIELDS_AGAIN_ ENGINE_JSON_PARENS_(Type, __VA_ARGS__))
#define ENGINE_JSON_FIELDS_AGAIN_() ENGINE_JSON_FIELDS_HELPER_

// At namespace scope, in the namespace of Type.
#define ENGINE_JSON_RECORD(Type, ...) \
    [[maybe_unused]] inline auto EngineJsonFields(const Type*) { return std::tuple{ENGINE_JSON_FIELDS_(Type, __VA_ARGS__)}; }

// Inside the class body of Type (reaches private members).
#define ENGINE_JSON_RECORD_FRIEND(Type, ...) \
    friend auto EngineJsonFields(const Type*) { return std::tuple{ENGINE_JSON_FIELDS_(Type, __VA_ARGS__)}; }

namespace engine {
ENGINE_JSON_RECORD(Vector2, x, y)
ENGINE_JSON_RECORD(Vector3, x, y, z)
ENGINE_JSON_RECORD(Vector4, x, y, z, w)
ENGINE_JSON_RECORD(Quaternion, x, y, z, w)
ENGINE_JSON_RECORD(Color, r, g, b, a)
ENGINE_JSON_RECORD(Color32, r, g, b, a)
ENGINE_JSON_RECORD(Rect, x, y, width, height)
}  // namespace engine
