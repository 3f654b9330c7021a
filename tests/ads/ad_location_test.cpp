/*
 * Tests the placement keywords with their forced and soft sets, and the life of a single ad unit.
 * The first two tests call static functions with tables of inputs. The fixture tests build an
 * AdData by hand and drive it through loading, loaded, empty and failed, reading the state, the
 * attempt counter and the preload time-out after the steps. The last one attaches an AdService and
 * reads back the attempt limit.
 */
#include "ads/ad_location.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "ads/ad_data.h"
#include "ads/ad_service.h"
#include "support/engine_test.h"

namespace Kelvanto {
namespace {

TEST(AdLocationTest, KeywordsAndTheirSets) {
    EXPECT_EQ(AdLocation::all_locations.size(), 26u);
    EXPECT_TRUE(std::none_of(AdLocation::all_locations.begin(), AdLocation::all_locations.end(),
                             [](const AdLocationKeyword& k) { return k.keyword() == "debug_console"; }));
    EXPECT_EQ(AdLocation::all_locations.front().keyword(), "start");
    EXPECT_EQ(AdLocation::all_locations.back().keyword(), "branch_start_end");
    // The three texts that are not the lower-case field name.
    EXPECT_EQ(AdLocation::KEYWORD_BRANCH_END.keyword(), "forced");
    EXPECT_EQ(AdLocation::KEYWORD_DRESS_UP_ITEM.getKeyword(), "dressup_item");
    EXPECT_EQ(AdLocation::KEYWORD_DRAG_ITEM.keyword(), "drag_and_drop_item");

    // The two sets do not overlap in these cases, and a keyword may be in neither. Matching is by
    // exact text: "Movie_theater" with a capital is not soft, although "movie_theater" is.
    const struct {
        const char* text;
        bool forced, soft;
    } cases[] = {
        {"forced", true, false},          {"between_scenes", true, false}, {"start", true, false},
        {"branch_start_end", true, false}, {"branch_end", false, false},   {"movie_theater", false, true},
        {"Movie_theater", false, false},  {"start_panel", false, true},    {"map_panel", false, true},
        {"purchase_live", false, false},  {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AdLocation::IsLocationForced(c.text), c.forced) << c.text;
        EXPECT_EQ(AdLocation::IsLocationSoft(c.text), c.soft) << c.text;
    }
}

TEST(AdDataTest, BackOffLengths) {
    // From iteration 1 on the length is 3 * 2^(n-1) seconds: 3, 6, 12, then 48 at 5 and 3 * 2^29 =
    // 1610612736 at 30. Zero and negative iterations give 0.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 3}, {2, 6}, {3, 12}, {5, 48}, {-2, 0}, {30, 1610612736}};
    for (const auto& [iteration, seconds] : cases) EXPECT_EQ(AdData::GetTimeoutLenght(iteration), seconds) << iteration;
    // From iteration 31 on the doubling would overflow: it stays at the largest value instead.
    for (int iteration : {31, 32, 1000, INT_MAX}) EXPECT_EQ(AdData::GetTimeoutLenght(iteration), INT_MAX) << iteration;
}

class AdDataLifecycleTest : public testsupport::EngineTest {};

TEST_F(AdDataLifecycleTest, LoadedShownAndEmptiedIsReloadedAtOnce) {
    AdData unit(1, "a", "b", AdData::TYPE_VIDEO, nullptr);
    unit.SetStartedLoading();
    EXPECT_EQ(unit.state, AdData::STATE_LOADING);
    EXPECT_EQ(unit.preload_timeout, 10);
    unit.SetLoaded();
    EXPECT_EQ(unit.state, AdData::STATE_LOADED);
    EXPECT_EQ(unit.attempt, -1);
    // Loading sets the counter to -1, so this emptying raises it to 0, whose back-off length is 0
    // seconds.
    unit.SetEmpty();
    EXPECT_EQ(unit.attempt, 0);
    EXPECT_EQ(unit.preload_timeout, 0);
}

TEST_F(AdDataLifecycleTest, ThreeFailuresBackOffAndUseUpTheAttempts) {
    AdData unit(1, "a", "", AdData::TYPE_INTERSTITIAL, nullptr);
    unit.max_attempts = 3;
    // SetFailedToLoad replaces the 10 second load time-out with the back-off, which doubles with
    // each failure in a row.
    for (double backOff : {3.0, 6.0, 12.0}) {
        ASSERT_TRUE(unit.CanLoadAd());
        unit.SetStartedLoading();
        unit.SetFailedToLoad();
        EXPECT_EQ(unit.preload_timeout, backOff);
    }
    EXPECT_FALSE(unit.CanLoadAd());
    // A limit of -1 lifts the block on the same unit, without resetting its three failures.
    unit.max_attempts = -1;
    EXPECT_TRUE(unit.CanLoadAd()) << "unlimited";
}

TEST_F(AdDataLifecycleTest, AttemptLimitsComeFromTheAdapterByType) {
    auto service = std::make_shared<AdService>();
    service->max_interstitial_attempts = 1;
    service->max_interstitial_video_attempts = 2;
    service->max_rewarded_video_attempts = 3;
    service->max_panel_attempts = 4;
    service->max_banner_attempts = 5;
    const std::pair<const char*, int> cases[] = {{"interstitial", 1}, {"interstitial_video", 2}, {"video", 3},
                                                 {"panel", 4},        {"banner", 5},             {"static", -1}};
    for (const auto& [type, limit] : cases) {
        // A new unit per type keeps the limit of the previous case out. "static" has no limit of
        // its own on the adapter and ends at -1, unlimited.
        AdData unit(1, "k", "", type, nullptr);
        unit.SetAdService(service);
        EXPECT_EQ(unit.max_attempts, limit) << type;
    }
}

}  // namespace
}  // namespace Kelvanto
