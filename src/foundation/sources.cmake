list(APPEND GAME_SOURCES
  foundation/ab_testing.cpp
  foundation/app_analytics_sdk.cpp
  foundation/app_config.cpp
  foundation/app_config_document.cpp
  foundation/durable_file.cpp
  foundation/google_analytics.cpp
  foundation/helper.cpp
  foundation/intro_sound_controller.cpp
  foundation/kelvanto.cpp
  foundation/list_extensions.cpp
  foundation/loader.cpp
  foundation/math_utils.cpp
  foundation/menu_scene_manager.cpp
  foundation/orientation_fix.cpp
  foundation/saved_data.cpp
  foundation/saved_data_file.cpp
  foundation/stand_in_calls.cpp
  foundation/string_extension.cpp
  foundation/system_utils.cpp
)
# analytics, A/B tests, remote log, attribution, privacy
list(APPEND GAME_SOURCES
  foundation/analytics_helper.cpp
  foundation/analytics_wrapper.cpp
  foundation/att_request.cpp
  foundation/attribution_sdk.cpp
  foundation/firebase_wrapper.cpp
  foundation/in_app_browser.cpp
  foundation/jotterel_wrapper.cpp
  foundation/parental_gate.cpp
  foundation/privacy_policy_controller.cpp
  foundation/privacy_policy_popup_controller.cpp
  foundation/singular_wrapper.cpp
  foundation/stats_tracker.cpp
)
# screen and texture helpers
list(APPEND GAME_SOURCES
  foundation/canvas_helper.cpp
  foundation/hide_if_android.cpp
  foundation/performance_monitor.cpp
  foundation/shop_button_check.cpp
  foundation/texture_extension.cpp
  foundation/texture_scale.cpp
)
