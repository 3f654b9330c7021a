/*
 * Defines the placement keywords and answers whether a text belongs to the forced or the soft
 * group. The constants are built first, the lists then copy them, and both lookups go through one
 * exact text search over their list. Since the lists hold copies, the order of definitions in this
 * file matters.
 */
#include "ads/ad_location.h"

#include <algorithm>

namespace Kelvanto {

// Objects in one source file are initialized from top to bottom, so these constants must stay
// above the lists that copy them. Static initializers in other source files cannot count on them
// being ready.
const AdLocationKeyword AdLocation::KEYWORD_START{"start"};
const AdLocationKeyword AdLocation::KEYWORD_BETWEEN_SCENES{"between_scenes"};
const AdLocationKeyword AdLocation::KEYWORD_MOVIE_THEATER{"movie_theater"};
const AdLocationKeyword AdLocation::KEYWORD_SCENE_BANNER{"scene_banner"};
// The text, not the constant's name, is what gets compared: "forced" is found in the forced list,
// while "branch_end" is not.
const AdLocationKeyword AdLocation::KEYWORD_BRANCH_END{"forced"};
const AdLocationKeyword AdLocation::KEYWORD_PURCHASE_BRANCH{"purchase_branch"};
const AdLocationKeyword AdLocation::KEYWORD_PURCHASE_UNLOCK_ALL{"purchase_unlock_all"};
const AdLocationKeyword AdLocation::KEYWORD_PURCHASE_TIME_LIMIT{"purchase_time_limit"};
const AdLocationKeyword AdLocation::KEYWORD_DRESS_UP_ITEM{"dressup_item"};
const AdLocationKeyword AdLocation::KEYWORD_DECORATE_ITEM{"decorate_item"};
const AdLocationKeyword AdLocation::KEYWORD_DRAWING_COLOR{"drawing_color"};
const AdLocationKeyword AdLocation::KEYWORD_DRAWING_ITEM{"drawing_item"};
const AdLocationKeyword AdLocation::KEYWORD_MAIN_MAP_PANEL{"main_map_panel"};
const AdLocationKeyword AdLocation::KEYWORD_MAP_PANEL{"map_panel"};
const AdLocationKeyword AdLocation::KEYWORD_START_PANEL{"start_panel"};
const AdLocationKeyword AdLocation::KEYWORD_PURCHASE_LIVE{"purchase_live"};
const AdLocationKeyword AdLocation::KEYWORD_INCREASE_STATUS{"increase_status"};
const AdLocationKeyword AdLocation::KEYWORD_DRAG_ITEM{"drag_and_drop_item"};
const AdLocationKeyword AdLocation::KEYWORD_REWARD_COINS{"reward_coins"};
const AdLocationKeyword AdLocation::KEYWORD_DOUBLE_COINS{"double_coins"};
const AdLocationKeyword AdLocation::KEYWORD_TOOL_UNLOCK{"tool_unlock"};
const AdLocationKeyword AdLocation::KEYWORD_NOT_ENOUGH_COINS{"not_enough_coins"};
const AdLocationKeyword AdLocation::KEYWORD_TIMED_GIFT{"timed_gift"};
const AdLocationKeyword AdLocation::KEYWORD_CUSTOM_MORE_APPS{"custom_more_apps"};
const AdLocationKeyword AdLocation::KEYWORD_WATCH_AD_BUTTON{"watch_ad_button"};
const AdLocationKeyword AdLocation::KEYWORD_BRANCH_START_END{"branch_start_end"};
const AdLocationKeyword AdLocation::KEYWORD_DEBUG_CONSOLE{"debug_console"};

// The size is part of the type, so a new entry needs the count changed here and in the header. Too
// many entries fail to compile, but too few compile and leave empty keywords at the end.
const std::array<AdLocationKeyword, 4> AdLocation::forced_locations = {
    KEYWORD_START, KEYWORD_BETWEEN_SCENES, KEYWORD_BRANCH_END, KEYWORD_BRANCH_START_END};
const std::array<AdLocationKeyword, 4> AdLocation::soft_locations = {KEYWORD_START_PANEL, KEYWORD_MAIN_MAP_PANEL,
                                                                     KEYWORD_MAP_PANEL, KEYWORD_MOVIE_THEATER};
const std::array<AdLocationKeyword, 26> AdLocation::all_locations = {
    KEYWORD_START,           KEYWORD_BETWEEN_SCENES,     KEYWORD_MOVIE_THEATER,       KEYWORD_SCENE_BANNER,
    KEYWORD_BRANCH_END,      KEYWORD_PURCHASE_BRANCH,    KEYWORD_PURCHASE_UNLOCK_ALL, KEYWORD_PURCHASE_TIME_LIMIT,
    KEYWORD_DRESS_UP_ITEM,   KEYWORD_DECORATE_ITEM,      KEYWORD_DRAWING_COLOR,       KEYWORD_DRAWING_ITEM,
    KEYWORD_MAIN_MAP_PANEL,  KEYWORD_MAP_PANEL,          KEYWORD_START_PANEL,         KEYWORD_PURCHASE_LIVE,
    KEYWORD_INCREASE_STATUS, KEYWORD_DRAG_ITEM,          KEYWORD_REWARD_COINS,        KEYWORD_DOUBLE_COINS,
    KEYWORD_TOOL_UNLOCK,     KEYWORD_NOT_ENOUGH_COINS,   KEYWORD_TIMED_GIFT,          KEYWORD_CUSTOM_MORE_APPS,
    KEYWORD_WATCH_AD_BUTTON, KEYWORD_BRANCH_START_END};

namespace {
template <size_t N>
bool Contains(const std::array<AdLocationKeyword, N>& set, const std::string& keyword) {
    // Keeps an empty text from matching a default-built keyword, which a list with fewer entries
    // than its size would contain.
    if (keyword.empty()) return false;
    return std::any_of(set.begin(), set.end(), [&](const AdLocationKeyword& k) { return k.keyword() == keyword; });
}
}  // namespace

// For example, "between_scenes" is forced, "map_panel" is soft, and "scene_banner" is neither, so
// a false here does not imply soft.
bool AdLocation::IsLocationForced(const std::string& keyword) { return Contains(forced_locations, keyword); }
bool AdLocation::IsLocationSoft(const std::string& keyword) { return Contains(soft_locations, keyword); }

}  // namespace Kelvanto
