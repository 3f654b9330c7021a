/*
 * Checks that Shuffle reorders lists in place, favours no order and uses no random numbers on
 * lists too short to reorder. All tests share the engine's random source, which is reset and
 * seeded the same way before each one, so results repeat from run to run.
 */
#include "foundation/list_extensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/core/math.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"

namespace game {
namespace {

class ListExtensionsTest : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    void TearDown() override { engine::ProcessState::ResetAll(); }
    static void Fresh() {
        engine::ProcessState::ResetAll();
        engine::Random::InitState(99);
    }
};

TEST_F(ListExtensionsTest, ShortListsStayAndDrawNothing) {
    std::vector<int> five = {1, 2, 3, 4, 5};
    ListExtensions::Shuffle(five);
    // Rewinds the random source to where the first shuffle began. Had the two short lists drawn a
    // number, the last shuffle would start later in the sequence and could give another order.
    Fresh();
    std::vector<int> empty, one = {7};
    ListExtensions::Shuffle(empty);
    ListExtensions::Shuffle(one);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one, std::vector<int>{7});
    std::vector<int> again = {1, 2, 3, 4, 5};
    ListExtensions::Shuffle(again);
    EXPECT_EQ(again, five) << "the short lists took nothing from the shared source";
}

TEST_F(ListExtensionsTest, EveryOrderIsAsLikely) {
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < 6000; ++i) {
        std::vector<int> list = {0, 1, 2};
        ListExtensions::Shuffle(list);
        ++seen[list];
    }
    // Three elements have 3! = 6 orders, so 6000 shuffles give about 1000 each. The bounds allow
    // 150 either way, about five standard deviations.
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen) {
        EXPECT_GT(count, 850);
        EXPECT_LT(count, 1150);
    }
}

TEST_F(ListExtensionsTest, ShufflesPointsAndReferencesInPlace) {
    std::vector<engine::Vector2> points = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 2}};
    const auto before = points;
    ListExtensions::Shuffle(points);
    EXPECT_TRUE(std::is_permutation(points.begin(), points.end(), before.begin(), before.end()));
    int a = 1, b = 2, c = 3;
    std::vector<int*> refs = {&a, &b, &c};
    ListExtensions::Shuffle(refs);
    // Pointers compare by address, so this shows that the same references are still there, none
    // lost or doubled.
    EXPECT_TRUE(std::is_permutation(refs.begin(), refs.end(), std::vector<int*>{&a, &b, &c}.begin()));
}

}  // namespace
}  // namespace game
