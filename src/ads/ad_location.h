#pragma once

#include <array>
#include <memory>
#include <string>

namespace Kelvanto {

class AdData;

// One placement keyword: the text game code names when it asks the mediation for an ad. Built
// implicitly from a text, so a keyword constant and a plain text are both accepted.
class AdLocationKeyword {
public:
    AdLocationKeyword() = default;
    AdLocationKeyword(std::string keyword) : keyword_(std::move(keyword)) {}  // NOLINT: implicit on purpose
    AdLocationKeyword(const char* keyword) : keyword_(keyword ? keyword : "") {}  // NOLINT

    const std::string& keyword() const { return keyword_; }
    const std::string& getKeyword() const { return keyword_; }
    bool operator==(const AdLocationKeyword& other) const = default;

private:
    std::string keyword_;
};

// One configured placement entry: one enabled ad of one placement of the app configuration. The
// mediation builds the entries once, when it reads the configuration, and fills every field; the
// entry owns the unit that serves it (a unit the mediation drops stays referenced here).
class AdLocation {
public:
    AdLocationKeyword keyword;
    int location_id = 0;
    int campaign_id = 0;
    int ad_id = 0;
    double fill_rate = 0;  // weight in the weighted pick
    int priority = 0;      // lower values are tried first
    std::shared_ptr<AdData> ad;

    // The fixed placement keywords, in declaration order. "forced" is the branch end.
    static const AdLocationKeyword KEYWORD_START;
    static const AdLocationKeyword KEYWORD_BETWEEN_SCENES;
    static const AdLocationKeyword KEYWORD_MOVIE_THEATER;
    static const AdLocationKeyword KEYWORD_SCENE_BANNER;
    static const AdLocationKeyword KEYWORD_BRANCH_END;
    static const AdLocationKeyword KEYWORD_PURCHASE_BRANCH;
    static const AdLocationKeyword KEYWORD_PURCHASE_UNLOCK_ALL;
    static const AdLocationKeyword KEYWORD_PURCHASE_TIME_LIMIT;
    static const AdLocationKeyword KEYWORD_DRESS_UP_ITEM;
    static const AdLocationKeyword KEYWORD_DECORATE_ITEM;
    static const AdLocationKeyword KEYWORD_DRAWING_COLOR;
    static const AdLocationKeyword KEYWORD_DRAWING_ITEM;
    static const AdLocationKeyword KEYWORD_MAIN_MAP_PANEL;
    static const AdLocationKeyword KEYWORD_MAP_PANEL;
    static const AdLocationKeyword KEYWORD_START_PANEL;
    static const AdLocationKeyword KEYWORD_PURCHASE_LIVE;
    static const AdLocationKeyword KEYWORD_INCREASE_STATUS;
    static const AdLocationKeyword KEYWORD_DRAG_ITEM;
    static const AdLocationKeyword KEYWORD_REWARD_COINS;
    static const AdLocationKeyword KEYWORD_DOUBLE_COINS;
    static const AdLocationKeyword KEYWORD_TOOL_UNLOCK;
    static const AdLocationKeyword KEYWORD_NOT_ENOUGH_COINS;
    static const AdLocationKeyword KEYWORD_TIMED_GIFT;
    static const AdLocationKeyword KEYWORD_CUSTOM_MORE_APPS;
    static const AdLocationKeyword KEYWORD_WATCH_AD_BUTTON;
    static const AdLocationKeyword KEYWORD_BRANCH_START_END;
    static const AdLocationKeyword KEYWORD_DEBUG_CONSOLE;

    // The interstitials the game shows on its own at scene changes, gated by the mediation's
    // countdowns and the setting `interstitial_ads_enabled`.
    static const std::array<AdLocationKeyword, 4> forced_locations;
    // The only placements served in the edition whose bundle id ends in ".full".
    static const std::array<AdLocationKeyword, 4> soft_locations;
    // Every keyword but "debug_console", in declaration order (the debug console's lists).
    static const std::array<AdLocationKeyword, 26> all_locations;

    // Exact, case-sensitive matches; an empty text is in neither set.
    static bool IsLocationForced(const std::string& keyword);
    static bool IsLocationSoft(const std::string& keyword);
};

}  // namespace Kelvanto
