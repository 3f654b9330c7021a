/*
 * Checks percent-encoding in both directions: a table of strings through the two escape functions,
 * a sweep over all 256 byte values, and malformed input to Unescape. Strings are treated as raw
 * bytes, so embedded zeros and UTF-8 sequences are escaped byte by byte.
 */
#include "engine/net/url.h"

#include <gtest/gtest.h>

#include <cctype>

namespace engine {
namespace {

struct EscapeCase {
    std::string in;
    std::string data;  // EscapeDataString
    // This form keeps reserved delimiters and the percent sign, so it suits a whole address but
    // not a single query value.
    std::string uri;   // EscapeUriString
};

TEST(UrlTest, EscapesTableOfCases) {
    const EscapeCase cases[] = {
        {"", "", ""},
        {"abcXYZ0189", "abcXYZ0189", "abcXYZ0189"},
        {"-._~", "-._~", "-._~"},
        {"a b", "a%20b", "a%20b"},
        {"source cached", "source%20cached", "source%20cached"},
        {"a+b=c&d", "a%2Bb%3Dc%26d", "a+b=c&d"},
        {":/?#[]@", "%3A%2F%3F%23%5B%5D%40", ":/?#[]@"},
        {"!$&'()*+,;=", "%21%24%26%27%28%29%2A%2B%2C%3B%3D", "!$&'()*+,;="},
        {"100%", "100%25", "100%"},
        {"\"<>\\^`{|}", "%22%3C%3E%5C%5E%60%7B%7C%7D", "%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {"\t\n\x7f", "%09%0A%7F", "%09%0A%7F"},
        {std::string("a\0b", 3), "a%00b", "a%00b"},
        {"1.50", "1.50", "1.50"},
        {"1,50", "1%2C50", "1,50"},
        {"caf\xc3\xa9", "caf%C3%A9", "caf%C3%A9"},   // é as two UTF-8 bytes
        {"\xe2\x82\xac", "%E2%82%AC", "%E2%82%AC"},  // €
        {"http://h.example/p?q=a b", "http%3A%2F%2Fh.example%2Fp%3Fq%3Da%20b", "http://h.example/p?q=a%20b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Url::EscapeDataString(c.in), c.data) << c.in;
        EXPECT_EQ(Url::EscapeUriString(c.in), c.uri) << c.in;
        // Only the data form is unescaped back. The other form leaves "%" alone, so a literal
        // "%41" would return as "A".
        EXPECT_EQ(Url::Unescape(c.data), c.in) << c.in;
    }
}

TEST(UrlTest, EscapeDataStringKeepsExactlyTheUnreservedBytes) {
    for (int b = 0; b < 256; ++b) {
        std::string in(1, static_cast<char>(b));
        bool unreserved = std::isalnum(b) || b == '-' || b == '.' || b == '_' || b == '~';
        // isalnum depends on the locale and may accept bytes above 0x7F, but these must be escaped
        // regardless.
        if (b >= 0x80) unreserved = false;
        std::string out = Url::EscapeDataString(in);
        if (unreserved) {
            EXPECT_EQ(out, in) << b;
        } else {
            // An escaped byte is a percent sign and two hex digits, as in "%20" for 0x20. The
            // check also guards the index below.
            ASSERT_EQ(out.size(), 3u) << b;
            EXPECT_EQ(out[0], '%');
            EXPECT_EQ(Url::Unescape(out), in) << b;
        }
    }
}

TEST(UrlTest, UnescapeLeavesMalformedSequencesAlone) {
    struct Case {
        std::string in, out;
    };
    // In "%%41" the first percent has no two hex digits after it and stays, then "%41" becomes
    // "A", giving "%A". Hex digits work in either case, and a plus does not turn into a space.
    for (const auto& c : {Case{"%", "%"}, Case{"%4", "%4"}, Case{"%zz", "%zz"}, Case{"a%2", "a%2"},
                          Case{"%2f%2F", "//"}, Case{"a+b", "a+b"}, Case{"%%41", "%A"}, Case{"%41%", "A%"}}) {
        EXPECT_EQ(Url::Unescape(c.in), c.out) << c.in;
    }
}

}  // namespace
}  // namespace engine
