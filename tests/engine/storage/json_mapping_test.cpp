/*
 * Pins down how the record mapping turns C++ values into JSON text and back. The records declared
 * first list their members through the mapping macros or a hand-written field function, and the
 * tests push them through ToJson, FromJson and FromJsonOverwrite. Most checks compare whole
 * records with operator==, so a member that changes by accident fails a test about some other
 * member. The later tests cover number text, broken UTF-8 and the nested layout of a save file.
 */
#include "engine/storage/json_mapping.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

// The values leave a gap between 1 and 6, and the one-byte underlying type gives the range test a
// number that cannot fit, 300.
enum class Kind : uint8_t { A = 0, B = 1, C = 6 };

// The members are declared x, z, y rather than alphabetically, so the expected text shows that the
// order comes from the record's list and not from sorting.
struct Coin {
    float x = 0, z = 0, y = 0;
    uint8_t coinAmount = 0;
    void* go = nullptr;  // not mapped
};
// Only members named here take part in the mapping. A member added to the struct but not to this
// list is silently left out of the JSON, as go is.
ENGINE_JSON_RECORD(Coin, x, z, y, coinAmount)

struct Inner {
    // The defaults are not zero, so a test can tell a member that kept its default from one that
    // was cleared.
    int a = 7;
    std::string s = "inner";
    bool operator==(const Inner&) const = default;
};
ENGINE_JSON_RECORD(Inner, a, s)

struct Everything {
    // Nearly every member has a recognisable default. The table of bad input below relies on this:
    // a rejected value must leave exactly this default behind, not 0 or an empty string.
    int i = 1;
    int64_t big = 2;
    uint8_t small = 3;
    float f = 4.5f;
    double d = 5.25;
    bool flag = true;
    std::string text = "six";
    Kind kind = Kind::B;
    Inner inner;
    std::vector<int> ints{1, 2};
    std::vector<Inner> inners;
    // An empty optional is left out of the written text altogether, while an optional holding an
    // empty value is written.
    std::optional<std::string> note;
    std::optional<std::vector<int>> extra;
    Vector2 pos{1, 2};
    bool operator==(const Everything&) const = default;
};
ENGINE_JSON_RECORD(Everything, i, big, small, f, d, flag, text, kind, inner, ints, inners, note, extra, pos)

class Private {
public:
    Private() = default;
    Private(int v, std::vector<bool> b) : value(v), bits(std::move(b)) {}
    bool operator==(const Private&) const = default;

private:
    int value = 0;
    std::vector<bool> bits;
    // Placed inside the class because the mapping has to name private members, which a macro
    // outside the class could not reach.
    ENGINE_JSON_RECORD_FRIEND(Private, value, bits)
};

// A JSON name that is not a valid member name, written by hand.
struct Renamed {
    int value = 0;
};
// The pointer parameter has no name and is never read; its type alone picks the overload. The JSON
// name is "default", a C++ keyword, so the macros, which use the member's name, could not produce
// it.
inline auto EngineJsonFields(const Renamed*) { return std::tuple{Json::Field("default", &Renamed::value)}; }

TEST(JsonMappingTest, WritesListedMembersInDeclarationOrder) {
    EXPECT_EQ(Json::ToJson(Coin{1.5f, 2, 0, 3, nullptr}), R"({"x":1.5,"z":2.0,"y":0.0,"coinAmount":3})");
    // Covers the written form of each member type: the enum is its number, an empty vector is [],
    // and whole floats keep a ".0". The two unset optionals, note and extra, leave no trace
    // between inners and pos.
    EXPECT_EQ(Json::ToJson(Everything{}),
              R"({"i":1,"big":2,"small":3,"f":4.5,"d":5.25,"flag":true,"text":"six","kind":1,)"
              R"("inner":{"a":7,"s":"inner"},"ints":[1,2],"inners":[],"pos":{"x":1.0,"y":2.0}})");
    EXPECT_EQ(Json::ToJson(Renamed{4}), R"({"default":4})");
    EXPECT_EQ(Json::ToJson(std::vector<Coin>{{}, {}}),
              R"([{"x":0.0,"z":0.0,"y":0.0,"coinAmount":0},{"x":0.0,"z":0.0,"y":0.0,"coinAmount":0}])");
}

TEST(JsonMappingTest, OptionalTellsAbsentFromEmpty) {
    Everything e;
    e.note = "";
    e.extra = std::vector<int>{};
    std::string text = Json::ToJson(e);
    EXPECT_NE(text.find(R"("note":"","extra":[])"), std::string::npos) << text;

    Everything back;
    ASSERT_TRUE(Json::FromJson(text, back));
    EXPECT_EQ(back.note, std::optional<std::string>(""));
    EXPECT_EQ(back.extra, std::optional<std::vector<int>>(std::vector<int>{}));

    // back still holds the "" and [] of the previous read. The new text does not mention either
    // member, so both must fall back to nullopt instead of keeping the old values.
    ASSERT_TRUE(Json::FromJson(Json::ToJson(Everything{}), back));
    EXPECT_EQ(back.note, std::nullopt);
    EXPECT_EQ(back.extra, std::nullopt);
}

TEST(JsonMappingTest, FullRecordRoundTrips) {
    Everything e;
    e.i = -5;
    e.big = std::numeric_limits<int64_t>::min();
    e.small = 255;
    e.f = 0.1f;
    e.d = 0.1;
    e.flag = false;
    // The nul is added as a separate one-character string because a nul inside the literal would
    // end it early. The rest mixes characters that JSON must escape with two-byte and four-byte
    // UTF-8.
    e.text = "quote \" backslash \\ newline \n tab \t nul " + std::string(1, '\0') + " \x01 \xc3\xbc \xf0\x9f\x98\x80";
    e.kind = Kind::C;
    e.inner = {9, "nested"};
    e.ints = {};
    e.inners = {{1, "a"}, {2, ""}};
    e.note = "n";
    e.extra = std::vector<int>{3};
    e.pos = {-0.5f, 1e-30f};
    Everything back;
    ASSERT_TRUE(Json::FromJson(Json::ToJson(e), back));
    EXPECT_EQ(back, e);
    ASSERT_TRUE(Json::FromJson(Json::ToJson(e, true), back));  // indented text reads the same
    EXPECT_EQ(back, e);

    // vector<bool> hands out proxy objects instead of real bool references, so it needs its own
    // check that elements can be written and read.
    Private p(3, {true, false, true});
    Private pBack;
    ASSERT_TRUE(Json::FromJson(Json::ToJson(p), pBack));
    EXPECT_EQ(pBack, p);
}

TEST(JsonMappingTest, ReadingStartsFromDefaultsUnlessOverwriting) {
    Everything e;
    e.i = 100;
    e.text = "changed";
    // The text names only d, so i goes from 100 back to 1 and text from "changed" back to "six".
    ASSERT_TRUE(Json::FromJson(R"({"d": 1})", e));
    Everything expected;
    expected.d = 1;
    EXPECT_EQ(e, expected);

    e.i = 100;
    // The overwriting form starts from the record as it stands: i is not mentioned and keeps its
    // 100.
    ASSERT_TRUE(Json::FromJsonOverwrite(R"({"d": 2})", e));
    EXPECT_EQ(e.i, 100);
    EXPECT_EQ(e.d, 2);
}

TEST(JsonMappingTest, WrongTypedAndUnknownMembersKeepDefaults) {
    struct Case {
        const char* json;
        std::function<void(Everything&)> expect;  // applied to a default record: the expected result
    };
    // Integers accept any spelling of a whole number in range: 12.0 gives 12 and 1e2 gives 100,
    // but 1.5 and 2147483648, one above the int maximum, are refused. 9007199254740993 is 2^53 +
    // 1, which a double cannot hold, so it proves that 64-bit values do not pass through one. A
    // bad list element does not drop out or shift the others; it becomes a default value in place,
    // so [5, "x", 7.5, null, 8] reads as 5, 0, 0, 0, 8.
    const std::vector<Case> cases = {
        {R"({"unknown": {"deep": [1, 2]}, "Unknown": 3, "i": 4})", [](Everything& e) { e.i = 4; }},
        {R"({"i": "12"})", [](Everything&) {}},
        {R"({"i": 1.5})", [](Everything&) {}},
        {R"({"i": 12.0})", [](Everything& e) { e.i = 12; }},
        {R"({"i": 1e2})", [](Everything& e) { e.i = 100; }},
        {R"({"i": 2147483648})", [](Everything&) {}},
        {R"({"i": -2147483648})", [](Everything& e) { e.i = std::numeric_limits<int>::min(); }},
        {R"({"i": null})", [](Everything&) {}},
        {R"({"small": 256})", [](Everything&) {}},
        {R"({"small": -1})", [](Everything&) {}},
        {R"({"small": 255})", [](Everything& e) { e.small = 255; }},
        {R"({"big": 9007199254740993})", [](Everything& e) { e.big = 9007199254740993; }},
        {R"({"big": 9223372036854775808})", [](Everything&) {}},
        {R"({"big": 9.3e18})", [](Everything&) {}},
        {R"({"f": "4"})", [](Everything&) {}},
        {R"({"f": 1e39})", [](Everything&) {}},
        {R"({"f": 3})", [](Everything& e) { e.f = 3; }},
        {R"({"d": true})", [](Everything&) {}},
        {R"({"flag": 0})", [](Everything&) {}},
        {R"({"flag": "false"})", [](Everything&) {}},
        {R"({"flag": false})", [](Everything& e) { e.flag = false; }},
        {R"({"text": 5})", [](Everything&) {}},
        {R"({"text": null})", [](Everything&) {}},
        {R"({"kind": 6})", [](Everything& e) { e.kind = Kind::C; }},
        {R"({"kind": "C"})", [](Everything&) {}},
        {R"({"kind": 300})", [](Everything&) {}},
        {R"({"inner": [1]})", [](Everything&) {}},
        {R"({"inner": {"a": 9, "zzz": 1}})", [](Everything& e) { e.inner.a = 9; }},
        {R"({"ints": {"0": 1}})", [](Everything&) {}},
        {R"({"ints": [5, "x", 7.5, null, 8]})", [](Everything& e) { e.ints = {5, 0, 0, 0, 8}; }},
        {R"({"inners": [{"a": 1}, 5, {}]})", [](Everything& e) { e.inners = {{1, "inner"}, {}, {}}; }},
        {R"({"note": null})", [](Everything&) {}},
        {R"({"note": 3})", [](Everything&) {}},
        {R"({"note": ""})", [](Everything& e) { e.note = ""; }},
        {R"({"extra": [1, "x"]})", [](Everything& e) { e.extra = std::vector<int>{1, 0}; }},
        {R"({"extra": "x"})", [](Everything&) {}},
        {R"({"pos": {"x": 3}})", [](Everything& e) { e.pos.x = 3; }},
    };
    for (const auto& c : cases) {
        Everything expected;
        c.expect(expected);
        Everything got;
        got.i = -99;  // FromJson replaces the whole record
        // A member of the wrong type is not an error: the read still succeeds, and only that
        // member stays at its default.
        EXPECT_TRUE(Json::FromJson(c.json, got)) << c.json;
        EXPECT_EQ(got, expected) << c.json << " read as " << Json::ToJson(got);
    }
}

TEST(JsonMappingTest, ParseErrorLeavesTheRecordUntouched) {
    Everything original;
    original.i = 42;
    original.note = "kept";
    original.inners = {{1, "x"}};
    // Besides broken syntax, the list holds valid JSON whose root is not an object, such as [1, 2]
    // and null, and a string with a byte that is not UTF-8. All must fail without a partial
    // result, even {"i": 1} trailing, where a good value comes before the error.
    for (const std::string text : {"", "   ", "{", R"({"i": })", R"({"i": 1} trailing)", "{'i': 1}",
                                   "[1, 2]", "null", "5", "\"text\"", "{\"text\": \"\xff\"}"}) {
        Everything out = original;
        std::string error;
        EXPECT_FALSE(Json::FromJson(text, out, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(out, original) << text;
        EXPECT_FALSE(Json::FromJsonOverwrite(text, out)) << text;
        EXPECT_EQ(out, original) << text;
    }
    // For a vector the root must be an array, so {} is refused and the 1 stays. A successful read
    // replaces the contents instead of appending: the result is 3, 4 and not 1, 3, 4.
    std::vector<int> list{1};
    EXPECT_FALSE(Json::FromJson("{}", list));
    EXPECT_EQ(list, std::vector<int>{1});
    EXPECT_TRUE(Json::FromJson("[3, 4]", list));
    EXPECT_EQ(list, (std::vector<int>{3, 4}));
}

// The number text a record member produces.
template <class T>
std::string NumberText(T v) {
    // Wraps the value in a one-element list and cuts off the brackets, so "[0.1]" gives "0.1".
    std::string list = Json::ToJson(std::vector<T>{v});
    return list.substr(1, list.size() - 2);
}

// The float's shortest text as the standard library writes it.
std::string ShortestText(float f) {
    // to_chars writes no terminating nul, so the string is built from the returned end pointer.
    char buf[32];
    auto end = std::to_chars(buf, buf + sizeof buf, f).ptr;
    return std::string(buf, end);
}

TEST(JsonMappingTest, FloatsAreWrittenShortAndReadBackExactly) {
    EXPECT_EQ(NumberText(0.1f), "0.1");
    EXPECT_EQ(NumberText(1.0f / 3), "0.33333334");
    EXPECT_EQ(NumberText(0.1), "0.1");
    EXPECT_EQ(NumberText(1.2614705e20f), "1.2614705e+20");
    EXPECT_EQ(NumberText(120417230000000.0f), "1.2041723e+14");
    EXPECT_EQ(NumberText(std::numeric_limits<float>::max()), "3.4028235e+38");
    EXPECT_EQ(NumberText(2.0f), "2.0");
    EXPECT_EQ(NumberText(-0.0f), "-0.0");
    EXPECT_EQ(NumberText(std::numeric_limits<float>::infinity()), "null");  // JSON has no infinity
    EXPECT_EQ(NumberText(std::nan("")), "null");

    // The fixed seed makes a failure repeatable. Random bit patterns, unlike random values, reach
    // all magnitudes, including the very small subnormal numbers.
    std::mt19937_64 rng(12345);
    for (int n = 0; n < 5000; ++n) {
        float f = std::bit_cast<float>(static_cast<uint32_t>(rng()));
        double d = std::bit_cast<double>(rng());
        // Infinities and NaN are written as null and cannot be read back, so such patterns are
        // skipped.
        if (!std::isfinite(f) || !std::isfinite(d)) continue;
        std::string ft = NumberText(f);
        // The float's own shortest text (plus ".0" on whole numbers), not the widened double's.
        ASSERT_LE(ft.size(), ShortestText(f).size() + 2) << ft;
        std::vector<float> fBack;
        std::vector<double> dBack;
        ASSERT_TRUE(Json::FromJson("[" + ft + "]", fBack));
        ASSERT_TRUE(Json::FromJson(Json::ToJson(std::vector<double>{d}), dBack));
        // Compares bits rather than values, since == would accept 0.0 in place of -0.0.
        ASSERT_EQ(std::bit_cast<uint32_t>(fBack.at(0)), std::bit_cast<uint32_t>(f)) << ft;
        ASSERT_EQ(std::bit_cast<uint64_t>(dBack.at(0)), std::bit_cast<uint64_t>(d)) << NumberText(d);
    }
}

TEST(JsonMappingTest, InvalidUtf8IsReplacedNotThrown) {
    // The byte 0xff never occurs in UTF-8. The writer puts the replacement character U+FFFD, the
    // three bytes ef bf bd, in its place, so the text stays valid JSON but the original byte is
    // lost.
    Inner in{1, "bad \xff byte"};
    std::string text;
    EXPECT_NO_THROW(text = Json::ToJson(in));
    Inner back;
    ASSERT_TRUE(Json::FromJson(text, back));
    EXPECT_EQ(back.s, "bad \xef\xbf\xbd byte");
}

// The save file layout: a padded document whose records are read through the mapping.
struct Pair {
    std::string k, v;
};
ENGINE_JSON_RECORD(Pair, k, v)
struct Pairs {
    std::vector<Pair> pairs;
};
ENGINE_JSON_RECORD(Pairs, pairs)

TEST(JsonMappingTest, ReadsAPaddedSaveFileLayout) {
    // The 500 spaces after the closing brace must not count as trailing garbage. The second v is
    // itself JSON text; it is unescaped once and stays a string, and the unknown member "other" is
    // ignored.
    std::string text = "{\n\t\"pairs\":[\n\t\t{\n\t\t\t\"k\":\"Coins\",\n\t\t\t\"v\":\"5\"\n\t\t},"
                       "\n\t\t{\n\t\t\t\"k\":\"GiftList\",\n\t\t\t\"v\":\"{\\\"list\\\":[]}\"\n\t\t}\n\t],"
                       "\n\t\"other\": 1\n}\n" +
                       std::string(500, ' ');
    Pairs p;
    ASSERT_TRUE(Json::FromJson(text, p));
    ASSERT_EQ(p.pairs.size(), 2u);
    EXPECT_EQ(p.pairs[0].k, "Coins");
    EXPECT_EQ(p.pairs[1].v, R"({"list":[]})");
}

}  // namespace
}  // namespace engine
