list(APPEND TEST_SOURCES
  foundation/save_test_support.cpp
  foundation/saved_data_test.cpp
  foundation/saved_data_file_test.cpp
  foundation/saved_data_damage_test.cpp
  foundation/save_crash_test.cpp
  foundation/kelvanto_test.cpp
  foundation/loader_test.cpp
  foundation/system_utils_test.cpp
  foundation/math_utils_test.cpp
  foundation/list_extensions_test.cpp
  foundation/helper_test.cpp
  foundation/app_config_test.cpp
)
# analytics, A/B tests, remote log, attribution, privacy
list(APPEND TEST_SOURCES
  foundation/ab_testing_test.cpp
  foundation/analytics_helper_test.cpp
  foundation/google_analytics_test.cpp
  foundation/jotterel_wrapper_test.cpp
  foundation/parental_gate_test.cpp
)
list(APPEND TEST_SOURCES
  foundation/canvas_helper_test.cpp
  foundation/texture_helpers_test.cpp
)
