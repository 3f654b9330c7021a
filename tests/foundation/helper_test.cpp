/*
 * Checks small geometry and text helpers against values worked out by hand, with random results
 * tested only for their range. The two tests share no state.
 */
#include "foundation/helper.h"

#include <gtest/gtest.h>

#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "foundation/string_extension.h"

namespace game {
namespace {

TEST(HelperTest, PointsFromRatiosAndRanges) {
    engine::ProcessState::ResetAll();
    // A fixed seed gives the same 200 points on every run, so a failure can be repeated.
    engine::Random::InitState(5);
    const engine::Bounds b{{10, 20, 0}, {5, 2, 1}};  // x 5..15, y 18..22
    EXPECT_EQ(Helper::GetBoundsPointFromRatio(b, 0, 1), engine::Vector2(5, 22));
    // Ratios run from the lower corner: x = 5 + 0.5 * 10 = 10 and y = 18 + 0.25 * 4 = 19.
    EXPECT_EQ(Helper::GetBoundsPointFromRatio(b, 0.5f, 0.25f), engine::Vector2(10, 19));
    EXPECT_FLOAT_EQ(Helper::Remap(5, 0, 10, 100, 200), 150);
    // -5 lies half a range below the start, so the result is 100 - 0.5 * 100 = 50.
    EXPECT_FLOAT_EQ(Helper::Remap(-5, 0, 10, 100, 200), 50) << "not clamped";
    EXPECT_EQ(Helper::GetMiddlePoint({0, 0}, {4, -2}), engine::Vector2(2, -1));
    for (int i = 0; i < 200; ++i) {
        engine::Vector2 p = Helper::RandomPointInBounds(b);
        EXPECT_TRUE(p.x >= 5 && p.x <= 15 && p.y >= 18 && p.y <= 22) << p.x << "," << p.y;
        engine::Vector2 o = Helper::GetRandomOffset({1, 1}, 0.5f);
        EXPECT_TRUE(o.x >= 0.5f && o.x <= 1.5f && o.y >= 0.5f && o.y <= 1.5f) << o.x << "," << o.y;
    }
    // Resetting again keeps the seeded generator from reaching later tests.
    engine::ProcessState::ResetAll();
}

TEST(StringExtensionTest, FirstLetterLowercase) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Bath", "bath"},
        {"bATH", "bATH"},
        {"", ""},
        {"1A", "1A"},
        {"\xC3\x84rger", "\xC3\xA4rger"},  // Ä -> ä
        {"\xCE\xA3igma", "\xCF\x83igma"},  // Σ -> σ
        {"\xFFX", "\xFFX"},                // not UTF-8: as it was
        {"I", "i"},                        // invariant, not Turkish
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(StringExtension::FirstLetterLowercase(text), expected) << text;
}

}  // namespace
}  // namespace game
