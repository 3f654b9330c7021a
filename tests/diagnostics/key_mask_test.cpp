#include "diagnostics/key_mask.h"

#include <gtest/gtest.h>

namespace Kelvanto {
namespace {

TEST(KeyMaskTest, ShortKeysAreHiddenInFullLongOnesShowTheirLastFour) {
    const struct {
        const char* key;
        const char* shown;
    } cases[] = {
        {"", ""},
        {"abc", "***"},
        {"abcd", "****"},
        {"abcdefgh", "********"},  // 8: the last four would be half of it
        {"abcdefghi", "*****fghi"},
        {"EBNSW XDQ!", "******XDQ!"},
        // Characters, not bytes: one "*" per hidden letter, the last four letters whole.
        {"\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4", "********"},
        {"\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4",
         "******\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4"},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyMask::Mask(c.key), c.shown) << c.key;
}

}  // namespace
}  // namespace Kelvanto
