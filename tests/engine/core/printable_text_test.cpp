/*
 * Checks that PrintableText turns control characters and bytes that are not valid UTF-8 into \xNN
 * text, and leaves tabs, backslashes and valid multi-byte characters alone.
 */
#include "engine/core/printable_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

TEST(PrintableTextTest, ControlAndNonUtf8BytesAreEscapedTheRestStays) {
    // The explicit length 8 keeps the text after the zero byte. The split literals stop the hex
    // escape before the letter e from taking it as another digit.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain text, 'quoted' \\ path/x.json", "plain text, 'quoted' \\ path/x.json"},
        {"tab\tstays", "tab\tstays"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"line\nfeed\rand\x1b[31mcolour\x7f", "line\\x0Afeed\\x0Dand\\x1B[31mcolour\\x7F"},
        {"\xFF\xFE garbage", "\\xFF\\xFE garbage"},
        {"Gr\xC3\xBC\xC3\x9F"
         "e \xF0\x9F\x8E\x88",
         "Gr\xC3\xBC\xC3\x9F"
         "e \xF0\x9F\x8E\x88"},
        {"cut \xC3", "cut \\xC3"},
        {"overlong \xC0\x80 surrogate \xED\xA0\x80", "overlong \\xC0\\x80 surrogate \\xED\\xA0\\x80"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(PrintableText(in), out);
}

}  // namespace
}  // namespace engine
