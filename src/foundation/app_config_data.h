#pragma once

// The records of the app configuration document: one JSON object delivered by the configuration
// servers, cached on disk and built into the game (assets/app_config.android). Member names are
// the JSON keys; a member missing from the document keeps the value given here; unknown keys are
// ignored. Plain data, no behaviour; AppConfig (app_config.h) holds the loaded instance.

#include <optional>
#include <string>
#include <vector>

#include "engine/storage/json_mapping.h"

namespace Kelvanto {

// Identity of the document.
struct AppConfigInfo {
    std::string bundle_id;
    std::string title;
    std::string updated;
    std::string updated_readable;
    std::string production_app_id;
    std::string app_version;
    std::string platform;
    // Two-letter country of the requester; "XX" when the built-in copy is in use.
    std::string country;
};
ENGINE_JSON_RECORD(AppConfigInfo, bundle_id, title, updated, updated_readable, production_app_id, app_version,
                   platform, country)

// One candidate ad unit of a placement.
struct AppConfigAd {
    int campaign_id = 0;
    int ad_id = 0;
    int ad_network_id = 0;
    int fill_rate = 0;  // weight of the weighted pick
    int priority = 0;   // sort key, ascending
    bool enabled = false;
    std::string key;          // the network's unit key
    std::string key_no_comp;  // the unit key for players over the child-protection age
    std::string type;         // ad type
};
ENGINE_JSON_RECORD(AppConfigAd, campaign_id, ad_id, ad_network_id, fill_rate, priority, enabled, key,
                   key_no_comp, type)

// One ad placement.
struct AppConfigLocation {
    std::string keyword;
    int location_id = 0;
    std::vector<AppConfigAd> ad;
};
ENGINE_JSON_RECORD(AppConfigLocation, keyword, location_id, ad)

struct AppConfigAdNetworkSettings {
    bool enabled = false;
    std::string key1;
    std::string key2;
    std::string key3;
    std::string key1_no_comp;
    std::string key2_no_comp;
    std::string key3_no_comp;
    int test_mode = 0;
    bool allow_no_comp = false;
    // Load attempts per unit of that type; -1 means unlimited.
    int max_interstitial_attempts = -1;
    int max_interstitial_video_attempts = -1;
    int max_rewarded_video_attempts = -1;
    int max_panel_attempts = -1;
    int max_banner_attempts = -1;
};
ENGINE_JSON_RECORD(AppConfigAdNetworkSettings, enabled, key1, key2, key3, key1_no_comp, key2_no_comp,
                   key3_no_comp, test_mode, allow_no_comp, max_interstitial_attempts,
                   max_interstitial_video_attempts, max_rewarded_video_attempts, max_panel_attempts,
                   max_banner_attempts)

struct AppConfigAdNetwork {
    int ad_network_id = 0;
    std::string keyword;
    // Display and log name; absent (not empty) when the record has none.
    std::optional<std::string> title;
    // Absent when the record has no settings object (such a record passes the `enabled` test).
    std::optional<AppConfigAdNetworkSettings> settings;
};
ENGINE_JSON_RECORD(AppConfigAdNetwork, ad_network_id, keyword, title, settings)

struct AppConfigAdPriorities {
    std::string type;
    int campaign_id = 0;
    std::string campaign_title;
    int campaign_priority = 0;
    std::vector<int> ad_networks;  // network ids, consumed in order
};
ENGINE_JSON_RECORD(AppConfigAdPriorities, type, campaign_id, campaign_title, campaign_priority, ad_networks)

struct AppConfigABTestVariant {
    int variant_id = 0;
    std::string parameters;
};
ENGINE_JSON_RECORD(AppConfigABTestVariant, variant_id, parameters)

struct AppConfigABTest {
    int test_id = 0;
    double percentage = 0;  // share of players, 0 to 1
    std::vector<AppConfigABTestVariant> variants;
};
ENGINE_JSON_RECORD(AppConfigABTest, test_id, percentage, variants)

struct AppConfigABTests {
    // Two-letter codes separated by ";", or "ALL"; absent (nullopt) means every country.
    std::optional<std::string> enabled_countries;
    std::vector<AppConfigABTest> tests;
};
ENGINE_JSON_RECORD(AppConfigABTests, enabled_countries, tests)

struct AppConfigSettings {
    std::vector<AppConfigAdPriorities> ad_priorities;
    AppConfigABTests ab_tests;

    bool ads_enabled = false;
    bool rewarded_ads_enabled = false;
    bool interstitial_ads_enabled = false;
    int first_ad_delay = 0;            // seconds
    int next_ad_delay = 0;             // seconds
    int forced_video_ad_interval = 0;  // seconds
    bool override_privacy_comp = false;
    bool override_data_settings = false;
    bool override_age_settings = false;
    bool ad_tracker_enabled = false;
    std::string ad_tracker_link;
    bool ad_requests_tracker_enabled = false;
    std::string privacy_policy_link;  // empty: the built-in page of the account
    std::string ga_id;
    std::string global_ga_id;
    double ga_track_amount = 1.0;  // share of installs that send web analytics
    bool jotterel_enabled = false;
    std::string jotterel_url;
    int jotterel_max_events = 0;
    double jotterel_init_amount = 0;
    std::string singular_api_key;
    std::string singular_api_secret;
    bool super_awesome_skipable_ads = false;

    // The own ad network's settings.
    bool kelv_ads_debug_enabled = false;
    int kelv_ads_cache_idle_timeout = 0;
    int kelv_ads_cache_failed_timeout = 0;
    int kelv_ads_cache_handle_timeout = 0;
    int kelv_ads_connection_speed_limit = 0;
    int kelv_ads_connection_timeout = 0;
    std::string kelv_ads_speed_test_packet_url;
    int kelv_ads_speed_test_packet_size = 0;
    std::string kelv_ads_vast_url;
    int kelv_ads_cache_static_limit = 0;
    int kelv_ads_cache_video_limit = 0;
    int kelv_ads_cache_panel_limit = 0;
    bool kelv_ads_auto_cache_static_enabled = false;
    bool kelv_ads_auto_cache_video_enabled = false;
    bool kelv_ads_auto_cache_panel_enabled = false;
    std::string kelv_ads_install_tracking_url;
    bool kelv_ads_closable_video_enabled = false;
    int kelv_ads_video_interstitial_duration = 0;
    bool kelv_ads_capping_campaign_capping_enabled = false;
    bool kelv_ads_capping_creative_capping_enabled = false;
    bool kelv_ads_capping_game_capping_enabled = false;
    bool kelv_ads_campaigns_in_a_row_capping_enabled = false;
    bool kelv_ads_capping_creative_in_a_row_capping_enabled = false;
    bool kelv_ads_capping_game_in_a_row_capping_enabled = false;
    bool kelv_ads_capping_max_campaigns_per_session_capping_enabled = false;
    bool kelv_ads_capping_max_creatives_per_session_capping_enabled = false;
    bool kelv_ads_capping_max_game_per_session_capping_enabled = false;
    bool kelv_ads_capping_campaigns_capped_by_ad_type = false;
    bool kelv_ads_capping_creatives_capped_by_ad_type = false;
    bool kelv_ads_capping_games_by_ad_type = false;
    int kelv_ads_capping_limit_campaigns_in_a_row = 0;
    int kelv_ads_capping_limit_creatives_in_a_row = 0;
    int kelv_ads_capping_limit_games_in_row = 0;
    int kelv_ads_capping_by_campaign_limit = 0;
    int kelv_ads_capping_by_creative_limit = 0;
    int kelv_ads_capping_by_game_limit = 0;
    bool kelv_ads_singular_enabled = false;
    std::string kelv_ads_shared_data_suite_name;

    // Part of the document, read by nothing in the game.
    std::string adjust_app_token;
    std::string app_key;
    int branch_lock_with_video_ad_timeout = 0;
    bool branch_tracker_enabled = false;
    int branch_video_ad_count = 0;
    bool chartboost_restrict_data_collection = false;
    bool disable_external_ads = false;
    int first_banner_delay = 0;
    std::string gift_box_item_frequent;
    std::string gift_box_item_infrequent;
    std::string gift_box_item_special;
    std::string gift_box_item_very_rare;
    std::string kidoz_app_token;
    bool kidoz_enabled = false;
    int kidoz_publisher_id = 0;
    bool more_apps_enabled = false;
    int next_banner_delay = 0;
    int ownership = 0;
    bool players_tracker_enabled = false;
    bool promo_tracker_enabled = false;
    int rate_dialog_interval = 0;
    int rewarded_video_reward = 0;
    bool show_privacy_policy = false;
    int show_rate_us = 0;
    bool stats_tracker_enabled = false;
    std::string target_age;
    std::string target_gender;
    bool tracker_enabled = false;
    std::string tracker_link;
    int unlock_all_video_ad_count = 0;
    std::string flurry_app_key;
    std::string flurry_id;
    std::string push_notifications;
    std::string soomla_app_key;
    std::string safedk_id;
    std::string safedk_key;
};
ENGINE_JSON_RECORD(
    AppConfigSettings, ad_priorities, ab_tests, ads_enabled, rewarded_ads_enabled, interstitial_ads_enabled,
    first_ad_delay, next_ad_delay, forced_video_ad_interval, override_privacy_comp, override_data_settings,
    override_age_settings, ad_tracker_enabled, ad_tracker_link, ad_requests_tracker_enabled,
    privacy_policy_link, ga_id, global_ga_id, ga_track_amount, jotterel_enabled, jotterel_url,
    jotterel_max_events, jotterel_init_amount, singular_api_key, singular_api_secret,
    super_awesome_skipable_ads, kelv_ads_debug_enabled, kelv_ads_cache_idle_timeout,
    kelv_ads_cache_failed_timeout, kelv_ads_cache_handle_timeout, kelv_ads_connection_speed_limit,
    kelv_ads_connection_timeout, kelv_ads_speed_test_packet_url, kelv_ads_speed_test_packet_size,
    kelv_ads_vast_url, kelv_ads_cache_static_limit, kelv_ads_cache_video_limit, kelv_ads_cache_panel_limit,
    kelv_ads_auto_cache_static_enabled, kelv_ads_auto_cache_video_enabled, kelv_ads_auto_cache_panel_enabled,
    kelv_ads_install_tracking_url, kelv_ads_closable_video_enabled, kelv_ads_video_interstitial_duration,
    kelv_ads_capping_campaign_capping_enabled, kelv_ads_capping_creative_capping_enabled,
    kelv_ads_capping_game_capping_enabled, kelv_ads_campaigns_in_a_row_capping_enabled,
    kelv_ads_capping_creative_in_a_row_capping_enabled, kelv_ads_capping_game_in_a_row_capping_enabled,
    kelv_ads_capping_max_campaigns_per_session_capping_enabled,
    kelv_ads_capping_max_creatives_per_session_capping_enabled,
    kelv_ads_capping_max_game_per_session_capping_enabled, kelv_ads_capping_campaigns_capped_by_ad_type,
    kelv_ads_capping_creatives_capped_by_ad_type, kelv_ads_capping_games_by_ad_type,
    kelv_ads_capping_limit_campaigns_in_a_row, kelv_ads_capping_limit_creatives_in_a_row,
    kelv_ads_capping_limit_games_in_row, kelv_ads_capping_by_campaign_limit,
    kelv_ads_capping_by_creative_limit, kelv_ads_capping_by_game_limit, kelv_ads_singular_enabled,
    kelv_ads_shared_data_suite_name, adjust_app_token, app_key, branch_lock_with_video_ad_timeout,
    branch_tracker_enabled, branch_video_ad_count, chartboost_restrict_data_collection, disable_external_ads,
    first_banner_delay, gift_box_item_frequent, gift_box_item_infrequent, gift_box_item_special,
    gift_box_item_very_rare, kidoz_app_token, kidoz_enabled, kidoz_publisher_id, more_apps_enabled,
    next_banner_delay, ownership, players_tracker_enabled, promo_tracker_enabled, rate_dialog_interval,
    rewarded_video_reward, show_privacy_policy, show_rate_us, stats_tracker_enabled, target_age,
    target_gender, tracker_enabled, tracker_link, unlock_all_video_ad_count, flurry_app_key, flurry_id,
    push_notifications, soomla_app_key, safedk_id, safedk_key)

// The whole document. `info` and `settings` are empty when the text lacks them: such a document
// is not used (and not cached).
struct AppConfigData {
    std::optional<AppConfigInfo> info;
    std::vector<AppConfigLocation> ads;
    std::optional<AppConfigSettings> settings;
    std::vector<AppConfigAdNetwork> ad_networks;
};
ENGINE_JSON_RECORD(AppConfigData, info, ads, settings, ad_networks)

// Alternative-store descriptor (<persistent data>/Vendra/<cloud project id>/udp/udp.json).
struct UDPData {
    std::string key;
    std::string udpStore;
    std::string udpClientId;
    std::string CloudProjectId;
};
ENGINE_JSON_RECORD(UDPData, key, udpStore, udpClientId, CloudProjectId)

}  // namespace Kelvanto
