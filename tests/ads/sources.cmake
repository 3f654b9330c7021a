list(APPEND TEST_SOURCES
  ads/ads_test_support.cpp
  ads/ad_location_test.cpp
  ads/ad_service_test.cpp
  ads/ad_services_test.cpp
  ads/adapters_test.cpp
  ads/kelv_ads_test.cpp
  ads/kelvanto_wrapper_test.cpp
  ads/own_network_test_support.cpp
  ads/panel_ad_controller_test.cpp
  ads/simulated_ad_network_test.cpp
)
